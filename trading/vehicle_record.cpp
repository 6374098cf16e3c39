#include "trading/vehicle_record.h"

#include "data/decimal_text.h"
#include "data/lock_conflicts.h"
#include "data/sql.h"
#include "data/table_statements.h"

namespace vt {

namespace {

// Empty texts are written as empty text, never as NULL, so that every reader sees "" alike on
// both engines.
QString nonNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString parameter(const QString& column)
{
    return QStringLiteral(":p") + column;
}

QStringList parameters()
{
    QStringList result;
    for (const QString& column : RegistryColumns())
        result.append(parameter(column));
    return result;
}

Sql& bindRow(Sql& statement, const VehicleRow& row)
{
    for (const auto& [column, value] : row)
        statement.bind(parameter(column), value);
    return statement;
}

} // namespace

const QStringList& RegistryColumns()
{
    static const QStringList columns =
        QStringLiteral("pro_no pro_name pro_pict license_beg license_end province pro_type pro_desp "
                       "pro_brand pro_model pro_year "
                       "pro_color pro_sn sn_point engine_model engine_no engine_point fuel_type gas_no "
                       "cylinder cc horse_power "
                       "whell weight weight_carry weight_all seat pro_group warn_beg warn_end pro_cust "
                       "pro_status pro_park fp "
                       "pro_unit pro_bprice pro_sprice pro_rprice pro_rprice2 earn fine_c rent_d cut_stock "
                       "damage option1")
            .split(QLatin1Char(' '));
    return columns;
}

const QStringList& RegistryNumberColumns()
{
    static const QStringList columns =
        QStringLiteral("pro_bprice pro_sprice pro_rprice pro_rprice2 earn fine_c rent_d")
            .split(QLatin1Char(' '));
    return columns;
}

std::variant<VehicleRow, BadNumber> VehicleRowFromTexts(const QHash<QString, QString>& typed)
{
    VehicleRow row;
    for (const QString& column : RegistryColumns()) {
        const QString text = typed.value(column);
        if (RegistryNumberColumns().contains(column)) {
            const auto number = ReadNumber(text);
            if (!number)
                return BadNumber{column, text};
            row.append({column, *number});
        } else if (column == QLatin1String("cut_stock")) {
            row.append({column, QStringLiteral("1")});
        } else if (column == QLatin1String("warn_beg") || column == QLatin1String("fp")) {
            row.append({column, QStringLiteral("")});
        } else {
            row.append({column, nonNull(text)});
        }
    }
    return row;
}

void InsertVehicle(Connection& connection, const VehicleRow& row)
{
    Sql statement(connection);
    statement
        .add(QStringLiteral(" insert into project ( %1 ) ").arg(RegistryColumns().join(QStringLiteral(", "))))
        .add(QStringLiteral(" values ( %1 ) ").arg(parameters().join(QStringLiteral(", "))));
    bindRow(statement, row).exec();
}

int UpdateVehicle(Connection& connection, const QString& code, const VehicleRow& row, const QSqlRecord& read)
{
    QStringList assignments;
    ColumnValues written;
    for (const QString& column : RegistryColumns()) {
        assignments.append(column + QLatin1Char('=') + parameter(column));
        written.append({column, QVariant()});
    }
    const ColumnValues key{{QStringLiteral("pro_no"), code}};
    Sql statement(connection);
    statement.add(QStringLiteral(" update project set ")).add(assignments.join(QStringLiteral(", ")));
    AddWhere(statement, QStringLiteral("project"), KeyAndReadValues(key, written, read));
    Sql stillThere = SelectByKey(connection, QStringLiteral("project"), key);
    try {
        return ExecOptimistic(bindRow(statement, row), stillThere);
    } catch (const DbError& error) {
        if (error.kind() == DbErrorKind::DeletedByOtherUser)
            return 0;
        throw;
    }
}

void DeleteVehicle(Connection& connection, const QString& code)
{
    Sql(connection)
        .add(QStringLiteral("delete from project where pro_no =:ppro_no"))
        .bind(QStringLiteral("ppro_no"), code)
        .exec();
}

bool VehicleCodeExists(Connection& connection, const QString& code)
{
    return !Sql(connection)
                .add(QStringLiteral("select pro_no from project where pro_no =:mpro_no"))
                .bind(QStringLiteral("mpro_no"), code)
                .open()
                .isEmpty();
}

QString CaretakerName(Connection& connection, const QString& code)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral("select cust_name from car_man where cust_no =:mcust_no"))
                          .bind(QStringLiteral("mcust_no"), code)
                          .open();
    return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("cust_name"));
}

} // namespace vt
