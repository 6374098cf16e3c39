#include "data/company_settings.h"
#include "data/connection.h"
#include "data/sql.h"
#include "support/test_database.h"

using namespace vt;

namespace {

void store(Connection& connection, const QString& table, const QString& column, const QString& value)
{
    Sql(connection)
        .add(QStringLiteral("update %1 set %2 = :v").arg(table, column))
        .bind(QStringLiteral("v"), value)
        .exec();
}

} // namespace

class TestCompanySettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenSettingsReadBackTheSame_data() { test::addEngineRows(); }

    void writtenSettingsReadBackTheSame()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        CompanySettings settings = ReadCompanySettings(connection);
        QVERIFY(!settings.rowKey.isEmpty());

        settings.name = QStringLiteral("บริษัท ทดสอบ จำกัด");
        settings.province = QStringLiteral("เชียงใหม่");
        settings.taxId = QStringLiteral("0105551234567");
        settings.branch = QStringLiteral("00003");
        settings.taxSystem = TaxSystem::ValueAdded;
        settings.vatType = VatType::PricesIncludeVat;
        settings.tradePrintStyle = PrintStyle::BlankPaper;
        settings.tradeLogo = true;
        settings.salesLayout = 2;
        settings.tradePreview = PrintPreview::PrintAtOnce;
        settings.marginTop = 2.5;
        settings.vehicleSalePrefix = QStringLiteral("SL99");
        settings.returnPaper = PaperSize::Long;
        settings.business = BusinessKind::Books;
        settings.cardLayout = 4;
        settings.skin = 2;
        settings.cashDrawerInUse = true;
        settings.cashDrawerPort = CashDrawerPort::Com2;
        settings.fineRemark = QStringLiteral("ค่าปรับวันละ 500 บาท");
        settings.repairPrefix = QStringLiteral("RP01");
        // Not edited by the settings window: never written.
        settings.address3 = QStringLiteral("ไม่ถูกเขียน");
        WriteCompanySettings(connection, settings);

        const CompanySettings read = ReadCompanySettings(connection);
        QCOMPARE(read.name, settings.name);
        QCOMPARE(read.province, settings.province);
        QCOMPARE(read.taxId, settings.taxId);
        QCOMPARE(read.branch, QStringLiteral("00003"));
        QCOMPARE(read.taxIdentity().branchText(), QStringLiteral("สาขาที่ 00003"));
        QCOMPARE(read.taxSystem, TaxSystem::ValueAdded);
        QCOMPARE(read.vatType, VatType::PricesIncludeVat);
        QCOMPARE(read.tradePrintStyle, PrintStyle::BlankPaper);
        QVERIFY(read.tradeLogo);
        QCOMPARE(read.salesLayout, 2);
        QCOMPARE(read.tradePreview, PrintPreview::PrintAtOnce);
        QCOMPARE(read.marginTop, 2.5);
        QCOMPARE(read.vehicleSalePrefix, QStringLiteral("SL99"));
        QCOMPARE(read.prefixIn(QStringLiteral("rent_sys"), QStringLiteral("prefix4")),
                 QStringLiteral("SL99"));
        QCOMPARE(read.returnPaper, PaperSize::Long);
        QCOMPARE(read.business, BusinessKind::Books);
        QCOMPARE(read.cardLayout, 4);
        QCOMPARE(read.skin, 2);
        QVERIFY(read.cashDrawerInUse);
        QCOMPARE(read.cashDrawerPort, CashDrawerPort::Com2);
        QCOMPARE(read.fineRemark, settings.fineRemark);
        QCOMPARE(read.repairPrefix, QStringLiteral("RP01"));
        QVERIFY(read.address3.isEmpty());
        // Options are stored as the position of the chosen option.
        const Rows stored =
            Sql(connection).add(QStringLiteral("select have_vat, type_vat, line5 from velmosys")).open();
        QCOMPARE(stored.text(0, QStringLiteral("have_vat")), QStringLiteral("1"));
        QCOMPARE(stored.text(0, QStringLiteral("line5")), QStringLiteral("2"));

        // A row that does not carry the common key leaves all three rows as they were.
        store(connection, QStringLiteral("sevrsys"), QStringLiteral("of_no"), QStringLiteral("OTHER"));
        settings.name = QStringLiteral("ไม่ควรบันทึก");
        settings.branch = QStringLiteral("00009");
        QVERIFY_THROWS_EXCEPTION(DbError, WriteCompanySettings(connection, settings));
        QCOMPARE(ReadCompanySettings(connection).name, read.name);
        QCOMPARE(ReadCompanySettings(connection).branch, QStringLiteral("00003"));

        // No branch row kept: the head office.
        Sql(connection).add(QStringLiteral("delete from company_tax")).exec();
        QCOMPARE(ReadCompanySettings(connection).branch, kHeadOfficeBranch);
    }

    void storedOptionsReadAsTheirReadersTakeThem_data() { test::addEngineRows(); }

    void storedOptionsReadAsTheirReadersTakeThem()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        const QString velmosys = QStringLiteral("velmosys");
        const QString rentSys = QStringLiteral("rent_sys");

        // Empty and unknown values read as the first option.
        store(connection, velmosys, QStringLiteral("have_vat"), QString());
        store(connection, velmosys, QStringLiteral("type_vat"), QStringLiteral("7"));
        store(connection, rentSys, QStringLiteral("skin_rent"), QString());
        // Printing knows more layouts than the settings window offers, and prints nothing for a
        // preview option that names none.
        store(connection, velmosys, QStringLiteral("line5"), QStringLiteral("5"));
        store(connection, velmosys, QStringLiteral("view1"), QStringLiteral("x"));
        // An empty port keeps the drawer on the port it used last.
        store(connection, rentSys, QStringLiteral("com_port"), QString());
        CompanySettings read = ReadCompanySettings(connection);
        QCOMPARE(read.taxSystem, TaxSystem::FlatRate);
        QCOMPARE(read.vatType, VatType::PricesExcludeVat);
        QCOMPARE(read.skin, 0);
        QCOMPARE(read.salesLayout, 5);
        QCOMPARE(read.tradePreview, std::nullopt);
        QCOMPARE(read.cashDrawerPort, std::nullopt);

        store(connection, velmosys, QStringLiteral("line5"), QStringLiteral("x"));
        store(connection, velmosys, QStringLiteral("view1"), QString());
        store(connection, rentSys, QStringLiteral("com_port"), QStringLiteral("0"));
        read = ReadCompanySettings(connection);
        QCOMPARE(read.salesLayout, -1);
        QCOMPARE(read.tradePreview, PrintPreview::PreviewFirst);
        QCOMPARE(read.cashDrawerPort, CashDrawerPort::Com1);
    }
};

QTEST_GUILESS_MAIN(TestCompanySettings)
#include "tst_company_settings.moc"
