#include "app/today_board.h"

#include "data/clock.h"
#include "data/connection.h"
#include "data/schema.h"
#include "data/tovifunc.h"
#include "rental/bookings.h"
#include "rental/rent_arithmetic.h"
#include "rental/rent_records.h"

#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

namespace vt {

namespace {

const QString kMoney = QStringLiteral("##,###,##0.00");
// A sale older than this is history: the board would otherwise list every sale ever made before
// transfer dates were kept.
constexpr int kOwnerChangeLookBackDays = 60;
constexpr int kOwnerChangeDays = 15;
constexpr int kVehicleDateDays = 30;
constexpr int kSupplierDays = 7;

QString lateText(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("เกินกำหนด %1 นาที").arg(minutes);
    return QStringLiteral("เกินกำหนด %1 ชม. %2 นาที").arg(minutes / 60).arg(minutes % 60);
}

QString daysText(qint64 days)
{
    if (days == 0)
        return QStringLiteral("ครบกำหนดวันนี้");
    return days < 0 ? QStringLiteral("เกินกำหนด %1 วัน").arg(-days) : QStringLiteral("อีก %1 วัน").arg(days);
}

QDate dateOf(const QString& text)
{
    return ThaiDateFromText(text.trimmed()).value_or(QDate());
}

QList<BoardLine> rentals(Connection& c, const QDateTime& now)
{
    const Rows rows =
        Sql(c)
            .add(QStringLiteral(" select auto, v_bill, m_name, m_tel, m_mobile, v_code, v_name, "))
            .add(QStringLiteral(" d_borrow, rent_d, fine_c from v_rent where f_end = '1' "))
            .open();
    QList<std::pair<QDateTime, BoardLine>> found;
    const QDateTime tomorrow = now.date().addDays(1).startOfDay();
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // Due when the agreed days are up: the moment the fine counts from.
        const QDateTime borrowed = RentTimeFrom(rows.value(r, QStringLiteral("d_borrow")));
        const double days = rows.number(r, QStringLiteral("rent_d"));
        const QDateTime due = RentalDueBack(borrowed, days);
        if (!borrowed.isValid() || due >= tomorrow)
            continue;
        BoardLine line;
        line.list = BoardList::Rentals;
        line.key = rows.text(r, QStringLiteral("auto"));
        line.number = rows.text(r, QStringLiteral("v_bill"));
        line.name = rows.text(r, QStringLiteral("m_name"));
        line.phone = rows.text(r, QStringLiteral("m_mobile")).trimmed();
        if (line.phone.isEmpty())
            line.phone = rows.text(r, QStringLiteral("m_tel")).trimmed();
        line.vehicle = rows.text(r, QStringLiteral("v_code")) + QLatin1Char(' ') +
                       rows.text(r, QStringLiteral("v_name"));
        line.due = ThaiMomentText(due);
        const qint64 late = due.secsTo(now);
        line.late = late > 0;
        line.detail = line.late ? lateText(late)
                                : QStringLiteral("คืนวันนี้ ") + due.time().toString(QStringLiteral("HH:mm"));
        line.amount = FineComputation(borrowed, now, days, rows.number(r, QStringLiteral("fine_c"))).amount;
        found.append({due, line});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<BoardLine> lines;
    for (const auto& [due, line] : std::as_const(found))
        lines.append(line);
    return lines;
}

QList<BoardLine> repairs(Connection& c, const QDateTime& now)
{
    // The hand-back date of a job not yet handed back is the day promised to the customer.
    const Rows rows =
        Sql(c)
            .add(QStringLiteral(" select s.serv_no, s.cust_name, s.brand, s.model, s.ser_no1, "))
            .add(QStringLiteral(" s.recv_date, s.total, c.cust_tel from service s "))
            .add(QStringLiteral(" left join customer c on c.cust_no = s.cust_no "))
            .add(QStringLiteral(" where s.process < 2 order by s.serv_no "))
            .open();
    QList<BoardLine> lines;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QDate promised = dateOf(rows.text(r, QStringLiteral("recv_date")));
        if (!promised.isValid() || promised > now.date())
            continue;
        BoardLine line;
        line.list = BoardList::Repairs;
        line.key = line.number = rows.text(r, QStringLiteral("serv_no"));
        line.name = rows.text(r, QStringLiteral("cust_name"));
        line.phone = rows.text(r, QStringLiteral("cust_tel"));
        line.vehicle = QString(rows.text(r, QStringLiteral("ser_no1")) + QLatin1Char(' ') +
                               rows.text(r, QStringLiteral("brand")) + QLatin1Char(' ') +
                               rows.text(r, QStringLiteral("model")))
                           .simplified();
        line.due = ThaiDateText(promised);
        const qint64 days = now.date().daysTo(promised);
        line.late = days < 0;
        line.detail = daysText(days);
        line.amount = rows.number(r, QStringLiteral("total"));
        lines.append(line);
    }
    return lines;
}

QList<BoardLine> bills(Connection& c, const QDateTime& now, BoardList list)
{
    const bool customers = list == BoardList::CustomerBills;
    const QDate until = customers ? now.date() : now.date().addDays(kSupplierDays - 1);
    const QString header = customers ? QStringLiteral("invoice") : QStringLiteral("order0");
    const QString party = customers ? QStringLiteral("customer") : QStringLiteral("supply");
    // Cash documents are paid on the spot; only credit ones wait for a bill.
    const Rows rows =
        Sql(c)
            .add(QStringLiteral(" select d.inv_no, d.cust_name, d.due_date, d.sum_total, p.cust_tel "))
            .add(QStringLiteral(" from %1 d left join %2 p on p.cust_no = d.cust_no ").arg(header, party))
            .add(QStringLiteral(" where d.fg_ok = 0 and d.cust_cre <> :cash and "))
            .add(DateKeyExpression(QStringLiteral("d.due_date")) + QStringLiteral(" <= :until "))
            .add(QStringLiteral(" and d.due_date <> :blank order by d.inv_no "))
            .bind(QStringLiteral("cash"), QStringLiteral("สด"))
            .bind(QStringLiteral("until"), DateKey(ThaiDateText(until)))
            .bind(QStringLiteral("blank"), kBlankDateText)
            .open();
    QList<BoardLine> lines;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QDate due = dateOf(rows.text(r, QStringLiteral("due_date")));
        if (!due.isValid())
            continue;
        BoardLine line;
        line.list = list;
        line.key = line.number = rows.text(r, QStringLiteral("inv_no"));
        line.name = rows.text(r, QStringLiteral("cust_name"));
        line.phone = rows.text(r, QStringLiteral("cust_tel"));
        line.due = ThaiDateText(due);
        const qint64 days = now.date().daysTo(due);
        line.late = days < 0;
        line.detail = daysText(days);
        line.amount = rows.number(r, QStringLiteral("sum_total"));
        lines.append(line);
    }
    return lines;
}

QList<BoardLine> vehicleDates(Connection& c, const QDateTime& now)
{
    // Only vehicles the lot holds: what was sold is the buyer's to renew.
    const Rows rows =
        Sql(c)
            .add(QStringLiteral(
                " select p.pro_no, p.pro_name, p.pro_type, p.license_beg, p.license_end, p.warn_end "))
            .add(QStringLiteral(" from project p where coalesce(p.pro_total, 0) "))
            .add(QStringLiteral(" + (select coalesce(sum(o.pro_qty), 0) from order1 o "))
            .add(QStringLiteral("    where o.pro_no = p.pro_no and o.stk_post = 2.00) "))
            .add(QStringLiteral(" - (select coalesce(sum(i.pro_qty), 0) from invoice1 i "))
            .add(
                QStringLiteral("    where i.pro_no = p.pro_no and i.stk_post = 1.00) > 0 order by p.pro_no "))
            .open();
    const QDate limit = now.date().addDays(kVehicleDateDays);
    QList<BoardLine> lines;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString code = rows.text(r, QStringLiteral("pro_no"));
        const QString vehicle = code + QLatin1Char(' ') + rows.text(r, QStringLiteral("pro_name"));
        const auto add = [&](const QString& what, const QDate& due) {
            BoardLine line;
            line.list = BoardList::VehicleDates;
            line.key = code;
            line.number = code;
            line.name = what;
            line.vehicle = vehicle;
            line.due = ThaiDateText(due);
            const qint64 days = now.date().daysTo(due);
            line.late = days < 0;
            line.detail = daysText(days);
            lines.append(line);
        };
        const QDate taxDue = dateOf(rows.text(r, QStringLiteral("license_end")));
        if (taxDue.isValid() && taxDue <= limit) {
            add(QStringLiteral("ต่อภาษีทะเบียน"), taxDue);
            const bool motorcycle =
                rows.text(r, QStringLiteral("pro_type")).contains(QStringLiteral("จักรยานยนต์"));
            if (NeedsInspection(dateOf(rows.text(r, QStringLiteral("license_beg"))), taxDue, motorcycle))
                add(QStringLiteral("ตรวจสภาพรถ (ตรอ.)"), taxDue);
        }
        const QDate insuranceDue = dateOf(rows.text(r, QStringLiteral("warn_end")));
        if (insuranceDue.isValid() && insuranceDue <= limit)
            add(QStringLiteral("ต่อประกันภัย พ.ร.บ."), insuranceDue);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const BoardLine& a, const BoardLine& b) { return DateKey(a.due) < DateKey(b.due); });
    return lines;
}

QList<BoardLine> ownerChanges(Connection& c, const QDateTime& now)
{
    const Rows rows =
        Sql(c)
            .add(QStringLiteral(
                " select l.pro_no, l.pro_name, d.inv_no, d.inv_date, d.cust_name, p.cust_tel "))
            .add(QStringLiteral(" from invoice1 l join invoice d on d.inv_no = l.inv_no "))
            .add(QStringLiteral(" left join customer p on p.cust_no = d.cust_no "))
            .add(QStringLiteral(" where l.stk_post = 1.00 and not exists (select t.pro_no from "))
            .add(QStringLiteral(" vehicle_transfer t where t.inv_no = l.inv_no and t.pro_no = l.pro_no) "))
            .add(QStringLiteral(" and ") + DateKeyExpression(QStringLiteral("d.inv_date")) +
                 QStringLiteral(" >= :since order by d.inv_no "))
            .bind(QStringLiteral("since"),
                  DateKey(ThaiDateText(now.date().addDays(-kOwnerChangeLookBackDays))))
            .open();
    QList<BoardLine> lines;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QDate sold = dateOf(rows.text(r, QStringLiteral("inv_date")));
        if (!sold.isValid() || sold > now.date())
            continue;
        BoardLine line;
        line.list = BoardList::OwnerChanges;
        line.number = rows.text(r, QStringLiteral("inv_no"));
        line.key = line.number + QLatin1Char('\t') + rows.text(r, QStringLiteral("pro_no"));
        line.name = rows.text(r, QStringLiteral("cust_name"));
        line.phone = rows.text(r, QStringLiteral("cust_tel"));
        line.vehicle = rows.text(r, QStringLiteral("pro_no")) + QLatin1Char(' ') +
                       rows.text(r, QStringLiteral("pro_name"));
        const QDate deadline = sold.addDays(kOwnerChangeDays);
        line.due = ThaiDateText(deadline);
        const qint64 days = now.date().daysTo(deadline);
        line.late = days < 0;
        line.detail = daysText(days);
        lines.append(line);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const BoardLine& a, const BoardLine& b) { return DateKey(a.due) < DateKey(b.due); });
    return lines;
}

QList<BoardLine> bookings(Connection& c, const QDateTime& now)
{
    QList<BoardLine> lines;
    for (const Booking& b : BookingsBetween(c, now.date().startOfDay(), now.date().addDays(1).startOfDay())) {
        if (!b.holds() || b.begin.date() != now.date())
            continue;
        BoardLine line;
        line.list = BoardList::Bookings;
        line.key = QString::number(b.autoId.value_or(0));
        line.number = b.number;
        line.name = b.renterName;
        line.phone = b.phone;
        line.vehicle = b.vehicleCode + QLatin1Char(' ') + b.vehicleName;
        line.due = ThaiMomentText(b.begin);
        line.late = b.begin < now;
        line.detail = QStringLiteral("รับรถ ") + b.begin.time().toString(QStringLiteral("HH:mm"));
        line.amount = b.deposit;
        lines.append(line);
    }
    return lines;
}

QSqlRecord boardLayout()
{
    QSqlRecord record;
    for (const char* name :
         {"section", "list", "rec_key", "number", "name", "phone", "vehicle", "due", "detail"})
        record.append(QSqlField(QString::fromLatin1(name), QMetaType(QMetaType::QString)));
    record.append(QSqlField(QStringLiteral("amount"), QMetaType(QMetaType::Double)));
    record.append(QSqlField(QStringLiteral("late"), QMetaType(QMetaType::QString)));
    return record;
}

QDateTime reportMoment(const ReportValues& values)
{
    const std::optional<QDate> date = ThaiDateFromText(values.value(QStringLiteral("date")));
    const QDateTime now = Clock::now();
    return date && *date != now.date() ? QDateTime(*date, now.time()) : now;
}

GridColumns boardColumns(BoardList list)
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    QString number = QStringLiteral("เลขที่");
    QString name = QStringLiteral("ชื่อ");
    QString amount = QStringLiteral("จำนวนเงิน");
    switch (list) {
    case BoardList::Rentals:
        name = QStringLiteral("ผู้เช่า");
        amount = QStringLiteral("ค่าปรับถึงตอนนี้");
        break;
    case BoardList::Repairs:
    case BoardList::CustomerBills:
        name = QStringLiteral("ลูกค้า");
        break;
    case BoardList::SupplierBills:
        name = QStringLiteral("ผู้ขาย");
        break;
    case BoardList::VehicleDates:
        number = QStringLiteral("ทะเบียน");
        name = QStringLiteral("รายการ");
        break;
    case BoardList::OwnerChanges:
        name = QStringLiteral("ผู้ซื้อ");
        break;
    case BoardList::Bookings:
        name = QStringLiteral("ผู้จอง");
        amount = QStringLiteral("มัดจำ");
        break;
    }
    GridColumns columns = {
        {number, QStringLiteral("number"), {}, left, 12},
        {name, QStringLiteral("name"), {}, left, 22},
        {QStringLiteral("โทรศัพท์"), QStringLiteral("phone"), {}, left, 12},
        {QStringLiteral("พาหนะ"), QStringLiteral("vehicle"), {}, left, 24},
        {QStringLiteral("กำหนด"), QStringLiteral("due"), {}, left, 16},
        {QStringLiteral("สถานะ"), QStringLiteral("detail"), {}, left, 20},
        {amount, QStringLiteral("amount"), kMoney, Qt::AlignRight | Qt::AlignVCenter, 12},
    };
    if (list == BoardList::VehicleDates || list == BoardList::OwnerChanges)
        columns.removeLast();
    for (const char* hidden : {"rec_key", "list", "late"}) {
        GridColumn column(QString(), QString::fromLatin1(hidden));
        column.showing = GridColumn::Showing::Hidden;
        columns.append(column);
    }
    return columns;
}

QString reportName(BoardList list)
{
    static const char* const names[] = {"TBoardRent",    "TBoardRepair",   "TBoardDebtor", "TBoardCreditor",
                                        "TBoardVehicle", "TBoardTransfer", "TBoardBooking"};
    return QString::fromLatin1(names[int(list)]);
}

ReportParameter dateParameter()
{
    ReportParameter date;
    date.name = QStringLiteral("date");
    date.caption = QStringLiteral("ณ วันที่");
    date.kind = ReportParameter::Kind::Date;
    date.initial = [] { return ThaiDateText(Clock::today()); };
    return date;
}

ReportDefinition makeList(BoardList list)
{
    ReportDefinition d;
    d.name = reportName(list);
    d.title = QStringLiteral("  ") + BoardListCaption(list);
    d.parameters = {dateParameter()};
    d.query = [list](Connection& c, const ReportValues& values) {
        return BoardRows(BoardLines(c, list, reportMoment(values)));
    };
    d.columns = boardColumns(list);
    d.paper = {297, 210};
    d.printsDate = true;
    d.rerunOnChange = true;
    d.counted = {{QStringLiteral("เกินกำหนด"), QStringLiteral("late"), QStringLiteral("1"),
                  QStringLiteral("#,##0"), QStringLiteral("รายการ")}};
    return d;
}

} // namespace

QString BoardListCaption(BoardList list)
{
    switch (list) {
    case BoardList::Rentals:
        return QStringLiteral("รถเช่าครบกำหนดคืนวันนี้ และเกินกำหนด");
    case BoardList::Repairs:
        return QStringLiteral("งานซ่อมนัดส่งวันนี้ และเลยกำหนด");
    case BoardList::CustomerBills:
        return QStringLiteral("ลูกหนี้ครบกำหนดชำระ และค้างชำระ");
    case BoardList::SupplierBills:
        return QStringLiteral("เจ้าหนี้ที่ต้องจ่ายภายในสัปดาห์นี้");
    case BoardList::VehicleDates:
        return QStringLiteral("ภาษี พ.ร.บ. ตรวจสภาพ ครบกำหนดภายใน 30 วัน");
    case BoardList::OwnerChanges:
        return QStringLiteral("รถขายแล้ว ยังไม่แจ้งโอนต่อขนส่ง (15 วัน)");
    case BoardList::Bookings:
        return QStringLiteral("ใบจองรับรถวันนี้");
    }
    return {};
}

bool NeedsInspection(const QDate& registered, const QDate& taxDue, bool motorcycle)
{
    return registered.isValid() && taxDue.isValid() && registered.addYears(motorcycle ? 5 : 7) <= taxDue;
}

QList<BoardLine> BoardLines(Connection& connection, BoardList list, const QDateTime& now)
{
    switch (list) {
    case BoardList::Rentals:
        return rentals(connection, now);
    case BoardList::Repairs:
        return repairs(connection, now);
    case BoardList::CustomerBills:
    case BoardList::SupplierBills:
        return bills(connection, now, list);
    case BoardList::VehicleDates:
        return vehicleDates(connection, now);
    case BoardList::OwnerChanges:
        return ownerChanges(connection, now);
    case BoardList::Bookings:
        return bookings(connection, now);
    }
    return {};
}

Rows BoardRows(const QList<BoardLine>& lines)
{
    QList<QVariantList> values;
    values.reserve(lines.size());
    for (const BoardLine& l : lines)
        values.append({BoardListCaption(l.list), QString::number(int(l.list)), l.key, l.number, l.name,
                       l.phone, l.vehicle, l.due, l.detail, l.amount,
                       l.late ? QStringLiteral("1") : QStringLiteral("0")});
    return Rows(boardLayout(), values);
}

int BoardLineCount(Connection& connection, const QDateTime& now)
{
    int count = 0;
    for (BoardList list : kBoardLists)
        count += int(BoardLines(connection, list, now).size());
    return count;
}

void RecordOwnerChange(Connection& connection, const QString& saleNumber, const QString& vehicleCode,
                       const QDate& notified)
{
    Transaction transaction(connection);
    Sql(connection)
        .add(QStringLiteral(" delete from vehicle_transfer where inv_no =:sale and pro_no =:code "))
        .bind(QStringLiteral("sale"), saleNumber)
        .bind(QStringLiteral("code"), vehicleCode)
        .exec();
    Sql::insert(connection, QStringLiteral("vehicle_transfer"),
                {{QStringLiteral("inv_no"), saleNumber},
                 {QStringLiteral("pro_no"), vehicleCode},
                 {QStringLiteral("trans_date"), ThaiDateText(notified)}});
    transaction.commit();
}

const ReportDefinition& BoardReport(BoardList list)
{
    static const QList<ReportDefinition> lists = [] {
        QList<ReportDefinition> all;
        for (BoardList each : kBoardLists)
            all.append(makeList(each));
        return all;
    }();
    return lists.at(int(list));
}

const ReportDefinition& TodayBoardReport()
{
    static const ReportDefinition board = [] {
        ReportDefinition d;
        d.name = QStringLiteral("TBoard");
        d.title = board_texts::kTitle;
        d.parameters = {dateParameter()};
        d.query = [](Connection& c, const ReportValues& values) {
            const QDateTime now = reportMoment(values);
            QList<BoardLine> all;
            for (BoardList list : kBoardLists)
                all += BoardLines(c, list, now);
            return BoardRows(all);
        };
        d.columns = boardColumns(BoardList::Rentals);
        d.columns[1].caption = QStringLiteral("ชื่อ / รายการ");
        d.columns[6].caption = QStringLiteral("จำนวนเงิน");
        d.columns.prepend(
            {QStringLiteral("รายการ"), QStringLiteral("section"), {}, Qt::AlignLeft | Qt::AlignVCenter, 24});
        d.group = ReportGroup{QStringLiteral("section"), QStringLiteral("รวม"), {QStringLiteral("section")}};
        d.summed = {QStringLiteral("amount")};
        d.paper = {297, 210};
        d.printsDate = true;
        return d;
    }();
    return board;
}

} // namespace vt
