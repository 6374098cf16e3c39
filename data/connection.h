#pragma once

#include "data/connection_settings.h"
#include "data/db_error.h"

#include <QSqlDatabase>
#include <QString>

namespace vt {

// One window's own connection to the database. It is configured when the window is created,
// opens at the first query and closes with the window. Use it only on the thread that made it.
class Connection
{
public:
    // Configured from the process-wide settings as they are now.
    Connection();
    explicit Connection(const ConnectionSettings& settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Closes the connection if it is open and takes the new settings; nothing is opened here.
    void configure(const ConnectionSettings& settings);

    // The open database; opens it on first use. Throws DbError when it cannot be opened.
    QSqlDatabase database();
    bool isOpen() const;
    void close();

    Engine engine() const { return engine_; }
    const ConnectionSettings& settings() const { return settings_; }

private:
    void open();

    QString name_;
    ConnectionSettings settings_;
    Engine engine_ = Engine::SQLite;
};

} // namespace vt
