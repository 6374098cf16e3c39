#pragma once

#include "data/connection.h"
#include "data/sql.h"
#include "hire/hp_contracts.h"

namespace vt::test {

// A hirer, a guarantor and a vehicle in the registers, as a contract needs them.
inline void AddHpParties(Connection& c, const QString& vehicle = QStringLiteral("V001"))
{
    for (const auto& [code, name] : {std::pair{QStringLiteral("C0001"), QStringLiteral("นายสมชาย ใจดี")},
                                     std::pair{QStringLiteral("C0002"), QStringLiteral("นางสมศรี ค้ำให้")}})
        Sql::insert(c, QStringLiteral("customer"),
                    {{QStringLiteral("cust_no"), code}, {QStringLiteral("cust_name"), name}});
    Sql::insert(c, QStringLiteral("project"),
                {{QStringLiteral("pro_no"), vehicle}, {QStringLiteral("pro_name"), QString(QStringLiteral("Toyota Vios ") + vehicle)}});
}

// A used car on a flat-rate offer; amounts in baht.
inline HpContract TypedContract(double cash, double down, int months, double flat, const QDate& date,
                                const QString& vehicle = QStringLiteral("V001"), double vatRate = 0)
{
    HpContract c;
    c.date = date;
    c.hirerCode = QStringLiteral("C0001");
    c.hirerName = QStringLiteral("นายสมชาย ใจดี");
    c.guarantorCode = QStringLiteral("C0002");
    c.guarantorName = QStringLiteral("นางสมศรี ค้ำให้");
    c.vehicleCode = vehicle;
    c.vehicleName = QStringLiteral("Toyota Vios ") + vehicle;
    c.cashPrice = ToSatang(cash);
    c.downPayment = ToSatang(down);
    return WithTerms(c, flat, true, months, date.addMonths(1), vatRate);
}

} // namespace vt::test
