/*
 * Tests the vehicle-type reference window by clicking its toolbar on a fresh test database, and
 * checks both the form fields and the rows of the type table. Each case seeds two known types,
 * opens the window, types codes and names key by key, and reads the table back in code order to
 * compare. ScriptedDialogs records every message the window shows and answers its questions in the
 * order they were queued.
 */
#include "data/connection.h"
#include "data/sql.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/record_grid.h"
#include "trading/ref_book_type.h"
#include "widgets/record_toolbar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace vt;
using test::click;
using test::ScriptedDialogs;
using test::type;
namespace texts = vt::ref_book_type_texts;

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// Two types in place of the new database's list, so each case sees a short, known table.
void twoTypes(Connection& c)
{
    // Clears the types the new database was created with, so counts and code order below depend
    // only on these two rows.
    Sql(c).add(QStringLiteral("delete from type")).exec();
    for (const auto& [code, name] : {std::pair{"01", "รถเก๋ง"}, std::pair{"02", "รถกระบะ"}})
        Sql::insert(c, QStringLiteral("type"),
                    Values{{QStringLiteral("type_no"), QString::fromUtf8(code)},
                           {QStringLiteral("type_name"), QString::fromUtf8(name)}});
}

// "code=name" of every type, in code order.
QStringList types(Connection& c)
{
    QStringList result;
    // Ordering by type_no makes the result comparable with a fixed list; after addAndEdit it reads
    // 02, 03, 09.
    const Rows rows = Sql(c).add(QStringLiteral("select * from type order by type_no")).open();
    for (const QSqlRecord& row : rows.records())
        result.append(row.value(QStringLiteral("type_no")).toString() + QLatin1Char('=') +
                      row.value(QStringLiteral("type_name")).toString());
    return result;
}

std::unique_ptr<TRef_Book_Type> openTypes()
{
    auto window = std::make_unique<TRef_Book_Type>();
    // With delete-on-close off, closing the window cannot free it under the unique_ptr, which
    // stays its only owner.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    return window;
}

void retype(QLineEdit* field, const QString& text)
{
    // A read-only field would silently ignore the keys. QVERIFY here returns only from this
    // helper, but the failure is still recorded for the test.
    QVERIFY(!field->isReadOnly());
    field->clear();
    // Key by key, Thai included (keyClicks takes ASCII only).
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

class TestRefBookType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Supplies the engine column that the case fetches, so the case runs once per database engine.
    void addAndEdit_data() { test::addEngineRows(); }

    void addAndEdit()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        twoTypes(c);
        auto window = openTypes();
        // On opening, the window shows the last type by code, 02, and its code stays locked until
        // add or edit.
        QCOMPARE(window->codeField()->text(), QStringLiteral("02"));
        QVERIFY(window->codeField()->isReadOnly());

        click(window->toolbar()->add);
        QCOMPARE(window->codeField()->text(), QString());
        retype(window->codeField(), QStringLiteral("03"));
        // Return on the code field runs the duplicate check; 03 is free, so no message is
        // expected.
        QTest::keyClick(window->codeField(), Qt::Key_Return);
        retype(window->nameField(), QStringLiteral("รถตู้"));
        click(window->toolbar()->save);
        // A successful save returns the toolbar to Normal mode with the new row still shown.
        QCOMPARE(window->toolbar()->mode(), EditMode::Normal);
        QCOMPARE(window->nameField()->text(), QStringLiteral("รถตู้"));

        // The row is addressed by its identity, so its code can be corrected.
        click(window->toolbar()->first);
        // first lands on 01, so this edit turns 01 into 09 and leaves 02 and 03 as they were.
        click(window->toolbar()->edit);
        retype(window->codeField(), QStringLiteral("09"));
        retype(window->nameField(), QStringLiteral("รถยนต์นั่ง"));
        click(window->toolbar()->save);
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        QCOMPARE(types(c), (QStringList{QStringLiteral("02=รถกระบะ"), QStringLiteral("03=รถตู้"),
                                        QStringLiteral("09=รถยนต์นั่ง")}));
        // The grid reloads after the save and lists all three rows.
        QCOMPARE(window->grid()->rowCount(), 3);
    }

    void refusals_data() { test::addEngineRows(); }

    void refusals()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        twoTypes(c);
        const QStringList before = types(c);
        auto window = openTypes();

        click(window->toolbar()->add);
        click(window->toolbar()->save);
        // Saving a new row with no code shows only the no-code message.
        QCOMPARE(dialogs.texts(), QStringList{texts::kNoCode});

        dialogs.clear();
        retype(window->codeField(), QStringLiteral("01"));
        QTest::keyClick(window->codeField(), Qt::Key_Return);
        // Return on a code already in use warns straight away, before any save.
        QCOMPARE(dialogs.texts(), QStringList{texts::kDuplicate});
        // Saved anyway: the unique key refuses it.
        click(window->toolbar()->save);
        // The second duplicate message comes from the refused save; the window stays in Add mode
        // and the table is unchanged.
        QCOMPARE(dialogs.texts(), (QStringList{texts::kDuplicate, texts::kDuplicate}));
        QCOMPARE(window->toolbar()->mode(), EditMode::Add);
        QCOMPARE(types(c), before);

        dialogs.clear();
        // Cancel reports the cancellation and brings back the type shown before the add, 02.
        click(window->toolbar()->cancel);
        QCOMPARE(dialogs.texts(), QStringList{texts::kCancelled});
        QCOMPARE(window->codeField()->text(), QStringLiteral("02"));

        // Editing a code into one already used.
        dialogs.clear();
        // edit applies to 02, the shown type; changing its code to 01 must be refused the same way
        // while keeping Edit mode.
        click(window->toolbar()->edit);
        retype(window->codeField(), QStringLiteral("01"));
        click(window->toolbar()->save);
        QCOMPARE(dialogs.texts(), QStringList{texts::kDuplicate});
        QCOMPARE(window->toolbar()->mode(), EditMode::Edit);
        QCOMPARE(types(c), before);
    }

    void deleteAsksFirst()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection c;
        twoTypes(c);
        // The project names the first type by its name, so the last check shows that deleting the
        // type leaves that text alone.
        Sql::insert(c, QStringLiteral("project"),
                    Values{{QStringLiteral("pro_no"), QStringLiteral("A")},
                           {QStringLiteral("pro_type"), QStringLiteral("รถเก๋ง")}});
        auto window = openTypes();
        click(window->toolbar()->first);
        // The first question is answered no and nothing is removed; the second is answered yes and
        // 01 goes.
        dialogs.answerQuestion(false);
        click(window->toolbar()->remove);
        QCOMPARE(types(c).size(), 2);
        dialogs.answerQuestion(true);
        click(window->toolbar()->remove);
        QCOMPARE(dialogs.texts(), (QStringList{texts::kDeleteQuestion, texts::kDeleteQuestion}));
        QCOMPARE(types(c), QStringList{QStringLiteral("02=รถกระบะ")});
        // After the delete the window moves on to the remaining type.
        QCOMPARE(window->codeField()->text(), QStringLiteral("02"));
        QCOMPARE(Sql(c)
                     .add(QStringLiteral("select pro_type from project"))
                     .open()
                     .text(0, QStringLiteral("pro_type")),
                 QStringLiteral("รถเก๋ง"));
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRefBookType)
#include "tst_ref_book_type.moc"
