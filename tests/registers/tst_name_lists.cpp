#include "data/connection.h"
#include "data/lock_conflicts.h"
#include "data/sql.h"
#include "registers/name_list_window.h"
#include "registers/register_texts.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <memory>

using namespace vt;
using namespace Qt::StringLiterals;
using namespace vt::test;
namespace texts = vt::register_texts;
namespace lock = vt::lock_texts;

namespace {

const QString kName = QStringLiteral("name");

void addNations(const QStringList& names)
{
    Connection connection;
    for (const QString& name : names)
        Sql::insert(connection, QStringLiteral("nation"), {{QStringLiteral("nation_name"), name}});
}

QStringList stored(const QString& table = QStringLiteral("nation"))
{
    Connection connection;
    const Rows rows =
        Sql(connection).add(QStringLiteral("select %1_name from %1 order by %1_name").arg(table)).open();
    QStringList names;
    for (int row = 0; row < rows.size(); ++row)
        names.append(rows.text(row, table + QStringLiteral("_name")));
    return names;
}

// Another workstation's statement, on its own connection.
void elsewhere(const QString& statement)
{
    Connection other;
    Sql(other).add(statement).exec();
}

std::unique_ptr<NameListWindow> opened(NameListWindow* window)
{
    std::unique_ptr<NameListWindow> owned(window);
    showActive(window);
    return owned;
}

QString shown(NameListWindow* window)
{
    return lineEdit(window, kName)->text();
}

QStringList listed(NameListWindow* window)
{
    return columnTexts(gridView(window, QStringLiteral("grid")), 0);
}

} // namespace

class TestNameLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addEditDelete_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("countries");
        QTest::newRow("nations sqlite") << Engine::SQLite << false;
        QTest::newRow("nations postgresql") << Engine::PostgreSQL << false;
        QTest::newRow("countries sqlite") << Engine::SQLite << true;
        QTest::newRow("countries postgresql") << Engine::PostgreSQL << true;
    }

    void addEditDelete()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, countries);
        VT_TEST_DATABASE(db, engine);
        const QString table = countries ? QStringLiteral("country") : QStringLiteral("nation");
        ScriptedDialogs dialogs;
        auto window = opened(countries ? static_cast<NameListWindow*>(new TRef_Country) : new TRef_Nation);
        QCOMPARE(window->windowTitle(),
                 countries ? QStringLiteral(" ตารางประเทศ") : QStringLiteral(" ตารางสัญชาติ"));

        click(window.get(), QStringLiteral("addButton"));
        click(window.get(), QStringLiteral("saveButton"));
        QCOMPARE(dialogs.texts(), QStringList{texts::kMissingName});
        QCOMPARE(window->mode(), EditMode::Add);
        for (const QString& name : {QStringLiteral("ลาว"), QStringLiteral("ไทย"), QStringLiteral("จีน")}) {
            if (window->mode() == EditMode::Normal)
                click(window.get(), QStringLiteral("addButton"));
            type(window.get(), kName, name);
            click(window.get(), QStringLiteral("saveButton"));
        }
        QCOMPARE(stored(table), (QStringList{u"จีน"_s, u"ลาว"_s, u"ไทย"_s}));
        QCOMPARE(shown(window.get()), QStringLiteral("ไทย")); // the last row by name
        QCOMPARE(window->mode(), EditMode::Normal);

        click(window.get(), QStringLiteral("firstButton"));
        click(window.get(), QStringLiteral("editButton"));
        type(window.get(), kName, QStringLiteral("เมียนมา"));
        click(window.get(), QStringLiteral("saveButton"));
        QCOMPARE(stored(table), (QStringList{u"ลาว"_s, u"เมียนมา"_s, u"ไทย"_s}));
        QCOMPARE(shown(window.get()), QStringLiteral("ลาว")); // back at the remembered position

        dialogs.clear();
        dialogs.answerQuestion(false);
        click(window.get(), QStringLiteral("deleteButton"));
        QCOMPARE(dialogs.texts(), QStringList{texts::kDeleteQuestion});
        QCOMPARE(stored(table).size(), 3);
        dialogs.answerQuestion(true);
        click(window.get(), QStringLiteral("deleteButton"));
        QCOMPARE(stored(table), (QStringList{u"เมียนมา"_s, u"ไทย"_s}));
        QCOMPARE(shown(window.get()), QStringLiteral("ไทย"));
        QCOMPARE(dialogs.unanswered(), 0);
    }

    void duplicateNameOnEnter()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addNations({QStringLiteral("Lao"), QStringLiteral("ไทย")});
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Nation);
        click(window.get(), QStringLiteral("addButton"));
        type(window.get(), kName, QStringLiteral("LAO"));
        pressEnter(window.get(), kName);
        QCOMPARE(dialogs.texts(), QStringList{texts::kDuplicateCode});
        QCOMPARE(focusName(), kName);

        dialogs.clear();
        type(window.get(), kName, QStringLiteral("จีน"));
        pressEnter(window.get(), kName);
        QVERIFY(dialogs.texts().isEmpty());
        QCOMPARE(focusName(), QStringLiteral("saveButton"));

        // The save itself does not look for duplicates.
        type(window.get(), kName, QStringLiteral("ไทย"));
        click(window.get(), QStringLiteral("saveButton"));
        QCOMPARE(stored(), (QStringList{u"Lao"_s, u"ไทย"_s, u"ไทย"_s}));

        // An unchanged name in edit mode exists too.
        click(window.get(), QStringLiteral("editButton"));
        pressEnter(window.get(), kName);
        QCOMPARE(dialogs.texts(), QStringList{texts::kDuplicateCode});
    }

    void deletedByAnotherUser_data() { addEngineRows(); }

    void deletedByAnotherUser()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addNations({QStringLiteral("จีน"), QStringLiteral("ลาว"), QStringLiteral("ไทย")});
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Nation);
        auto other = opened(new TRef_Nation);
        QCOMPARE(shown(window.get()), QStringLiteral("ไทย"));

        // Deleted in one window, then taken up for editing in the other.
        dialogs.answerQuestion(true);
        click(other.get(), QStringLiteral("deleteButton"));
        dialogs.clear();
        click(window.get(), QStringLiteral("editButton"));
        QCOMPARE(dialogs.texts(), QStringList{lock::kEditDeleted});
        QCOMPARE(listed(window.get()), (QStringList{u"จีน"_s, u"ลาว"_s}));
        QCOMPARE(window->mode(), EditMode::Normal);

        // Deleted while the edit is under way: the save writes nothing anywhere.
        dialogs.clear();
        click(window.get(), QStringLiteral("firstButton"));
        click(window.get(), QStringLiteral("editButton"));
        QVERIFY(dialogs.texts().isEmpty());
        elsewhere(QStringLiteral("delete from nation where nation_name = 'จีน'"));
        type(window.get(), kName, QStringLiteral("จีนแผ่นดินใหญ่"));
        click(window.get(), QStringLiteral("saveButton"));
        QCOMPARE(dialogs.texts(), QStringList{lock::kEditDeleted});
        QCOMPARE(stored(), QStringList{u"ลาว"_s});
        QCOMPARE(listed(window.get()), QStringList{u"ลาว"_s});
        QCOMPARE(window->mode(), EditMode::Normal);
    }

    void changedByAnotherUser_data() { addEngineRows(); }

    void changedByAnotherUser()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addNations({QStringLiteral("ลาว")});
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Nation);
        click(window.get(), QStringLiteral("editButton"));
        elsewhere(QStringLiteral("update nation set nation_name = 'ลาว (สปป.)'"));
        type(window.get(), kName, QStringLiteral("Lao"));
        click(window.get(), QStringLiteral("saveButton"));
        QCOMPARE(dialogs.texts(), QStringList{lock::kEditChanged});
        QCOMPARE(stored(), QStringList{u"ลาว (สปป.)"_s});
        QCOMPARE(listed(window.get()), QStringList{u"ลาว (สปป.)"_s});
        // Still editing, with what was typed: a second save, knowingly, replaces the other change.
        QCOMPARE(window->mode(), EditMode::Edit);
        QCOMPARE(shown(window.get()), QStringLiteral("Lao"));
        click(window.get(), QStringLiteral("saveButton"));
        QCOMPARE(stored(), QStringList{u"Lao"_s});

        // A delete of a row changed meanwhile is refused and the list shows the change.
        dialogs.clear();
        elsewhere(QStringLiteral("update nation set nation_name = 'ลาว'"));
        dialogs.answerQuestion(true);
        click(window.get(), QStringLiteral("deleteButton"));
        QCOMPARE(dialogs.texts(), (QStringList{texts::kDeleteQuestion, lock::kDeleteChanged}));
        QCOMPARE(stored(), QStringList{u"ลาว"_s});
        QCOMPARE(listed(window.get()), QStringList{u"ลาว"_s});
    }

    // Rows another program wrote without a name are still edited and deleted like any other.
    void rowWithoutName()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        elsewhere(QStringLiteral("insert into nation (nation_no, nation_name) values ('1', null)"));
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Nation);
        click(window.get(), QStringLiteral("editButton"));
        type(window.get(), kName, QStringLiteral("ไทย"));
        click(window.get(), QStringLiteral("saveButton"));
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        QCOMPARE(stored(), QStringList{u"ไทย"_s});

        elsewhere(QStringLiteral("update nation set nation_name = null"));
        click(window.get(), QStringLiteral("refreshButton"));
        dialogs.answerQuestion(true);
        click(window.get(), QStringLiteral("deleteButton"));
        QCOMPARE(dialogs.texts(), QStringList{texts::kDeleteQuestion});
        QVERIFY(stored().isEmpty());
    }

    void tableLockedOnDelete()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addNations({QStringLiteral("ลาว")});
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Nation);
        Connection other;
        {
            Transaction holding(other);
            Sql(other).add(QStringLiteral("update nation set nation_no = '1'")).exec();
            dialogs.answerQuestion(true);  // delete?
            dialogs.answerQuestion(false); // table locked: try again? no
            click(window.get(), QStringLiteral("deleteButton"));
        }
        QCOMPARE(dialogs.texts(), (QStringList{texts::kDeleteQuestion, lock::kDeleteTableLocked}));
        QCOMPARE(stored(), QStringList{u"ลาว"_s});
    }

    void search()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addNations({QStringLiteral("Laos"), QStringLiteral("laotian"), QStringLiteral("Thai")});
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Nation);
        click(window.get(), QStringLiteral("searchButton"));
        QVERIFY(!enabled(window.get(), QStringLiteral("addButton")));
        QCOMPARE(focusName(), QStringLiteral("searchText"));
        keyText(lineEdit(window.get(), QStringLiteral("searchText")), QStringLiteral("lao"));
        pressEnter(window.get(), QStringLiteral("searchText"));
        QCOMPARE(shown(window.get()), QStringLiteral("laotian"));
        QCOMPARE(focusName(), QStringLiteral("backButton"));
        click(window.get(), QStringLiteral("backButton"));
        QVERIFY(!control(window.get(), QStringLiteral("searchPanel"))->isVisible());
        QVERIFY(enabled(window.get(), QStringLiteral("addButton")));

        // The list follows the grid's keyboard too.
        QTest::keyClick(control(window.get(), QStringLiteral("grid")), Qt::Key_Up);
        QCOMPARE(shown(window.get()), QStringLiteral("Thai")); // byte order: capitals first
    }
};

QTEST_MAIN(TestNameLists)
#include "tst_name_lists.moc"
