#pragma once

#include "data/connection_settings.h"
#include "data/db_error.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>

namespace vt {

class RowReader;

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

    // The statement prepared once on this connection and reused, so that a statement run again
    // and again costs the engine one execution, not a new plan. Throws DbError.
    QSqlQuery& preparedStatement(const QString& text);
    // Reads selects through the engine's own library instead of the driver; null when the
    // driver's connection cannot be shared. Opens the database on first use.
    RowReader* rowReader();

    Engine engine() const { return engine_; }
    // How many transactions are open on this connection; inner ones are savepoints.
    int transactionDepth() const { return transactionDepth_; }
    const ConnectionSettings& settings() const { return settings_; }

private:
    void open();

    QString name_;
    QHash<QString, QSqlQuery> statements_;
    std::unique_ptr<RowReader> rowReader_;
    bool rowReaderTried_ = false;
    int transactionDepth_ = 0;
    friend class Transaction;
    ConnectionSettings settings_;
    Engine engine_ = Engine::SQLite;
};

// The name every server session of this program carries, so that the database tools can tell this
// program's own windows from other workstations.
QString ProcessApplicationName();

} // namespace vt
