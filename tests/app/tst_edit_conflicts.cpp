// Two workstations editing one record: the second save is refused, says so, offers the record as it
// is now, keeps what its clerk typed, and goes through when saved again after the clerk looked.
// The other workstation is a second process: this test program run again with "workstation".

#include "data/connection.h"
#include "data/connection_settings.h"
#include "data/lock_conflicts.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "registers/party_registers.h"
#include "rental/rent_window.h"
#include "service/repair_job_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "support/workstation.h"
#include "trading/ref_project.h"
#include "trading/tmobile.h"

#include <QApplication>
#include <QFileInfo>
#include <QRadioButton>
#include <QTextStream>
#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

// A window that edits a shared record, as either workstation drives it.
struct EditWindow
{
    std::function<ChildWindow*()> make;
    // Shows the record (the same one on every workstation) and starts editing it; returns its key.
    std::function<QVariant(ChildWindow*)> beginEdit;
    const char* saveButton;
};

const EditWindow kCustomerRegister{[] { return new TRef_Customer; },
                                   [](ChildWindow* w) -> QVariant {
                                       click(w, "lastButton");
                                       click(w, "editButton");
                                       return lineEdit(w, "cust_no")->text();
                                   },
                                   "saveButton"};
const EditWindow kPartyPage{
    [] { return new Tmobile(kTradeModeSell); },
    [](ChildWindow* w) -> QVariant {
        click(w, "add");
        Connection c;
        const QString code = Sql(c).add(u"select max(cust_no) as c from customer"_s).open().text(0, u"c"_s);
        QTest::mouseClick(control<QRadioButton>(w, "partyByCode"), Qt::LeftButton);
        type(w, "partySearch", code);
        pressEnter(w, "partySearch");
        click(w, "partyEdit");
        return code;
    },
    "partySave"};
const EditWindow kVehicleRegistry{[] { return new TRef_Project; },
                                  [](ChildWindow* w) -> QVariant {
                                      click(w, "lastButton");
                                      click(w, "editButton");
                                      return lineEdit(w, "pro_no")->text();
                                  },
                                  "saveButton"};
const EditWindow kRental{[] { return new TRent_Car; },
                         [](ChildWindow* w) -> QVariant {
                             click(w, "lastButton");
                             click(w, "edit");
                             return *static_cast<TRent_Car*>(w)->shownRental()->autoId;
                         },
                         "save"};
const EditWindow kRepairJob{[] { return new TService_Car; },
                            [](ChildWindow* w) -> QVariant {
                                click(w, "lastButton");
                                click(w, "editButton");
                                return static_cast<TService_Car*>(w)->shownNumber();
                            },
                            "saveButton"};
const EditWindow kSaleHeader{[] { return new Tmobile(kTradeModeSell); },
                             [](ChildWindow* w) -> QVariant {
                                 click(w, "navLast");
                                 click(w, "edit");
                                 return static_cast<Tmobile*>(w)->shownNumber();
                             },
                             "save"};

// One workstation types into `field` (stored in `column`) and saves.
struct Edit
{
    const EditWindow* window;
    const char* field;
    const char* column;
};

struct EditCase
{
    const char* name;
    const char* table;
    const char* key;
    Edit first; // begins editing first and saves last: refused
    Edit other; // the other workstation, which saves in between
};

const QList<EditCase>& editCases()
{
    static const QList<EditCase> cases{
        {"customer: register, party page meanwhile",
         "customer",
         "cust_no",
         {&kCustomerRegister, "cust_tel", "cust_tel"},
         {&kPartyPage, "pageAddress1", "cust_add1"}},
        {"customer: party page, register meanwhile",
         "customer",
         "cust_no",
         {&kPartyPage, "pagePhone", "cust_tel"},
         {&kCustomerRegister, "cust_add1", "cust_add1"}},
        {"vehicle registry",
         "project",
         "pro_no",
         {&kVehicleRegistry, "pro_color", "pro_color"},
         {&kVehicleRegistry, "pro_park", "pro_park"}},
        {"rental", "v_rent", "auto", {&kRental, "renterName", "m_name"}, {&kRental, "hotel", "m_hotel"}},
        {"repair job",
         "service",
         "serv_no",
         {&kRepairJob, "damage", "damage"},
         {&kRepairJob, "status", "status"}},
        {"sale header",
         "invoice",
         "inv_no",
         {&kSaleHeader, "reference", "ref_order"},
         {&kSaleHeader, "reference", "ref_order"}},
    };
    return cases;
}

const QString kOtherTyped = u"OTHER"_s;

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

// The other workstation: edits the case's record through its own window and saves. Answers
// "answer: saved KEY" or "answer: refused MESSAGES".
int otherWorkstation(const QString& folder, int index)
{
    connectionSettings() = ConnectionSettings::forDataFolder(folder);
    processState().Login.UserLevel = 1;
    const Edit& other = editCases().at(index).other;
    QTextStream out(stdout);
    ScriptedDialogs dialogs;
    try {
        std::unique_ptr<ChildWindow> window(other.window->make());
        showActive(window.get());
        const QVariant key = other.window->beginEdit(window.get());
        type(window.get(), other.field, kOtherTyped);
        click(window.get(), other.window->saveButton);
        if (dialogs.texts().isEmpty())
            out << "answer: saved " << key.toString() << Qt::endl;
        else
            out << "answer: refused " << dialogs.texts().join(u'|') << Qt::endl;
    } catch (const DbError& error) {
        out << "answer: failed " << error.engineText() << Qt::endl;
    }
    return 0;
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
        std::unique_ptr<ChildWindow> window(edit.first.window->make());
        showActive(window.get());
        const QString typed = u"TYPED-1"_s;
        const QVariant key = edit.first.window->beginEdit(window.get());
        type(window.get(), edit.first.field, typed);
        QVERIFY(!key.toString().isEmpty());
        QCOMPARE(dialogs.texts(), QStringList{});

        // The other workstation, a program of its own, saves its change to the same record meanwhile.
        {
            Workstation other(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), db.folder(),
                              {u"workstation"_s, QString::number(index)});
            QCOMPARE(other.answer(), u"saved "_s + key.toString());
        }
        QCOMPARE(stored(edit, edit.other.column, key).toString(), kOtherTyped);

        // Refused: the other's change stays, this clerk's typing stays in the form.
        const auto save = [&] { click(window.get(), edit.first.window->saveButton); };
        dialogs.answerQuestion(false);
        save();
        QCOMPARE(dialogs.texts(), QStringList{lock_texts::kEditedByOther});
        QCOMPARE(stored(edit, edit.other.column, key).toString(), kOtherTyped);
        if (qstrcmp(edit.first.column, edit.other.column) != 0)
            QVERIFY(stored(edit, edit.first.column, key).toString() != typed);
        QCOMPARE(lineEdit(window.get(), edit.first.field)->text(), typed);

        // Refused again until the clerk has looked at the record as it is now.
        dialogs.clear();
        dialogs.answerQuestion(true);
        save();
        QCOMPARE(dialogs.texts().size(), 2);
        QCOMPARE(dialogs.texts().at(0), lock_texts::kEditedByOther);
        QVERIFY2(dialogs.texts().at(1).startsWith(lock_texts::kCurrentRecord),
                 qPrintable(dialogs.texts().at(1)));

        // Then what was typed is saved over it, on purpose.
        dialogs.clear();
        save();
        QCOMPARE(dialogs.texts(), QStringList{});
        QCOMPARE(stored(edit, edit.first.column, key).toString(), typed);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 4 && arguments.at(2) == u"workstation"_s)
        return otherWorkstation(arguments.at(1), arguments.at(3).toInt());
    TestEditConflicts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_edit_conflicts.moc"
