#pragma once

#include <QString>
#include <optional>

namespace vt {

inline constexpr auto kDatabaseFileName = "dat_rent.abs";
inline constexpr auto kAppPathFileName = "app_path.txt";
// A data folder holding this file is served by a PostgreSQL server instead of the embedded file.
inline constexpr auto kPostgresFileName = "postgres.ini";

// Where the data lives, fixed at start-up and copied by each window when it is created.
struct ConnectionSettings
{
    QString DataFolder;
    QString DatabaseFile;
    // Kept as the program has always recorded them; SQLite and PostgreSQL manage their own
    // connections and sharing, so neither value is passed to the engine.
    int MaxConnections = 5;
    bool MultiUser = true;
    // How long a write waits for another workstation's lock before reporting it as locked.
    int LockTimeoutMs = 3000;

    // DataFolder is used exactly as given: it must end with a separator.
    static ConnectionSettings forDataFolder(const QString& dataFolder);
};

// The process-wide settings every new window copies.
ConnectionSettings& connectionSettings();

// The whole text of an app_path.txt file, untrimmed (a stray line break is part of the folder
// name); nullopt, with the file error in `error` when given, when it cannot be read. Every reader of
// the file goes through this.
std::optional<QString> ReadAppPathText(const QString& path, QString* error = nullptr);

// Reads app_path.txt from the folder into connectionSettings(). On failure DataFolder is left
// empty and the file error is returned.
std::optional<QString> LoadConnectionSettings(const QString& workingDirectory);

struct PostgresTarget
{
    QString host;
    int port = 5432;
    QString database;
    QString user;
};

// The server named by the data folder's PostgreSQL file, when there is one. No password is ever
// read from it: libpq takes it from its password file or environment.
std::optional<PostgresTarget> PostgresTargetFor(const QString& dataFolder);
void WritePostgresTarget(const QString& dataFolder, const PostgresTarget& target);

} // namespace vt
