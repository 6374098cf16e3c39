#include "data/numbering.h"

#include "data/database_failure.h"
#include "data/dialogs.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QRandomGenerator>
#include <QThread>

namespace vt {

namespace {

constexpr int kHeadLength = kDocumentNumberLength - kRunningNumberLength;
// Enough for any real run of collisions between workstations; a series that keeps colliding is broken.
constexpr int kMaxDrawAttempts = 40;

bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

// Table and column come from the program, never from the user; still, only names of the schema
// are ever put into the statement text.
void checkSeries(const NumberSeries& series)
{
    const TableDef* table = SchemaTable(series.table);
    if (!table || !table->column(series.column))
        throw DbError(DbErrorKind::Other,
                      QStringLiteral("ไม่รู้จักชุดเลขที่ %1.%2").arg(series.table, series.column));
}

// The greatest number of the series, read backwards along the number index. A number stored in
// the range that is not the head followed by six digits (a letter among them, a digit short) is
// passed over, so that it never stops the series.
QString lastNumber(Connection& connection, const NumberSeries& series)
{
    constexpr int kPage = 16;
    for (int skipped = 0;; skipped += kPage) {
        Sql statement(connection);
        statement.add(
            QStringLiteral(" select %1 as last_number from %2 where ").arg(series.column, series.table));
        AddSeriesCondition(statement, series);
        const Rows rows =
            statement.add(QStringLiteral(" order by %1 desc limit :page offset :skipped ").arg(series.column))
                .bind(QStringLiteral("page"), kPage)
                .bind(QStringLiteral("skipped"), skipped)
                .open();
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const QString number = rows.text(row, QStringLiteral("last_number"));
            if (FitsSeries(number, series))
                return number;
        }
        if (rows.size() < kPage)
            return {};
    }
}

std::optional<QString> askFirstNumber(const NumberSeries& series)
{
    using namespace numbering_texts;
    const QString entry = dialogs()
                              .input(kFirstNumberTitle, kFirstNumberPrompt, kFirstNumberDefault)
                              .value_or(kFirstNumberDefault);
    bool refused = false;
    // Only plain digits make a running number: a sign or blank would pass as a whole number
    // but break the order of the series.
    if (!allDigits(entry)) {
        dialogs().information(kNotANumber);
        refused = true;
    }
    if (entry.size() != kRunningNumberLength) {
        dialogs().information(kNotSixDigits);
        refused = true;
    }
    if (refused)
        return std::nullopt;
    return series.head + entry;
}

} // namespace

void AddSeriesCondition(Sql& statement, const NumberSeries& series)
{
    checkSeries(series);
    statement.add(QStringLiteral(" %1 between :series_lowest and :series_highest ").arg(series.column))
        .add(QStringLiteral(" and substr(%1, 1, 5) =:series_head ").arg(series.column))
        .bind(QStringLiteral("series_lowest"), QString(series.head + QStringLiteral("000000")))
        .bind(QStringLiteral("series_highest"), QString(series.head + QStringLiteral("999999")))
        .bind(QStringLiteral("series_head"), series.head);
    // A partial index serves only statements that repeat its condition.
    for (const IndexDef& index : SchemaTable(series.table)->indexes) {
        if (index.columns == series.column && !index.where.isEmpty())
            statement.add(QStringLiteral(" and %1 ").arg(index.where));
    }
}

bool FitsSeries(const QString& number, const NumberSeries& series)
{
    return number.size() == series.head.size() + kRunningNumberLength && number.startsWith(series.head) &&
           allDigits(number.mid(series.head.size()));
}

std::optional<QString> NextDocumentNumber(Connection& connection, const NumberSeries& series)
{
    using namespace numbering_texts;
    // A head of another length never matches the first five characters of its own numbers: the
    // series would ask for its first number again at every document and collide with it.
    if (series.head.size() != kHeadLength) {
        dialogs().information(
            kPrefixNotFourCharacters.arg(series.head.chopped(qMin<qsizetype>(1, series.head.size()))));
        return std::nullopt;
    }
    QString last;
    try {
        checkSeries(series);
        last = lastNumber(connection, series);
    } catch (const DbError& error) {
        dialogs().information(FailureText(error, kCannotNumber));
        return std::nullopt;
    }
    if (last.isEmpty())
        return askFirstNumber(series);

    const int running = last.mid(kHeadLength, kRunningNumberLength).toInt();
    if (running >= 999999) {
        dialogs().information(kSeriesFull.arg(series.head));
        return std::nullopt;
    }
    return series.head + QString::number(running + 1).rightJustified(kRunningNumberLength, QLatin1Char('0'));
}

std::optional<QString> SaveWithNewNumber(Connection& connection, const NumberSeries& series,
                                         const std::function<void(const QString&)>& write)
{
    const auto numbers = SaveWithNewNumbers(connection, {series},
                                            [&](const QStringList& drawn) { write(drawn.constFirst()); });
    return numbers ? std::optional<QString>(numbers->constFirst()) : std::nullopt;
}

std::optional<QStringList> SaveWithNewNumbers(Connection& connection, const QList<NumberSeries>& series,
                                              const std::function<void(const QStringList&)>& write)
{
    for (int attempt = 0; attempt < kMaxDrawAttempts; ++attempt) {
        QStringList numbers;
        for (const NumberSeries& one : series) {
            const std::optional<QString> number = NextDocumentNumber(connection, one);
            if (!number)
                return std::nullopt;
            numbers.append(*number);
        }
        try {
            // Alone or inside a caller's transaction, a refused row undoes only itself.
            Transaction transaction(connection);
            write(numbers);
            transaction.commit();
            return numbers;
        } catch (const DbError& error) {
            if (!error.isUniqueViolation() || series.isEmpty())
                throw;
            // Workstations that keep drawing in step keep colliding; a short random pause breaks the step.
            QThread::msleep(QRandomGenerator::global()->bounded(1, 5 + 5 * attempt));
        }
    }
    dialogs().information(numbering_texts::kCannotNumber);
    return std::nullopt;
}

} // namespace vt
