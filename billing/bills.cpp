#include "billing/bills.h"

#include "data/clock.h"
#include "data/connection.h"
#include "data/conversion_error.h"
#include "data/tovifunc.h"

#include <QSqlField>
#include <cmath>
#include <map>

namespace vt {

namespace {

qint64 tenThousandths(double amount)
{
    return std::llround(amount * 10000.0);
}

// Suppliers bill the lot for vehicles (order0) and for parts (ordersv) alike; both carry the same
// billing key, so one bill may hold documents of either.
QStringList tablesOf(BillSide side)
{
    if (side == BillSide::Debtor)
        return {QStringLiteral("invoice")};
    return {QStringLiteral("order0"), QStringLiteral("ordersv")};
}

// The due-date period condition on invoice, written as the date-key index is built.
QString duePeriodCondition()
{
    return DateKeyExpression(QStringLiteral("due_date")) + QStringLiteral(" between :mBegin and :mEnd ");
}

// A bill's key fixes its month, so a bill is found by the key alone; the period only narrows the
// debtor side.
Rows tableDocuments(Connection& connection, BillSide side, const QString& table, const QString& bill,
                    const QString& from, const QString& to, bool lock)
{
    Sql statement(connection);
    statement.add(QStringLiteral("select * from ") + table + QStringLiteral(" where p_bill = :P_Bill "));
    if (side == BillSide::Debtor)
        statement.add(QStringLiteral(" and ") + duePeriodCondition())
            .bind(QStringLiteral("mBegin"), DateKey(from))
            .bind(QStringLiteral("mEnd"), DateKey(to));
    statement.add(QStringLiteral(" and fg_bill <> 1 order by inv_no "));
    // SQLite's write transaction already keeps every other writer out.
    if (lock && connection.engine() == Engine::PostgreSQL)
        statement.add(QStringLiteral(" for update "));
    return statement.bind(QStringLiteral("P_Bill"), bill).open();
}

// The bill's documents of every table of its side, each table's in number order.
Rows billDocuments(Connection& connection, BillSide side, const QString& bill, const QString& from,
                   const QString& to, bool lock)
{
    QList<Rows> found;
    Rows none;
    for (const QString& table : tablesOf(side)) {
        Rows rows = tableDocuments(connection, side, table, bill, from, to, lock);
        if (!rows.isEmpty())
            found.append(std::move(rows));
        else if (none.columns().isEmpty())
            none = std::move(rows);
    }
    if (found.size() <= 1)
        return found.isEmpty() ? none : found.constFirst();
    // The header tables are made from one definition, so their rows line up column by column.
    const QSqlRecord layout = found.constFirst().at(0);
    QVariantList cells;
    for (Rows& rows : found)
        cells.append(std::move(rows).takeCells());
    return Rows::fromCells(layout, std::move(cells));
}

bool isDigits(const QString& text)
{
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

} // namespace

QString MoneyStatusText(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("ยังไม่ดำเนินการ");
    case 1:
        return QStringLiteral("ได้รับเงินแล้ว");
    case 2:
        return QStringLiteral("รอเรียกเก็บ");
    }
    return QString::number(status);
}

Rows DebtorBillList(Connection& connection, const QString& from, const QString& to, const QString& series,
                    int moneyStatus)
{
    // A document already billed elsewhere (FG_BILL 1) is in no bill, so it is not listed either:
    // the list and the bill's documents must agree.
    return Sql(connection)
        .add(QStringLiteral("select p_bill, cust_name, sum_total, inv_no, cust_no from invoice "))
        .add(QStringLiteral(" where ") + duePeriodCondition())
        .add(QStringLiteral(" and substr(inv_no, 5, 1) = :mgroup "))
        .add(QStringLiteral(" and fg_ok = :mFg_Ok and fg_bill <> 1 "))
        .add(QStringLiteral(" order by cust_no, p_bill, inv_no "))
        .bind(QStringLiteral("mBegin"), DateKey(from))
        .bind(QStringLiteral("mEnd"), DateKey(to))
        .bind(QStringLiteral("mgroup"), series)
        .bind(QStringLiteral("mFg_Ok"), moneyStatus)
        .open();
}

Rows DebtorBillDocuments(Connection& connection, const QString& bill, const QString& from, const QString& to)
{
    return billDocuments(connection, BillSide::Debtor, bill, from, to, false);
}

Rows CreditorBillList(Connection& connection, const QString& month, const QString& year, const QString& kind)
{
    const QString yearMonth = year.right(2) + month;
    // The next kind digit bounds the range; a digit, not a sign, because collations that ignore
    // signs would put it before the keys.
    const QString nextKind = kind.size() == 1 ? QString(QChar(kind.at(0).unicode() + 1)) : kind;
    // Keys of one month and kind share their first six characters, so the key index finds them
    // as a range; the substr conditions keep the exact meaning whatever the collation. Vehicle and
    // parts purchases of one key are one bill.
    struct Bill
    {
        QVariant supplier;
        QVariant name;
        qint64 total = 0;
    };
    std::map<QString, Bill> byKey;
    for (const QString& table : tablesOf(BillSide::Creditor)) {
        const Rows documents =
            Sql(connection)
                .add(QStringLiteral(
                    "select o.p_bill, o.cust_no, o.sum_total, substr(s.cust_name, 1, 50) as cust_name "))
                .add(QStringLiteral(" from %1 o left join supply s on s.cust_no = o.cust_no ").arg(table))
                .add(QStringLiteral(" where o.p_bill >= :mFirst and o.p_bill < :mAfter "))
                .add(QStringLiteral(" and substr(o.p_bill, 2, 4) = :mBegin "))
                .add(QStringLiteral(" and substr(o.p_bill, 6, 1) = :mgroup and o.fg_bill <> 1 "))
                .bind(QStringLiteral("mFirst"), QString(QLatin1Char('0') + yearMonth + kind))
                .bind(QStringLiteral("mAfter"), QString(QLatin1Char('0') + yearMonth + nextKind))
                .bind(QStringLiteral("mBegin"), yearMonth)
                .bind(QStringLiteral("mgroup"), kind)
                .open();
        for (qsizetype row = 0; row < documents.size(); ++row) {
            Bill& bill = byKey[documents.text(row, QStringLiteral("p_bill"))];
            if (!bill.supplier.isValid()) {
                bill.supplier = documents.value(row, QStringLiteral("cust_no"));
                bill.name = documents.value(row, QStringLiteral("cust_name"));
            }
            bill.total += tenThousandths(documents.number(row, QStringLiteral("sum_total")));
        }
    }
    // One row per bill in key order, its documents added as whole ten-thousandths.
    QList<QVariantList> bills;
    for (const auto& [key, bill] : byKey)
        bills.append({key, bill.supplier, bill.name, double(bill.total) / 10000.0});
    QSqlRecord layout;
    for (const char* name : {"p_bill", "cust_no", "cust_name"})
        layout.append(QSqlField(QLatin1String(name), QMetaType(QMetaType::QString)));
    layout.append(QSqlField(QStringLiteral("s_total"), QMetaType(QMetaType::Double)));
    return Rows(layout, bills);
}

Rows CreditorBillDocuments(Connection& connection, const QString& bill)
{
    return billDocuments(connection, BillSide::Creditor, bill, {}, {}, false);
}

double BillSum(const Rows& rows, const QString& column)
{
    qint64 total = 0;
    for (qsizetype row = 0; row < rows.size(); ++row)
        total += tenThousandths(rows.number(row, column));
    return double(total) / 10000.0;
}

QString BillNumberText(const QString& bill)
{
    return bill.left(1) + QLatin1Char('-') + bill.mid(1, 2) + QLatin1Char('-') + bill.mid(3, 2) +
           QLatin1Char('-') + bill.mid(5, 1) + QLatin1Char('-') + bill.mid(6, 5);
}

std::optional<QString> StoredBillKey(const QString& text)
{
    const QString trimmed = text.trimmed();
    QString key;
    if (trimmed.size() == 15 && trimmed.count(QLatin1Char('-')) == 4 && trimmed.at(1) == QLatin1Char('-') &&
        trimmed.at(4) == QLatin1Char('-') && trimmed.at(7) == QLatin1Char('-') &&
        trimmed.at(9) == QLatin1Char('-'))
        key = QString(trimmed).remove(QLatin1Char('-'));
    else if (trimmed.size() == 11)
        key = trimmed;
    else
        return std::nullopt;
    if (key.size() != 11 || key.at(0) != QLatin1Char('0') || !isDigits(key.mid(1, 5)))
        return std::nullopt;
    return key;
}

QString ThaiMonthName(const QString& month)
{
    static const QStringList names{
        QStringLiteral("มกราคม"),  QStringLiteral("กุมภาพันธ์"),  QStringLiteral("มีนาคม"),
        QStringLiteral("เมษายน"),  QStringLiteral("พฤษภาคม"),  QStringLiteral("มิถุนายน"),
        QStringLiteral("กรกฎาคม"), QStringLiteral("สิงหาคม"),   QStringLiteral("กันยายน"),
        QStringLiteral("ตุลาคม"),   QStringLiteral("พฤศจิกายน"), QStringLiteral("ธันวาคม")};
    bool ok = false;
    const int number = month.toInt(&ok);
    if (!ok || month.size() != 2 || number < 1 || number > 12)
        return names.last();
    return names.at(number - 1);
}

QString BillMonthLine(const QString& bill)
{
    return QStringLiteral("เดือน ") + ThaiMonthName(bill.mid(3, 2)) + QStringLiteral(" พ.ศ. 25") +
           bill.mid(1, 2);
}

bool BillPayment::isEmpty() const
{
    return cash == 0 && cheque == 0 && bank.trimmed().isEmpty() && branch.trimmed().isEmpty() &&
           chequeNumber.trimmed().isEmpty() && (payDate.trimmed().isEmpty() || payDate == kBlankDateText);
}

BillPayment ReadBillPayment(Connection& connection, const QString& bill)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral("select * from PBILL  where P_Bill =  :P_Bill order by auto desc "))
            .bind(QStringLiteral("P_Bill"), bill)
            .open();
    BillPayment payment;
    if (rows.isEmpty())
        return payment;
    payment.cash = rows.number(0, QStringLiteral("m_price"));
    payment.cheque = rows.number(0, QStringLiteral("c_price"));
    payment.bank = rows.text(0, QStringLiteral("bank"));
    payment.branch = rows.text(0, QStringLiteral("branch"));
    payment.chequeNumber = rows.text(0, QStringLiteral("che_no"));
    payment.payDate = rows.text(0, QStringLiteral("c_date"));
    return payment;
}

std::optional<QString> SettledBillDate(Connection& connection, const QString& bill, const Rows& documents)
{
    if (documents.isEmpty())
        return std::nullopt;
    for (qsizetype row = 0; row < documents.size(); ++row)
        if (documents.number(row, QStringLiteral("fg_ok")) != int(MoneyStatus::Received) ||
            documents.number(row, QStringLiteral("fg_money")) != 1)
            return std::nullopt;
    const Rows saved =
        Sql(connection)
            .add(QStringLiteral("select p_date from pbill where p_bill = :P_Bill order by auto desc "))
            .bind(QStringLiteral("P_Bill"), bill)
            .open();
    if (saved.isEmpty())
        return std::nullopt;
    return saved.text(0, QStringLiteral("p_date")).trimmed();
}

std::optional<QString> CheckBillPayment(const BillPayment& payment)
{
    if (!std::isfinite(payment.cash) || payment.cash < 0)
        return bill_texts::kBadCash;
    if (!std::isfinite(payment.cheque) || payment.cheque < 0)
        return bill_texts::kBadCheque;
    if (payment.chequeNumber.trimmed().size() > 7)
        return bill_texts::kChequeNumberTooLong;
    if (payment.bank.trimmed().size() > 40 || payment.branch.trimmed().size() > 40)
        return bill_texts::kBankTooLong;
    const QString date = payment.payDate;
    if (!date.trimmed().isEmpty() && date != kBlankDateText) {
        try {
            if (!IsValidDayOfMonth(date) || date.mid(6, 4).toInt() <= kBuddhistEraOffset)
                return bill_texts::kBadPayDate;
        } catch (const ConversionError&) {
            return bill_texts::kBadPayDate;
        }
    }
    return std::nullopt;
}

QStringList SaveBillStatus(Connection& connection, BillSide side, const QString& bill, const QString& from,
                           const QString& to, int status, const BillPayment& payment)
{
    Transaction transaction(connection);
    // One payment row per bill even when two workstations save the same bill at once.
    if (connection.engine() == Engine::PostgreSQL)
        Sql(connection)
            .add(QStringLiteral(" select pg_advisory_xact_lock(hashtext(:lock_name)) "))
            .bind(QStringLiteral("lock_name"), QString(QStringLiteral("pbill.") + bill))
            .exec();
    // The bill's documents as they are now, locked: the status reaches exactly these. FG_MONEY
    // marks them as settled through this bill, which keeps them from being changed under the
    // payment recorded for it.
    Rows documents; // the first table's that has any: the bill's party and due date
    qint64 total = 0;
    QStringList numbers;
    for (const QString& table : tablesOf(side)) {
        const Rows rows = tableDocuments(connection, side, table, bill, from, to, true);
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const QString number = rows.text(row, QStringLiteral("inv_no"));
            Sql(connection)
                .add(QStringLiteral(" update ") + table)
                .add(QStringLiteral(" set "))
                .add(QStringLiteral(" fg_ok=:pfg_ok, fg_money=:pfg_money "))
                .add(QStringLiteral(" where inv_no =:pinv_no "))
                .bind(QStringLiteral("pfg_ok"), status)
                .bind(QStringLiteral("pfg_money"), status == int(MoneyStatus::Received) ? 1 : 0)
                .bind(QStringLiteral("pinv_no"), number)
                .exec();
            numbers.append(number);
            total += tenThousandths(rows.number(row, QStringLiteral("sum_total")));
        }
        if (documents.isEmpty())
            documents = rows;
    }
    if (numbers.isEmpty()) {
        transaction.commit();
        return numbers;
    }
    Sql(connection)
        .add(QStringLiteral("delete from pbill where p_bill = :P_Bill "))
        .bind(QStringLiteral("P_Bill"), bill)
        .exec();
    const QString noDate = kBlankDateText;
    const QString payDate = payment.payDate.trimmed().isEmpty() ? noDate : payment.payDate;
    Sql::insert(connection, QStringLiteral("pbill"),
                {{QStringLiteral("p_bill"), bill},
                 {QStringLiteral("p_date"), ThaiDateText(Clock::today())},
                 {QStringLiteral("p_count"), int(numbers.size())},
                 {QStringLiteral("p_sumtotal"), double(total) / 10000.0},
                 {QStringLiteral("cust_no"), documents.text(0, QStringLiteral("cust_no"))},
                 {QStringLiteral("cust_name"), documents.text(0, QStringLiteral("cust_name")).left(80)},
                 {QStringLiteral("due_date"), documents.text(0, QStringLiteral("due_date"))},
                 {QStringLiteral("f_money"), payment.cash > 0 ? 1 : 0},
                 {QStringLiteral("m_price"), payment.cash},
                 {QStringLiteral("m_date"), payment.cash > 0 ? payDate : noDate},
                 {QStringLiteral("f_cheque"), payment.cheque > 0 ? 1 : 0},
                 {QStringLiteral("c_price"), payment.cheque},
                 {QStringLiteral("c_date"), payDate},
                 {QStringLiteral("bank"), payment.bank.trimmed()},
                 {QStringLiteral("branch"), payment.branch.trimmed()},
                 {QStringLiteral("che_no"), payment.chequeNumber.trimmed()},
                 {QStringLiteral("che_ok"), 0}});
    transaction.commit();
    return numbers;
}

} // namespace vt
