#pragma once

#include "data/keyed_order.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace vt {

class Connection;
class Rows;

// The vehicle with this code (licence plate); nullopt when there is none.
std::optional<QSqlRecord> FindVehicle(Connection& connection, const QString& code);
// The vehicle as a refusal names it: its code and, when it is registered, its name.
QString VehicleLabel(Connection& connection, const QString& code);
// The first vehicle whose name begins with the text (letter case significant).
std::optional<QSqlRecord> FindVehicleByNamePrefix(Connection& connection, const QString& prefix);
// Code and name of every vehicle, in code order, for pickers.
Rows VehicleList(Connection& connection);
// The vehicles in code order, walked and paged in the database; pages hold code and name.
KeyedOrder VehicleOrder();
Rows VehiclePage(Connection& connection, qsizetype offset, qsizetype count);
// The first vehicle in code order whose code (or name) begins with the text, letter case
// significant; nullopt when none does.
std::optional<QString> VehicleCodeBeginning(Connection& connection, bool byName, const QString& text);

// Opening quantity plus purchase lines minus sale lines: what the registry shows as on hand.
double QuantityOnHand(Connection& connection, const QString& code);
// On hand less the vehicles out on rent: what may still be sold.
double AvailableQuantity(Connection& connection, const QString& code);

enum class ExpiryStatus
{
    NotStated,
    Expired,
    Valid
};

// The expiry date itself still counts as valid. A malformed date is reported to the user and
// counts as expired.
ExpiryStatus ExpiryStatusOn(const QString& expiryDate, const QDate& today);
QString RegistrationStatusText(ExpiryStatus status);
QString InsuranceStatusText(ExpiryStatus status);

} // namespace vt
