#pragma once

#include "data/connection_settings.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace vt {

class Connection;

struct NewDatabaseOptions
{
    // The default administrator's password; kept only as a hash.
    QString adminPassword = QStringLiteral("1234");
    bool demo = false;
    // When set, the tables are made on this (empty) PostgreSQL database and the data folder
    // gets the file that points to it.
    std::optional<PostgresTarget> postgres;
};

inline const QString kDefaultAdminLogin = QStringLiteral("admin");
// The company name of a new database until the owner gives theirs; the set-up guide opens while it holds.
inline const QString kPlaceholderCompanyName = QStringLiteral("ชื่อสถานประกอบการ");

namespace new_database_texts {
inline const QString kNoFolder = QStringLiteral("ไม่ได้ระบุโฟลเดอร์ข้อมูลที่จะสร้าง");
inline const QString kEmptyPassword = QStringLiteral("รหัสผ่านของผู้ดูแลระบบต้องไม่เป็นค่าว่าง");
} // namespace new_database_texts

// Makes a data folder with a new database: every table, the settings rows, the price-tier row,
// the default administrator, the picture folder with its placeholder and the logo placeholder.
// Refuses to touch an existing database, an unnamed folder and an empty password. The files are
// built under a temporary name and the database is moved into place only when all succeeded, so a
// failure leaves no database behind. Returns the error text, or nullopt on success.
std::optional<QString> CreateNewDatabase(const QString& folder, const NewDatabaseOptions& options);

// The vehicle types a new database starts with (code, name): the common kinds of a Thai lot, for the
// owner to edit rather than type in before the first vehicle.
QList<std::pair<QString, QString>> DefaultVehicleTypes();

// The rows every new database starts with; throws DbError.
void InsertInitialRows(Connection& connection, const QString& adminPassword);

// The data folder as the program keeps it: absolute and ending with a separator.
QString NormalisedDataFolder(const QString& folder);

} // namespace vt
