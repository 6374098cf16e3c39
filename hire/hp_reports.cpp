#include "hire/hp_reports.h"

#include "data/clock.h"
#include "data/company_settings.h"
#include "data/decimal_text.h"
#include "data/tovifunc.h"
#include "hire/hp_contracts.h"

#include <QSqlField>
#include <QSqlRecord>

namespace vt {

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
const QString kMoney = QStringLiteral("##,###,##0.00");
const QString kWhole = QStringLiteral("#,##0");

Rows rowsOf(const QStringList& columns, QVariantList cells)
{
    QSqlRecord layout;
    for (const QString& column : columns)
        layout.append(QSqlField(column));
    return Rows::fromCells(layout, std::move(cells));
}

GridColumn money(const QString& caption, const QString& column, int width = 13)
{
    return {caption, column, kMoney, kRight, width};
}

GridColumn thaiDate(const QString& caption, const QString& column)
{
    return GridColumn::Computed(
        caption,
        [column](const Rows& rows, qsizetype row) -> QVariant {
            const QDate date = rows.value(row, column).toDate();
            return date.isValid() ? ThaiDateText(date) : QString();
        },
        10);
}

QString todayText()
{
    return ThaiDateText(Clock::today());
}

QDate dayOf(const ReportValues& values)
{
    return ThaiDateFromText(values.value(QStringLiteral("date"))).value_or(Clock::today());
}

ReportParameter dateParameter(const QString& caption)
{
    return {QStringLiteral("date"), caption, ReportParameter::Kind::Date, {}, todayText};
}

// Each contract made by `day` as it stood on that day: its instalments with what each had received
// by then.
struct ContractOnDay
{
    QString number;
    QDate date;
    QString hirer;
    QString vehicle;
    HpEvent event = HpEvent::None;
    QDate eventDate;
    Satang financed = 0;
    Satang total = 0;
    Satang paid = 0;
    Satang principalLeft = 0;
    Satang overdue = 0;
    int missed = 0;
    QDate oldestDue;
};

QList<ContractOnDay> contractsOn(Connection& connection, const QDate& day)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select c.hp_no, c.hp_date, c.cust_name, c.pro_name, c.financed, c.hp_state, "
                                " c.state_date, i.inst_no, i.due_date, i.amount + i.vat as total, i.principal, "
                                " coalesce((select sum(p.amount) from hp_pay p join hp_rcpt r on r.rcpt_no = p.rcpt_no "
                                "   where p.hp_no = i.hp_no and p.inst_no = i.inst_no and r.rcpt_date <= :day), 0) as paid "))
            .add(QStringLiteral(" from hp_contract c join hp_instal i on i.hp_no = c.hp_no "))
            .add(QStringLiteral(" where c.hp_date <= :day2 order by c.hp_no, i.inst_no "))
            .bind(QStringLiteral("day"), day)
            .bind(QStringLiteral("day2"), day)
            .open();
    QList<ContractOnDay> contracts;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString number = rows.text(r, QStringLiteral("hp_no"));
        if (contracts.isEmpty() || contracts.last().number != number) {
            ContractOnDay c;
            c.number = number;
            c.date = rows.value(r, QStringLiteral("hp_date")).toDate();
            c.hirer = rows.text(r, QStringLiteral("cust_name"));
            c.vehicle = rows.text(r, QStringLiteral("pro_name"));
            c.financed = ToSatang(rows.number(r, QStringLiteral("financed")));
            c.eventDate = rows.value(r, QStringLiteral("state_date")).toDate();
            // An event after the day had not happened yet on it.
            if (c.eventDate.isValid() && c.eventDate <= day)
                c.event = HpEvent(qBound(0, rows.value(r, QStringLiteral("hp_state")).toInt(), 4));
            contracts.append(c);
        }
        ContractOnDay& c = contracts.last();
        const Satang total = ToSatang(rows.number(r, QStringLiteral("total")));
        const Satang paid = ToSatang(rows.number(r, QStringLiteral("paid")));
        const QDate due = rows.value(r, QStringLiteral("due_date")).toDate();
        c.total += total;
        c.paid += paid;
        if (paid < total) {
            c.principalLeft += ToSatang(rows.number(r, QStringLiteral("principal")));
            if (due < day) {
                c.overdue += total - paid;
                ++c.missed;
                if (!c.oldestDue.isValid())
                    c.oldestDue = due;
            }
        }
    }
    return contracts;
}

HpState stateOf(const ContractOnDay& c, int missedToEnd)
{
    switch (c.event) {
    case HpEvent::Repossessed:
        return HpState::Repossessed;
    case HpEvent::BoughtBack:
        return HpState::BoughtBack;
    case HpEvent::Sold:
        return HpState::Sold;
    case HpEvent::PaidOff:
        return HpState::Closed;
    case HpEvent::None:
        break;
    }
    if (c.paid >= c.total)
        return HpState::Closed;
    return c.missed >= missedToEnd ? HpState::Missed : c.missed > 0 ? HpState::Overdue : HpState::Current;
}

QString overdueBand(int days)
{
    if (days <= 30)
        return QStringLiteral("1 - 30 วัน");
    if (days <= 60)
        return QStringLiteral("31 - 60 วัน");
    if (days <= 90)
        return QStringLiteral("61 - 90 วัน");
    return QStringLiteral("เกิน 90 วัน");
}

} // namespace

const ReportDefinition& HpScheduleReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition r;
        r.name = QStringLiteral("THpSchedule");
        r.title = QStringLiteral("สัญญาเช่าซื้อและตารางแสดงภาระหนี้");
        r.parameters = {{QStringLiteral("contract"), QStringLiteral("เลขที่สัญญา"), ReportParameter::Kind::Text, {}, {}}};
        r.query = [](Connection& connection, const ReportValues& values) {
            return Sql(connection)
                .add(QStringLiteral(" select i.inst_no, i.due_date, i.amount, i.principal, i.interest, i.vat, "
                                    " i.amount + i.vat as total, i.balance, c.hp_no, c.hp_date, c.cust_name, "
                                    " c.guar_name, c.pro_no, c.pro_name, c.veh_kind, c.cash_price, c.down_pay, "
                                    " c.financed, c.months, c.flat_rate, c.eff_rate, c.vat_rate, c.first_due "))
                .add(QStringLiteral(" from hp_instal i join hp_contract c on c.hp_no = i.hp_no "))
                .add(QStringLiteral(" where i.hp_no = :contract order by i.inst_no "))
                .bind(QStringLiteral("contract"), values.value(QStringLiteral("contract")).trimmed())
                .open();
        };
        // The lessor's name and address stand above the contract's particulars.
        r.heading = [](Connection& connection) {
            const CompanySettings company = ReadCompanySettings(connection);
            QStringList address;
            for (const QString& part : {company.address1, company.address2, company.province, company.postcode})
                if (!part.trimmed().isEmpty())
                    address.append(part.trimmed());
            return QStringList{QStringLiteral("ผู้ให้เช่าซื้อ ") + company.name.trimmed(), address.join(QLatin1Char(' '))};
        };
        r.headingFromRows = [](const Rows& rows) {
            if (rows.isEmpty())
                return QStringList{QStringLiteral("ไม่พบสัญญา")};
            const auto rate = [](double value) -> QString { return QString::number(value, 'f', 2) + QStringLiteral(" % ต่อปี"); };
            const auto date = [&rows](const char* column) {
                return ThaiDateText(rows.value(0, QLatin1String(column)).toDate());
            };
            return QStringList{
                QStringLiteral("สัญญาเลขที่ %1  ลงวันที่ %2").arg(rows.text(0, QStringLiteral("hp_no")), date("hp_date")),
                QStringLiteral("ผู้เช่าซื้อ %1   ผู้ค้ำประกัน %2")
                    .arg(rows.text(0, QStringLiteral("cust_name")),
                         rows.text(0, QStringLiteral("guar_name")).isEmpty() ? QStringLiteral("-")
                                                                               : rows.text(0, QStringLiteral("guar_name"))),
                QStringLiteral("รถ %1 %2 (%3)")
                    .arg(rows.text(0, QStringLiteral("pro_no")), rows.text(0, QStringLiteral("pro_name")),
                         HpVehicleKindText(HpVehicleKind(qBound(0, rows.value(0, QStringLiteral("veh_kind")).toInt(), 2)))),
                QStringLiteral("ราคาเงินสด %1 บาท  เงินดาวน์ %2 บาท  ยอดจัดเช่าซื้อ %3 บาท")
                    .arg(AmountText(rows.number(0, QStringLiteral("cash_price"))),
                         AmountText(rows.number(0, QStringLiteral("down_pay"))),
                         AmountText(rows.number(0, QStringLiteral("financed")))),
                QStringLiteral("จำนวน %1 งวด  งวดแรกครบกำหนด %2  อัตราดอกเบี้ยคงที่ %3  อัตราดอกเบี้ยที่แท้จริง %4  ภาษีมูลค่าเพิ่ม %5 %")
                    .arg(rows.text(0, QStringLiteral("months")), date("first_due"),
                         rate(rows.number(0, QStringLiteral("flat_rate"))), rate(rows.number(0, QStringLiteral("eff_rate"))),
                         QString::number(rows.number(0, QStringLiteral("vat_rate")), 'f', 0))};
        };
        r.columns = {{QStringLiteral("งวดที่"), QStringLiteral("inst_no"), kWhole, kCentre, 6},
                     thaiDate(QStringLiteral("วันครบกำหนด"), QStringLiteral("due_date")),
                     money(QStringLiteral("ค่างวด"), QStringLiteral("amount")),
                     money(QStringLiteral("เงินต้น"), QStringLiteral("principal")),
                     money(QStringLiteral("ดอกเบี้ย"), QStringLiteral("interest")),
                     money(QStringLiteral("ภาษีมูลค่าเพิ่ม"), QStringLiteral("vat"), 12),
                     money(QStringLiteral("รวมชำระ"), QStringLiteral("total")),
                     money(QStringLiteral("เงินต้นคงเหลือ"), QStringLiteral("balance"), 14)};
        r.summed = {QStringLiteral("amount"), QStringLiteral("principal"), QStringLiteral("interest"),
                    QStringLiteral("vat"), QStringLiteral("total")};
        r.sumDecimals = 2;
        r.endCaption = QStringLiteral("รวมตลอดสัญญา");
        r.pageFooter = QStringLiteral("หน้า {page} / {pages}");
        return r;
    }();
    return report;
}

const ReportDefinition& HpBalancesReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition r;
        r.name = QStringLiteral("THpBalances");
        r.title = QStringLiteral("สัญญาเช่าซื้อและยอดคงเหลือ");
        r.titleFor = [](const ReportValues& values) -> QString {
            return QStringLiteral("สัญญาเช่าซื้อและยอดคงเหลือ ณ วันที่ ") + values.value(QStringLiteral("date"));
        };
        r.parameters = {dateParameter(QStringLiteral("ณ วันที่"))};
        r.query = [](Connection& connection, const ReportValues& values) {
            const HpRules rules = ReadHpRules(connection);
            QVariantList cells;
            for (const ContractOnDay& c : contractsOn(connection, dayOf(values)))
                cells << c.number << c.date << c.hirer << c.vehicle << HpStateText(stateOf(c, rules.missedToEnd))
                      << ToBaht(c.financed) << ToBaht(c.total) << ToBaht(c.paid)
                      << ToBaht(stateOf(c, rules.missedToEnd) == HpState::Closed ? 0 : c.total - c.paid)
                      << ToBaht(c.principalLeft) << ToBaht(c.overdue);
            return rowsOf({QStringLiteral("hp_no"), QStringLiteral("hp_date"), QStringLiteral("cust_name"),
                           QStringLiteral("pro_name"), QStringLiteral("state"), QStringLiteral("financed"),
                           QStringLiteral("total"), QStringLiteral("paid"), QStringLiteral("balance"),
                           QStringLiteral("principal_left"), QStringLiteral("overdue")},
                          cells);
        };
        r.columns = {{QStringLiteral("เลขที่สัญญา"), QStringLiteral("hp_no"), {}, Qt::AlignLeft | Qt::AlignVCenter, 12},
                     thaiDate(QStringLiteral("วันที่"), QStringLiteral("hp_date")),
                     {QStringLiteral("ผู้เช่าซื้อ"), QStringLiteral("cust_name"), {}, Qt::AlignLeft | Qt::AlignVCenter, 22},
                     {QStringLiteral("รถ"), QStringLiteral("pro_name"), {}, Qt::AlignLeft | Qt::AlignVCenter, 18},
                     {QStringLiteral("สถานะ"), QStringLiteral("state"), {}, Qt::AlignLeft | Qt::AlignVCenter, 14},
                     money(QStringLiteral("ยอดจัด"), QStringLiteral("financed")),
                     money(QStringLiteral("ค่างวดทั้งสัญญา"), QStringLiteral("total")),
                     money(QStringLiteral("รับชำระแล้ว"), QStringLiteral("paid")),
                     money(QStringLiteral("คงค้าง"), QStringLiteral("balance")),
                     money(QStringLiteral("เงินต้นคงเหลือ"), QStringLiteral("principal_left")),
                     money(QStringLiteral("ค้างชำระ"), QStringLiteral("overdue"))};
        r.summed = {QStringLiteral("financed"), QStringLiteral("total"),          QStringLiteral("paid"),
                    QStringLiteral("balance"),  QStringLiteral("principal_left"), QStringLiteral("overdue")};
        r.sumDecimals = 2;
        r.paper = QSizeF(279.4, 215.9);
        return r;
    }();
    return report;
}

const ReportDefinition& HpReceivedReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition r;
        r.name = QStringLiteral("THpReceived");
        r.title = QStringLiteral("รับชำระค่างวดเช่าซื้อประจำเดือน");
        r.titleFor = [](const ReportValues& values) -> QString {
            return QStringLiteral("รับชำระค่างวดเช่าซื้อประจำเดือน ") + values.value(QStringLiteral("month"));
        };
        r.parameters = {{QStringLiteral("month"), QStringLiteral("เดือน"), ReportParameter::Kind::Month, {}, [] {
                             const QDate today = Clock::today();
                             return ReportMonth(QString::number(today.month()), QString::number(today.year() + 543));
                         }}};
        r.query = [](Connection& connection, const ReportValues& values) {
            const QString month = values.value(QStringLiteral("month"));
            const QDate first(YearOf(month).toInt() - 543, MonthOf(month).toInt(), 1);
            const Rows rows =
                Sql(connection)
                    .add(QStringLiteral(" select r.rcpt_no, r.rcpt_date, r.hp_no, c.cust_name, r.method, r.amount, "
                                        " r.late_fee, r.discount, r.vat, r.total "))
                    .add(QStringLiteral(" from hp_rcpt r join hp_contract c on c.hp_no = r.hp_no "))
                    .add(QStringLiteral(" where r.rcpt_date between :first and :last order by r.rcpt_date, r.rcpt_no "))
                    .bind(QStringLiteral("first"), first)
                    .bind(QStringLiteral("last"), first.addMonths(1).addDays(-1))
                    .open();
            return rows;
        };
        r.columns = {{QStringLiteral("เลขที่ใบเสร็จ"), QStringLiteral("rcpt_no"), {}, Qt::AlignLeft | Qt::AlignVCenter, 12},
                     thaiDate(QStringLiteral("วันที่"), QStringLiteral("rcpt_date")),
                     {QStringLiteral("เลขที่สัญญา"), QStringLiteral("hp_no"), {}, Qt::AlignLeft | Qt::AlignVCenter, 12},
                     {QStringLiteral("ผู้เช่าซื้อ"), QStringLiteral("cust_name"), {}, Qt::AlignLeft | Qt::AlignVCenter, 22},
                     GridColumn::Computed(
                         QStringLiteral("ชำระโดย"),
                         [](const Rows& rows, qsizetype row) -> QVariant {
                             return HpPayMethodText(HpPayMethod(qBound(0, rows.value(row, QStringLiteral("method")).toInt(), 2)));
                         },
                         9),
                     money(QStringLiteral("ค่างวด"), QStringLiteral("amount")),
                     money(QStringLiteral("เบี้ยปรับ"), QStringLiteral("late_fee"), 10),
                     money(QStringLiteral("ส่วนลด"), QStringLiteral("discount"), 11),
                     money(QStringLiteral("ภาษีขาย"), QStringLiteral("vat"), 11),
                     money(QStringLiteral("รับสุทธิ"), QStringLiteral("total"))};
        r.summed = {QStringLiteral("amount"), QStringLiteral("late_fee"), QStringLiteral("discount"),
                    QStringLiteral("vat"), QStringLiteral("total")};
        r.sumDecimals = 2;
        r.paper = QSizeF(279.4, 215.9);
        return r;
    }();
    return report;
}

const ReportDefinition& HpOverdueReport()
{
    static const ReportDefinition report = [] {
        ReportDefinition r;
        r.name = QStringLiteral("THpOverdue");
        r.title = QStringLiteral("ลูกหนี้เช่าซื้อค้างชำระตามจำนวนวัน");
        r.titleFor = [](const ReportValues& values) -> QString {
            return QStringLiteral("ลูกหนี้เช่าซื้อค้างชำระตามจำนวนวัน ณ วันที่ ") + values.value(QStringLiteral("date"));
        };
        r.parameters = {dateParameter(QStringLiteral("ณ วันที่"))};
        r.query = [](Connection& connection, const ReportValues& values) {
            const QDate day = dayOf(values);
            const HpRules rules = ReadHpRules(connection);
            QList<ContractOnDay> overdue;
            for (const ContractOnDay& c : contractsOn(connection, day)) {
                const HpState state = stateOf(c, rules.missedToEnd);
                if (state == HpState::Overdue || state == HpState::Missed)
                    overdue.append(c);
            }
            // Longest overdue first, so each band's rows stand together.
            std::stable_sort(overdue.begin(), overdue.end(),
                             [](const ContractOnDay& a, const ContractOnDay& b) { return a.oldestDue < b.oldestDue; });
            QVariantList cells;
            for (const ContractOnDay& c : std::as_const(overdue)) {
                const int days = int(c.oldestDue.daysTo(day));
                cells << overdueBand(days) << c.number << c.hirer << c.vehicle << c.oldestDue << days << c.missed
                      << ToBaht(c.overdue) << HpStateText(stateOf(c, rules.missedToEnd));
            }
            return rowsOf({QStringLiteral("band"), QStringLiteral("hp_no"), QStringLiteral("cust_name"),
                           QStringLiteral("pro_name"), QStringLiteral("oldest_due"), QStringLiteral("days"),
                           QStringLiteral("missed"), QStringLiteral("overdue"), QStringLiteral("state")},
                          cells);
        };
        r.columns = {{QStringLiteral("ช่วงค้าง"), QStringLiteral("band"), {}, Qt::AlignLeft | Qt::AlignVCenter, 11},
                     {QStringLiteral("เลขที่สัญญา"), QStringLiteral("hp_no"), {}, Qt::AlignLeft | Qt::AlignVCenter, 12},
                     {QStringLiteral("ผู้เช่าซื้อ"), QStringLiteral("cust_name"), {}, Qt::AlignLeft | Qt::AlignVCenter, 22},
                     {QStringLiteral("รถ"), QStringLiteral("pro_name"), {}, Qt::AlignLeft | Qt::AlignVCenter, 18},
                     thaiDate(QStringLiteral("ค้างตั้งแต่งวด"), QStringLiteral("oldest_due")),
                     {QStringLiteral("จำนวนวัน"), QStringLiteral("days"), kWhole, kRight, 8},
                     {QStringLiteral("งวดที่ค้าง"), QStringLiteral("missed"), kWhole, kRight, 11},
                     money(QStringLiteral("ยอดค้างชำระ"), QStringLiteral("overdue")),
                     {QStringLiteral("สถานะ"), QStringLiteral("state"), {}, Qt::AlignLeft | Qt::AlignVCenter, 18}};
        r.summed = {QStringLiteral("overdue")};
        r.sumDecimals = 2;
        r.group = ReportGroup{QStringLiteral("band"), QStringLiteral("รวมช่วง"), {QStringLiteral("band")}};
        return r;
    }();
    return report;
}

} // namespace vt
