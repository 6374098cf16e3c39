#include "trading/vehicle_reports.h"

#include "data/clock.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "data/tovifunc.h"

#include <QSet>
#include <QSqlField>
#include <array>

namespace vt {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const QString kMoney = QStringLiteral("###,###,##0.00");

// A list may hold many rows with the same fault in their dates: the user hears of each fault once
// per run rather than once per row.
class OncePerText final : public Dialogs
{
public:
    OncePerText() : outer_(dialogs()), scope_(this) {}

    void information(const QString& text) override
    {
        if (!said_.contains(text)) {
            said_.insert(text);
            outer_.information(text);
        }
    }
    void warning(const QString& text) override { outer_.warning(text); }
    void error(const QString& text) override { outer_.error(text); }
    bool question(const QString& text) override { return outer_.question(text); }
    bool warningQuestion(const QString& text) override { return outer_.warningQuestion(text); }
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& defaultText) override
    {
        return outer_.input(title, prompt, defaultText);
    }
    std::optional<QString> saveFileName(const QString& title, const QString& suggestedName,
                                        const QString& filter) override
    {
        return outer_.saveFileName(title, suggestedName, filter);
    }

private:
    Dialogs& outer_;
    QSet<QString> said_;
    ScopedDialogs scope_;
};

// `rows` with the columns `added` after their own, filled per row by `values`.
Rows withColumns(const Rows& rows, const QStringList& added,
                 const std::function<QVariantList(qsizetype row)>& values)
{
    QSqlRecord layout;
    for (const QString& column : rows.columns() + added)
        layout.append(QSqlField(column));
    const qsizetype own = rows.columns().size();
    QList<QVariantList> all;
    all.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        QVariantList line;
        line.reserve(own + added.size());
        for (qsizetype column = 0; column < own; ++column)
            line.append(rows.value(row, column));
        line.append(values(row));
        all.append(std::move(line));
    }
    return Rows(layout, std::move(all));
}

// Search modes -------------------------------------------------------------------------------

enum class Pattern
{
    AsTyped,
    Contains,
    // No code is this long, so `not like` it lists every vehicle.
    NoCode
};

struct SearchMode
{
    QString name;
    QString label;
    QString condition;
    Pattern pattern;
};

const QList<SearchMode>& searchModes()
{
    static const QList<SearchMode> modes = {
        {QStringLiteral("1. ชื่อ"), QStringLiteral("ชื่อสินค้า ที่ต้องการค้นหา"),
         QStringLiteral("project.pro_name like :mspr_no"), Pattern::AsTyped},
        {QStringLiteral("2. ส่วนของชื่อ"), QStringLiteral("ส่วนหนึ่งของชื่อสินค้า ที่ต้องการค้นหา"),
         QStringLiteral("project.pro_name like :mspr_no"), Pattern::Contains},
        {QStringLiteral("3. รหัส"), QStringLiteral("รหัสสินค้า ที่ต้องการค้นหา"),
         QStringLiteral("project.pro_no like :mspr_no"), Pattern::AsTyped},
        {QStringLiteral("4. ส่วนของรหัส"), QStringLiteral("ส่วนหนึ่งของรหัสสินค้า ที่ต้องการค้นหา"),
         QStringLiteral("project.pro_no like :mspr_no"), Pattern::Contains},
        {QStringLiteral("5. กลุ่ม"), QStringLiteral("กลุ่มสินค้า ที่ต้องการค้นหา"),
         QStringLiteral("project.pro_group like :mspr_no"), Pattern::Contains},
        {QStringLiteral("6. ทั้งหมด"), QStringLiteral("สินค้าทั้งหมด"),
         QStringLiteral("project.pro_no not like :mspr_no"), Pattern::NoCode},
    };
    return modes;
}

const SearchMode& searchMode(const QString& name)
{
    for (const SearchMode& mode : searchModes())
        if (mode.name == name)
            return mode;
    return searchModes().last();
}

const QString kByCode = QStringLiteral("รหัส");

// A code given on the command line (`vehicle`) searches by that code; otherwise the mode and the
// text chosen in the window.
struct Search
{
    const SearchMode& mode;
    QString pattern;
};

Search searchFor(const ReportValues& values)
{
    const QString vehicle = values.value(QStringLiteral("vehicle"));
    const SearchMode& mode =
        vehicle.isEmpty() ? searchMode(values.value(QStringLiteral("mode"))) : searchModes().at(2);
    const QString text = vehicle.isEmpty() ? values.value(QStringLiteral("search")) : vehicle;
    switch (mode.pattern) {
    case Pattern::AsTyped:
        return {mode, text};
    case Pattern::Contains:
        return {mode, QLatin1Char('%') + text + QLatin1Char('%')};
    case Pattern::NoCode:
        break;
    }
    return {mode, QStringLiteral("<ไม่มีรหัสใดยาวเท่านี้>")};
}

// The search parameters both lists share: mode, text, sort, and the command line's vehicle code.
QList<ReportParameter> searchParameters()
{
    ReportParameter mode;
    mode.name = QStringLiteral("mode");
    mode.caption = QStringLiteral(" ค้นหาโดย ");
    mode.kind = ReportParameter::Kind::Choice;
    mode.choices = VehicleSearchModes();
    mode.initial = [] { return searchModes().last().name; };
    mode.runsOnChange = true;
    ReportParameter search;
    search.name = QStringLiteral("search");
    search.caption = searchModes().last().label;
    search.runsOnChange = true;
    search.captionFor = [](const ReportValues& values) {
        return searchMode(values.value(QStringLiteral("mode"))).label;
    };
    ReportParameter sort;
    sort.name = QStringLiteral("sort");
    sort.caption = QStringLiteral(" จัด เรียงโดย  ");
    sort.kind = ReportParameter::Kind::Choice;
    sort.choices = {QStringLiteral("ชื่อ"), kByCode};
    sort.runsOnChange = true;
    ReportParameter vehicle;
    vehicle.name = QStringLiteral("vehicle");
    vehicle.caption = QStringLiteral("รหัส");
    vehicle.fixed = true;
    return {mode, search, sort, vehicle};
}

// Clicking a cell takes the row's code into the search text; its name or group when one of those
// was clicked; a double click searches for the row's name.
CellCopy searchCellCopy()
{
    return {QStringLiteral("search"),
            QStringLiteral("pro_no"),
            {{QStringLiteral("pro_name"), QStringLiteral("pro_name")},
             {QStringLiteral("pro_group"), QStringLiteral("pro_group")}},
            QStringLiteral("pro_name")};
}

// Vehicle register list ------------------------------------------------------------------------

// Quantity per vehicle code over all lines of one kind. Summed here from one pass over the lines:
// the engine's own grouping walks the code index and fetches every line from it, several times
// slower on a large table.
QHash<QString, double> quantities(Connection& connection, const QString& statement)
{
    const Rows rows = Sql(connection).add(statement).open();
    QHash<QString, double> byCode;
    for (qsizetype row = 0; row < rows.size(); ++row)
        byCode[rows.text(row, QStringLiteral("pro_no"))] += rows.number(row, QStringLiteral("s_qty"));
    return byCode;
}

Rows registerRows(Connection& connection, const ReportValues& values)
{
    const Search search = searchFor(values);
    const bool byCode = values.value(QStringLiteral("sort")) == kByCode;
    // Only the columns the list holds: a whole vehicle row carries fifty more, its defects memo among them.
    const Rows rows =
        Sql(connection)
            .add(
                QStringLiteral("select project.pro_no, project.pro_name, project.option1, project.pro_park,"))
            .add(QStringLiteral(
                " project.pro_status, project.pro_group, project.pro_unit, project.pro_bprice,"))
            .add(QStringLiteral(" project.pro_sprice, project.pro_total from project where"))
            .add(search.mode.condition)
            .add(byCode ? QStringLiteral("order by project.pro_no")
                        : QStringLiteral("order by project.pro_name, project.pro_no"))
            .bind(QStringLiteral("mspr_no"), search.pattern)
            .open();

    const QHash<QString, double> bought = quantities(
        connection, QStringLiteral("select pro_no, pro_qty as s_qty from order1 where stk_post = 2.00"));
    const QHash<QString, double> sold = quantities(
        connection, QStringLiteral("select pro_no, pro_qty as s_qty from invoice1 where stk_post = 1.00"));
    const QHash<QString, double> rented =
        quantities(connection,
                   QStringLiteral("select v_code as pro_no, qty as s_qty from v_rent where stk_post = 1.00"));
    return withColumns(rows, {QStringLiteral("m_pro_total"), QStringLiteral("total_after_rent")},
                       [&](qsizetype row) {
                           const QString code = rows.text(row, QStringLiteral("pro_no"));
                           const double onHand = rows.number(row, QStringLiteral("pro_total")) +
                                                 bought.value(code) - sold.value(code);
                           return QVariantList{onHand, onHand - rented.value(code)};
                       });
}

GridColumn shownOnly(GridColumn column, GridColumn::Showing showing)
{
    column.showing = showing;
    return column;
}

ReportDefinition registerList()
{
    ReportDefinition report;
    report.name = QStringLiteral("Tfind_product_code");
    report.title = QStringLiteral(" ทะเบียนพาหนะ");
    report.busyTitle = QStringLiteral("ทะเบียนสินค้า... ประมวลผล่ ");
    report.titleAfterRun = QStringLiteral(" ทะเบียนสินค้า ");
    report.printTitle = QStringLiteral("ทะเบียนพาหนะ");
    report.printsDate = true;
    report.parameters = searchParameters();
    report.query = registerRows;
    using Showing = GridColumn::Showing;
    report.columns = {
        shownOnly(GridColumn::RowNumber(QStringLiteral("ที่"), 5), Showing::PrintOnly),
        {QStringLiteral("รหัส"), QStringLiteral("pro_no"), {}, kLeft, 12},
        {QStringLiteral("ชื่อ"), QStringLiteral("pro_name"), {}, kLeft, 0},
        {QStringLiteral("กลุ่ม"), QStringLiteral("pro_group"), {}, kLeft, 5},
        {QStringLiteral("OPTION"), QStringLiteral("option1"), {}, kLeft, 14},
        {QStringLiteral("สถานที่จอด"), QStringLiteral("pro_park"), {}, kLeft, 14},
        {QStringLiteral("สถานะ"), QStringLiteral("pro_status"), {}, kLeft, 5},
        shownOnly({QStringLiteral("คงเหลือหลังจากเช่า"), QStringLiteral("total_after_rent"),
                   QStringLiteral("#,##0.00"), kRight, 10},
                  Showing::Hidden),
        shownOnly({QStringLiteral("หน่วยนับ"), QStringLiteral("pro_unit"), {}, kLeft, 8}, Showing::Hidden),
        shownOnly({QStringLiteral("ราคาทุน"), QStringLiteral("pro_bprice"), kMoney, kRight, 14},
                  Showing::Hidden),
        shownOnly({QStringLiteral("ราคาขาย"), QStringLiteral("pro_sprice"), kMoney, kRight, 14},
                  Showing::Hidden),
    };
    report.legend = QStringLiteral("สถานะ 0 = ชำรุด   1 = ใช้ได้");
    report.cellCopy = searchCellCopy();
    return report;
}

// Parking-time list ----------------------------------------------------------------------------

Rows parkingRows(Connection& connection, const ReportValues& values)
{
    const Search search = searchFor(values);
    const bool byCode = values.value(QStringLiteral("sort")) == kByCode;
    const QString purchaseOrder = QStringLiteral(
        "substr(order1.inv_date, 7, 4) || substr(order1.inv_date, 4, 2) || substr(order1.inv_date, 1, 2)");
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(
                "select project.pro_no, project.pro_name, project.pro_group, project.pro_bprice,"))
            .add(QStringLiteral(" project.pro_sprice, project.pro_park, order1.inv_date as order_date"))
            .add(QStringLiteral("from project, order1 where project.pro_no = order1.pro_no and"))
            .add(search.mode.condition)
            .add(byCode ? QStringLiteral("order by project.pro_no, ") + purchaseOrder
                        : QStringLiteral("order by project.pro_name, project.pro_no, ") + purchaseOrder)
            .bind(QStringLiteral("mspr_no"), search.pattern)
            .open();
    const QDate today = Clock::today();
    OncePerText oncePerText;
    return withColumns(rows, {QStringLiteral("days")}, [&](qsizetype row) {
        return QVariantList{DaysParked(rows.text(row, QStringLiteral("order_date")), today)};
    });
}

ReportDefinition parkingList()
{
    ReportDefinition report;
    report.name = QStringLiteral("Tfind_project");
    report.title = QStringLiteral(" ทะเบียนพาหนะ สถานที่จอด ระยะเวลาที่ครอบครอง");
    report.printTitle = QStringLiteral("ทะเบียนพาหนะ");
    report.printsDate = true;
    report.parameters = searchParameters();
    report.query = parkingRows;
    using Showing = GridColumn::Showing;
    report.columns = {
        shownOnly(GridColumn::RowNumber(QStringLiteral("ที่"), 5), Showing::PrintOnly),
        {QStringLiteral("รหัส"), QStringLiteral("pro_no"), {}, kLeft, 12},
        {QStringLiteral("ชื่อ"), QStringLiteral("pro_name"), {}, kLeft, 0},
        {QStringLiteral("กลุ่ม"), QStringLiteral("pro_group"), {}, kLeft, 5},
        {QStringLiteral("ราคาทุน"), QStringLiteral("pro_bprice"), kMoney, kRight, 13},
        shownOnly({QStringLiteral("ราคาขาย"), QStringLiteral("pro_sprice"), kMoney, kRight, 13},
                  Showing::GridOnly),
        {QStringLiteral("วันที่เริ่มจอด"), QStringLiteral("order_date"), {}, kLeft, 10},
        {QStringLiteral("จำนวนวันที่จอด"), QStringLiteral("days"), QStringLiteral("#,##0"), kRight, 9},
        {QStringLiteral("สถานที่จอด"), QStringLiteral("pro_park"), {}, kLeft, 14},
    };
    report.summed = {QStringLiteral("pro_bprice")};
    report.endCaption = QStringLiteral("รวมราคาทุน");
    report.cellCopy = searchCellCopy();
    return report;
}

// Status reports -------------------------------------------------------------------------------

struct StatusSetup
{
    QString name;
    QString title;
    QString beginColumn;
    QString endColumn;
    QString beginCaption;
    QString endCaption;
    QString printedEndCaption;
    // Not stated, expired, valid: as listed, and as counted under their own captions.
    std::array<QString, 3> statuses;
    std::array<QString, 3> countCaptions;
};

QString statusText(ExpiryStatus status, const StatusSetup& setup)
{
    switch (status) {
    case ExpiryStatus::NotStated:
        return setup.statuses[0];
    case ExpiryStatus::Expired:
        return setup.statuses[1];
    case ExpiryStatus::Valid:
        return setup.statuses[2];
    }
    return {};
}

ReportDefinition statusReport(const StatusSetup& setup)
{
    ReportDefinition report;
    report.name = setup.name;
    report.title = QStringLiteral("  ") + setup.title;
    report.printTitle = setup.title;
    report.printsDate = true;
    report.parameters = {
        {QStringLiteral("date"), QStringLiteral("วันที่สำรวจ"), ReportParameter::Kind::Date, {}, [] {
             return ThaiDateText(Clock::today());
         }}};
    report.query = [setup](Connection& connection, const ReportValues& values) {
        // The column names are fixed names of this setup, never user input.
        const Rows rows = Sql(connection)
                              .add(QStringLiteral("select pro_no, pro_name, ") + setup.beginColumn +
                                   QStringLiteral(", ") + setup.endColumn)
                              .add(QStringLiteral("from project order by pro_no"))
                              .open();
        OncePerText oncePerText;
        const QDate survey = ParseThaiDate(values.value(QStringLiteral("date")));
        return withColumns(rows, {QStringLiteral("status")}, [&](qsizetype row) {
            return QVariantList{statusText(SurveyedStatus(rows.text(row, setup.endColumn), survey), setup)};
        });
    };
    report.columns = {
        {QStringLiteral("รหัสพาหนะ"), QStringLiteral("pro_no"), {}, kLeft, 14},
        {QStringLiteral("ชื่อพาหนะ"), QStringLiteral("pro_name"), {}, kLeft, 0},
        {setup.beginCaption, setup.beginColumn, {}, kLeft, 14},
        {setup.endCaption, setup.endColumn, {}, kLeft, 16},
        {QStringLiteral("สถานะ"), QStringLiteral("status"), {}, kLeft, 8},
    };
    report.columns[0].printCaption = QStringLiteral("ทะเบียนพาหนะ");
    report.columns[3].printCaption = setup.printedEndCaption;
    // Counted in the order valid, expired, not stated.
    for (const int i : {2, 1, 0})
        report.counted.append({setup.countCaptions[i], QStringLiteral("status"), setup.statuses[i], kMoney});
    return report;
}

} // namespace

const QStringList& VehicleSearchModes()
{
    static const QStringList names = [] {
        QStringList list;
        for (const SearchMode& mode : searchModes())
            list.append(mode.name);
        return list;
    }();
    return names;
}

int DaysParked(const QString& purchaseDate, const QDate& today)
{
    return static_cast<int>(ParseThaiDate(purchaseDate).daysTo(today)) + 1;
}

ExpiryStatus SurveyedStatus(const QString& expiryDate, const QDate& survey)
{
    return ExpiryStatusOn(expiryDate, survey.addDays(-1));
}

const ReportDefinition& VehicleRegisterList()
{
    static const ReportDefinition report = registerList();
    return report;
}

const ReportDefinition& ParkingTimeList()
{
    static const ReportDefinition report = parkingList();
    return report;
}

const ReportDefinition& RegistrationStatusReport()
{
    static const ReportDefinition report = statusReport({
        QStringLiteral("TrLicense"),
        QStringLiteral("รายงานสถานะภาษี"),
        QStringLiteral("license_beg"),
        QStringLiteral("license_end"),
        QStringLiteral("วันที่จดทะเบียน"),
        QStringLiteral("วันสิ้นอายุทะเบียน"),
        QStringLiteral("วันสิ้นอายุทะเบียน"),
        {QStringLiteral("ไม่ระบุ"), QStringLiteral("ขาด"), QStringLiteral("ปกติ")},
        {QStringLiteral("ไม่ระบุ"), QStringLiteral("ทะเบียนขาด"), QStringLiteral("ทะเบียนปกติ")},
    });
    return report;
}

const ReportDefinition& InsuranceStatusReport()
{
    static const ReportDefinition report = statusReport({
        QStringLiteral("TrWarn"),
        QStringLiteral("รายงานสถานะประกันภัย"),
        QStringLiteral("warn_beg"),
        QStringLiteral("warn_end"),
        QStringLiteral("วันที่จดประกัน"),
        QStringLiteral("วันหมดประกัน"),
        QStringLiteral("วันหมดอายุประกัน"),
        {QStringLiteral("ไม่ระบุ"), QStringLiteral("ไม่มี"), QStringLiteral("มี")},
        {QStringLiteral("ไม่ระบุ"), QStringLiteral("ไม่มีประกัน"), QStringLiteral("มีประกัน")},
    });
    return report;
}

} // namespace vt
