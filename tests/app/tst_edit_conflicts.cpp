// Two workstations editing one record: the second save is refused, says so, offers the record as it
// is now, keeps what its clerk typed, and goes through when saved again after the clerk looked.

#include "data/connection.h"
#include "data/lock_conflicts.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "registers/party_registers.h"
#include "rental/rent_window.h"
#include "service/repair_job_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/ref_project.h"
#include "trading/tmobile.h"

#include <QRadioButton>
#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

struct EditCase
{
    const char* name;
    std::function<ChildWindow*()> make;
    // Shows a record and starts editing it; returns the record's key.
    std::function<QVariant(ChildWindow*)> beginEdit;
    const char* field; // the one this clerk types into
    const char* saveButton;
    // The record's table and key column, the column this clerk types into, and the one the other
    // workstation changes meanwhile.
    const char* table;
    const char* key;
    const char* typedColumn;
    const char* otherColumn;
};

QVariant stored(const EditCase& edit, const char* column, const QVariant& key)
{
    Connection c;
    return Sql(c)
        .add(u" select %1 from %2 where %3 = :k "_s.arg(QLatin1String(column), QLatin1String(edit.table),
                                                        QLatin1String(edit.key)))
        .bind(u"k"_s, key)
        .open()
        .value(0, QString::fromLatin1(column));
}

const QList<EditCase>& editCases()
{
    static const QList<EditCase> cases{
        {"customer register", [] { return new TRef_Customer; },
         [](ChildWindow* w) -> QVariant {
             click(w, "lastButton");
             click(w, "editButton");
             return lineEdit(w, "cust_no")->text();
         },
         "cust_tel", "saveButton", "customer", "cust_no", "cust_tel", "cust_add1"},
        {"party page", [] { return new Tmobile(kTradeModeSell); },
         [](ChildWindow* w) -> QVariant {
             click(w, "add");
             Connection c;
             const QString code =
                 Sql(c).add(u"select max(cust_no) as c from customer"_s).open().text(0, u"c"_s);
             QTest::mouseClick(control<QRadioButton>(w, "partyByCode"), Qt::LeftButton);
             type(w, "partySearch", code);
             pressEnter(w, "partySearch");
             click(w, "partyEdit");
             return code;
         },
         "pagePhone", "partySave", "customer", "cust_no", "cust_tel", "cust_add1"},
        {"vehicle registry", [] { return new TRef_Project; },
         [](ChildWindow* w) -> QVariant {
             click(w, "lastButton");
             click(w, "editButton");
             return lineEdit(w, "pro_no")->text();
         },
         "pro_color", "saveButton", "project", "pro_no", "pro_color", "pro_park"},
        {"rental", [] { return new TRent_Car; },
         [](ChildWindow* w) -> QVariant {
             click(w, "lastButton");
             click(w, "edit");
             return *static_cast<TRent_Car*>(w)->shownRental()->autoId;
         },
         "renterName", "save", "v_rent", "auto", "m_name", "m_hotel"},
        {"repair job", [] { return new TService_Car; },
         [](ChildWindow* w) -> QVariant {
             click(w, "lastButton");
             click(w, "editButton");
             return static_cast<TService_Car*>(w)->shownNumber();
         },
         "damage", "saveButton", "service", "serv_no", "damage", "rem"},
        {"sale header", [] { return new Tmobile(kTradeModeSell); },
         [](ChildWindow* w) -> QVariant {
             click(w, "navLast");
             click(w, "edit");
             return static_cast<Tmobile*>(w)->shownNumber();
         },
         "reference", "save", "invoice", "inv_no", "ref_order", "sale_name"},
    };
    return cases;
}

} // namespace

class TestEditConflicts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        processState() = ProcessState();
        processState().Login.UserLevel = 1;
    }

    void secondSaveIsRefused_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("index");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, {"postgresql", Engine::PostgreSQL}})
            for (int i = 0; i < editCases().size(); ++i)
                QTest::addRow("%s/%s", tag, editCases().at(i).name) << engine << i;
    }

    void secondSaveIsRefused()
    {
        QFETCH(Engine, engine);
        QFETCH(int, index);
        const EditCase& edit = editCases().at(index);
        NewDatabaseOptions options;
        options.demo = true;
        VT_TEST_DATABASE(db, engine, options);
        ScriptedDialogs dialogs;
        std::unique_ptr<ChildWindow> window(edit.make());
        showActive(window.get());
        const QString typed = u"TYPED-1"_s;
        const QVariant key = edit.beginEdit(window.get());
        type(window.get(), edit.field, typed);
        QVERIFY(!key.toString().isEmpty());
        QCOMPARE(dialogs.texts(), QStringList{});

        // Another workstation saves its change to the same record meanwhile.
        {
            Connection other;
            QCOMPARE(
                Sql(other)
                    .add(u" update %1 set %2 = 'OTHER' where %3 = :k "_s.arg(
                        QLatin1String(edit.table), QLatin1String(edit.otherColumn), QLatin1String(edit.key)))
                    .bind(u"k"_s, key)
                    .exec(),
                1);
        }

        // Refused: the other's change stays, this clerk's typing stays in the form.
        dialogs.answerQuestion(false);
        click(window.get(), edit.saveButton);
        QCOMPARE(dialogs.texts(), QStringList{lock_texts::kEditedByOther});
        QCOMPARE(stored(edit, edit.otherColumn, key).toString(), u"OTHER"_s);
        QVERIFY(stored(edit, edit.typedColumn, key).toString() != typed);
        QCOMPARE(lineEdit(window.get(), edit.field)->text(), typed);

        // Refused again until the clerk has looked at the record as it is now.
        dialogs.clear();
        dialogs.answerQuestion(true);
        click(window.get(), edit.saveButton);
        QCOMPARE(dialogs.texts().size(), 2);
        QCOMPARE(dialogs.texts().at(0), lock_texts::kEditedByOther);
        QVERIFY2(dialogs.texts().at(1).startsWith(lock_texts::kCurrentRecord),
                 qPrintable(dialogs.texts().at(1)));

        // Then what was typed is saved over it, on purpose.
        dialogs.clear();
        click(window.get(), edit.saveButton);
        QCOMPARE(dialogs.texts(), QStringList{});
        QCOMPARE(stored(edit, edit.typedColumn, key).toString(), typed);
    }
};

QTEST_MAIN(TestEditConflicts)
#include "tst_edit_conflicts.moc"
