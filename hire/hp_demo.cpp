#include "hire/hp_demo.h"

#include "data/sql.h"
#include "hire/hp_contracts.h"

namespace vt {

namespace {

struct DemoContract
{
    const char* hirer;
    const char* guarantor;
    const char* vehicle;
    HpVehicleKind kind;
    double cash;
    double down;
    int months;
    double flat;
    int monthsAgo; // the contract's date
    int paid;      // instalments paid on their due dates
};

QString demoContract(Connection& connection, const DemoContract& d, const QDate& today, const HpRules& rules, double vatRate)
{
    HpContract c;
    c.date = today.addMonths(-d.monthsAgo).addDays(-5);
    c.hirerCode = QString::fromLatin1(d.hirer);
    c.guarantorCode = QString::fromLatin1(d.guarantor);
    const auto name = [&connection](const QString& table, const QString& key, const QString& column, const QString& code) {
        return Sql(connection)
            .add(QStringLiteral(" select %1 from %2 where %3 = :code ").arg(column, table, key))
            .bind(QStringLiteral("code"), code)
            .open()
            .text(0, column);
    };
    c.hirerName = name(QStringLiteral("customer"), QStringLiteral("cust_no"), QStringLiteral("cust_name"), c.hirerCode);
    c.guarantorName = name(QStringLiteral("customer"), QStringLiteral("cust_no"), QStringLiteral("cust_name"), c.guarantorCode);
    c.vehicleCode = QString::fromUtf8(d.vehicle);
    c.vehicleName = name(QStringLiteral("project"), QStringLiteral("pro_no"), QStringLiteral("pro_name"), c.vehicleCode);
    c.kind = d.kind;
    c.cashPrice = ToSatang(d.cash);
    c.downPayment = ToSatang(d.down);
    c = WithTerms(c, d.flat, true, d.months, c.date.addMonths(1), vatRate);
    const QString number = SaveHpContract(connection, c, rules).number;
    if (number.isEmpty())
        return number;
    const QList<HpInstalment> table = PaymentTable(c.terms);
    Satang seen = 0;
    for (int k = 0; k < d.paid && k < table.size(); ++k) {
        RecordHpPayment(connection, number, table.at(k).total(), k % 2 ? HpPayMethod::Transfer : HpPayMethod::Cash,
                        table.at(k).due, seen, rules);
        seen += table.at(k).total();
    }
    return number;
}

} // namespace

void AddDemoHirePurchase(Connection& connection, const QDate& today)
{
    const HpRules rules = ReadHpRules(connection);
    const double vatRate = HpVatRate(connection);
    const auto paidSoFar = [&connection, &rules](const QString& number, const QDate& day) {
        return StandingOn(connection, *LoadHpContract(connection, number), day, rules).paidTotal;
    };

    // Current: every instalment due so far paid on its day.
    demoContract(connection, {"00001", "00002", "กข-1234", HpVehicleKind::UsedCar, 389000, 89000, 48, 4.5, 3, 3},
                 today, rules, vatRate);
    // Overdue: the latest instalment some days late.
    demoContract(connection, {"00002", "00001", "1กก-5678", HpVehicleKind::UsedCar, 529000, 129000, 60, 3.99, 4, 3},
                 today, rules, vatRate);
    // Three instalments missed in a row: the notice may go out.
    demoContract(connection, {"00004", "00007", "ฒค-9012", HpVehicleKind::UsedCar, 459000, 59000, 72, 5.25, 6, 3},
                 today, rules, vatRate);
    // Repossessed after the notice, within its thirty days.
    const QString repossessed =
        demoContract(connection, {"00007", "00004", "2ขข-3456", HpVehicleKind::UsedCar, 689000, 189000, 48, 4.75, 7, 2},
                     today, rules, vatRate);
    RecordHpNotice(connection, repossessed, today.addDays(-25), rules);
    RecordHpRepossession(connection, repossessed, today.addDays(-20), rules);
    // Bought back by the hirer during the notice.
    const QString boughtBack =
        demoContract(connection, {"00001", "00004", "นข-7788", HpVehicleKind::UsedCar, 899000, 199000, 60, 4.25, 7, 2},
                     today, rules, vatRate);
    RecordHpNotice(connection, boughtBack, today.addDays(-40), rules);
    RecordHpRepossession(connection, boughtBack, today.addDays(-35), rules);
    PayOffHpContract(connection, boughtBack, HpPayMethod::Transfer, today.addDays(-25),
                     paidSoFar(boughtBack, today.addDays(-25)), rules);
    // Sold once the notice's thirty days had passed.
    const QString sold =
        demoContract(connection, {"00002", "00007", "4กท-8080", HpVehicleKind::Motorcycle, 105900, 15900, 36, 6.5, 8, 2},
                     today, rules, vatRate);
    RecordHpNotice(connection, sold, today.addDays(-70), rules);
    RecordHpRepossession(connection, sold, today.addDays(-60), rules);
    RecordHpSale(connection, sold, today.addDays(-20), rules);
    // Closed: paid off early, half-way through.
    const QString closed =
        demoContract(connection, {"00004", "00001", "กท-1357", HpVehicleKind::UsedCar, 315000, 65000, 24, 4.0, 14, 12},
                     today, rules, vatRate);
    const QDate payoffDay = today.addMonths(-14).addDays(-5).addMonths(12).addDays(5);
    PayOffHpContract(connection, closed, HpPayMethod::Cash, payoffDay, paidSoFar(closed, payoffDay), rules);
}

} // namespace vt
