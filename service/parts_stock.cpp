#include "service/parts_stock.h"

#include "data/sql.h"

namespace vt {

PartMovements ReadPartMovements(Connection& connection, const QString& code)
{
    // One statement, so the three sums are read together.
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select "))
            .add(QStringLiteral(" (select coalesce(sum(pro_total), 0) from product where pro_no =:mPro_No) "
                                "as opening, "))
            .add(QStringLiteral(" (select coalesce(sum(pro_qty), 0) from ordersv1 "
                                "where pro_no =:mPro_No and stk_post = 2.00) as received, "))
            .add(QStringLiteral(" (select coalesce(sum(qty), 0) from service1 "
                                "where spr_no =:mPro_No and stk_post = 1.00) as drawn "))
            .bind(QStringLiteral("mPro_No"), code)
            .open();
    return {rows.number(0, QStringLiteral("opening")), rows.number(0, QStringLiteral("received")),
            rows.number(0, QStringLiteral("drawn"))};
}

double PartStockOnHand(Connection& connection, const QString& code)
{
    return ReadPartMovements(connection, code).onHand();
}

bool IsServiceCharge(const QString& code)
{
    return code.startsWith(QLatin1Char('0'));
}

} // namespace vt
