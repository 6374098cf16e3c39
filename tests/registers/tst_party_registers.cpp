#include "data/connection.h"
#include "data/lock_conflicts.h"
#include "data/sql.h"
#include "data/structured_address.h"
#include "registers/party_registers.h"
#include "registers/party_tax.h"
#include "registers/register_texts.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QComboBox>
#include <QLabel>
#include <memory>

using namespace vt;
using namespace Qt::StringLiterals;
using namespace vt::test;
namespace texts = vt::register_texts;

using Factory = std::function<RegisterWindow*()>;
Q_DECLARE_METATYPE(Factory)

namespace {

const QString kCustNo = QStringLiteral("cust_no");

void addParty(const QString& table, const QString& code, const QString& name,
              const QString& credit = QStringLiteral("สด"))
{
    Connection connection;
    Sql::insert(connection, table,
                {{kCustNo, code},
                 {QStringLiteral("cust_name"), name},
                 {QStringLiteral("cust_add1"), QStringLiteral("12 ถนนรามคำแหง")},
                 {QStringLiteral("cust_add4"), QStringLiteral("กรุงเทพมหานคร")},
                 {QStringLiteral("cust_zip"), QStringLiteral("10240")},
                 {QStringLiteral("cust_tel"), QStringLiteral("081-234-5678")},
                 {QStringLiteral("cust_cre"), credit},
                 {QStringLiteral("cust_group"), QStringLiteral("A")}});
}

void addSalesman(const QString& code, const QString& name)
{
    Connection connection;
    Sql::insert(connection, QStringLiteral("sale"),
                {{QStringLiteral("sale_no"), code},
                 {QStringLiteral("sale_name"), name},
                 {QStringLiteral("sale_com"), 1.5}});
}

Rows select(const QString& statement)
{
    Connection connection;
    return Sql(connection).add(statement).open();
}

std::unique_ptr<RegisterWindow> opened(RegisterWindow* window)
{
    std::unique_ptr<RegisterWindow> owned(window);
    showActive(window);
    return owned;
}

QString shownCode(RegisterWindow* window)
{
    return lineEdit(window, window->config().keyColumn)->text();
}

void addEngineAndRegisterColumns()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<Factory>("factory");
}

void addRegisterRows(const char* name, const QString& table, const Factory& factory)
{
    QTest::addRow("%s sqlite", name) << Engine::SQLite << table << factory;
    QTest::addRow("%s postgresql", name) << Engine::PostgreSQL << table << factory;
}

} // namespace

class TestPartyRegisters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<Factory>(); }

    // The code checks are the pattern's, on each register's own table.
    void codeChecks_data()
    {
        addEngineAndRegisterColumns();
        addRegisterRows("customers", QStringLiteral("customer"), [] { return new TRef_Customer; });
        addRegisterRows("suppliers", QStringLiteral("supply"), [] { return new TRef_Supply; });
        addRegisterRows("drivers", QStringLiteral("driver_man"), [] { return new TRef_Driver; });
        addRegisterRows("caretakers", QStringLiteral("car_man"), [] { return new TRef_Car_Man; });
    }

    void codeChecks()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, table);
        QFETCH(Factory, factory);
        VT_TEST_DATABASE(db, engine);
        addParty(table, QStringLiteral("00001"), QStringLiteral("คุณสมชาย ใจดี"));
        // The same code in another party table does not count.
        addParty(table == QLatin1String("customer") ? QStringLiteral("supply") : QStringLiteral("customer"),
                 QStringLiteral("00002"), QStringLiteral("อื่น"));
        ScriptedDialogs dialogs;
        auto window = opened(factory());

        click(window.get(), QStringLiteral("addButton"));
        QCOMPARE(focusName(), kCustNo);
        type(window.get(), kCustNo, QStringLiteral("00001"));
        pressEnter(window.get(), kCustNo);
        QCOMPARE(dialogs.texts(), QStringList{texts::kDuplicateCode});
        QCOMPARE(focusName(), kCustNo);
        QVERIFY(!enabled(window.get(), QStringLiteral("saveButton")));

        // Cancel cancels: leaving the taken code for it does not ask about the code again.
        click(window.get(), QStringLiteral("cancelButton"));
        QCOMPARE(dialogs.texts(), (QStringList{texts::kDuplicateCode, texts::kCancelled}));
        QCOMPARE(window->mode(), EditMode::Normal);
        click(window.get(), QStringLiteral("addButton"));

        // A free code, once the field is left, lets the save go on.
        dialogs.clear();
        type(window.get(), kCustNo, QStringLiteral("00002"));
        pressEnter(window.get(), kCustNo);
        QVERIFY(dialogs.texts().isEmpty());
        QVERIFY(enabled(window.get(), QStringLiteral("saveButton")));

        type(window.get(), kCustNo, QString());
        type(window.get(), QStringLiteral("cust_name"), QStringLiteral("ไม่มีรหัส"));
        click(window.get(), QStringLiteral("saveButton"));
        QCOMPARE(dialogs.texts(), QStringList{texts::kMissingCode});
        QCOMPARE(window->mode(), EditMode::Add);
        QCOMPARE(select(QStringLiteral("select cust_no from ") + table).size(), 1);

        // Saved without touching the hidden or defaulted fields: cash term, no discount.
        dialogs.clear();
        type(window.get(), kCustNo, QStringLiteral("00003"));
        click(window.get(), QStringLiteral("saveButton"));
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        const Rows saved =
            select(QStringLiteral("select * from ") + table + QStringLiteral(" where cust_no = '00003'"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.text(0, QStringLiteral("cust_name")), QStringLiteral("ไม่มีรหัส"));
        QCOMPARE(saved.text(0, QStringLiteral("cust_cre")), QStringLiteral("สด"));
        QCOMPARE(saved.number(0, QStringLiteral("cust_disc")), 0.0);
        QCOMPARE(window->mode(), EditMode::Normal);
    }

    void editCode_data() { addEngineRows(); }

    void editCode()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addParty(QStringLiteral("customer"), QStringLiteral("00001"), QStringLiteral("คุณสมชาย ใจดี"),
                 QStringLiteral("30 ว."));
        addParty(QStringLiteral("customer"), QStringLiteral("00002"), QStringLiteral("คุณวิภา ศรีสุข"));
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Customer);
        const QString all = QStringLiteral("select * from customer order by cust_no");
        const Rows before = select(all);

        // Onto a code another customer has: refused by the key, nothing written.
        click(window.get(), QStringLiteral("editButton"));
        type(window.get(), kCustNo, QStringLiteral("00002"));
        click(window.get(), QStringLiteral("saveButton"));
        QCOMPARE(dialogs.texts(), QStringList{texts::kCodeTaken.arg(QStringLiteral("00002"))});
        QCOMPARE(window->mode(), EditMode::Edit);
        QCOMPARE(select(all).records(), before.records());

        dialogs.clear();
        type(window.get(), kCustNo, QStringLiteral("00010"));
        click(window.get(), QStringLiteral("saveButton"));
        QVERIFY(dialogs.texts().isEmpty());
        const Rows after = select(all);
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.text(1, kCustNo), QStringLiteral("00010"));
        for (const QString& column :
             {QStringLiteral("cust_name"), QStringLiteral("cust_add1"), QStringLiteral("cust_add4"),
              QStringLiteral("cust_zip"), QStringLiteral("cust_tel"), QStringLiteral("cust_cre"),
              QStringLiteral("cust_group")})
            QCOMPARE(after.text(1, column), before.text(0, column));
        QCOMPARE(shownCode(window.get()), QStringLiteral("00010"));
    }

    void editOfRecordDeletedMeanwhileFails()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addParty(QStringLiteral("customer"), QStringLiteral("00001"), QStringLiteral("คุณสมชาย ใจดี"));
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Customer);
        click(window.get(), QStringLiteral("editButton"));
        {
            // another workstation deletes it meanwhile
            Connection other;
            Sql(other).add(QStringLiteral("delete from customer")).exec();
        }
        type(window.get(), QStringLiteral("cust_name"), QStringLiteral("ใหม่"));
        click(window.get(), QStringLiteral("saveButton"));
        QCOMPARE(dialogs.texts(), QStringList{lock_texts::kDeletedByOther + QStringLiteral(" : 00001")});
        QCOMPARE(window->mode(), EditMode::Edit);
        QVERIFY(select(QStringLiteral("select * from customer")).isEmpty());
    }

    void cancelShowsLastRecord()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        for (const char* code : {"00001", "00002", "00003"})
            addParty(QStringLiteral("customer"), QString::fromLatin1(code),
                     QStringLiteral("ลูกค้า ") + QLatin1String(code));
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Customer);
        QCOMPARE(shownCode(window.get()), QStringLiteral("00001"));
        click(window.get(), QStringLiteral("addButton"));
        type(window.get(), kCustNo, QStringLiteral("00009"));
        click(window.get(), QStringLiteral("cancelButton"));
        QCOMPARE(dialogs.texts(), QStringList{texts::kCancelled});
        QCOMPARE(window->mode(), EditMode::Normal);
        QCOMPARE(shownCode(window.get()), QStringLiteral("00003"));
        QCOMPARE(lineEdit(window.get(), QStringLiteral("cust_name"))->text(), QStringLiteral("ลูกค้า 00003"));
        QVERIFY(lineEdit(window.get(), QStringLiteral("cust_name"))->isReadOnly());
        QCOMPARE(select(QStringLiteral("select * from customer")).size(), 3);
    }

    void creditTerm_data()
    {
        QTest::addColumn<QString>("typed");  // "-" leaves the list at its default
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("default") << "-"
                                 << "สด";
        QTest::newRow("month term") << "3 ด."
                                    << "3 ด.";
        QTest::newRow("without the space") << "30ว."
                                           << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void creditTerm()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Supply);
        click(window.get(), QStringLiteral("addButton"));
        type(window.get(), kCustNo, QStringLiteral("00007"));
        if (typed != QLatin1String("-"))
            type(window.get(), QStringLiteral("cust_cre"), typed);
        click(window.get(), QStringLiteral("saveButton"));
        const Rows rows = select(QStringLiteral("select cust_cre from supply"));
        if (stored.isEmpty()) {
            QCOMPARE(dialogs.texts(), QStringList{texts::kBadCredit});
            QCOMPARE(focusName(), QStringLiteral("cust_cre"));
            QVERIFY(rows.isEmpty());
        } else {
            QVERIFY(dialogs.texts().isEmpty());
            QCOMPARE(rows.text(0, QStringLiteral("cust_cre")), stored);
        }
    }

    // The hidden term list keeps what is stored, even a term the visible list would refuse.
    void hiddenCreditKeepsStoredTerm()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addParty(QStringLiteral("driver_man"), QStringLiteral("00001"), QStringLiteral("นายสมศักดิ์ ขับดี"),
                 QString());
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Driver);
        QVERIFY(control(window.get(), QStringLiteral("cust_cre"))->isHidden());
        click(window.get(), QStringLiteral("editButton"));
        type(window.get(), QStringLiteral("cust_tel"), QStringLiteral("02-111-2222"));
        click(window.get(), QStringLiteral("saveButton"));
        QVERIFY(dialogs.texts().isEmpty());
        const Rows rows = select(QStringLiteral("select cust_tel, cust_cre from driver_man"));
        QCOMPARE(rows.text(0, QStringLiteral("cust_tel")), QStringLiteral("02-111-2222"));
        QCOMPARE(rows.text(0, QStringLiteral("cust_cre")), QString());
    }

    void salesmanNumbers_data()
    {
        QTest::addColumn<QString>("commission");
        QTest::addColumn<QString>("salary");
        QTest::addColumn<bool>("saved");
        QTest::newRow("2.5 per cent") << "2.5"
                                      << "18500" << true;
        QTest::newRow("letters as commission") << "abc"
                                               << "18500" << false;
        QTest::newRow("empty salary") << "1"
                                      << "" << false;
    }

    void salesmanNumbers()
    {
        QFETCH(QString, commission);
        QFETCH(QString, salary);
        QFETCH(bool, saved);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Sale);
        click(window.get(), QStringLiteral("addButton"));
        QCOMPARE(lineEdit(window.get(), QStringLiteral("salary"))->text(), QStringLiteral("0"));
        QCOMPARE(lineEdit(window.get(), QStringLiteral("sale_com"))->text(), QStringLiteral("0"));
        type(window.get(), QStringLiteral("sale_no"), QStringLiteral("00001"));
        type(window.get(), QStringLiteral("sale_name"), QStringLiteral("คุณนพดล ขายเก่ง"));
        type(window.get(), QStringLiteral("salary"), salary);
        type(window.get(), QStringLiteral("sale_com"), commission);
        click(window.get(), QStringLiteral("saveButton"));
        const Rows rows = select(QStringLiteral("select * from sale"));
        if (saved) {
            QVERIFY(dialogs.texts().isEmpty());
            QCOMPARE(rows.number(0, QStringLiteral("sale_com")), 2.5);
            QCOMPARE(rows.number(0, QStringLiteral("salary")), 18500.0);
        } else {
            QCOMPARE(dialogs.texts(), QStringList{texts::kSaveFailed});
            QCOMPARE(window->mode(), EditMode::Add);
            QVERIFY(rows.isEmpty());
        }
    }

    void positionAfterAdd_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("salesStaff");
        QTest::addColumn<QString>("shown");
        QTest::newRow("salesman sqlite") << Engine::SQLite << true << "00009";
        QTest::newRow("salesman postgresql") << Engine::PostgreSQL << true << "00009";
        QTest::newRow("customer sqlite") << Engine::SQLite << false << "00005";
        QTest::newRow("customer postgresql") << Engine::PostgreSQL << false << "00005";
    }

    void positionAfterAdd()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, salesStaff);
        QFETCH(QString, shown);
        VT_TEST_DATABASE(db, engine);
        if (salesStaff)
            addSalesman(QStringLiteral("00009"), QStringLiteral("คุณธนากร มั่นคง"));
        else
            addParty(QStringLiteral("customer"), QStringLiteral("00009"), QStringLiteral("คุณธนากร มั่นคง"));
        ScriptedDialogs dialogs;
        auto window = opened(salesStaff ? static_cast<RegisterWindow*>(new TRef_Sale) : new TRef_Customer);
        const QString code = window->config().keyColumn;
        click(window.get(), QStringLiteral("addButton"));
        type(window.get(), code, QStringLiteral("00005"));
        pressEnter(window.get(), code);
        type(window.get(), window->config().nameColumn, QStringLiteral("ใหม่"));
        click(window.get(), QStringLiteral("saveButton"));
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        QCOMPARE(shownCode(window.get()), shown);
    }

    // A customer's structured address is picked from the code lists and kept with the customer; a
    // postcode of four digits is refused and nothing is written.
    void structuredAddress()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addParty(QStringLiteral("customer"), QStringLiteral("00001"), QStringLiteral("บริษัท ลาดพร้าวลิสซิ่ง จำกัด"));
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Customer);
        QWidget* w = window.get();
        click(w, QStringLiteral("editButton"));
        type(w, QStringLiteral("addr_house_no"), QStringLiteral("1500"));
        const auto pick = [w](const QString& name, const QString& code) {
            auto* box = w->findChild<QComboBox*>(name);
            QVERIFY(box);
            box->setCurrentIndex(box->findData(code));
        };
        pick(QStringLiteral("addr_province"), QStringLiteral("10"));
        pick(QStringLiteral("addr_district"), QStringLiteral("1045"));
        pick(QStringLiteral("addr_sub_district"), QStringLiteral("104501"));
        type(w, QStringLiteral("addr_postcode"), QStringLiteral("1031"));
        click(w, QStringLiteral("saveButton"));
        QCOMPARE(dialogs.texts().size(), 1);
        QCOMPARE(window->mode(), EditMode::Edit);
        const auto kept = [] {
            Connection connection;
            return ReadStructuredAddress(connection, AddressOwner::Customer, QStringLiteral("00001"));
        };
        QVERIFY(kept().isEmpty());
        type(w, QStringLiteral("addr_postcode"), QStringLiteral("10310"));
        click(w, QStringLiteral("saveButton"));
        QCOMPARE(kept(), (StructuredAddress{QStringLiteral("1500"), {}, {}, QStringLiteral("104501"),
                                            QStringLiteral("1045"), QStringLiteral("10"), QStringLiteral("10310")}));
    }

    void enterOrder_data()
    {
        QTest::addColumn<Factory>("factory");
        QTest::addColumn<QStringList>("order"); // from the code field on, in add mode
        const QStringList party{u"cust_name"_s, u"cust_add1"_s, u"cust_add2"_s, u"cust_add4"_s,
                                u"cust_zip"_s,  u"cust_tel"_s,  u"cust_fax"_s};
        QTest::newRow("customers") << Factory([] {
            return new TRef_Customer;
        }) << party + QStringList{u"cust_cre"_s,         u"cust_group"_s,    u"tax_id"_s,
                                  u"addr_house_no"_s,    u"addr_building"_s, u"addr_street"_s,
                                  u"addr_province"_s,    u"addr_district"_s, u"addr_sub_district"_s,
                                  u"addr_postcode"_s,    u"saveButton"_s};
        QTest::newRow("caretakers") << Factory([] { return new TRef_Car_Man; })
                                    << party + QStringList{u"cust_group"_s, u"saveButton"_s};
        QTest::newRow("sales staff") << Factory([] {
            return new TRef_Sale;
        }) << QStringList{u"sale_name"_s, u"sale_add1"_s, u"sale_add2"_s, u"sale_add4"_s, u"sale_zip"_s,
                          u"sale_tel"_s,  u"salary"_s,    u"sale_com"_s,  u"sale_no"_s};
    }

    void enterOrder()
    {
        QFETCH(Factory, factory);
        QFETCH(QStringList, order);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        auto window = opened(factory());
        click(window.get(), QStringLiteral("addButton"));
        QString at = window->config().keyColumn;
        for (const QString& next : order) {
            pressEnter(window.get(), at);
            QCOMPARE(focusName(), next);
            at = next;
        }
    }

    // A wrong tax number or branch is refused with the field named, nothing is written and what
    // was typed stays; a right one is saved with the party, moves with its code and goes with it.
    void taxIdentity_data()
    {
        addEngineAndRegisterColumns();
        addRegisterRows("customers", QStringLiteral("customer"), [] { return new TRef_Customer; });
        addRegisterRows("suppliers", QStringLiteral("supply"), [] { return new TRef_Supply; });
    }

    void taxIdentity()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, table);
        QFETCH(Factory, factory);
        VT_TEST_DATABASE(db, engine);
        addParty(table, QStringLiteral("00001"), QStringLiteral("บริษัท ลาดพร้าวลิสซิ่ง จำกัด"));
        addParty(table, QStringLiteral("00002"), QStringLiteral("คุณมานพ สุขใจ"));
        const TaxIdentity other{QStringLiteral("1101700203450"), kHeadOfficeBranch};
        {
            Connection connection;
            WritePartyTaxIdentity(connection, table, QStringLiteral("00002"), std::nullopt, other);
        }
        ScriptedDialogs dialogs;
        auto window = opened(factory());
        QWidget* w = window.get();
        const auto kept = [&](const QString& code) {
            Connection connection;
            return PartyTaxIdentity(connection, table, code);
        };
        const auto customers = [&] {
            return select(QStringLiteral("select * from ") + table + QStringLiteral(" order by cust_no"));
        };
        const Rows before = customers();
        QVERIFY(lineEdit(w, QStringLiteral("tax_id"))->isReadOnly());
        QVERIFY(!enabled(w, QStringLiteral("branchChosen")));

        click(w, QStringLiteral("editButton"));
        type(w, QStringLiteral("cust_name"), QStringLiteral("บริษัท ลาดพร้าวลิสซิ่ง จำกัด (มหาชน)"));
        type(w, QStringLiteral("tax_id"), QStringLiteral("0105564083211"));
        click(w, QStringLiteral("saveButton"));
        QCOMPARE(dialogs.texts(), QStringList{tax_identity_texts::kBadTaxId});
        QCOMPARE(focusName(), QStringLiteral("tax_id"));
        QCOMPARE(window->mode(), EditMode::Edit);
        QCOMPARE(lineEdit(w, QStringLiteral("tax_id"))->text(), QStringLiteral("0105564083211"));
        QCOMPARE(customers().records(), before.records());
        QVERIFY(kept(QStringLiteral("00001")).isEmpty());

        dialogs.clear();
        type(w, QStringLiteral("tax_id"), QStringLiteral("0105564083210"));
        QVERIFY(!enabled(w, QStringLiteral("branchNumber")));
        click(w, QStringLiteral("branchChosen"));
        QCOMPARE(focusName(), QStringLiteral("branchNumber"));
        type(w, QStringLiteral("branchNumber"), QStringLiteral("2"));
        click(w, QStringLiteral("saveButton"));
        QCOMPARE(dialogs.texts(), QStringList{tax_identity_texts::kBadBranch});
        QCOMPARE(focusName(), QStringLiteral("branchNumber"));
        QCOMPARE(customers().records(), before.records());

        // Onto a code another party has: refused, and neither party's tax identity is touched.
        dialogs.clear();
        type(w, QStringLiteral("branchNumber"), QStringLiteral("00002"));
        type(w, kCustNo, QStringLiteral("00002"));
        click(w, QStringLiteral("saveButton"));
        QCOMPARE(dialogs.texts(), QStringList{texts::kCodeTaken.arg(QStringLiteral("00002"))});
        QCOMPARE(kept(QStringLiteral("00002")), other);
        QVERIFY(kept(QStringLiteral("00001")).isEmpty());

        dialogs.clear();
        type(w, kCustNo, QStringLiteral("00010"));
        click(w, QStringLiteral("saveButton"));
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        const TaxIdentity saved{QStringLiteral("0105564083210"), QStringLiteral("00002")};
        QCOMPARE(kept(QStringLiteral("00010")), saved);
        QVERIFY(kept(QStringLiteral("00001")).isEmpty());
        QCOMPARE(shownCode(window.get()), QStringLiteral("00010"));
        QCOMPARE(lineEdit(w, QStringLiteral("branchNumber"))->text(), QStringLiteral("00002"));

        // Each party shows its own.
        click(w, QStringLiteral("firstButton"));
        QCOMPARE(shownCode(window.get()), QStringLiteral("00002"));
        QCOMPARE(lineEdit(w, QStringLiteral("tax_id"))->text(), other.taxId);
        QVERIFY(qobject_cast<QAbstractButton*>(control(w, QStringLiteral("headOffice")))->isChecked());

        dialogs.answerQuestion(true);
        click(w, QStringLiteral("lastButton"));
        click(w, QStringLiteral("deleteButton"));
        QVERIFY(kept(QStringLiteral("00010")).isEmpty());
        QCOMPARE(select(QStringLiteral("select * from ") + table + QStringLiteral("_tax")).size(), 1);

        // A new party starts as a private person at no branch.
        click(w, QStringLiteral("addButton"));
        QCOMPARE(lineEdit(w, QStringLiteral("tax_id"))->text(), QString());
        QVERIFY(qobject_cast<QAbstractButton*>(control(w, QStringLiteral("headOffice")))->isChecked());
    }

    void noTaxIdentityForDriversOrStaff()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        for (const Factory& factory :
             {Factory([] { return new TRef_Driver; }), Factory([] { return new TRef_Car_Man; }),
              Factory([] { return new TRef_Sale; })}) {
            const std::unique_ptr<RegisterWindow> window(factory());
            QVERIFY(!window->findChild<QWidget*>(QStringLiteral("tax_id")));
        }
    }

    void search_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("code ignores case") << true << "abc01"
                                           << "ABC01";
        QTest::newRow("code is whole") << true << "ABC"
                                       << "00003";
        QTest::newRow("name prefix") << false << "Som"
                                     << "00002";
        QTest::newRow("name respects case") << false << "som"
                                            << "ABC01";
        QTest::newRow("no name matches") << false << "xyz"
                                         << "00003";
    }

    void search()
    {
        QFETCH(bool, byCode);
        QFETCH(QString, text);
        QFETCH(QString, found);
        VT_TEST_DATABASE(db, Engine::SQLite);
        addParty(QStringLiteral("customer"), QStringLiteral("00002"), QStringLiteral("Somchai"));
        addParty(QStringLiteral("customer"), QStringLiteral("00003"), QStringLiteral("Boonmee"));
        addParty(QStringLiteral("customer"), QStringLiteral("ABC01"), QStringLiteral("somsak"));
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Customer);
        click(window.get(), QStringLiteral("nextButton"));
        QCOMPARE(shownCode(window.get()), QStringLiteral("00003"));

        click(window.get(), QStringLiteral("searchButton"));
        QVERIFY(control(window.get(), QStringLiteral("searchPanel"))->isVisible());
        QCOMPARE(focusName(), QStringLiteral("searchText"));
        auto* label = qobject_cast<QLabel*>(control(window.get(), QStringLiteral("searchLabel")));
        QCOMPARE(label->text(), texts::kSearchByName);
        if (byCode) {
            click(window.get(), QStringLiteral("searchByCode"));
            QCOMPARE(label->text(), texts::kSearchByCode);
        }
        keyText(lineEdit(window.get(), QStringLiteral("searchText")), text);
        pressEnter(window.get(), QStringLiteral("searchText"));
        QVERIFY(!control(window.get(), QStringLiteral("searchPanel"))->isVisible());
        QVERIFY(enabled(window.get(), QStringLiteral("addButton")));
        QCOMPARE(shownCode(window.get()), found);
    }

    // A register longer than a page read: the search grid lists all of it, the search finds a
    // record far into it, and the navigator steps over records removed meanwhile.
    void longRegisterAndRecordsRemovedMeanwhile_data() { test::addEngineRows(); }
    void longRegisterAndRecordsRemovedMeanwhile()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        {
            Connection connection;
            Transaction batch(connection);
            for (int i = 1; i <= 450; ++i)
                Sql::insert(connection, QStringLiteral("customer"),
                            {{kCustNo, QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))},
                             {QStringLiteral("cust_name"), QStringLiteral("ลูกค้า %1").arg(i)}});
            batch.commit();
        }
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Customer);
        QCOMPARE(shownCode(window.get()), QStringLiteral("C0001"));

        click(window.get(), QStringLiteral("searchButton"));
        auto* grid = window->findChild<QAbstractItemView*>(QStringLiteral("searchGrid"));
        QCOMPARE(grid->model()->rowCount(), 450);
        grid->scrollToBottom();
        QCOMPARE(cellText(grid, 449, 0), QStringLiteral("C0450"));
        keyText(lineEdit(window.get(), QStringLiteral("searchText")), QStringLiteral("ลูกค้า 43"));
        pressEnter(window.get(), QStringLiteral("searchText"));
        QCOMPARE(shownCode(window.get()), QStringLiteral("C0043"));

        Connection connection;
        Sql::run(connection,
                 QStringLiteral("delete from customer where cust_no in ('C0042', 'C0043', 'C0044')"));
        click(window.get(), QStringLiteral("nextButton"));
        QCOMPARE(shownCode(window.get()), QStringLiteral("C0045"));
        click(window.get(), QStringLiteral("priorButton"));
        QCOMPARE(shownCode(window.get()), QStringLiteral("C0041"));
        click(window.get(), QStringLiteral("lastButton"));
        click(window.get(), QStringLiteral("nextButton"));
        QCOMPARE(shownCode(window.get()), QStringLiteral("C0450"));
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
    }

    void searchGridCopiesChosenColumn()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addParty(QStringLiteral("customer"), QStringLiteral("00002"), QStringLiteral("Somchai"));
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Customer);
        click(window.get(), QStringLiteral("searchButton"));
        QAbstractItemView* grid = gridView(window.get(), QStringLiteral("searchGrid"));
        QCOMPARE(headerText(grid, 0), QStringLiteral("รหัสลูกค้า"));
        QCOMPARE(cellText(grid, 0, 0), QStringLiteral("00002"));
        QCOMPARE(cellText(grid, 0, 1), QStringLiteral("Somchai"));
        const auto clickRow = [grid] { clickCell(grid, 0, 0); };
        clickRow();
        QCOMPARE(lineEdit(window.get(), QStringLiteral("searchText"))->text(), QStringLiteral("Somchai"));
        click(window.get(), QStringLiteral("searchByCode"));
        clickRow();
        QCOMPARE(lineEdit(window.get(), QStringLiteral("searchText"))->text(), QStringLiteral("00002"));
        click(window.get(), QStringLiteral("searchClose"));
        QVERIFY(!control(window.get(), QStringLiteral("searchPanel"))->isVisible());
    }

    void deleteAsksFirst()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        for (const char* code : {"00001", "00002", "00003"})
            addParty(QStringLiteral("customer"), QString::fromLatin1(code), QStringLiteral("ลูกค้า"));
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Customer);
        dialogs.answerQuestion(false);
        click(window.get(), QStringLiteral("deleteButton"));
        QCOMPARE(dialogs.texts(), QStringList{texts::kDeleteQuestion});
        QCOMPARE(select(QStringLiteral("select * from customer")).size(), 3);
        dialogs.answerQuestion(true);
        click(window.get(), QStringLiteral("deleteButton"));
        const Rows left = select(QStringLiteral("select cust_no from customer order by cust_no"));
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.text(0, kCustNo), QStringLiteral("00002"));
        QCOMPARE(shownCode(window.get()), QStringLiteral("00003"));
    }

    void twoWindowsMeetAfterRefresh_data() { addEngineRows(); }

    void twoWindowsMeetAfterRefresh()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addParty(QStringLiteral("customer"), QStringLiteral("00001"), QStringLiteral("คุณสมชาย ใจดี"));
        ScriptedDialogs dialogs;
        auto first = opened(new TRef_Customer);
        auto second = opened(new TRef_Customer);
        showActive(first.get());
        click(first.get(), QStringLiteral("editButton"));
        type(first.get(), QStringLiteral("cust_name"), QStringLiteral("คุณสมชาย ใจงาม"));
        click(first.get(), QStringLiteral("saveButton"));
        QVERIFY(dialogs.texts().isEmpty());
        QCOMPARE(lineEdit(second.get(), QStringLiteral("cust_name"))->text(), QStringLiteral("คุณสมชาย ใจดี"));
        click(second.get(), QStringLiteral("refreshButton"));
        QCOMPARE(lineEdit(second.get(), QStringLiteral("cust_name"))->text(),
                 QStringLiteral("คุณสมชาย ใจงาม"));
    }

    void buttonStatesFollowMode()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Customer);
        const QStringList browseOnly{u"addButton"_s,     u"editButton"_s,  u"deleteButton"_s,
                                     u"refreshButton"_s, u"closeButton"_s, u"navigator"_s};
        const QStringList editOnly{u"cancelButton"_s, u"saveButton"_s};
        const auto check = [&](bool browse) {
            for (const QString& name : browseOnly)
                QVERIFY2(enabled(window.get(), name) == browse, qPrintable(name));
            for (const QString& name : editOnly)
                QVERIFY2(enabled(window.get(), name) != browse, qPrintable(name));
            QCOMPARE(lineEdit(window.get(), QStringLiteral("cust_name"))->isReadOnly(), browse);
        };
        check(true);
        click(window.get(), QStringLiteral("addButton"));
        check(false);
        QVERIFY(enabled(window.get(), u"searchButton"_s));
        click(window.get(), QStringLiteral("cancelButton"));
        check(true);
        QVERIFY(enabled(window.get(), u"searchButton"_s));
    }

    // While adding, the lookup shows the codes already used and leaves what was typed alone.
    void lookupWhileAdding()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        addParty(QStringLiteral("customer"), QStringLiteral("00002"), QStringLiteral("Somchai"));
        ScriptedDialogs dialogs;
        auto window = opened(new TRef_Customer);
        click(window.get(), QStringLiteral("addButton"));
        type(window.get(), QStringLiteral("cust_name"), QStringLiteral("คุณสมหญิง"));
        click(window.get(), QStringLiteral("searchButton"));
        QAbstractItemView* grid = gridView(window.get(), QStringLiteral("searchGrid"));
        QCOMPARE(cellText(grid, 0, 0), QStringLiteral("00002"));
        keyText(lineEdit(window.get(), QStringLiteral("searchText")), QStringLiteral("Som"));
        pressEnter(window.get(), QStringLiteral("searchText"));
        QVERIFY(!control(window.get(), QStringLiteral("searchPanel"))->isVisible());
        QCOMPARE(window->mode(), EditMode::Add);
        QCOMPARE(lineEdit(window.get(), QStringLiteral("cust_name"))->text(), QStringLiteral("คุณสมหญิง"));
        QCOMPARE(focusName(), kCustNo);
        type(window.get(), kCustNo, QStringLiteral("00003"));
        click(window.get(), QStringLiteral("saveButton"));
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        QCOMPARE(shownCode(window.get()), QStringLiteral("00003"));
    }
};

QTEST_MAIN(TestPartyRegisters)
#include "tst_party_registers.moc"
