#pragma once

#include <QSqlRecord>
#include <QString>

namespace vt {

class Connection;

enum class SettingsTable
{
    Velmosys,
    RentSys,
    SevrSys
};

QString SettingsTableName(SettingsTable table);

// The one row of a settings table, read afresh; an empty record when the row is missing.
// Throws DbError.
QSqlRecord ReadSettings(Connection& connection, SettingsTable table);

// An option column holds the position of the chosen option; empty reads as the first option.
QString OptionValue(const QSqlRecord& row, const QString& column);

} // namespace vt
