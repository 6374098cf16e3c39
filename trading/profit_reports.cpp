/*
 * Builds the two profit-and-loss report definitions, by month over a period and by document for
 * one vehicle, on a common base from profitReport. Each query turns ProfitByMonth or
 * VehicleProfitDocuments into Rows with fixed named columns through rowsOf, listed in the order of
 * its definition's columns. The figures under the grid are worked from the summed columns' sums by
 * profitFigures, which reads them by their place in the summed list. Each definition is built
 * once, on its first call, and kept in a function-local static.
 */
#include "trading/profit_reports.h"

#include "data/clock.h"
#include "data/company_settings.h"
#include "data/tovifunc.h"
#include "trading/profit.h"

#include <QSqlField>
#include <QSqlRecord>

namespace vt {

namespace {

const QString kTitle = QStringLiteral(" กำไร - ขาดทุน");
const QString kAmountMask = QStringLiteral("###,###,##0.00");
const QString kSales = QStringLiteral("รายการขายพาหนะ");
const QString kRentals = QStringLiteral("รายการให้เช่าพาหนะ");
const QString kPurchases = QStringLiteral("รายการซื้อพาหนะ");
const QString kParts = QStringLiteral("รายการซื้ออะไหล่");
const QString kRepairs = QStringLiteral("รายการซ่อม");
const QString kFines = QStringLiteral("ค่าปรับคืนช้า");
const QString kServices = QStringLiteral("งานซ่อมให้ลูกค้า");
const QString kSum = QStringLiteral("รวม");
constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;

Rows rowsOf(const QStringList& columns, QList<QVariantList> values)
{
    // The record only names the columns so the rows can be read by name; each row's values must
    // come in the order of the columns.
    QSqlRecord layout;
    for (const QString& column : columns)
        layout.append(QSqlField(column));
    return Rows(layout, std::move(values));
}

// On paper the figures' captions are shortened to fit their columns.
GridColumn amount(const QString& caption, const QString& column, const QString& printCaption = {})
{
    // Every amount column shares the mask, right alignment and a width of 14; printCaption stays
    // empty when none is given.
    GridColumn made{caption, column, kAmountMask, kRight, 14};
    made.printCaption = printCaption;
    return made;
}

// The figures under the grid from the sums of the summed columns, which begin with sales, rentals,
// fines, services, purchases and the cost figure in that order, each in whole ten-thousandths so
// that they add exactly: the seven of the analysis with fines and services among the income.
QList<ReportTotal> profitFigures(const QString& costCaption)
{
    // sum(i) reads the i-th column's sum as it is; added turns each sum of a range into
    // ten-thousandths before adding and the whole back into baht, so 0.1 and 0.2 give 1000 + 2000
    // = 3000, then 0.3.
    const auto sum = [](qsizetype i) { return [i](const QList<double>& s) { return s.at(i); }; };
    const auto added = [](qsizetype first, qsizetype last) {
        return [first, last](const QList<double>& s) {
            qint64 whole = 0;
            for (qsizetype i = first; i <= last; ++i)
                whole += TenThousandths(s.at(i));
            return Baht(whole);
        };
    };
    // Income and expenditure are worked from the four and the two figure sums rather than read
    // from their own summed columns, and the result is one less the other; only the first six sums
    // are read, so each summed list must begin with these figures in this order.
    return {
        {QStringLiteral("sales"), kSales, sum(0), kProfitIncome},
        {QStringLiteral("rentals"), kRentals, sum(1), kProfitIncome},
        {QStringLiteral("fines"), kFines, sum(2), kProfitIncome},
        {QStringLiteral("services"), kServices, sum(3), kProfitIncome},
        {QStringLiteral("income"), kSum, added(0, 3), kProfitIncome},
        {QStringLiteral("purchases"), kPurchases, sum(4), kProfitExpenditure},
        {QStringLiteral("costs"), costCaption, sum(5), kProfitExpenditure},
        {QStringLiteral("expenditure"), kSum, added(4, 5), kProfitExpenditure},
        {QStringLiteral("result"), kProfitResult,
         [added](const QList<double>& s) { return added(0, 3)(s) - added(4, 5)(s); }},
    };
}

// The window keeps the one title; the paper names the analysis and what it ran for.
ReportDefinition profitReport(const QString& name, const QString& printTitle,
                              const std::function<QString(const ReportValues&)>& scope)
{
    ReportDefinition report;
    report.name = name;
    report.title = kTitle;
    // Where scope gives text, the printed title is printTitle, a space and that text; where it
    // gives none, the plain title.
    report.titleFor = [printTitle, scope](const ReportValues& values) {
        const QString what = scope(values);
        return what.isEmpty() ? kTitle : printTitle + QLatin1Char(' ') + what;
    };
    report.runCaption = QStringLiteral("&ประมวลผล");
    report.closeCaption = QStringLiteral("เ&ลิก");
    // Four decimals, the same as the ten-thousandths the figures are kept in.
    report.sumDecimals = 4;
    report.sumMask = kAmountMask;
    report.endCaption = kSum;
    report.printedAt = true;
    // A VAT company's VAT is the Revenue Department's: its figures are all before VAT.
    report.note = [](Connection& connection) {
        // Read from the company settings each time it is asked for; a company outside the
        // value-added system gets an empty note.
        return ReadCompanySettings(connection).taxSystem == TaxSystem::ValueAdded ? kProfitBeforeVat
                                                                                  : QString();
    };
    return report;
}

// Period ---------------------------------------------------------------------------------------

const QStringList kMonthColumns = {QStringLiteral("month"),       QStringLiteral("sales"),
                                   QStringLiteral("rentals"),     QStringLiteral("fines"),
                                   QStringLiteral("services"),    QStringLiteral("income"),
                                   QStringLiteral("purchases"),   QStringLiteral("parts"),
                                   QStringLiteral("expenditure"), QStringLiteral("result")};

Rows monthRows(Connection& connection, const ReportValues& values)
{
    const QList<ProfitMonth> months =
        ProfitByMonth(connection, ParseThaiDate(values.value(QStringLiteral("from"))),
                      ParseThaiDate(values.value(QStringLiteral("to"))));
    QList<QVariantList> rows;
    for (const ProfitMonth& month : months) {
        const ProfitFigures& f = month.figures;
        // Values follow kMonthColumns; the parts column takes the costs figure, the parts
        // purchases of a period, and income, expenditure and result come from ProfitFigures.
        rows.append({ProfitMonthText(month.month), Baht(f.sales), Baht(f.rentals), Baht(f.fines),
                     Baht(f.services), Baht(f.income()), Baht(f.purchases), Baht(f.costs),
                     Baht(f.expenditure()), Baht(f.result())});
    }
    return rowsOf(kMonthColumns, std::move(rows));
}

ReportChartData monthChart(const Rows& rows, const ReportValues&)
{
    ReportChartData data;
    // Three series, income, expenditure and result, filled by index in this order with one value
    // each per month row; each month's text is a category.
    data.series = {{kProfitIncome, {}}, {kProfitExpenditure, {}}, {kProfitResult, {}}};
    for (qsizetype row = 0; row < rows.size(); ++row) {
        data.categories.append(rows.text(row, QStringLiteral("month")));
        data.series[0].values.append(rows.number(row, QStringLiteral("income")));
        data.series[1].values.append(rows.number(row, QStringLiteral("expenditure")));
        data.series[2].values.append(rows.number(row, QStringLiteral("result")));
    }
    return data;
}

// Vehicle --------------------------------------------------------------------------------------

QString sourceCaption(ProfitSource source)
{
    switch (source) {
    case ProfitSource::Sale:
        return kSales;
    case ProfitSource::Rental:
        return kRentals;
    case ProfitSource::Fine:
        return kFines;
    case ProfitSource::Service:
        return kServices;
    case ProfitSource::Purchase:
        return kPurchases;
    case ProfitSource::Repair:
        // A Repair, or any value outside the enumeration, falls out of the switch and takes the
        // repairs caption.
        break;
    }
    return kRepairs;
}

// The figures' columns come in the order of ProfitSource.
const QStringList kDocumentColumns = {QStringLiteral("source"),    QStringLiteral("number"),
                                      QStringLiteral("doc_date"),  QStringLiteral("doc_amount"),
                                      QStringLiteral("sales"),     QStringLiteral("rentals"),
                                      QStringLiteral("fines"),     QStringLiteral("services"),
                                      QStringLiteral("purchases"), QStringLiteral("repairs")};

Rows documentRows(Connection& connection, const ReportValues& values)
{
    QList<QVariantList> rows;
    for (const ProfitDocument& document :
         VehicleProfitDocuments(connection, values.value(QStringLiteral("vehicle")))) {
        // The amount stands in the column of the figure it adds to; the others stay empty.
        QVariantList row{sourceCaption(document.source),
                         document.number,
                         document.date,
                         Baht(document.documentAmount),
                         QVariant(),
                         QVariant(),
                         QVariant(),
                         QVariant(),
                         QVariant(),
                         QVariant()};
        // Sale, 0, lands in sales at index 4 and Repair, 5, in repairs at index 9, so
        // ProfitSource's order must match the column list.
        row[4 + int(document.source)] = Baht(document.share);
        rows.append(std::move(row));
    }
    return rowsOf(kDocumentColumns, std::move(rows));
}

ReportPickList vehicleList()
{
    ReportPickList list;
    list.buttonCaption = QStringLiteral("ค้นหา");
    list.backCaption = QStringLiteral("กลับ");
    // Every vehicle in project, by code, with its name.
    list.rows = [](Connection& connection) {
        return Sql(connection)
            .add(QStringLiteral("select pro_no, pro_name from project order by pro_no "))
            .open();
    };
    list.columns = {{QStringLiteral("รหัส"), QStringLiteral("pro_no"), {}, kLeft, 15},
                    {QStringLiteral("ชื่อ"), QStringLiteral("pro_name"), {}, kLeft, 40}};
    list.column = QStringLiteral("pro_no");
    return list;
}

} // namespace

QString ProfitMonthText(const QDate& month)
{
    // Twelve month abbreviations split on single spaces, indexed by month - 1; the year gets 543
    // added for the Buddhist era, so 1 March 2024 gives the third name and 2567.
    static const QStringList names =
        QStringLiteral("ม.ค. ก.พ. มี.ค. เม.ย. พ.ค. มิ.ย. ก.ค. ส.ค. ก.ย. ต.ค. พ.ย. ธ.ค.")
            .split(QLatin1Char(' '));
    return names.at(month.month() - 1) + QLatin1Char(' ') + QString::number(month.year() + 543);
}

const ReportDefinition& ProfitByPeriodReport()
{
    // The lambda runs once, on the first call; later calls return the same definition.
    static const ReportDefinition report = [] {
        ReportDefinition definition = profitReport(
            QStringLiteral("TProfit"), QStringLiteral("วิเคราะห์กำไร-ขาดทุน"), [](const ReportValues& values) {
                return values.contains(QStringLiteral("from"))
                           ? values.value(QStringLiteral("from")) + QStringLiteral(" - ") +
                                 values.value(QStringLiteral("to"))
                           : QString();
            });
        // Both dates take today's date text from Clock as their default.
        const auto today = [] { return ThaiDateText(Clock::today()); };
        ReportParameter from{
            QStringLiteral("from"), QStringLiteral("ตั้งแต่วันที่"), ReportParameter::Kind::Date, {}, today};
        // Choosing the start date proposes the rest of its month.
        from.sets = [](const QString& start) {
            return ReportValues{
                {QStringLiteral("to"), MonthEndText(start.mid(3, 2).toInt(), start.mid(6, 4).toInt())}};
        };
        definition.parameters = {
            from, {QStringLiteral("to"), QStringLiteral("ถึงวันที่"), ReportParameter::Kind::Date, {}, today}};
        definition.query = monthRows;
        definition.columns = {
            {QStringLiteral("เดือน"), QStringLiteral("month"), {}, kLeft, 10},
            amount(kSales, QStringLiteral("sales"), QStringLiteral("ขายพาหนะ")),
            amount(kRentals, QStringLiteral("rentals"), QStringLiteral("ให้เช่าพาหนะ")),
            amount(kFines, QStringLiteral("fines"), QStringLiteral("ค่าปรับ")),
            amount(kServices, QStringLiteral("services"), QStringLiteral("งานซ่อม")),
            amount(kProfitIncome, QStringLiteral("income")),
            amount(kPurchases, QStringLiteral("purchases"), QStringLiteral("ซื้อพาหนะ")),
            amount(kParts, QStringLiteral("parts"), QStringLiteral("ซื้ออะไหล่")),
            amount(kProfitExpenditure, QStringLiteral("expenditure")),
            amount(kProfitResult, QStringLiteral("result")),
        };
        // The first six names are the figures profitFigures reads by place; income, expenditure
        // and result come after them so those places stay right.
        definition.summed = {
            QStringLiteral("sales"),    QStringLiteral("rentals"),     QStringLiteral("fines"),
            QStringLiteral("services"), QStringLiteral("purchases"),   QStringLiteral("parts"),
            QStringLiteral("income"),   QStringLiteral("expenditure"), QStringLiteral("result")};
        // The cost figure of a period is the parts purchases.
        definition.windowTotals = profitFigures(kParts);
        // Ten columns of figures: the page lies on its side.
        definition.paper = {279.4, 215.9};
        // The chart reads the month rows through monthChart.
        definition.chart = ReportChart{ReportChart::Kind::Bar,
                                       QStringLiteral("รายรับ รายจ่าย และกำไร - ขาดทุน รายเดือน"), monthChart};
        return definition;
    }();
    return report;
}

const ReportDefinition& ProfitByVehicleReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition definition =
            profitReport(QStringLiteral("TProfit_Car"), QStringLiteral("วิเคราะห์กำไร-ขาดทุน พาหนะ"),
                         [](const ReportValues& values) { return values.value(QStringLiteral("vehicle")); });
        ReportParameter vehicle;
        vehicle.name = QStringLiteral("vehicle");
        vehicle.caption = QStringLiteral("รหัสพาหนะ");
        vehicle.runsOnChange = true;
        vehicle.pickList = vehicleList();
        definition.parameters = {vehicle};
        definition.query = documentRows;
        definition.columns = {
            {QStringLiteral("รายการ"), QStringLiteral("source"), {}, kLeft, 18},
            {QStringLiteral("เลขที่"), QStringLiteral("number"), {}, kLeft, 11},
            {QStringLiteral("วันที่"), QStringLiteral("doc_date"), {}, kLeft, 10},
            amount(QStringLiteral("ยอดทั้งเอกสาร"), QStringLiteral("doc_amount"), QStringLiteral("ทั้งเอกสาร")),
            amount(kSales, QStringLiteral("sales"), QStringLiteral("ขายพาหนะ")),
            amount(kRentals, QStringLiteral("rentals"), QStringLiteral("ให้เช่าพาหนะ")),
            amount(kFines, QStringLiteral("fines"), QStringLiteral("ค่าปรับ")),
            amount(kServices, QStringLiteral("services"), QStringLiteral("งานซ่อม")),
            amount(kPurchases, QStringLiteral("purchases"), QStringLiteral("ซื้อพาหนะ")),
            amount(kRepairs, QStringLiteral("repairs"), QStringLiteral("ซ่อม")),
        };
        // The six figure columns in ProfitSource order, the order profitFigures reads them in.
        definition.summed = {QStringLiteral("sales"),     QStringLiteral("rentals"),
                             QStringLiteral("fines"),     QStringLiteral("services"),
                             QStringLiteral("purchases"), QStringLiteral("repairs")};
        // The cost figure of a vehicle is the repair jobs on it while the lot owned it.
        definition.windowTotals = profitFigures(kRepairs);
        return definition;
    }();
    return report;
}

} // namespace vt
