#pragma once

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <variant>

namespace vt {

class Connection;

// Column → value for one vehicle row as the registry writes it.
using VehicleRow = QList<std::pair<QString, QVariant>>;

// Every column the registry writes, in the order of its insert. Columns other windows own
// (opening quantity, VAT flag and rate, stock flag, …) are not in it and are never touched.
const QStringList& RegistryColumns();
// The columns typed as numbers (prices, rates, deposit, rentable days).
const QStringList& RegistryNumberColumns();

// A number column whose text is not a number.
struct BadNumber
{
    QString column;
    QString text;
};

// The row to write from the texts typed per column: texts as typed, numbers read strictly, the
// columns the registry fixes ("1" stock tracking, empty insurance start and `fp`) filled in.
// A missing text counts as empty.
std::variant<VehicleRow, BadNumber> VehicleRowFromTexts(const QHash<QString, QString>& typed);

// Throws DbError; a code already taken comes back as a unique violation and writes nothing.
void InsertVehicle(Connection& connection, const VehicleRow& row);
// Updates the vehicle that had `code` when editing began; returns the rows touched (0 when
// someone else deleted it meanwhile). With `read`, the vehicle as it was read when editing began,
// a vehicle another workstation changed meanwhile is left alone and ChangedByOtherUser thrown.
// Throws DbError.
int UpdateVehicle(Connection& connection, const QString& code, const VehicleRow& row,
                  const QSqlRecord& read = {});
void DeleteVehicle(Connection& connection, const QString& code);
bool VehicleCodeExists(Connection& connection, const QString& code);

// The caretaker's name in `car_man`; empty when the code is unknown.
QString CaretakerName(Connection& connection, const QString& code);

} // namespace vt
