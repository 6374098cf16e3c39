#include "data/connection.h"
#include "data/sql.h"
#include "registers/register_texts.h"
#include "service/service_registers.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <memory>

using namespace vt;
using namespace Qt::StringLiterals;
using namespace vt::test;

namespace {

Rows select(const QString& statement)
{
    Connection connection;
    return Sql(connection).add(statement).open();
}

template <class Window> std::unique_ptr<Window> opened()
{
    auto window = std::make_unique<Window>();
    showActive(window.get());
    return window;
}

void addPart(const QString& code, double opening)
{
    Connection c;
    Sql::insert(c, u"product"_s,
                {{u"pro_no"_s, code},
                 {u"pro_name"_s, u"ผ้าเบรกหน้า"_s},
                 {u"pro_unit"_s, u"ชุด"_s},
                 {u"pro_total"_s, opening},
                 {u"pro_sprice"_s, 850.0},
                 {u"tax_rate"_s, 7.0}});
}

} // namespace

class TestServiceRegisters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addPartWithSpreadPrices_data() { addEngineRows(); }

    void addPartWithSpreadPrices()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        auto window = opened<TRef_Part_Sql>();
        QCOMPARE(window->windowTitle(), u" ทะเบียนอะไหล่ และค่าบริการ"_s);
        click(window.get(), u"addButton"_s);
        QCOMPARE(lineEdit(window.get(), u"tax_rate"_s)->text(), u"7"_s);
        QCOMPARE(lineEdit(window.get(), u"pro_rorder"_s)->text(), u"1"_s);
        type(window.get(), u"pro_no"_s, u"BRK-01"_s);
        type(window.get(), u"pro_name"_s, u"ผ้าเบรกหน้า"_s);
        type(window.get(), u"pro_unit"_s, u"ชุด"_s);
        QCOMPARE(control<QLabel>(window.get(), u"pro_rorderNote"_s)->text(), u"ชุด"_s);
        type(window.get(), u"pro_sprice"_s, u"850.50"_s);
        pressEnter(window.get(), u"pro_sprice"_s);
        control<QComboBox>(window.get(), u"warn_term"_s)->setCurrentText(u"3 ด."_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(dialogs.texts(), QStringList());
        const Rows rows = select(u"select * from product"_s);
        QCOMPARE(rows.size(), 1);
        for (const char* level : {"pro_sp2", "pro_sp3", "pro_sp4", "pro_sp5"})
            QCOMPARE(rows.number(0, QString::fromLatin1(level)), 850.5);
        QCOMPARE(rows.number(0, u"tax_rate"_s), 7.0);
        QCOMPARE(rows.text(0, u"warn_term"_s), u"3 ด."_s);
        // No opening quantity: the stock on hand is what was received less what was drawn.
        QCOMPARE(lineEdit(window.get(), u"sideBox"_s)->text(), u"0"_s);

        // A copy keeps the code, so it is refused until the code changes.
        click(window.get(), u"addCopyButton"_s);
        QCOMPARE(lineEdit(window.get(), u"pro_name"_s)->text(), u"ผ้าเบรกหน้า"_s);
        lineEdit(window.get(), u"pro_name"_s)->setFocus();
        QCOMPARE(dialogs.texts(), QStringList{register_texts::kDuplicateCode});
        QVERIFY(!enabled(window.get(), u"saveButton"_s));
    }

    void refusedSaves_data() { addEngineRows(); }

    void refusedSaves()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addPart(u"A1"_s, 5);
        addPart(u"B1"_s, 0);
        ScriptedDialogs dialogs;
        auto window = opened<TRef_Part_Sql>();
        QCOMPARE(lineEdit(window.get(), u"sideBox"_s)->text(), u"5"_s);
        // A price that is not a number is named, and nothing is written.
        click(window.get(), u"editButton"_s);
        type(window.get(), u"pro_bprice"_s, u"12x"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(dialogs.texts(), QStringList{u"ข้อมูล ราคาซื้อ ต้องเป็นตัวเลข ... ไม่สามารถบันทึกข้อมูลได้ "_s});
        QCOMPARE(window->mode(), EditMode::Edit);
        // A code another part already has is refused by the storage, nothing written.
        dialogs.clear();
        type(window.get(), u"pro_bprice"_s, u"10"_s);
        type(window.get(), u"pro_no"_s, u"B1"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(window->mode(), EditMode::Edit);
        QCOMPARE(select(u"select pro_no from product order by pro_no"_s).size(), 2);
        QCOMPARE(select(u"select pro_bprice from product where pro_no = 'A1'"_s).number(0, u"pro_bprice"_s),
                 0.0);
        // An empty code.
        dialogs.clear();
        type(window.get(), u"pro_no"_s, QString());
        click(window.get(), u"saveButton"_s);
        QCOMPARE(dialogs.texts(), QStringList{u"ข้อมูลไม่ครบ ...."_s});
    }

    void partSearchFollowsTyping_data() { addEngineRows(); }

    void partSearchFollowsTyping()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        addPart(u"A1"_s, 1);
        addPart(u"B1"_s, 2);
        auto window = opened<TRef_Part_Sql>();
        click(window.get(), u"searchButton"_s);
        QVERIFY(control<QRadioButton>(window.get(), u"searchByCode"_s)->isChecked());
        keyText(lineEdit(window.get(), u"searchText"_s), u"b1"_s);
        QCOMPARE(lineEdit(window.get(), u"pro_no"_s)->text(), u"B1"_s);
        QCOMPARE(lineEdit(window.get(), u"sideBox"_s)->text(), u"2"_s);
        pressEnter(window.get(), u"searchText"_s);
        QVERIFY(control(window.get(), u"searchPanel"_s)->isHidden());
        QCOMPARE(lineEdit(window.get(), u"pro_no"_s)->text(), u"B1"_s);
    }

    void mechanics_data() { addEngineRows(); }

    void mechanics()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        auto window = opened<TRef_Maker_Sql>();
        QCOMPARE(window->windowTitle(), u" ทะเบียนช่าง"_s);
        click(window.get(), u"addButton"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(dialogs.texts(), QStringList{register_texts::kMissingCode});
        dialogs.clear();
        type(window.get(), u"mak_no"_s, u"M01"_s);
        type(window.get(), u"mak_name"_s, u"ช่างสมศักดิ์"_s);
        type(window.get(), u"mak_com"_s, u"abc"_s);
        click(window.get(), u"saveButton"_s);
        QCOMPARE(dialogs.texts(), QStringList{register_texts::kSaveFailed});
        QCOMPARE(window->mode(), EditMode::Add);
        type(window.get(), u"mak_com"_s, u"12.5"_s);
        click(window.get(), u"saveButton"_s);
        const Rows rows = select(u"select * from maker"_s);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.number(0, u"mak_com"_s), 12.5);
        QCOMPARE(window->mode(), EditMode::Normal);
    }
};

QTEST_MAIN(TestServiceRegisters)
#include "tst_service_registers.moc"
