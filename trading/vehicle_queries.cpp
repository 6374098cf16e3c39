/*
 * SQL lookups about vehicles in the project table. They find a vehicle by code or name prefix,
 * list or page the vehicles in code order, and find the first code matching a typed beginning.
 * Quantities are summed from the opening stock, posted purchases and sales, and rentals.
 * Registration and insurance dates become an expiry status with its text.
 */
#include "trading/vehicle_queries.h"

#include "data/sql.h"
#include "data/tovifunc.h"

namespace vt {

namespace {

std::optional<QSqlRecord> firstRow(const Rows& rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    return rows.at(0);
}

// The statement must bind :mPro_No and return one row with a column named quantity. coalesce makes
// a code with no rows count as 0.
double sumOf(Connection& connection, const QString& statement, const QString& code)
{
    const Rows rows = Sql(connection).add(statement).bind(QStringLiteral("mPro_No"), code).open();
    return rows.number(0, QStringLiteral("quantity"));
}

} // namespace

std::optional<QSqlRecord> FindVehicle(Connection& connection, const QString& code)
{
    return firstRow(Sql(connection)
                        .add(QStringLiteral("Select * from project where Pro_No =:m_Pro_No"))
                        .bind(QStringLiteral("m_Pro_No"), code)
                        .open());
}

QString VehicleLabel(Connection& connection, const QString& code)
{
    const std::optional<QSqlRecord> vehicle = FindVehicle(connection, code);
    // Example: code "V01" named "Truck" gives "V01 Truck"; a code with no row gives just "V01".
    return vehicle ? code + QLatin1Char(' ') + vehicle->value(QStringLiteral("pro_name")).toString() : code;
}

std::optional<QSqlRecord> FindVehicleByNamePrefix(Connection& connection, const QString& prefix)
{
    // Of all names starting with the prefix, the one with the lowest code is returned.
    return firstRow(
        Sql(connection)
            .add(QStringLiteral("Select * from project where Pro_Name like :m_Pro_No order by pro_no"))
            .bind(QStringLiteral("m_Pro_No"), QString(prefix + QLatin1Char('%')))
            .open());
}

Rows VehicleList(Connection& connection)
{
    return Sql(connection)
        .add(QStringLiteral("select  pro_no , pro_name from project order by pro_no"))
        .open();
}

KeyedOrder VehicleOrder()
{
    // The project table in pro_no order; counting, positioning and paging all use it, so a
    // position is also a page row.
    return {QStringLiteral("project"), QStringLiteral("pro_no")};
}

Rows VehiclePage(Connection& connection, qsizetype offset, qsizetype count)
{
    return VehicleOrder().page(connection, QStringLiteral("pro_no, pro_name"), offset, count);
}

std::optional<QString> VehicleCodeBeginning(Connection& connection, bool byName, const QString& text)
{
    if (!byName) {
        // Codes beginning with the text come first among those not below it, so the code index
        // answers with one row.
        const auto code = VehicleOrder().nearest(connection, text);
        // Example: for "B2" with codes "B1", "B20" and "B3", the nearest code not below "B2" is
        // "B20", which begins with "B2". Had it been "B3", no code would begin with "B2".
        if (code && code->startsWith(text, Qt::CaseSensitive))
            return code;
        return std::nullopt;
    }
    // substr keeps letter case significant on both engines, where SQLite's like would not.
    const Rows rows = Sql(connection)
                          .add(QStringLiteral("select pro_no from project "
                                              "where substr(pro_name, 1, :p_length) =:p_text "
                                              "order by pro_no limit 1"))
                          .bind(QStringLiteral("p_length"), qlonglong(text.size()))
                          .bind(QStringLiteral("p_text"), text)
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.text(0, QStringLiteral("pro_no"));
}

double QuantityOnHand(Connection& connection, const QString& code)
{
    // Only the opening quantity is needed; reading the whole row would cost more than the sums.
    const double opening = sumOf(connection,
                                 QStringLiteral("select coalesce(sum(pro_total), 0) as quantity from project "
                                                "where pro_no = :mPro_No"),
                                 code);
    const double bought = sumOf(connection,
                                QStringLiteral("select coalesce(sum(pro_qty), 0) as quantity from order1 "
                                               "where pro_no = :mPro_No and stk_post = 2.00"),
                                code);
    const double sold = sumOf(connection,
                              QStringLiteral("select coalesce(sum(pro_qty), 0) as quantity from invoice1 "
                                             "where pro_no = :mPro_No and stk_post = 1.00"),
                              code);
    // Opening stock, plus purchase lines posted with stk_post 2, minus invoice lines posted with
    // stk_post 1. Example: 5 + 3 − 2 = 6.
    return opening + bought - sold;
}

double AvailableQuantity(Connection& connection, const QString& code)
{
    // Rentals are matched on v_code and counted only when stk_post is 1.
    const double rented = sumOf(connection,
                                QStringLiteral("select coalesce(sum(qty), 0) as quantity from v_rent "
                                               "where v_code = :mPro_No and stk_post = 1.00"),
                                code);
    // Example: 6 on hand with 1 rented gives 5 available.
    return QuantityOnHand(connection, code) - rented;
}

ExpiryStatus ExpiryStatusOn(const QString& expiryDate, const QDate& today)
{
    // A blank text or the blank-date text means no date was given.
    if (expiryDate.trimmed().isEmpty() || expiryDate == kBlankDateText)
        return ExpiryStatus::NotStated;
    // Only a day strictly after the expiry date counts as expired, so on the expiry date itself
    // the status is still Valid.
    return today > ParseThaiDate(expiryDate) ? ExpiryStatus::Expired : ExpiryStatus::Valid;
}

QString RegistrationStatusText(ExpiryStatus status)
{
    switch (status) {
    case ExpiryStatus::NotStated:
        return QStringLiteral("ไม่ระบุทะเบียน");
    case ExpiryStatus::Expired:
        return QStringLiteral("ทะเบียนขาด");
    case ExpiryStatus::Valid:
        return QStringLiteral("ทะเบียนปกติ");
    }
    // Reached only for a value outside the three listed, which gets an empty text.
    return {};
}

QString InsuranceStatusText(ExpiryStatus status)
{
    switch (status) {
    case ExpiryStatus::NotStated:
        return QStringLiteral("ไม่ระบุประกันภัย");
    case ExpiryStatus::Expired:
        return QStringLiteral("ไม่มีประกันภัย");
    case ExpiryStatus::Valid:
        return QStringLiteral("มีประกันภัย");
    }
    return {};
}

} // namespace vt
