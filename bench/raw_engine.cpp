#include "raw_engine.h"

#include "data/connection_settings.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace vt::bench {

namespace {

class RawSQLite : public RawEngine
{
public:
    explicit RawSQLite(const QString& file)
    {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    ~RawSQLite() override
    {
        sqlite3_finalize(statement_);
        sqlite3_close(db_);
    }
    void execute(const QString& sql) override
    {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : "sqlite error";
            sqlite3_free(message);
            throw std::runtime_error(text);
        }
    }
    void prepare(const QString& sql) override
    {
        sqlite3_finalize(statement_);
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    QString run(const QStringList& parameters) override
    {
        const std::vector<QByteArray> keep = bind(parameters);
        QString first;
        int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW)
            first = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, 0)));
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(statement_);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(statement_);
        return first;
    }
    qsizetype runAll(const QStringList& parameters) override
    {
        const std::vector<QByteArray> keep = bind(parameters);
        qsizetype rows = 0;
        double numbers = 0;
        qsizetype characters = 0;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
            ++rows;
            for (int column = 0, count = sqlite3_column_count(statement_); column < count; ++column) {
                if (sqlite3_column_type(statement_, column) == SQLITE_TEXT)
                    characters += QString::fromUtf8(
                                      reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                                      sqlite3_column_bytes(statement_, column))
                                      .size();
                else
                    numbers += sqlite3_column_double(statement_, column);
            }
        }
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(statement_);
        keepRead_ = numbers + double(characters);
        return rows;
    }
    QString placeholder(int index) const override { return QStringLiteral("?%1").arg(index); }
    void bulkInsert(const QString& table, const QStringList& columns,
                    const std::function<bool(QStringList&)>& nextRow) override
    {
        QStringList marks;
        for (int i = 1; i <= columns.size(); ++i)
            marks.append(placeholder(i));
        execute(QStringLiteral("BEGIN"));
        prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(table, columns.join(u','), marks.join(u',')));
        QStringList row;
        while (nextRow(row))
            run(row);
        execute(QStringLiteral("COMMIT"));
    }

private:
    // The parameters as UTF-8, kept alive while the statement runs.
    std::vector<QByteArray> bind(const QStringList& parameters)
    {
        sqlite3_reset(statement_);
        std::vector<QByteArray> keep;
        keep.reserve(size_t(parameters.size()));
        for (int i = 0; i < parameters.size(); ++i) {
            keep.push_back(parameters.at(i).toUtf8());
            sqlite3_bind_text(statement_, i + 1, keep.back().constData(), int(keep.back().size()),
                              SQLITE_STATIC);
        }
        return keep;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    // What was read, so that reading it is not optimised away.
    double keepRead_ = 0;
};

class RawPostgres : public RawEngine
{
public:
    explicit RawPostgres(const PostgresTarget& target)
    {
        const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                    .arg(target.host)
                                    .arg(target.port)
                                    .arg(target.database, target.user)
                                    .toUtf8();
        pg_ = PQconnectdb(info.constData());
        if (PQstatus(pg_) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(pg_));
    }
    ~RawPostgres() override { PQfinish(pg_); }
    void execute(const QString& sql) override
    {
        PGresult* result = PQexec(pg_, sql.toUtf8().constData());
        const bool ok =
            PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(pg_));
    }
    void prepare(const QString& sql) override
    {
        // A second statement on the same connection takes the place of the first.
        PQclear(PQexec(pg_, "deallocate all"));
        PGresult* result = PQprepare(pg_, "bench", sql.toUtf8().constData(), 0, nullptr);
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(pg_));
    }
    QString run(const QStringList& parameters) override
    {
        PGresult* result = executed(parameters);
        const QString first = PQntuples(result) > 0 ? QString::fromUtf8(PQgetvalue(result, 0, 0)) : QString();
        PQclear(result);
        return first;
    }
    qsizetype runAll(const QStringList& parameters) override
    {
        PGresult* result = executed(parameters);
        const int rows = PQntuples(result);
        qsizetype characters = 0;
        for (int row = 0; row < rows; ++row)
            for (int column = 0, count = PQnfields(result); column < count; ++column)
                characters +=
                    QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column))
                        .size();
        PQclear(result);
        keepRead_ = characters;
        return rows;
    }
    QString placeholder(int index) const override { return QStringLiteral("$%1").arg(index); }
    void bulkInsert(const QString& table, const QStringList& columns,
                    const std::function<bool(QStringList&)>& nextRow) override
    {
        PGresult* result = PQexec(
            pg_,
            QStringLiteral("copy %1 (%2) from stdin").arg(table, columns.join(u',')).toUtf8().constData());
        const bool ok = PQresultStatus(result) == PGRES_COPY_IN;
        PQclear(result);
        if (!ok)
            throw std::runtime_error(PQerrorMessage(pg_));
        QStringList row;
        QByteArray buffer;
        while (nextRow(row)) {
            buffer += row.join(u'\t').toUtf8() + '\n';
            if (buffer.size() > (1 << 20)) {
                PQputCopyData(pg_, buffer.constData(), int(buffer.size()));
                buffer.clear();
            }
        }
        PQputCopyData(pg_, buffer.constData(), int(buffer.size()));
        PQputCopyEnd(pg_, nullptr);
        result = PQgetResult(pg_);
        const bool copied = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        while ((result = PQgetResult(pg_)))
            PQclear(result);
        if (!copied)
            throw std::runtime_error(PQerrorMessage(pg_));
        execute(QStringLiteral("analyze ") + table);
    }

private:
    PGresult* executed(const QStringList& parameters)
    {
        std::vector<QByteArray> keep;
        std::vector<const char*> values;
        for (const QString& p : parameters)
            keep.push_back(p.toUtf8());
        for (const QByteArray& k : keep)
            values.push_back(k.constData());
        PGresult* result =
            PQexecPrepared(pg_, "bench", int(values.size()), values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            PQclear(result);
            throw std::runtime_error(PQerrorMessage(pg_));
        }
        return result;
    }

    PGconn* pg_ = nullptr;
    // What was read, so that reading it is not optimised away.
    qsizetype keepRead_ = 0;
};

} // namespace

std::unique_ptr<RawEngine> RawEngine::open(const QString& dataFolder)
{
    if (const auto target = PostgresTargetFor(dataFolder))
        return std::make_unique<RawPostgres>(*target);
    return std::make_unique<RawSQLite>(dataFolder + QLatin1String(kDatabaseFileName));
}

} // namespace vt::bench
