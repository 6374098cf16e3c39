#include "service/parts_stock.h"

#include "data/sql.h"

namespace vt {

namespace {

// The quantities received and drawn of the part whose code is `code` (a parameter or a column).
QString receivedSum(const QString& code)
{
    return QStringLiteral(" (select coalesce(sum(pro_qty), 0) from ordersv1 "
                          "where ordersv1.pro_no = %1 and stk_post = 2.00) ")
        .arg(code);
}

QString drawnSum(const QString& code)
{
    return QStringLiteral(" (select coalesce(sum(qty), 0) from service1 "
                          "where service1.spr_no = %1 and stk_post = 1.00) ")
        .arg(code);
}

} // namespace

PartMovements ReadPartMovements(Connection& connection, const QString& code)
{
    // One statement, so the three sums are read together.
    const QString parameter = QStringLiteral(":mPro_No");
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select "))
            .add(QStringLiteral(" (select coalesce(sum(pro_total), 0) from product where pro_no =:mPro_No) "
                                "as opening, "))
            .add(receivedSum(parameter) + QStringLiteral(" as received, "))
            .add(drawnSum(parameter) + QStringLiteral(" as drawn "))
            .bind(QStringLiteral("mPro_No"), code)
            .open();
    return {rows.number(0, QStringLiteral("opening")), rows.number(0, QStringLiteral("received")),
            rows.number(0, QStringLiteral("drawn"))};
}

QString ReceivedLessDrawnExpression(const QString& codeColumn)
{
    return receivedSum(codeColumn) + QStringLiteral(" - ") + drawnSum(codeColumn);
}

double PartStockOnHand(Connection& connection, const QString& code)
{
    return ReadPartMovements(connection, code).onHand();
}

bool IsServiceCharge(const QString& code)
{
    return code.startsWith(QLatin1Char('0'));
}

KeyedOrder PartOrder()
{
    return {QStringLiteral("product"), QStringLiteral("pro_no")};
}

std::optional<QSqlRecord> FindPart(Connection& connection, const QString& code)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral("Select * from Product where Pro_No =:m_Pro_No"))
                          .bind(QStringLiteral("m_Pro_No"), code)
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.at(0);
}

std::optional<QSqlRecord> FindPartBeginning(Connection& connection, bool byName, const QString& text)
{
    // The first key at or after the text is the only one that can begin with it; the index finds it.
    const QString column = byName ? QStringLiteral("pro_name") : QStringLiteral("pro_no");
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select * from product where %1 >= :m_text ").arg(column))
                          .add(QStringLiteral(" order by %1, pro_no limit 1 ").arg(column))
                          .bind(QStringLiteral("m_text"), text)
                          .open();
    if (rows.isEmpty() || !rows.text(0, column).startsWith(text))
        return std::nullopt;
    return rows.at(0);
}

} // namespace vt
