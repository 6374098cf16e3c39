#include "service/service_reports.h"

#include "data/clock.h"
#include "data/company_settings.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "service/parts_stock.h"
#include "service/service_wording.h"

namespace vt {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const QString kMoney = QStringLiteral("###,###,##0.00");

GridColumn showing(GridColumn column, GridColumn::Showing where, const QString& printCaption = {})
{
    column.showing = where;
    if (!printCaption.isEmpty())
        column.printCaption = printCaption;
    return column;
}

ReportParameter choice(const QString& name, const QString& caption, const QStringList& choices,
                       bool runsOnChange)
{
    ReportParameter parameter;
    parameter.name = name;
    parameter.caption = caption;
    parameter.kind = ReportParameter::Kind::Choice;
    parameter.choices = choices;
    parameter.runsOnChange = runsOnChange;
    return parameter;
}

// Work in progress -------------------------------------------------------------------------------

const QString kAllStages = QStringLiteral("ทุกประเภท");

Sql workInProgressStatement(Connection& connection, const ReportValues& values)
{
    const qsizetype stage = RepairStageChoices().indexOf(values.value(QStringLiteral("stage")));
    // The three stage parameters: one stage three times, or all three.
    const QList<int> stages =
        stage >= 0 && stage < 3 ? QList<int>{int(stage), int(stage), int(stage)} : QList<int>{0, 1, 2};
    const bool described = ServiceWordingFor(ReadCompanySettings(connection).serviceWording).known;
    Sql sql(connection);
    sql
        // A job not handed back yet lists no return date rather than the blank date's slashes.
        .add(
            QStringLiteral("select serv_no, serv_date, nullif(recv_date, :mBlank) as recv_date, type, brand, "
                           "model, ser_no1, locate, total, process, "))
        .add(described ? QStringLiteral(" coalesce(trim(ser_no1), '') || ' / ' || coalesce(trim(brand), '') "
                                        "|| ' / ' || coalesce(trim(model), '') as descrip ")
                       : QStringLiteral(" '' as descrip "))
        .add(QStringLiteral(" from service "))
        .add(QStringLiteral(" Where (process = :mProcess1 "))
        .add(QStringLiteral(" or process = :mProcess2 "))
        .add(QStringLiteral(" or process = :mProcess3 )"))
        .add(QStringLiteral(" and ") + DateKeyExpression(QStringLiteral("serv_date")))
        .add(QStringLiteral(" between :mBegin and :mEnd order by Serv_No DESC"))
        .bind(QStringLiteral("mProcess1"), stages[0])
        .bind(QStringLiteral("mProcess2"), stages[1])
        .bind(QStringLiteral("mProcess3"), stages[2])
        .bind(QStringLiteral("mBegin"), DateKey(values.value(QStringLiteral("from"))))
        .bind(QStringLiteral("mEnd"), DateKey(values.value(QStringLiteral("to"))))
        .bind(QStringLiteral("mBlank"), kBlankDateText);
    return sql;
}

Rows workInProgressRows(Connection& connection, const ReportValues& values)
{
    return workInProgressStatement(connection, values).open();
}

ReportDefinition workInProgress()
{
    ReportDefinition r;
    r.name = QStringLiteral("Trep_service");
    r.title = QStringLiteral(" การดำเนินการซ่อม");
    r.printTitle = QStringLiteral("รายงานการดำเนินการ");
    ReportParameter stage =
        choice(QStringLiteral("stage"), QStringLiteral("สถานะ"), RepairStageChoices(), false);
    stage.initial = [] { return kAllStages; };
    const auto today = [] { return Clock::today(); };
    // The company's wording of the service side, read as the report opens; no editor shows it.
    ReportParameter wording{
        QStringLiteral("wording"), QStringLiteral("การใช้คำ"), ReportParameter::Kind::Text, {}, [] {
            try {
                Connection connection;
                return ReadCompanySettings(connection).serviceWording;
            } catch (const DbError&) {
                return QString(); // the plain wording
            }
        }};
    wording.fixed = true;
    ReportParameter from{
        QStringLiteral("from"), ServiceWording().periodFrom, ReportParameter::Kind::Date, {}, [today] {
            return MonthStartText(today().month(), today().year() + kBuddhistEraOffset);
        }};
    from.captionFor = [](const ReportValues& values) {
        return ServiceWordingFor(values.value(QStringLiteral("wording"))).periodFrom;
    };
    r.parameters = {
        stage,
        wording,
        from,
        {QStringLiteral("to"),
         QStringLiteral("ถึงวันที่"),
         ReportParameter::Kind::Date,
         {},
         [today] { return MonthEndText(today().month(), today().year() + kBuddhistEraOffset); }},
    };
    r.rerunOnChange = true;
    r.query = workInProgressRows;
    r.queryBlocks = [](Connection& connection, const ReportValues& values,
                       const std::function<bool(Rows && block)>& take) {
        workInProgressStatement(connection, values).openInBlocks(kReportBlockRows, QString(), take);
    };
    const ServiceWording plain;
    r.columns = {
        {QStringLiteral("เลขที่"), QStringLiteral("serv_no"), {}, kLeft, 12},
        showing({QStringLiteral("วันที่"), QStringLiteral("serv_date"), {}, kLeft, 10},
                GridColumn::Showing::GridAndPrint, plain.receivedColumn),
        {QStringLiteral("รายการ"), QStringLiteral("descrip"), {}, kLeft, 0},
        showing({QStringLiteral("วันส่งคืน/ส่งงาน"), QStringLiteral("recv_date"), {}, kLeft, 10},
                GridColumn::Showing::GridAndPrint, plain.returnColumn),
        {QStringLiteral("สถานะ"), QStringLiteral("process"), {}, kLeft, 5},
        {QStringLiteral("จำนวนเงิน"), QStringLiteral("total"), kMoney, kRight, 14},
    };
    // On paper the return date stands beside the received date.
    r.printedColumns =
        GridColumns{r.columns[0], r.columns[1], r.columns[3], r.columns[2], r.columns[4], r.columns[5]};
    r.printCaptionsFor = [](const ReportValues& values) {
        const ServiceWording worded = ServiceWordingFor(values.value(QStringLiteral("wording")));
        return QHash<QString, QString>{{QStringLiteral("serv_date"), worded.receivedColumn},
                                       {QStringLiteral("recv_date"), worded.returnColumn}};
    };
    r.summed = {QStringLiteral("total")};
    r.sumDecimals = 4;
    r.sumMask = QStringLiteral("##,###,###.##");
    r.endCaption = QStringLiteral("รวมเงิน");
    r.legend = QStringLiteral("สถานะ 0.ระหว่างซ่อม/รับแจ้ง  1.ซ่อมเสร็จ  2.ส่งมอบให้ลูกค้า");
    r.runCaption = QStringLiteral("&ประมวลผล");
    r.closeCaption = QStringLiteral("เ&ลิก");
    r.buttons = {{QStringLiteral("previewButton"), QStringLiteral("&รายงาน"), OutputMode::Preview}};
    return r;
}

// Parts lookup -----------------------------------------------------------------------------------

struct PartSearch
{
    QString mode;
    QString label;
    QString condition;
    bool contains; // the text is searched for anywhere, not as typed
};

// No code is this long, so `not like` it lists every part.
const QString kNoCode = QStringLiteral("<ไม่มีรหัสใดยาวเท่านี้>");

const QList<PartSearch>& partSearches()
{
    static const QList<PartSearch> searches = {
        {QStringLiteral("1. ชื่อ"), QStringLiteral("ชื่อสินค้า ที่ต้องการค้นหา"),
         QStringLiteral("pro_name like :mspr_no"), false},
        {QStringLiteral("2. ส่วนของชื่อ"), QStringLiteral("ส่วนหนึ่งของชื่อสินค้า ที่ต้องการค้นหา"),
         QStringLiteral("pro_name like :mspr_no"), true},
        {QStringLiteral("3. รหัส"), QStringLiteral("รหัสสินค้า ที่ต้องการค้นหา"),
         QStringLiteral("pro_no like :mspr_no"), false},
        {QStringLiteral("4. ส่วนของรหัส"), QStringLiteral("ส่วนหนึ่งของรหัสสินค้า ที่ต้องการค้นหา"),
         QStringLiteral("pro_no like :mspr_no"), true},
        {QStringLiteral("5. กลุ่ม"), QStringLiteral("กลุ่มสินค้า ที่ต้องการค้นหา"),
         QStringLiteral("pro_group like :mspr_no"), true},
        {QStringLiteral("6. ทั้งหมด"), QStringLiteral("สินค้าทั้งหมด"), QStringLiteral("pro_no not like :mspr_no"),
         false},
    };
    return searches;
}

const PartSearch& partSearch(const QString& mode)
{
    for (const PartSearch& search : partSearches())
        if (search.mode == mode)
            return search;
    return partSearches().first();
}

const QString kByCode = QStringLiteral("รหัส");

Rows partRows(Connection& connection, const ReportValues& values)
{
    const PartSearch& search = partSearch(values.value(QStringLiteral("mode")));
    const QString text = values.value(QStringLiteral("search"));
    const QString pattern =
        search.condition.contains(QLatin1String("not like"))
            ? kNoCode
            : (search.contains ? QString(QLatin1Char('%') + text + QLatin1Char('%')) : text);
    const bool byCode = values.value(QStringLiteral("sort")) == kByCode;
    return Sql(connection)
        .add(QStringLiteral("select pro_no, pro_name, pro_unit, pro_group, "))
        .add(ReceivedLessDrawnExpression(QStringLiteral("product.pro_no")) + QStringLiteral(" as stock "))
        .add(QStringLiteral(" from Product where ") + search.condition)
        .add(byCode ? QStringLiteral(" order by  Pro_No ") : QStringLiteral(" order by  Pro_Name, Pro_No "))
        .bind(QStringLiteral("mspr_no"), pattern)
        .open();
}

ReportDefinition partsLookup()
{
    ReportDefinition r;
    r.name = QStringLiteral("Tfind_part_code");
    r.title = QStringLiteral(" ทะเบียนอะไหล่");
    r.printTitle = QStringLiteral("ทะเบียนอะไหล่");
    r.printsDate = true;
    ReportParameter mode =
        choice(QStringLiteral("mode"), QStringLiteral(" ค้นหาโดย "), PartSearchModes(), true);
    ReportParameter search;
    search.name = QStringLiteral("search");
    search.caption = partSearches().first().label;
    search.runsOnChange = true;
    search.captionFor = [](const ReportValues& values) {
        return partSearch(values.value(QStringLiteral("mode"))).label;
    };
    r.parameters = {mode, search,
                    choice(QStringLiteral("sort"), QStringLiteral(" จัด เรียงโดย  "),
                           {QStringLiteral("ชื่อ"), kByCode}, true)};
    r.query = partRows;
    r.columns = {
        showing(GridColumn::RowNumber(QStringLiteral("ที่"), 4), GridColumn::Showing::PrintOnly),
        showing({QStringLiteral("รหัส / อะไหล่"), QStringLiteral("pro_no"), {}, kLeft, 14},
                GridColumn::Showing::GridAndPrint, QStringLiteral("รหัส")),
        showing({QStringLiteral("ชื่อ / อะไหล่"), QStringLiteral("pro_name"), {}, kLeft, 0},
                GridColumn::Showing::GridAndPrint, QStringLiteral("ชื่ออะไหล่")),
        {QStringLiteral("จำนวนคงเหลือ"), QStringLiteral("stock"), QStringLiteral("#,##0.00"), kRight, 12},
        {QStringLiteral("หน่วยนับ"), QStringLiteral("pro_unit"), {}, kLeft, 8},
        {QStringLiteral("กลุ่ม"), QStringLiteral("pro_group"), {}, kLeft, 8},
    };
    r.cellCopy = CellCopy{QStringLiteral("search"),
                          QStringLiteral("pro_no"),
                          {{QStringLiteral("pro_name"), QStringLiteral("pro_name")},
                           {QStringLiteral("pro_group"), QStringLiteral("pro_group")}},
                          QStringLiteral("pro_name")};
    r.buttons = {{QStringLiteral("previewButton"), QStringLiteral("พิมพ์"), OutputMode::Preview}};
    return r;
}

// Repair history ---------------------------------------------------------------------------------

const QString kFiltered = QStringLiteral("กรอง");

const QList<std::pair<QString, QString>>& historyOrders()
{
    static const QList<std::pair<QString, QString>> orders = {
        {QStringLiteral("เลขใบสำคัญซ่อม"), QStringLiteral(" order by  Serv_No ")},
        {QStringLiteral("ชื่อพาหนะ"), QStringLiteral(" order by  Pro_No ")},
        {QStringLiteral("รหัสอะไหล่/บริการ"), QStringLiteral(" order by  Spr_No ")},
    };
    return orders;
}

Rows historyRows(Connection& connection, const ReportValues& values)
{
    const bool filtered = values.value(QStringLiteral("filter")) == kFiltered;
    QString order = historyOrders().first().second;
    for (const auto& [caption, clause] : historyOrders())
        if (caption == values.value(QStringLiteral("sort")))
            order = clause;
    Sql statement(connection);
    statement.add(QStringLiteral(" select serv_no,pro_no, spr_no,descrip,qty,u_name,p_peru, "))
        .add(QStringLiteral(" qty * p_peru as amount "))
        .add(QStringLiteral(" from service1 "));
    if (filtered)
        statement.add(QStringLiteral(" where pro_no like :m_pro_no "))
            .bind(QStringLiteral("m_pro_no"), values.value(QStringLiteral("vehicle")));
    // The lines in the order they were written where the chosen order ties.
    return statement.add(order + QStringLiteral(", auto ")).open();
}

ReportDefinition repairHistory()
{
    ReportDefinition r;
    r.name = QStringLiteral("Tfind_project_service");
    r.title = QStringLiteral(" ประวัติการซ่อม");
    r.printTitle = QStringLiteral("ประวัติการซ่อม");
    r.printsDate = true;
    ReportParameter vehicle;
    vehicle.name = QStringLiteral("vehicle");
    vehicle.caption = QStringLiteral("รหัสพาหนะที่ต้องการค้นหา");
    vehicle.runsOnChange = true;
    vehicle.shownWhen = [](const ReportValues& values) {
        return values.value(QStringLiteral("filter")) == kFiltered;
    };
    QStringList orders;
    for (const auto& [caption, clause] : historyOrders())
        orders.append(caption);
    r.parameters = {choice(QStringLiteral("filter"), QString(), {QStringLiteral("ทั้งหมด"), kFiltered}, true),
                    vehicle, choice(QStringLiteral("sort"), QStringLiteral(" จัด เรียงโดย  "), orders, true)};
    r.query = historyRows;
    r.columns = {
        showing({QStringLiteral("เลขใบสำคัญซ่อม"), QStringLiteral("serv_no"), {}, kLeft, 12},
                GridColumn::Showing::GridOnly),
        {QStringLiteral("รหัสพาหนะ"), QStringLiteral("pro_no"), {}, kLeft, 12},
        showing({QStringLiteral("รหัสอะไหล่ / บริการ"), QStringLiteral("spr_no"), {}, kLeft, 12},
                GridColumn::Showing::GridAndPrint, QStringLiteral("รหัสอะไหล่")),
        {QStringLiteral("ชื่ออะไหล่ / บริการ"), QStringLiteral("descrip"), {}, kLeft, 0},
        {QStringLiteral("จำนวน"), QStringLiteral("qty"), kMoney, kRight, 10},
        showing({QStringLiteral("ราคา / หน่วย"), QStringLiteral("p_peru"), kMoney, kRight, 12},
                GridColumn::Showing::GridAndPrint, QStringLiteral("ราคา/หน่วย")),
        {QStringLiteral("เป็นเงิน"), QStringLiteral("amount"), kMoney, kRight, 13},
    };
    r.summed = {QStringLiteral("amount")};
    r.sumDecimals = 4;
    r.sumMask = kMoney;
    r.endCaption = QStringLiteral("รวม");
    r.windowTotals = {{QStringLiteral("repairCost"), QStringLiteral("ค่าซ่อม"),
                       [](const QList<double>& sums) { return sums.value(0); }}};
    r.cellCopy = CellCopy{QStringLiteral("vehicle"), QStringLiteral("pro_no"), {}, {}};
    r.buttons = {{QStringLiteral("previewButton"), QStringLiteral("พิมพ์"), OutputMode::Preview},
                 {QStringLiteral("reportButton"), QStringLiteral("พิมพ์รายงาน"), OutputMode::Preview}};
    r.buttonsNeedRows = true;
    return r;
}

} // namespace

const QStringList& RepairStageChoices()
{
    static const QStringList choices{QStringLiteral("0. ระหว่างซ่อม/รับแจ้ง"), QStringLiteral("1. ซ่อมเสร็จ"),
                                     QStringLiteral("2. ส่งคืน/ส่งงาน "), kAllStages};
    return choices;
}

const QStringList& PartSearchModes()
{
    static const QStringList modes = [] {
        QStringList list;
        for (const PartSearch& search : partSearches())
            list.append(search.mode);
        return list;
    }();
    return modes;
}

const ReportDefinition& WorkInProgressReport()
{
    static const ReportDefinition report = workInProgress();
    return report;
}

const ReportDefinition& PartsLookupReport()
{
    static const ReportDefinition report = partsLookup();
    return report;
}

const ReportDefinition& RepairHistoryReport()
{
    static const ReportDefinition report = repairHistory();
    return report;
}

} // namespace vt
