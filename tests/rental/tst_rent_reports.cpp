// The rental reports over a small lot: rentals out, back on time and back late, some just inside
// and some just outside the period.
#include "data/clock.h"
#include "data/connection.h"
#include "data/sql.h"
#include "rent_report_fixture.h"
#include "rental/rent_records.h"
#include "rental/rent_reports.h"
#include "report/table_report.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

const RentPeriod kMarch{QDate(2024, 3, 1), QDate(2024, 3, 31)};
const ReportValues kMarchValues{{u"from"_s, u"01/03/2567"_s}, {u"to"_s, u"31/03/2567"_s}};

QStringList column(const Rows& rows, const QString& name)
{
    QStringList values;
    for (qsizetype row = 0; row < rows.size(); ++row)
        values.append(rows.text(row, name));
    return values;
}

QList<double> numbers(const Rows& rows, const QString& name)
{
    QList<double> values;
    for (qsizetype row = 0; row < rows.size(); ++row)
        values.append(rows.number(row, name));
    return values;
}

ReportValues with(ReportValues values, const QString& name, const QString& value)
{
    values.insert(name, value);
    return values;
}

void setTaxSystem(Connection& c, const QString& haveVat, const QString& typeVat)
{
    Sql(c)
        .add(u"update velmosys set have_vat = :h, type_vat = :t"_s)
        .bind(u"h"_s, haveVat)
        .bind(u"t"_s, typeVat)
        .exec();
}

} // namespace

class TestRentReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Clock::fix(QDateTime(QDate(2024, 6, 1), QTime(9, 0))); }
    void cleanup() { Clock::release(); }

    void incomeFigures_data()
    {
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("vat");
        QTest::addColumn<double>("total");
        // A charge of 4,500 and a fine of 1,000 at a VAT rate of 7.
        QTest::newRow("no VAT") << u"0"_s << u"0"_s << 0.0 << 5500.0 << 0.0 << 5500.0;
        QTest::newRow("no VAT, a discount carried on the row")
            << u"0"_s << u"0"_s << 10.0 << 5500.0 << 0.0 << 4950.0;
        QTest::newRow("prices exclude VAT") << u"1"_s << u"0"_s << 10.0 << 5500.0 << 385.0 << 5885.0;
        QTest::newRow("prices include VAT") << u"1"_s << u"1"_s << 0.0 << 5500.0 - (5500.0 - 5500.0 / 1.07)
                                            << 5500.0 - 5500.0 / 1.07 << 5500.0;
    }
    void incomeFigures()
    {
        QFETCH(QString, haveVat);
        QFETCH(QString, typeVat);
        QFETCH(double, discount);
        const RentIncome income = RentIncomeFigures(4500, 1000, 7, discount, haveVat, typeVat);
        QTEST(income.amount, "amount");
        QTEST(income.vat, "vat");
        QTEST(income.total, "total");
    }

    void statusListsTakeInBothEndsOfThePeriod_data() { addEngineRows(); }
    void statusListsTakeInBothEndsOfThePeriod()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection c;
        AddReportRentals(c);

        const Rows all = RentStatusRows(c, RentList::All, kMarch, u"d_borrow"_s);
        QCOMPARE(column(all, u"m_name"_s), (QStringList{u"Anna"_s, u"Carl"_s, u"Bob"_s}));
        QCOMPARE(column(all, u"f_end"_s), (QStringList{u"2"_s, u"1"_s, u"3"_s}));
        QCOMPARE(column(RentStatusRows(c, RentList::Out, kMarch, u"v_bill"_s), u"m_name"_s),
                 QStringList{u"Carl"_s});
        QCOMPARE(column(RentStatusRows(c, RentList::OnTime, kMarch, u"v_bill"_s), u"m_name"_s),
                 QStringList{u"Anna"_s});
        const Rows late = RentStatusRows(c, RentList::Late, kMarch, u"v_bill"_s);
        QCOMPARE(column(late, u"m_name"_s), QStringList{u"Bob"_s});
        QCOMPARE(numbers(late, u"fine_r"_s), QList<double>{2});
        QCOMPARE(numbers(late, u"fine_bath"_s), QList<double>{1000});
        // A period of the one day before March holds only the rental of its last second.
        QCOMPARE(
            column(RentStatusRows(c, RentList::All, {QDate(2024, 2, 29), QDate(2024, 2, 29)}, u"v_bill"_s),
                   u"m_name"_s),
            QStringList{u"Anna"_s});

        // The windows' figures: the count of units out, and the charges of the returned.
        ScriptedDialogs dialogs;
        const ReportValues byName = with(kMarchValues, u"sort"_s, u"ชื่อผู้เช่า"_s);
        const Rows listed = RentAllList().query(c, byName);
        QCOMPARE(ReportCounts(RentAllList(), listed), QList<double>{3});
        QCOMPARE(column(listed, u"v_bill"_s).size(), 3);
        const Rows onTime = RentOnTimeList().query(c, with(kMarchValues, u"sort"_s, u"ชื่อ"_s));
        QCOMPARE(ReportCounts(RentOnTimeList(), onTime), (QList<double>{1, 3000}));
        const Rows lateRows = RentLateList().query(c, with(kMarchValues, u"sort"_s, u"ชื่อ"_s));
        QCOMPARE(ReportCounts(RentLateList(), lateRows), (QList<double>{1, 4500}));

        // Printed: the late list's own title and columns, and its totals at the end.
        const LaidOutDocument printed = LayOutReport(RentLateList(), lateRows, {kMarchValues});
        const QStringList texts = printed.pages.first().texts();
        QVERIFY2(texts.contains(u"สินค้าส่งคืนเกินกำหนด เสียค่าปรับ"_s), qPrintable(texts.join(u'|')));
        for (const QString& text : {u"เกินกำหนด"_s, u"ค่าปรับ"_s, u"1,000.00"_s, u"รวมเงิน"_s, u"4,500.00"_s,
                                    u"บาท"_s, u"รายการ"_s, u"31/03/2567 23:59"_s, u"05/04/2567 09:00"_s})
            QVERIFY2(texts.contains(text), qPrintable(text + u" not in "_s + texts.join(u'|')));
    }

    void incomeOfThePeriod_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QList<double>>("vat");
        for (const auto& [tag, engine] :
             {std::pair{"SQLite", Engine::SQLite}, {"PostgreSQL", Engine::PostgreSQL}}) {
            QTest::addRow("%s, no VAT", tag) << engine << u"0"_s << u"0"_s << QList<double>{0, 0, 0};
            QTest::addRow("%s, prices exclude VAT", tag)
                << engine << u"1"_s << u"0"_s << QList<double>{210, 210, 385};
        }
    }
    void incomeOfThePeriod()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, haveVat);
        QFETCH(QString, typeVat);
        QFETCH(QList<double>, vat);
        VT_TEST_DATABASE(database, engine);
        Connection c;
        AddReportRentals(c);
        setTaxSystem(c, haveVat, typeVat);
        const Rows rows = RentIncomeReport().query(c, kMarchValues);
        // Charge plus fine; the deposit is not income.
        QCOMPARE(column(rows, u"v_bill"_s).size(), 3);
        QCOMPARE(numbers(rows, u"amount"_s), (QList<double>{3000, 3000, 5500}));
        QCOMPARE(numbers(rows, u"vat"_s), vat);
        const double vatSum = vat[0] + vat[1] + vat[2];
        QCOMPARE(ReportSums(RentIncomeReport(), rows), (QList<double>{11500, vatSum, 11500 + vatSum}));
        // A file takes the same rows a block at a time.
        QList<double> streamed;
        RentIncomeReport().queryBlocks(c, kMarchValues, [&](Rows&& block) {
            streamed += numbers(block, u"total"_s);
            return true;
        });
        QCOMPARE(streamed, numbers(rows, u"total"_s));

        // The chart: one bar a month from the first rental's month to the last one's.
        const ReportValues spring{{u"from"_s, u"01/01/2567"_s}, {u"to"_s, u"30/04/2567"_s}};
        const ReportChartData chart =
            RentIncomeReport().chart->data(RentIncomeReport().query(c, spring), spring);
        QCOMPARE(chart.categories, (QStringList{u"01/2567"_s, u"02/2567"_s, u"03/2567"_s, u"04/2567"_s}));
        QCOMPARE(chart.series.size(), 1);
        const double oneDay = haveVat == u"1"_s ? 1605 : 1500;
        QCOMPARE(chart.series[0].values, (QList<double>{oneDay, oneDay, 11500 + vatSum, oneDay}));
    }

    void popularityRanksEveryRentalOfThePeriod_data() { addEngineRows(); }
    void popularityRanksEveryRentalOfThePeriod()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection c;
        AddReportRentals(c);
        const ReportValues year{{u"from"_s, u"01/01/2567"_s}, {u"to"_s, u"31/12/2567"_s}};
        auto ranked = [&](const QString& ranking, const ReportValues& period) {
            return RentPopularityReport().query(c, with(period, u"ranking"_s, ranking));
        };
        // Rentals still out count, and the first second of the year is in it.
        const Rows most = ranked(u"นิยมสูงสุด"_s, year);
        QCOMPARE(column(most, u"v_code"_s), (QStringList{u"V1"_s, u"V2"_s, u"V3"_s}));
        QCOMPARE(numbers(most, u"mycount"_s), (QList<double>{3, 2, 1}));
        QCOMPARE(numbers(most, u"rent_d"_s), (QList<double>{4, 4, 2}));
        QCOMPARE(column(ranked(u"นิยมต่ำสุด"_s, year), u"v_code"_s), (QStringList{u"V3"_s, u"V2"_s, u"V1"_s}));
        QCOMPARE(column(ranked(u"รหัสสินค้า"_s, kMarchValues), u"v_code"_s),
                 (QStringList{u"V1"_s, u"V2"_s, u"V3"_s}));
        QCOMPARE(numbers(ranked(u"รหัสสินค้า"_s, kMarchValues), u"mycount"_s), (QList<double>{1, 1, 1}));

        const ReportChartData chart = RentPopularityReport().chart->data(most, year);
        QCOMPARE(chart.categories, (QStringList{u"V1"_s, u"V2"_s, u"V3"_s}));
        QCOMPARE(chart.series.size(), 1);
        QCOMPARE(chart.series[0].values, (QList<double>{3, 2, 1}));
    }

    void renterRegister_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        for (const auto& [tag, engine] :
             {std::pair{"SQLite", Engine::SQLite}, {"PostgreSQL", Engine::PostgreSQL}}) {
            const QStringList everyone{u"Anna"_s, u"Bob"_s, u"Carl"_s, u"Dora"_s};
            QTest::addRow("%s, by name, empty text", tag) << engine << u"1. ชื่อ"_s << QString() << everyone;
            QTest::addRow("%s, by name", tag) << engine << u"1. ชื่อ"_s << u"ar"_s << QStringList{u"Carl"_s};
            QTest::addRow("%s, everyone", tag) << engine << u"9. ทั้งหมด"_s << QString() << everyone;
            QTest::addRow("%s, everyone but", tag)
                << engine << u"9. ทั้งหมด"_s << u"Bob"_s << QStringList{u"Anna"_s, u"Carl"_s, u"Dora"_s};
            QTest::addRow("%s, by country", tag)
                << engine << u"6. ประเทศ"_s << u"apa"_s << QStringList{u"Dora"_s};
            QTest::addRow("%s, by nationality", tag) << engine << u"5. สัญชาติ"_s << u"อังกฤษ"_s << everyone;
        }
    }
    void renterRegister()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, mode);
        QFETCH(QString, text);
        VT_TEST_DATABASE(database, engine);
        Connection c;
        AddReportRentals(c);
        // Anna rented three times with the same particulars: one line.
        QStringList names = column(RenterRows(c, mode, text), u"m_name"_s);
        // Everyone shares the nationality: the order among them is the engine's.
        if (mode.startsWith(u'5'))
            names.sort();
        QTEST(names, "names");
    }
};

QTEST_MAIN(TestRentReports)
#include "tst_rent_reports.moc"
