#include "rental/rent_reports.h"

#include "data/clock.h"
#include "data/tovifunc.h"
#include "rental/rent_records.h"

#include <QSqlField>
#include <QSqlRecord>
#include <map>

namespace vt {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const QString kMoney = QStringLiteral("##,###,##0.00");
const QString kDays = QStringLiteral("#,##0.00");
const QString kWhole = QStringLiteral("#,##0");

// The period's ends as stored times: the "from" day from its first second, the "to" day to its
// last; times are stored to the second, so between takes in both whole days.
Sql& bindPeriod(Sql& statement, const RentPeriod& period)
{
    return statement.bind(QStringLiteral("mBegin"), RentPeriodStart(period))
        .bind(QStringLiteral("mEnd"), RentPeriodEnd(period));
}

// `rows` with `added` columns after their own, `values` appending each row's added values in
// turn; the rows' own cells are moved, not copied.
Rows withColumns(Rows rows, const QStringList& added,
                 const std::function<void(const Rows& rows, qsizetype row, QVariantList& cells)>& values)
{
    QSqlRecord layout;
    for (const QString& column : rows.columns() + added)
        layout.append(QSqlField(column));
    const qsizetype own = rows.columns().size();
    const qsizetype count = rows.size();
    QVariantList extra;
    extra.reserve(count * added.size());
    for (qsizetype row = 0; row < count; ++row)
        values(rows, row, extra);
    QVariantList taken = std::move(rows).takeCells();
    QVariantList cells;
    cells.reserve(count * (own + added.size()));
    for (qsizetype row = 0; row < count; ++row) {
        for (qsizetype column = 0; column < own; ++column)
            cells.append(std::move(taken[row * own + column]));
        for (qsizetype column = 0; column < added.size(); ++column)
            cells.append(std::move(extra[row * added.size() + column]));
    }
    return Rows::fromCells(layout, std::move(cells));
}

// The company's tax system as stored, the only settings the income needs: read alone, not with
// the settings' pictures.
std::pair<QString, QString> taxSystem(Connection& connection)
{
    const Rows rows = Sql(connection).add(QStringLiteral("select have_vat, type_vat from velmosys")).open();
    return {rows.text(0, QStringLiteral("have_vat")), rows.text(0, QStringLiteral("type_vat"))};
}

// A stored rental time as the reports show it: the day, or the day and the time, with the
// Buddhist-era year; empty for the zero time of a rental still out.
QString timeText(const QVariant& stored, bool withTime)
{
    const QDateTime moment = RentTimeFrom(stored);
    if (!moment.isValid())
        return {};
    const QString day = ThaiDateText(moment.date());
    return withTime ? day + QLatin1Char(' ') + moment.toString(QStringLiteral("hh:mm")) : day;
}

GridColumn timeColumn(const QString& caption, const QString& column, bool withTime)
{
    GridColumn shown = GridColumn::Computed(
        caption,
        [column, withTime](const Rows& rows, qsizetype row) {
            return timeText(rows.value(row, column), withTime);
        },
        withTime ? 16 : 10);
    // Named for the column it shows, so that it can be told from the other times.
    shown.column = column;
    return shown;
}

RentPeriod periodOf(const ReportValues& values)
{
    return {ParseThaiDate(values.value(QStringLiteral("from"))),
            ParseThaiDate(values.value(QStringLiteral("to")))};
}

// "ตั้งแต่วันที่" and "ถึงวันที่", first and last day of this month; a new "from" day moves "to" to
// the last day of its month.
QList<ReportParameter> periodParameters()
{
    ReportParameter from{
        QStringLiteral("from"), QStringLiteral("ตั้งแต่วันที่"), ReportParameter::Kind::Date, {}, [] {
            const QDate today = Clock::today();
            return MonthStartText(today.month(), today.year() + kBuddhistEraOffset);
        }};
    from.sets = [](const QString& value) {
        return ReportValues{
            {QStringLiteral("to"), MonthEndText(value.mid(3, 2).toInt(), value.mid(6, 4).toInt())}};
    };
    ReportParameter to{QStringLiteral("to"), QStringLiteral("ถึงวันที่"), ReportParameter::Kind::Date, {}, [] {
                           const QDate today = Clock::today();
                           return MonthEndText(today.month(), today.year() + kBuddhistEraOffset);
                       }};
    return {from, to};
}

ReportParameter choiceParameter(const QString& name, const QString& caption, const QStringList& choices)
{
    ReportParameter choice{name, caption, ReportParameter::Kind::Choice, choices, {}};
    choice.runsOnChange = true;
    return choice;
}

// Status lists -------------------------------------------------------------------------------------

struct SortChoice
{
    QString caption;
    QString column;
};

const QList<SortChoice>& shortSorts()
{
    static const QList<SortChoice> sorts{{QStringLiteral("ชื่อ"), QStringLiteral("v_name")},
                                         {QStringLiteral("เลขใบสำคัญ"), QStringLiteral("v_bill")}};
    return sorts;
}

const QList<SortChoice>& allSorts()
{
    static const QList<SortChoice> sorts{{QStringLiteral("ชื่อผู้เช่า"), QStringLiteral("v_name")},
                                         {QStringLiteral("เลขใบเช่า"), QStringLiteral("v_bill")},
                                         {QStringLiteral("วันที่เช่า"), QStringLiteral("d_borrow")},
                                         {QStringLiteral("เลขใบคืน"), QStringLiteral("r_bill")},
                                         {QStringLiteral("วันที่คืน"), QStringLiteral("d_return")}};
    return sorts;
}

namespace column {
GridColumn rentalNumber()
{
    return {QStringLiteral("เลขใบเช่า"), QStringLiteral("v_bill"), {}, kLeft, 13};
}
GridColumn returnNumber()
{
    return {QStringLiteral("เลขใบคืน"), QStringLiteral("r_bill"), {}, kLeft, 13};
}
GridColumn vehicle()
{
    return {QStringLiteral("พาหนะ"), QStringLiteral("v_code"), {}, kLeft, 13};
}
GridColumn renter()
{
    return {QStringLiteral("ชื่อผู้เช่า"), QStringLiteral("m_name"), {}, kLeft, 0};
}
GridColumn days()
{
    return {QStringLiteral("จำนวนวันที่เช่า"), QStringLiteral("rent_d"), kDays, kRight, 8};
}
GridColumn quantity()
{
    return {QStringLiteral("จำนวนเช่า/ยืม"), QStringLiteral("qty"), kDays, kRight, 8};
}
GridColumn borrowed()
{
    return timeColumn(QStringLiteral("วันที่เช่า"), QStringLiteral("d_borrow"), true);
}
GridColumn returned()
{
    return timeColumn(QStringLiteral("วันที่คืน"), QStringLiteral("d_return"), true);
}
} // namespace column

struct StatusListSetup
{
    QString name;
    QString title;
    QString printTitle;
    RentList list;
    QList<SortChoice> sorts;
    GridColumns columns;
    std::optional<GridColumns> printed;
    // The sum of the charges is shown and printed ("รวมเงิน" … "บาท").
    bool withMoney = false;
};

ReportDefinition statusList(const StatusListSetup& setup)
{
    ReportDefinition report;
    report.name = setup.name;
    report.title = setup.title;
    report.printTitle = setup.printTitle;
    QStringList sortCaptions;
    for (const SortChoice& sort : setup.sorts)
        sortCaptions.append(sort.caption);
    report.parameters = periodParameters();
    report.parameters.append(
        choiceParameter(QStringLiteral("sort"), QStringLiteral(" เรียงลำดับโดย "), sortCaptions));
    report.query = [list = setup.list, sorts = setup.sorts](Connection& connection,
                                                            const ReportValues& values) {
        QString order;
        for (const SortChoice& sort : sorts)
            if (sort.caption == values.value(QStringLiteral("sort")))
                order = sort.column;
        return RentStatusRows(connection, list, periodOf(values), order);
    };
    report.columns = setup.columns;
    report.printedColumns = setup.printed;
    report.counted = {{QStringLiteral("รวม"), QStringLiteral("qty"), {}, kWhole, QStringLiteral("รายการ")}};
    if (setup.withMoney)
        report.counted.append({QStringLiteral("รวมเงิน"),
                               QStringLiteral("price"),
                               {},
                               QStringLiteral("##,###,###.##"),
                               QStringLiteral("บาท")});
    report.printsDate = true;
    return report;
}

// Popularity ---------------------------------------------------------------------------------------

const QStringList& rankingChoices()
{
    static const QStringList choices{QStringLiteral("นิยมต่ำสุด"), QStringLiteral("นิยมสูงสุด"),
                                     QStringLiteral("รหัสสินค้า")};
    return choices;
}

// Renters ------------------------------------------------------------------------------------------

struct RenterMode
{
    QString name;
    QString prompt;
    QString column;
};

const QList<RenterMode>& renterModes()
{
    // Two item texts end in a carriage return and a line feed where they were typed; the choice is
    // the same without them.
    static const QList<RenterMode> modes{
        {QStringLiteral("1. ชื่อ"), QStringLiteral("ชื่อผู้เช่า ที่ต้องการค้นหา"), QStringLiteral("m_name")},
        {QStringLiteral("2. โรงแรม-ที่พัก"), QStringLiteral("โรงแรม-ที่พัก ที่ต้องการค้นหา"),
         QStringLiteral("m_hotel")},
        {QStringLiteral("3. โทรศัพท์"), QStringLiteral("เลขโทรศัพท์ ที่ต้องการค้นหา"), QStringLiteral("m_tel")},
        {QStringLiteral("4. มือถือ"), QStringLiteral("เลขโทรศัพท์มือถือ ที่ต้องการค้นหา"), QStringLiteral("m_mobile")},
        {QStringLiteral("5. สัญชาติ"), QStringLiteral("สัญชาติ ที่ต้องการค้นหา"), QStringLiteral("national")},
        {QStringLiteral("6. ประเทศ"), QStringLiteral("ประเทศ ที่ต้องการค้นหา"), QStringLiteral("country")},
        {QStringLiteral("7. เครดิตการ์ด"), QStringLiteral("เลขเครดิตการ์ด ที่ต้องการค้นหา"),
         QStringLiteral("credit_card")},
        {QStringLiteral("8. Passport No"), QStringLiteral("เลขพาสปอร์ท ที่ต้องการค้นหา"),
         QStringLiteral("passport")},
        {QStringLiteral("9. ทั้งหมด"), QStringLiteral("ทั้งหมด"), {}},
    };
    return modes;
}

const RenterMode& renterMode(const QString& name)
{
    for (const RenterMode& mode : renterModes())
        if (mode.name == name)
            return mode;
    return renterModes().first();
}

GridColumn printedNumber()
{
    GridColumn number = GridColumn::RowNumber(QStringLiteral("ที่"), 4);
    number.showing = GridColumn::Showing::PrintOnly;
    return number;
}

GridColumn renterColumn(const QString& caption, const QString& name, int width = 0)
{
    return {caption, name, {}, kLeft, width};
}

} // namespace

RentIncome RentIncomeFigures(double charge, double fine, double taxRate, double discountPercent,
                             const QString& haveVat, const QString& typeVat)
{
    const double gross = charge + fine;
    if (haveVat != QLatin1String("1"))
        return {gross, 0, gross - gross * discountPercent / 100};
    if (typeVat == QLatin1String("1")) {
        const double vat = gross - gross / ((taxRate + 100) / 100);
        return {gross - vat, vat, gross};
    }
    const double vat = gross * taxRate / 100;
    return {gross, vat, gross + vat};
}

Rows RentStatusRows(Connection& connection, RentList list, const RentPeriod& period,
                    const QString& orderColumn)
{
    static const QStringList kOrders{QStringLiteral("v_bill"), QStringLiteral("v_name"),
                                     QStringLiteral("d_borrow"), QStringLiteral("r_bill"),
                                     QStringLiteral("d_return")};
    const QString order = kOrders.contains(orderColumn) ? orderColumn : kOrders.constFirst();
    Sql statement(connection);
    statement.add(QStringLiteral("select auto, v_bill, r_bill, v_code, v_name, m_name, rent_d, qty, price, "))
        .add(QStringLiteral(" fine_r, fine_bath, f_end, d_borrow, d_return from v_rent "))
        .add(QStringLiteral(" Where v_media = :mProcess1 "))
        .add(QStringLiteral(" and (D_Borrow "))
        .add(QStringLiteral(" between :mBegin and :mEnd) "))
        .bind(QStringLiteral("mProcess1"), QStringLiteral("5"));
    if (list != RentList::All)
        statement.add(QStringLiteral(" and (f_end = :mStatus) "))
            .bind(QStringLiteral("mStatus"), QString::number(int(list)));
    // The order column is one of the fixed names above, never the user's text.
    statement.add(QStringLiteral(" order by %1, auto ").arg(order));
    return bindPeriod(statement, period).open();
}

namespace {

// The rows with each one's amount, VAT and total after them.
Rows withIncome(Rows rows, const QString& haveVat, const QString& typeVat)
{
    const qsizetype charge = rows.columnIndex(QStringLiteral("price"));
    const qsizetype fine = rows.columnIndex(QStringLiteral("fine_bath"));
    const qsizetype taxRate = rows.columnIndex(QStringLiteral("tax_rate"));
    const qsizetype discount = rows.columnIndex(QStringLiteral("m_disper"));
    return withColumns(
        std::move(rows), {QStringLiteral("amount"), QStringLiteral("vat"), QStringLiteral("total")},
        [&](const Rows& read, qsizetype row, QVariantList& cells) {
            const RentIncome income = RentIncomeFigures(
                read.value(row, charge).toDouble(), read.value(row, fine).toDouble(),
                read.value(row, taxRate).toDouble(), read.value(row, discount).toDouble(), haveVat, typeVat);
            cells.append(income.amount);
            cells.append(income.vat);
            cells.append(income.total);
        });
}

} // namespace

Rows RentIncomeRows(Connection& connection, const RentPeriod& period)
{
    const auto [haveVat, typeVat] = taxSystem(connection);
    Sql statement(connection);
    statement.add(RentIncomeStatement());
    return withIncome(bindPeriod(statement, period).open(), haveVat, typeVat);
}

void RentIncomeBlocks(Connection& connection, const RentPeriod& period,
                      const std::function<bool(Rows&& block)>& take)
{
    const auto [haveVat, typeVat] = taxSystem(connection);
    Sql statement(connection);
    statement.add(RentIncomeStatement());
    // Each rental's figures are its own: a block may end anywhere.
    bindPeriod(statement, period).openInBlocks(kReportBlockRows, QString(), [&](Rows&& block) {
        return take(withIncome(std::move(block), haveVat, typeVat));
    });
}

Rows RentPopularityRows(Connection& connection, const RentPeriod& period, RentRanking order)
{
    Sql statement(connection);
    statement.add(RentPopularityStatement(order));
    return bindPeriod(statement, period).open();
}

QString RentIncomeStatement()
{
    return QStringList{
        QStringLiteral("select auto, v_bill, v_name, rent_d, price, fine_bath, tax_rate, m_disper, "),
        // The two moments come as their stored text: a server's driver would make a local date-time
        // of each, which costs more than the rest of the row.
        QStringLiteral(
            " cast(d_borrow as varchar(19)) as d_borrow, cast(d_return as varchar(19)) as d_return, "),
        QStringLiteral(" r_bill from v_rent "), QStringLiteral(" where (D_Borrow "),
        QStringLiteral(" between :mBegin and :mEnd) "), QStringLiteral(" order by v_rent.d_borrow, auto ")}
        .join(QLatin1Char('\n'));
}

QString RentPopularityStatement(RentRanking order)
{
    QStringList lines{
        QStringLiteral("select v_code, sum(qty)  as mycount , sum(rent_d) as rent_d  from v_rent"),
        QStringLiteral(" where (D_Borrow "), QStringLiteral(" between :mBegin and :mEnd) "),
        QStringLiteral(" group by v_code")};
    switch (order) {
    case RentRanking::Least:
        lines.append(QStringLiteral(" order by mycount, v_code "));
        break;
    case RentRanking::Most:
        lines.append(QStringLiteral(" order by mycount DESC, v_code "));
        break;
    case RentRanking::Code:
        lines.append(QStringLiteral(" order by v_code "));
        break;
    }
    return lines.join(QLatin1Char('\n'));
}

QVariant RentPeriodStart(const RentPeriod& period)
{
    return StoredRentTime(QDateTime(period.from, QTime(0, 0)));
}

QVariant RentPeriodEnd(const RentPeriod& period)
{
    return StoredRentTime(QDateTime(period.to, QTime(23, 59, 59)));
}

const QStringList& RenterSearchModes()
{
    static const QStringList names = [] {
        QStringList list;
        for (const RenterMode& mode : renterModes())
            list.append(mode.name);
        return list;
    }();
    return names;
}

Rows RenterRows(Connection& connection, const QString& modeName, const QString& text)
{
    const RenterMode& mode = renterMode(modeName);
    Sql statement(connection);
    statement
        .add(QStringLiteral(
            " select distinct m_name, m_hotel, m_add2, m_add4 ,m_zip, m_tel, m_fax, m_mobile , "))
        .add(QStringLiteral(" v_rent.national , country , credit_card, passport from  v_rent "));
    // The column names are the fixed ones of the modes, never the user's text.
    if (mode.column.isEmpty()) {
        // Everyone; with a text, everyone whose name does not hold it.
        if (!text.isEmpty())
            statement.add(QStringLiteral(" where m_name not like :mspr_no "));
        statement.add(QStringLiteral(" order by m_name "));
    } else {
        const QString qualified =
            mode.column == QLatin1String("national") ? QStringLiteral("v_rent.national") : mode.column;
        statement.add(QStringLiteral(" where %1 like :mspr_no ").arg(qualified))
            .add(QStringLiteral(" order by %1 ").arg(qualified));
    }
    if (!mode.column.isEmpty() || !text.isEmpty())
        statement.bind(QStringLiteral("mspr_no"), QString(QLatin1Char('%') + text + QLatin1Char('%')));
    return statement.open();
}

const ReportDefinition& RentAllList()
{
    static const ReportDefinition report =
        statusList({QStringLiteral("TRflag0"),
                    QStringLiteral("รายการทั้งหมดที่เช่า"),
                    {},
                    RentList::All,
                    allSorts(),
                    {column::rentalNumber(), column::borrowed(), column::vehicle(), column::renter(),
                     column::days(), column::returnNumber(), column::returned(), column::quantity()},
                    GridColumns{column::borrowed(), column::vehicle(), column::renter(),
                                column::rentalNumber(), column::returned(), column::returnNumber()},
                    false});
    return report;
}

const ReportDefinition& RentOutList()
{
    static const ReportDefinition report =
        statusList({QStringLiteral("TRflag1"),
                    QStringLiteral("รายการระหว่างเช่า"),
                    QStringLiteral("รายการระหว่างเช่า / ยืม"),
                    RentList::Out,
                    shortSorts(),
                    {column::rentalNumber(), column::vehicle(), column::renter(), column::borrowed(),
                     column::days(), column::quantity()},
                    GridColumns{column::borrowed(), column::vehicle(), column::renter(),
                                column::rentalNumber(), column::days()},
                    false});
    return report;
}

const ReportDefinition& RentOnTimeList()
{
    static const ReportDefinition report =
        statusList({QStringLiteral("TRflag2"),
                    QStringLiteral(" สินค้าคืน กรณีปกติ"),
                    {},
                    RentList::OnTime,
                    shortSorts(),
                    {column::returnNumber(), column::vehicle(), column::renter(), column::borrowed(),
                     column::days(), column::returned()},
                    std::nullopt,
                    true});
    return report;
}

const ReportDefinition& RentLateList()
{
    static const ReportDefinition report =
        statusList({QStringLiteral("TRflag3"),
                    QStringLiteral(" สินค้าคืนเกินกำหนด"),
                    QStringLiteral("สินค้าส่งคืนเกินกำหนด เสียค่าปรับ"),
                    RentList::Late,
                    shortSorts(),
                    {column::returnNumber(),
                     column::vehicle(),
                     column::renter(),
                     column::borrowed(),
                     column::returned(),
                     {QStringLiteral("เกินกำหนด"), QStringLiteral("fine_r"), kDays, kRight, 10},
                     {QStringLiteral("ค่าปรับ"), QStringLiteral("fine_bath"), kMoney, kRight, 13}},
                    std::nullopt,
                    true});
    return report;
}

const ReportDefinition& RentIncomeReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition r;
        r.name = QStringLiteral("TRdebit1");
        r.title = QStringLiteral(" รายงานแสดงรายรับ");
        r.printTitle = QStringLiteral("รายงานแสดงรายรับ");
        r.parameters = periodParameters();
        r.query = [](Connection& connection, const ReportValues& values) {
            return RentIncomeRows(connection, periodOf(values));
        };
        r.queryBlocks = [](Connection& connection, const ReportValues& values,
                           const std::function<bool(Rows && block)>& take) {
            RentIncomeBlocks(connection, periodOf(values), take);
        };
        using Showing = GridColumn::Showing;
        GridColumn number{QStringLiteral("เลขใบสำคัญเช่า"), QStringLiteral("v_bill"), {}, kLeft, 13};
        number.printCaption = QStringLiteral("เลขใบสำคัญ");
        GridColumn fine{QStringLiteral("ค่าปรับ"), QStringLiteral("fine_bath"), kMoney, kRight, 12};
        fine.showing = Showing::GridOnly;
        GridColumn borrowed = timeColumn(QStringLiteral("ว.ด.ป. เช่า"), QStringLiteral("d_borrow"), false);
        borrowed.printCaption = QStringLiteral("วันที่เช่า");
        GridColumn returned = timeColumn(QStringLiteral("ว.ด.ป. คืน"), QStringLiteral("d_return"), false);
        returned.showing = Showing::GridOnly;
        GridColumn returnNumber{QStringLiteral("เลขใบสำคัญคืน"), QStringLiteral("r_bill"), {}, kLeft, 13};
        returnNumber.showing = Showing::GridOnly;
        r.columns = {number,
                     {QStringLiteral("ชื่อสินค้า"), QStringLiteral("v_name"), {}, kLeft, 0},
                     {QStringLiteral("จำนวนวันเช่า"), QStringLiteral("rent_d"), kDays, kRight, 10},
                     {QStringLiteral("ค่าเช่า/ค่าปรับ"), QStringLiteral("amount"), kMoney, kRight, 13},
                     fine,
                     {QStringLiteral("ภาษี"), QStringLiteral("vat"), kMoney, kRight, 12},
                     {QStringLiteral("รวมเงิน"), QStringLiteral("total"), kMoney, kRight, 13},
                     borrowed,
                     returned,
                     returnNumber};
        r.summed = {QStringLiteral("amount"), QStringLiteral("vat"), QStringLiteral("total")};
        r.sumDecimals = 4;
        r.sumMask = kMoney;
        r.endCaption = QStringLiteral("รวม");
        r.printsDate = true;
        ReportChart chart;
        chart.kind = ReportChart::Kind::Bar;
        chart.title = QStringLiteral("รายรับจากการเช่า ตามเดือน");
        chart.data = [](const Rows& rows, const ReportValues&) {
            // Every month from the first rental's to the last one's, those without income at 0.
            std::map<QString, double> byMonth;
            for (qsizetype row = 0; row < rows.size(); ++row) {
                const QDate day = RentTimeFrom(rows.value(row, QStringLiteral("d_borrow"))).date();
                byMonth[day.toString(QStringLiteral("yyyyMM"))] += rows.number(row, QStringLiteral("total"));
            }
            ReportChartData data;
            ReportChartSeries total{QStringLiteral("รวมเงิน"), {}};
            if (!byMonth.empty()) {
                const QDate last = QDate::fromString(byMonth.rbegin()->first + QStringLiteral("01"),
                                                     QStringLiteral("yyyyMMdd"));
                for (QDate month = QDate::fromString(byMonth.begin()->first + QStringLiteral("01"),
                                                     QStringLiteral("yyyyMMdd"));
                     month <= last; month = month.addMonths(1)) {
                    data.categories.append(ThaiDateText(month).mid(3));
                    const auto found = byMonth.find(month.toString(QStringLiteral("yyyyMM")));
                    total.values.append(found == byMonth.end() ? 0.0 : found->second);
                }
            }
            data.series.append(total);
            return data;
        };
        r.chart = chart;
        return r;
    }();
    return report;
}

const ReportDefinition& RentPopularityReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition r;
        r.name = QStringLiteral("TRproduct2");
        r.title = QStringLiteral(" สินค้าที่ได้รับความนิยม");
        r.printTitle = QStringLiteral("รายชื่อสินค้าทีได้รับความนิยม");
        r.parameters = periodParameters();
        // A ranking reads better over a year than over a month.
        r.parameters[0].initial = [] {
            return MonthStartText(1, Clock::today().year() + kBuddhistEraOffset);
        };
        r.parameters[0].sets = {};
        r.parameters[1].initial = [] { return MonthEndText(12, Clock::today().year() + kBuddhistEraOffset); };
        r.parameters.append(
            choiceParameter(QStringLiteral("ranking"), QStringLiteral("เรียงลำดับจาก"), rankingChoices()));
        r.query = [](Connection& connection, const ReportValues& values) {
            const auto ranking = RentRanking(
                std::max<qsizetype>(0, rankingChoices().indexOf(values.value(QStringLiteral("ranking")))));
            return RentPopularityRows(connection, periodOf(values), ranking);
        };
        r.columns = {GridColumn::RowNumber(QStringLiteral("ที่"), 4),
                     {QStringLiteral("พาหนะ"), QStringLiteral("v_code"), {}, kLeft, 0},
                     {QStringLiteral("รวมจำนวนครั้งที่เช่า"), QStringLiteral("mycount"), kWhole, kRight, 18},
                     {QStringLiteral("รวมจำนวนวันที่เช่า"), QStringLiteral("rent_d"), kDays, kRight, 18}};
        r.columns[0].showing = GridColumn::Showing::PrintOnly;
        r.printsDate = true;
        ReportChart chart;
        chart.kind = ReportChart::Kind::Bar;
        chart.title = QStringLiteral("จำนวนครั้งที่เช่า ตามพาหนะ");
        chart.data = [](const Rows& rows, const ReportValues&) {
            ReportChartData data;
            ReportChartSeries count{QStringLiteral("รวมจำนวนครั้งที่เช่า"), {}};
            for (qsizetype row = 0; row < rows.size() && row < kPopularityChartVehicles; ++row) {
                data.categories.append(rows.text(row, QStringLiteral("v_code")));
                count.values.append(rows.number(row, QStringLiteral("mycount")));
            }
            data.series.append(count);
            return data;
        };
        r.chart = chart;
        return r;
    }();
    return report;
}

const ReportDefinition& RenterRegisterReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition r;
        r.name = QStringLiteral("Trep_car_rent_per");
        r.title = QStringLiteral(" ทะเบียนผู้เช่าพาหนะ ");
        r.busyTitle = QStringLiteral("ทะเบียนผู้เช่า... ประมวลผล่ ");
        r.titleAfterRun = QStringLiteral(" ทะเบียนผู้เช่า ");
        r.printTitle = QStringLiteral("ทะเบียนผู้เช่า");
        ReportParameter search;
        search.name = QStringLiteral("search");
        search.caption = renterModes().first().prompt;
        search.runsOnChange = true;
        search.captionFor = [](const ReportValues& values) {
            return renterMode(values.value(QStringLiteral("mode"))).prompt;
        };
        ReportParameter mode{QStringLiteral("mode"),
                             QStringLiteral("  ค้นหาและจัดเรียงโดย  "),
                             ReportParameter::Kind::Choice,
                             RenterSearchModes(),
                             {}};
        mode.clears = QStringLiteral("search");
        r.parameters = {search, mode};
        r.query = [](Connection& connection, const ReportValues& values) {
            return RenterRows(connection, values.value(QStringLiteral("mode")),
                              values.value(QStringLiteral("search")));
        };
        r.columns = {renterColumn(QStringLiteral("ชื่อผู้เช่า"), QStringLiteral("m_name"), 24),
                     renterColumn(QStringLiteral("ที่อยู่ / โรงแรม"), QStringLiteral("m_hotel"), 24),
                     renterColumn(QStringLiteral("รายละเอียดที่อยู่"), QStringLiteral("m_add2"), 16),
                     renterColumn(QStringLiteral("รายละเอียดที่อยู่"), QStringLiteral("m_add4"), 16),
                     renterColumn(QStringLiteral("รหัส ปณ."), QStringLiteral("m_zip"), 6),
                     renterColumn(QStringLiteral("โทร."), QStringLiteral("m_tel"), 12),
                     renterColumn(QStringLiteral("แฟกซ์"), QStringLiteral("m_fax"), 12),
                     renterColumn(QStringLiteral("โทรศัพท์มือถือ"), QStringLiteral("m_mobile"), 12),
                     renterColumn(QStringLiteral("เชื้อชาติ"), QStringLiteral("national"), 12),
                     renterColumn(QStringLiteral("ประเทศ"), QStringLiteral("country"), 12),
                     renterColumn(QStringLiteral("บัตรเครดิต"), QStringLiteral("credit_card"), 16),
                     renterColumn(QStringLiteral("เลข Passport"), QStringLiteral("passport"), 12)};
        const GridColumns first{printedNumber(),
                                renterColumn(QStringLiteral("ชื่อผู้เช่า"), QStringLiteral("m_name"), 28),
                                renterColumn(QStringLiteral("ที่อยู่ / โรงแรม "), QStringLiteral("m_hotel"), 0),
                                renterColumn(QStringLiteral("เบอร์โทร"), QStringLiteral("m_tel"), 12),
                                renterColumn(QStringLiteral("เบอร์แฟกซ์"), QStringLiteral("m_fax"), 12),
                                renterColumn(QStringLiteral("เบอร์มือถือ"), QStringLiteral("m_mobile"), 12)};
        const GridColumns second{printedNumber(),
                                 renterColumn(QStringLiteral("ชื่อผู้เช่า"), QStringLiteral("m_name"), 0),
                                 renterColumn(QStringLiteral("ประเทศ"), QStringLiteral("country"), 16),
                                 renterColumn(QStringLiteral("เครดิตการ์ด"), QStringLiteral("credit_card"), 18),
                                 renterColumn(QStringLiteral("Passport No"), QStringLiteral("passport"), 14)};
        r.printedColumns = first;
        r.buttons = {{QStringLiteral("printButton1"), QStringLiteral("พิมพ์รายงาน 1"), OutputMode::Preview,
                      ReportStyle::Detailed, first, QStringLiteral("ทะเบียนผู้เช่า")},
                     {QStringLiteral("printButton2"), QStringLiteral("พิมพ์รายงาน 2"), OutputMode::Preview,
                      ReportStyle::Detailed, second, QStringLiteral("ทะเบียนผู้เช่า")}};
        r.buttonsNeedRows = true;
        CellCopy copy;
        copy.parameter = QStringLiteral("search");
        copy.columnFor = [](const ReportValues& values) {
            return renterMode(values.value(QStringLiteral("mode"))).column;
        };
        r.cellCopy = copy;
        return r;
    }();
    return report;
}

} // namespace vt
