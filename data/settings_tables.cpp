#include "data/settings_tables.h"

#include "data/sql.h"

namespace vt {

QString SettingsTableName(SettingsTable table)
{
    switch (table) {
    case SettingsTable::Velmosys:
        return QStringLiteral("velmosys");
    case SettingsTable::RentSys:
        return QStringLiteral("rent_sys");
    case SettingsTable::SevrSys:
        return QStringLiteral("sevrsys");
    }
    return {};
}

QSqlRecord ReadSettings(Connection& connection, SettingsTable table)
{
    const Rows rows = Sql(connection).add(QStringLiteral("select * from ") + SettingsTableName(table)).open();
    return rows.isEmpty() ? QSqlRecord() : rows.at(0);
}

QString OptionValue(const QSqlRecord& row, const QString& column)
{
    const QString value = row.value(column).toString();
    return value.isEmpty() ? QStringLiteral("0") : value;
}

} // namespace vt
