// Several workstations writing the same sale documents: real processes on one database, made to
// meet half-way by a transaction one of them holds open.
#include "data/connection.h"
#include "data/sql.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/workstation.h"
#include "trading/trade_documents.h"
#include "trading/vehicle_queries.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

using namespace vt;
using test::Workstation;

namespace {

// newDocument must return these two numbers for the first two documents, after the scripted input
// answers "000001".
const QString kFirst = QStringLiteral("SLRX1000001");
const QString kSecond = QStringLiteral("SLRX1000002");

TradeDocumentSetup saleSetup()
{
    return {TradeKind::SaleFlat, VehicleTradeTables(TradeKind::SaleFlat), QStringLiteral("SLRX"),
            QStringLiteral("0")};
}

// Waits until the workstation is stopped by another one's lock, or has answered without meeting
// one. SQLite workstations say so themselves; PostgreSQL shows its waiting sessions.
bool waitUntilBlocked(Engine engine, Connection& observer, Workstation& workstation)
{
    // The wait gives up after 30 seconds and reports false.
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // A worker that has already answered never met a lock, which is also a valid way for the
        // test to go on.
        if (workstation.said(QStringLiteral("answer: ")))
            return true;
        if (engine == Engine::SQLite && workstation.said(QStringLiteral("waiting")))
            return true;
        if (engine == Engine::PostgreSQL) {
            // On PostgreSQL, the worker's session is found by an application name that carries its
            // process id. The worker counts as held once that session waits on a lock.
            const Rows waiting =
                Sql(observer)
                    .add(QStringLiteral(" select count(*) as sessions from pg_stat_activity "))
                    .add(QStringLiteral(" where application_name like :name and wait_event_type = 'Lock' "))
                    .bind(QStringLiteral("name"), QStringLiteral("vanta-tiltra:%1@%").arg(workstation.pid()))
                    .open();
            if (waiting.number(0, QStringLiteral("sessions")) > 0)
                return true;
        }
        QThread::msleep(10);
    }
    return false;
}

void addVehicle(Connection& c, const QString& code, double opening)
{
    // cut_stock "1" makes the worker's line panel check stock before writing. pro_total is the
    // opening quantity.
    Sql::insert(c, QStringLiteral("project"),
                {{QStringLiteral("pro_no"), code},
                 {QStringLiteral("pro_name"), QString(QStringLiteral("Toyota ") + code)},
                 {QStringLiteral("pro_unit"), QStringLiteral("คัน")},
                 {QStringLiteral("pro_total"), opening},
                 {QStringLiteral("cut_stock"), QStringLiteral("1")}});
}

QString newDocument(Connection& c)
{
    TradeHeader header;
    header.date = QStringLiteral("10/08/2569");
    header.creditTerm = kCashTerm;
    header.dueDate = header.date;
    header.partyCode = QStringLiteral("00001");
    header.partyName = QStringLiteral("คุณสมชาย ใจดี");
    header.documentDiscount = 100;
    // Gives an empty string when the save is refused, so callers can test with isEmpty.
    return SaveTradeHeader(c, saleSetup(), header).value_or(QString());
}

int count(Connection& c, const QString& statement)
{
    // The statement must name its result column n.
    return int(Sql(c).add(statement).open().number(0, QStringLiteral("n")));
}

// What must hold whatever the workstations did: every header carries the totals of its lines, no
// line lives without its header, and no vehicle was sold or rented beyond what there was.
QString disagreements(Connection& c)
{
    QStringList found;
    const TradeDocumentSetup setup = saleSetup();
    const Rows headers =
        Sql(c).add(QStringLiteral("select inv_no, total, tax, sum_total from invoice")).open();
    for (qsizetype row = 0; row < headers.size(); ++row) {
        const QString number = headers.text(row, QStringLiteral("inv_no"));
        const DocumentTotals lines = StoredDocumentTotals(c, setup, number);
        // Amounts less than half a satang apart count as equal, which absorbs floating-point noise
        // in the stored totals.
        const auto differs = [](double a, double b) { return std::abs(a - b) > 0.005; };
        if (differs(headers.number(row, QStringLiteral("total")), lines.total) ||
            differs(headers.number(row, QStringLiteral("tax")), lines.tax) ||
            differs(headers.number(row, QStringLiteral("sum_total")), lines.sumTotal))
            found.append(QStringLiteral("%1 shows %2 but its lines make %3")
                             .arg(number)
                             .arg(headers.number(row, QStringLiteral("sum_total")))
                             .arg(lines.sumTotal));
    }
    // A line whose number has no header means a delete and a line write both went through.
    const int orphans = count(c, QStringLiteral("select count(*) as n from invoice1 "
                                                "where inv_no not in (select inv_no from invoice)"));
    if (orphans > 0)
        found.append(QStringLiteral("%1 lines without a document").arg(orphans));
    const Rows vehicles = VehicleList(c);
    for (qsizetype row = 0; row < vehicles.size(); ++row) {
        const QString code = vehicles.text(row, QStringLiteral("pro_no"));
        const double available = AvailableQuantity(c, code);
        // Negative availability means two workstations each passed the stock check on the same
        // last unit.
        if (available < 0)
            found.append(QStringLiteral("%1 sold beyond its stock: %2 available").arg(code).arg(available));
    }
    return found.join(QStringLiteral("; "));
}

} // namespace

class TestDocumentIntegrity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondWorkstationMeetsAWriteHalfWay_data()
    {
        test::addEngineColumn();
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("lines");
        // V1 has an opening quantity of 1, so this line takes its last unit.
        const QStringList lastUnit{QStringLiteral("line"), kFirst, QStringLiteral("V1"), QStringLiteral("1"),
                                   QStringLiteral("150000")};
        const QStringList item{QStringLiteral("line"), kFirst, QString(), QStringLiteral("1"),
                               QStringLiteral("100")};
        for (auto [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgresql", Engine::PostgreSQL}}) {
            const auto row = [&](const char* name) {
                return &QTest::newRow(QByteArray(QByteArray(tag) + ' ' + name).constData());
            };
            // The deleted document was the last one: its number is drawn again next.
            *row("line into a document deleted meanwhile")
                << engine << QStringList{QStringLiteral("delete-document"), kSecond}
                << QStringList{QStringLiteral("line"), kSecond, QStringLiteral("V1"), QStringLiteral("1"),
                               QStringLiteral("150000")}
                << QStringLiteral("deleted-by-other-user") << 0;
            *row("document deleted while a line is written")
                << engine << lastUnit << QStringList{QStringLiteral("delete-document"), kFirst}
                << QStringLiteral("has-lines") << 1;
            *row("two lines into one document") << engine << item
                                                << QStringList{QStringLiteral("line"), kFirst, QString(),
                                                               QStringLiteral("2"), QStringLiteral("250")}
                                                << QStringLiteral("written") << 2;
            *row("header saved while a line is written")
                << engine << item << QStringList{QStringLiteral("save-header"), kFirst}
                << QStringLiteral("saved") << 1;
            *row("last unit sold twice") << engine << lastUnit
                                         << QStringList{QStringLiteral("line"), kSecond, QStringLiteral("V1"),
                                                        QStringLiteral("1"), QStringLiteral("149000")}
                                         << QStringLiteral("not-enough") << 1;
        }
    }

    // The first workstation has done its write and not yet committed; the second starts its own
    // and is held by the first one's lock (or finishes without meeting it); then the first commits.
    void secondWorkstationMeetsAWriteHalfWay()
    {
        QFETCH(Engine, engine);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, answer);
        QFETCH(int, lines);
        VT_TEST_DATABASE(db, engine);
        test::ScriptedDialogs dialogs;
        dialogs.answerInput(QStringLiteral("000001"));
        Connection c;
        addVehicle(c, QStringLiteral("V1"), 1);
        // Both documents exist before any worker starts. Each row works on one of them or on both.
        QCOMPARE(newDocument(c), kFirst);
        QCOMPARE(newDocument(c), kSecond);

        // The holder does its operation inside an open transaction and says "ready" only after the
        // write, so the second worker starts against uncommitted work.
        Workstation holder(QStringLiteral("document_worker"), db.folder(),
                           QStringList{QStringLiteral("hold")} + first);
        QVERIFY2(holder.waitFor(QStringLiteral("ready")), qPrintable(holder.output()));
        Workstation other(QStringLiteral("document_worker"), db.folder(), second);
        QVERIFY(waitUntilBlocked(engine, c, other));
        // Closing the holder's input makes it commit. Only then can the second worker's blocked
        // statement go ahead.
        holder.release();
        const QString held = holder.answer();
        // The holder's own write must have succeeded. A lock or failure there would mean the test
        // never set up the meeting it means to check.
        QVERIFY2(!held.startsWith(QLatin1String("failed")) && held != QLatin1String("locked"),
                 qPrintable(held));

        QCOMPARE(other.answer(), answer);
        // Counts the lines left across all documents. For example, deleting a document under a
        // line write must keep that one line.
        QCOMPARE(count(c, QStringLiteral("select count(*) as n from invoice1")), lines);
        const QString problems = disagreements(c);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // A new document may take a freed number; it starts empty.
        const QString next = newDocument(c);
        QCOMPARE(ReadTradeLines(c, saleSetup(), next).size(), 0);
    }

    void fourWorkstationsAtOnce_data() { test::addEngineRows(); }

    void fourWorkstationsAtOnce()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        test::ScriptedDialogs dialogs;
        dialogs.answerInput(QStringLiteral("000001"));
        Connection c;
        for (const char* code : {"V1", "V2", "V3"})
            addVehicle(c, QString::fromLatin1(code), 2);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!newDocument(c).isEmpty());

        std::vector<std::unique_ptr<Workstation>> workstations;
        // Each worker runs the random stress for 3 seconds with its own seed (1 to 4), so every
        // run mixes the operations differently.
        for (int i = 0; i < 4; ++i)
            workstations.push_back(std::make_unique<Workstation>(
                QStringLiteral("document_worker"), db.folder(),
                QStringList{QStringLiteral("stress"), QStringLiteral("3"), QString::number(i + 1)}));
        int written = 0;
        for (auto& workstation : workstations) {
            QCOMPARE(workstation->answer(), QStringLiteral("done"));
            // Matches the worker's count line "written N". A worker that wrote nothing prints no
            // such line, and the empty capture adds 0.
            static const QRegularExpression writtenCount(QStringLiteral("^written (\\d+)$"),
                                                         QRegularExpression::MultilineOption);
            written += writtenCount.match(workstation->output()).captured(1).toInt();
        }
        // Real work went through, not only refusals.
        QVERIFY2(written >= 8, qPrintable(QString::number(written)));
        const QString problems = disagreements(c);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
};

QTEST_GUILESS_MAIN(TestDocumentIntegrity)
#include "tst_document_integrity.moc"
