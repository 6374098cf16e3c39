// Another workstation working on the sale documents of a data folder through the trading core.
//   document_worker FOLDER [hold] OPERATION ARGS…
// Operations, each answering one line "answer: …" on its output:
//   line NUMBER CODE QUANTITY PRICE   writes a line (an empty CODE is a free-text item); the stock is
//                                     checked first, as the line panel does
//   save-header NUMBER                saves the header again as the window does
//   delete-document NUMBER            deletes the document
//   stress SECONDS SEED               writes, saves and deletes at random until the time is up
//                                     (and at least 25 times)
// With "hold" the operation runs inside a transaction left open: the worker says "ready" and
// commits only when its input closes, so another workstation can be made to meet it half-way.
// On SQLite the worker says "waiting" whenever it meets another workstation's lock (not in a stress run).
#include "data/connection.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "support/scripted_dialogs.h"
#include "trading/trade_documents.h"
#include "trading/vehicle_queries.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QTextStream>
#include <QThread>
#include <iostream>
#include <sqlite3.h>
#include <string>

using namespace vt;

namespace {

QTextStream out(stdout);

TradeDocumentSetup saleSetup()
{
    return {TradeKind::SaleFlat, VehicleTradeTables(TradeKind::SaleFlat), QStringLiteral("SLRX"),
            QStringLiteral("0")};
}

// Tells the test when this workstation starts waiting for another one's lock, then waits as the
// engine's busy timeout would.
int reportBusy(void* timeoutMs, int attempt)
{
    if (attempt == 0)
        out << "waiting" << Qt::endl;
    QThread::msleep(2);
    return attempt * 2 < *static_cast<int*>(timeoutMs) ? 1 : 0;
}

void watchForLocks(Connection& connection, int& timeoutMs)
{
    if (connection.engine() != Engine::SQLite)
        return;
    const QVariant handle = connection.database().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
        sqlite3_busy_handler(*static_cast<sqlite3* const*>(handle.constData()), reportBusy, &timeoutMs);
}

QString answerFor(const DbError& error)
{
    switch (error.kind()) {
    case DbErrorKind::DeletedByOtherUser:
        return QStringLiteral("deleted-by-other-user");
    case DbErrorKind::ChangedByOtherUser:
        return QStringLiteral("changed-by-other-user");
    case DbErrorKind::TableLocked:
    case DbErrorKind::RecordLocked:
        return QStringLiteral("locked");
    default:
        return QStringLiteral("failed: ") + error.engineText();
    }
}

TradeLine vehicleOrItem(Connection& connection, const QString& code, double quantity, double price)
{
    TradeLine line;
    line.productCode = code;
    line.quantity = quantity;
    line.unitPrice = price;
    line.productName = QStringLiteral("รายการ ") + code;
    line.unit = QStringLiteral("คัน");
    if (!code.isEmpty()) {
        if (const auto vehicle = FindVehicle(connection, code)) {
            line.productName = vehicle->value(QStringLiteral("pro_name")).toString();
            line.cutStock = vehicle->value(QStringLiteral("cut_stock")).toString();
            line.vatStatus = vehicle->value(QStringLiteral("f_vat")).toString();
        }
    }
    return line;
}

// The line panel's "ตกลง": the stock check shown to the user, then the write.
QString writeLine(Connection& connection, const QString& number, const TradeLine& line, double oldQuantity)
{
    const TradeDocumentSetup setup = saleSetup();
    if (!line.productCode.isEmpty() && line.cutStock == QLatin1String("1")) {
        const double available = AvailableQuantity(connection, line.productCode);
        if (!StockCheckAllows(true, available, oldQuantity, line.quantity))
            return QStringLiteral("not-enough");
    }
    return WriteTradeLine(connection, setup, number, QStringLiteral("10/08/2569"), line) ==
                   LineWriteOutcome::Written
               ? QStringLiteral("written")
               : QStringLiteral("not-enough");
}

QString saveHeader(Connection& connection, const QString& number, double discount)
{
    const QSqlRecord stored = ReadTradeHeader(connection, saleSetup(), number);
    if (stored.isEmpty())
        return QStringLiteral("not-found");
    TradeHeader header;
    header.number = number;
    header.date = stored.value(QStringLiteral("inv_date")).toString();
    header.creditTerm = stored.value(QStringLiteral("cust_cre")).toString();
    header.dueDate = stored.value(QStringLiteral("due_date")).toString();
    header.partyCode = stored.value(QStringLiteral("cust_no")).toString();
    header.partyName = stored.value(QStringLiteral("cust_name")).toString();
    header.staffCode = stored.value(QStringLiteral("sale_no")).toString();
    header.staffName = stored.value(QStringLiteral("sale_name")).toString();
    header.reference = QStringLiteral("saved again");
    header.documentDiscount = discount;
    header.stored = stored;
    return SaveTradeHeader(connection, saleSetup(), header) ? QStringLiteral("saved")
                                                            : QStringLiteral("refused");
}

QString deleteDocument(Connection& connection, const QString& number)
{
    return DeleteTradeDocument(connection, saleSetup(), number) == DeleteOutcome::Deleted
               ? QStringLiteral("deleted")
               : QStringLiteral("has-lines");
}

QString newDocument(Connection& connection)
{
    TradeHeader header;
    header.date = QStringLiteral("10/08/2569");
    header.creditTerm = kCashTerm;
    header.dueDate = header.date;
    header.partyCode = QStringLiteral("00001");
    header.partyName = QStringLiteral("ลูกค้าทดสอบ");
    return SaveTradeHeader(connection, saleSetup(), header) ? QStringLiteral("new")
                                                            : QStringLiteral("refused");
}

// Several workstations at the counter at once: the same few documents and vehicles, every kind of
// write. Refusals a workstation may meet (a document deleted meanwhile, a lock) are counted, any
// other failure ends the run.
int stress(Connection& connection, int seconds, quint32 seed)
{
    QRandomGenerator random(seed);
    const TradeDocumentSetup setup = saleSetup();
    const QStringList vehicles{QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3")};
    QHash<QString, int> answers;
    // A busy machine still gets a fair amount of work through each workstation.
    constexpr int kAtLeast = 25;
    QDeadlineTimer deadline(seconds * 1000);
    for (int done = 0; done < kAtLeast || !deadline.hasExpired(); ++done) {
        QString answer;
        try {
            const QStringList numbers = TradeDocumentNumbers(connection, setup);
            const QString number =
                numbers.isEmpty() ? QString() : numbers.at(random.bounded(int(numbers.size())));
            const int dice = random.bounded(100);
            if (numbers.size() < 3 || dice < 8) {
                answer = newDocument(connection);
            } else if (dice < 20) {
                answer = saveHeader(connection, number, random.bounded(5) * 100.0);
            } else if (dice < 55) {
                const QString code = vehicles.at(random.bounded(int(vehicles.size())));
                answer = writeLine(connection, number, vehicleOrItem(connection, code, 1, 1000 + dice), 0);
            } else if (dice < 65) {
                answer = writeLine(connection, number, vehicleOrItem(connection, QString(), 1, 50 + dice), 0);
            } else if (dice < 90) {
                const auto lines = ReadTradeLines(connection, setup, number);
                if (lines.isEmpty()) {
                    answer = QStringLiteral("no-line");
                } else {
                    const QSqlRecord old = lines.at(random.bounded(int(lines.size())));
                    const int autoId = old.value(QStringLiteral("auto")).toInt();
                    if (dice < 75) {
                        // Another quantity or price for a line another workstation may be changing too.
                        TradeLine line =
                            vehicleOrItem(connection, old.value(QStringLiteral("pro_no")).toString(),
                                          1 + random.bounded(2), 900 + dice);
                        line.autoId = autoId;
                        answer = writeLine(connection, number, line,
                                           old.value(QStringLiteral("pro_qty")).toDouble());
                    } else {
                        DeleteTradeLine(connection, setup, number, autoId);
                        answer = QStringLiteral("line-deleted");
                    }
                }
            } else {
                answer = deleteDocument(connection, number);
            }
        } catch (const DbError& error) {
            answer = answerFor(error);
            if (answer.startsWith(QLatin1String("failed"))) {
                out << "answer: " << answer << Qt::endl;
                return 1;
            }
        }
        ++answers[answer];
    }
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        out << it.key() << ' ' << it.value() << Qt::endl;
    out << "answer: done" << Qt::endl;
    return 0;
}

QString run(Connection& connection, const QStringList& operation)
{
    const QString name = operation.value(0);
    if (name == QLatin1String("line") && operation.size() == 5)
        return writeLine(connection, operation.at(1),
                         vehicleOrItem(connection, operation.at(2), operation.at(3).toDouble(),
                                       operation.at(4).toDouble()),
                         0);
    if (name == QLatin1String("save-header") && operation.size() == 2)
        return saveHeader(connection, operation.at(1), 100);
    if (name == QLatin1String("delete-document") && operation.size() == 2)
        return deleteDocument(connection, operation.at(1));
    return QStringLiteral("failed: unknown operation ") + operation.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    ConnectionSettings settings = ConnectionSettings::forDataFolder(args.takeFirst());
    settings.LockTimeoutMs = 20000;
    const bool hold = args.first() == QLatin1String("hold");
    if (hold)
        args.removeFirst();

    test::ScriptedDialogs dialogs;
    Connection connection(settings);
    try {
        if (args.first() == QLatin1String("stress") && args.size() == 3)
            return stress(connection, args.at(1).toInt(), args.at(2).toUInt());
        watchForLocks(connection, settings.LockTimeoutMs);
        std::optional<Transaction> held;
        if (hold)
            held.emplace(connection);
        const QString answer = run(connection, args);
        if (hold) {
            out << "ready" << Qt::endl;
            std::string input;
            while (std::getline(std::cin, input)) {
            }
            held->commit();
        }
        out << "answer: " << answer << Qt::endl;
    } catch (const DbError& error) {
        out << "answer: " << answerFor(error) << Qt::endl;
    }
    return 0;
}
