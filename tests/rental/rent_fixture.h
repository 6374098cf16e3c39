#pragma once

#include "data/connection.h"
#include "data/sql.h"
#include "rental/rent_records.h"

namespace vt::test {

struct RentalVehicle
{
    RentalVehicle(QString vehicleCode, QString vehicleName = {}, double in = 1, double out = 0)
        : code(std::move(vehicleCode)), name(std::move(vehicleName)), bought(in), sold(out)
    {
    }

    QString code;
    QString name;
    double bought = 1; // purchase lines into stock
    double sold = 0;   // sale lines out of stock
    double dayRate = 1500;
    double lumpRate = 8000;
    double deposit = 5000;
    double fineRate = 500;
    double rentDays = 2;
};

// A vehicle of the registry with its purchase and sale lines, as the trading side leaves them.
inline void AddRentalVehicle(Connection& c, const RentalVehicle& v)
{
    Sql::insert(c, QStringLiteral("project"),
                {{QStringLiteral("pro_no"), v.code},
                 {QStringLiteral("pro_name"),
                  v.name.isEmpty() ? QString(QStringLiteral("Toyota ") + v.code) : v.name},
                 {QStringLiteral("pro_type"), QStringLiteral("รถเก๋ง")},
                 {QStringLiteral("pro_unit"), QStringLiteral("คัน")},
                 {QStringLiteral("pro_rprice"), v.dayRate},
                 {QStringLiteral("pro_rprice2"), v.lumpRate},
                 {QStringLiteral("earn"), v.deposit},
                 {QStringLiteral("fine_c"), v.fineRate},
                 {QStringLiteral("rent_d"), v.rentDays},
                 {QStringLiteral("tax_rate"), 7.0},
                 {QStringLiteral("damage"), QStringLiteral("รอยขีดข่วนประตูหลังซ้าย")},
                 {QStringLiteral("cut_stock"), QStringLiteral("1")}});
    if (v.bought > 0)
        Sql::insert(c, QStringLiteral("order1"),
                    {{QStringLiteral("inv_no"), QStringLiteral("BUYV1000001")},
                     {QStringLiteral("pro_no"), v.code},
                     {QStringLiteral("pro_qty"), v.bought},
                     {QStringLiteral("stk_post"), 2.0}});
    if (v.sold > 0)
        Sql::insert(c, QStringLiteral("invoice1"),
                    {{QStringLiteral("inv_no"), QStringLiteral("SLRX1000001")},
                     {QStringLiteral("pro_no"), v.code},
                     {QStringLiteral("pro_qty"), v.sold},
                     {QStringLiteral("stk_post"), 1.0}});
}

// A rental as the window types it: renter, vehicle, time out, terms.
inline RentRow TypedRental(const QString& code, const QDateTime& borrowed, double days = 2,
                           double price = 1500, double deposit = 5000)
{
    RentRow row;
    row.documentDate = borrowed.date();
    row.vehicleCode = code;
    row.renterName = QStringLiteral("John Smith");
    row.driver = row.renterName;
    row.nationality = QStringLiteral("อังกฤษ");
    row.country = QStringLiteral("England");
    row.passport = QStringLiteral("P1234567");
    row.hotel = QStringLiteral("โรงแรมริมหาด");
    row.borrowed = borrowed;
    row.days = days;
    row.price = price;
    row.deposit = deposit;
    row.mileBegin = QStringLiteral("120500");
    row.fuelBegin = 80;
    return row;
}

} // namespace vt::test
