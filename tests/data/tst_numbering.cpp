/*
 * Exercises document numbering for a series: a fixed head such as IV002 followed by six running
 * digits, checked against SQLite and PostgreSQL test databases. NextDocumentNumber proposes the
 * next number and asks once for a first number when the head has no rows yet. SaveWithNewNumber
 * draws a number, hands it to a writer callback, and returns nullopt when nothing was saved. A
 * ScriptedDialogs object answers input prompts with scripted text and records each message box, so
 * each test can check what the user would have seen. The last two tests start the separate
 * numbering_worker program, which saves numbers into the same database from other processes.
 */
#include "data/connection.h"
#include "data/numbering.h"
#include "data/sql.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QProcess>
#include <QSet>

using namespace vt;
using test::ScriptedDialogs;
namespace texts = vt::numbering_texts;

namespace {

// The sales invoice series most tests use: numbers live in invoice.inv_no and start with the
// five-character head IV002, so a full number has 11 characters.
const NumberSeries kSales{QStringLiteral("invoice"), QStringLiteral("inv_no"), QStringLiteral("IV002")};

// Writes a row holding only the document number. A second insert of the same number fails on the
// unique key, and numberTakenMeanwhileIsDrawnAgain relies on that.
void insertDocument(Connection& connection, const QString& number)
{
    Sql::insert(connection, QStringLiteral("invoice"), {{QStringLiteral("inv_no"), number}});
}

// Counts every invoice row whatever its head, which shows that a refused save wrote nothing.
int documentCount(Connection& connection)
{
    return int(Sql(connection)
                   .add(QStringLiteral("select count(*) as n from invoice"))
                   .open()
                   .number(0, QStringLiteral("n")));
}

} // namespace

class TestNumbering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each engine gets three rows: the user accepts the proposed 000001, cancels the prompt, or
    // types 001007. A cancelled prompt still yields the first number of the series.
    void firstNumberOfAHead_data()
    {
        test::addEngineColumn();
        QTest::addColumn<std::optional<QString>>("entry");
        QTest::addColumn<QString>("expected");
        for (auto [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgresql", Engine::PostgreSQL}}) {
            const QByteArray t(tag);
            QTest::newRow(QByteArray(t + " default").constData())
                << engine << std::optional<QString>(QStringLiteral("000001"))
                << QStringLiteral("IV002000001");
            QTest::newRow(QByteArray(t + " cancelled").constData())
                << engine << std::optional<QString>() << QStringLiteral("IV002000001");
            QTest::newRow(QByteArray(t + " chosen").constData())
                << engine << std::optional<QString>(QStringLiteral("001007"))
                << QStringLiteral("IV002001007");
        }
    }

    // After the first number is inserted, the next proposal must be one higher and come without a
    // prompt. For the chosen row, 001007 reads as 1007, plus 1 gives 1008, padded back to 001008.
    void firstNumberOfAHead()
    {
        QFETCH(Engine, engine);
        QFETCH(std::optional<QString>, entry);
        QFETCH(QString, expected);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        dialogs.answerInput(entry);
        Connection connection;

        QCOMPARE(NextDocumentNumber(connection, kSales), std::optional<QString>(expected));
        // Exactly one dialog is recorded for the new head, and it is the first-number prompt.
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().title, texts::kFirstNumberTitle);
        QCOMPARE(dialogs.messages().first().text, texts::kFirstNumberPrompt);

        // Once the first document exists the series runs on without asking.
        insertDocument(connection, expected);
        dialogs.clear();
        QCOMPARE(NextDocumentNumber(connection, kSales)->right(6),
                 QString::number(expected.right(6).toInt() + 1).rightJustified(6, QLatin1Char('0')));
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Refusal texts arrive in a fixed order, not-a-number before not-six-digits. Both appear when
    // an entry fails both tests, as 1007X (a letter and five characters) or the empty entry does.
    // -00001 has six characters, but the minus sign makes it not a number.
    void refusedFirstNumbers_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("five digits") << "01007" << QStringList{texts::kNotSixDigits};
        QTest::newRow("a letter") << "00A007" << QStringList{texts::kNotANumber};
        QTest::newRow("letter and short") << "1007X" << QStringList{texts::kNotANumber, texts::kNotSixDigits};
        QTest::newRow("sign") << "-00001" << QStringList{texts::kNotANumber};
        QTest::newRow("seven digits") << "0000001" << QStringList{texts::kNotSixDigits};
        QTest::newRow("empty") << "" << QStringList{texts::kNotANumber, texts::kNotSixDigits};
    }

    void refusedFirstNumbers()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, messages);
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        dialogs.answerInput(entry);
        Connection connection;
        // Tracks whether SaveWithNewNumber ever reached the writer; a refused first number must
        // stop before it.
        bool written = false;

        QCOMPARE(SaveWithNewNumber(connection, kSales, [&](const QString&) { written = true; }),
                 std::nullopt);
        QVERIFY(!written);
        // Only information boxes are compared, so the input prompt itself is not among the
        // expected messages.
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information), messages);
    }

    void runningNumbers_data() { test::addEngineRows(); }

    // The proposal follows the highest running part among rows with the same head, compared as
    // numbers. IV002000099 beats IV002000007 and gives 000100, while rows headed IV001 or IX002
    // play no part in the IV002 series.
    void runningNumbers()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection connection;
        insertDocument(connection, QStringLiteral("IV002000099"));
        insertDocument(connection, QStringLiteral("IV002000007"));
        insertDocument(connection, QStringLiteral("IV001000500"));
        insertDocument(connection, QStringLiteral("IX002000900"));

        QCOMPARE(NextDocumentNumber(connection, kSales),
                 std::optional<QString>(QStringLiteral("IV002000100")));
        QCOMPARE(NextDocumentNumber(connection, {kSales.table, kSales.column, QStringLiteral("IV001")}),
                 std::optional<QString>(QStringLiteral("IV001000501")));
        // A new prefix starts a series of its own.
        dialogs.answerInput(QStringLiteral("000001"));
        QCOMPARE(NextDocumentNumber(connection, {kSales.table, kSales.column, QStringLiteral("NEW02")}),
                 std::optional<QString>(QStringLiteral("NEW02000001")));
        // NEW02 had no rows, so exactly one input prompt was shown for it, and none for the two
        // heads already in use.
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Input).size(), 1);

        // A number column whose index covers only filled numbers: empty ones are no part of a series.
        for (const char* number : {"RENT1000041", "", ""})
            Sql::insert(connection, QStringLiteral("v_rent"),
                        {{QStringLiteral("v_bill"), QString::fromLatin1(number)}});
        // Two rows with an empty v_bill sit beside RENT1000041, yet the proposal still continues
        // from 000041 to 000042.
        QCOMPARE(NextDocumentNumber(connection, {QStringLiteral("v_rent"), QStringLiteral("v_bill"),
                                                 QStringLiteral("RENT1")}),
                 std::optional<QString>(QStringLiteral("RENT1000042")));
    }

    // A series whose last row is IV002999999 has no next six-digit number, so NextDocumentNumber
    // returns nullopt and reports the head as full. An unknown table makes the statement fail, and
    // that failure shows up only as the single numbering message.
    void edgesOfASeries()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        Connection connection;

        // The last number of a series is not passed over into seven digits.
        insertDocument(connection, QStringLiteral("IV002999999"));
        QCOMPARE(NextDocumentNumber(connection, kSales), std::nullopt);
        QCOMPARE(dialogs.texts().last(), texts::kSeriesFull.arg(QStringLiteral("IV002")));

        // A statement the engine refuses is reported with the numbering message.
        dialogs.clear();
        QCOMPARE(NextDocumentNumber(connection, {QStringLiteral("no_such_table"), QStringLiteral("inv_no"),
                                                 QStringLiteral("IV002")}),
                 std::nullopt);
        QCOMPARE(dialogs.texts(), QStringList{texts::kCannotNumber});
    }

    void shortPrefixIsRefused_data() { test::addEngineRows(); }
    // Heads shorter than the five characters of IV002 are refused: the empty head, 1, RE1 and
    // REN1. Each pass first seeds the number that head would have produced, then expects
    // SaveWithNewNumber to return nullopt.
    void shortPrefixIsRefused()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection connection;
        const QStringList heads{QString(), QStringLiteral("1"), QStringLiteral("RE1"),
                                QStringLiteral("REN1")};
        for (const QString& head : heads) {
            // A number the short head once got: it must not start a series that then collides.
            insertDocument(connection, head + QStringLiteral("000001"));
            dialogs.clear();
            const auto saved =
                SaveWithNewNumber(connection, {kSales.table, kSales.column, head},
                                  [&](const QString& number) { insertDocument(connection, number); });
            QCOMPARE(saved, std::nullopt);
            // The message is filled with the head minus its last character, with the length
            // clamped at zero. REN1 gives REN, RE1 gives RE, and both 1 and the empty head give an
            // empty argument.
            QCOMPARE(dialogs.texts(), QStringList{texts::kPrefixNotFourCharacters.arg(
                                          head.left(qMax(0, int(head.size()) - 1)))});
        }
        // One seeded row per head and nothing saved by the writer gives four rows for the four
        // heads.
        QCOMPARE(documentCount(connection), int(heads.size()));
    }

    void numberTakenMeanwhileIsDrawnAgain_data() { test::addEngineRows(); }

    // The database holds IV002000010, so the first draw is IV002000011.
    void numberTakenMeanwhileIsDrawnAgain()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection mine;
        insertDocument(mine, QStringLiteral("IV002000010"));

        // The first try meets the unique key as when another workstation saved the same number.
        QStringList tried;
        // On its first call the writer inserts the number twice, so the second insert fails on the
        // unique key and SaveWithNewNumber draws again. The failed try's first insert is undone as
        // well, so IV002000011 is free and drawn a second time, and the count shows the seed plus
        // one saved row.
        const auto saved = SaveWithNewNumber(mine, kSales, [&](const QString& number) {
            tried.append(number);
            insertDocument(mine, number);
            if (tried.size() == 1)
                insertDocument(mine, number);
        });

        QCOMPARE(tried, (QStringList{QStringLiteral("IV002000011"), QStringLiteral("IV002000011")}));
        QCOMPARE(saved, std::optional<QString>(QStringLiteral("IV002000011")));
        QCOMPARE(documentCount(mine), 2); // the refused try left nothing behind
        QVERIFY(dialogs.messages().isEmpty());
    }

    // Each engine gets two kinds of misfit, both keeping the IV002 head: a letter inside the
    // running digits, and a number one digit short.
    void numbersThatDoNotFitTheirSeries_data()
    {
        test::addEngineColumn();
        QTest::addColumn<QString>("misfit");
        for (auto [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgresql", Engine::PostgreSQL}}) {
            QTest::newRow(QByteArray(QByteArray(tag) + " letter among the digits").constData())
                << engine << QStringLiteral("IV00200A001");
            QTest::newRow(QByteArray(QByteArray(tag) + " five digits").constData())
                << engine << QStringLiteral("IV00299999");
        }
    }

    // One workstation stored a number that is no number of the series (by hand, from another
    // program); another workstation goes on numbering the series past it.
    void numbersThatDoNotFitTheirSeries()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, misfit);
        VT_TEST_DATABASE(db, engine);
        Connection connection;
        for (const char* number : {"IV002000001", "IV002000002", "IV002000003"})
            insertDocument(connection, QString::fromLatin1(number));
        insertDocument(connection, misfit);

        // The worker receives the database folder, a count of 2 and the head. With a misfit beside
        // 000001 to 000003, it must still save 000004 and 000005. Its error channel is forwarded
        // so its diagnostics appear in this test's output, and it gets 60 seconds to finish.
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(QCoreApplication::applicationDirPath() + QStringLiteral("/numbering_worker"),
                     {db.folder(), QStringLiteral("2"), kSales.head});
        QVERIFY(worker.waitForFinished(60000));
        QCOMPARE(worker.exitCode(), 0);

        const Rows rows =
            Sql(connection).add(QStringLiteral("select inv_no from invoice order by inv_no")).open();
        QStringList numbers;
        for (qsizetype row = 0; row < rows.size(); ++row)
            numbers.append(rows.text(row, QStringLiteral("inv_no")));
        // The whole sorted list goes into the failure message, so a wrong draw can be read off
        // directly.
        QVERIFY2(numbers.contains(QStringLiteral("IV002000004")), qPrintable(numbers.join(QLatin1Char(' '))));
        QVERIFY2(numbers.contains(QStringLiteral("IV002000005")), qPrintable(numbers.join(QLatin1Char(' '))));
    }

    void twoWorkstationsSavingAtOnce_data() { test::addEngineRows(); }

    // Two workers each save 200 numbers into an empty series at the same time.
    void twoWorkstationsSavingAtOnce()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        constexpr int perProcess = 200;

        const QString worker = QCoreApplication::applicationDirPath() + QStringLiteral("/numbering_worker");
        QProcess first;
        QProcess second;
        for (QProcess* process : {&first, &second}) {
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(worker, {db.folder(), QString::number(perProcess), kSales.head});
        }
        // Both processes are started before either is awaited, so their saves overlap. Each gets
        // up to 300 seconds and must exit normally with code 0.
        for (QProcess* process : {&first, &second}) {
            QVERIFY(process->waitForFinished(300000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }

        Connection connection;
        const Rows rows = Sql(connection).add(QStringLiteral("select inv_no from invoice")).open();
        QSet<QString> numbers;
        for (const QSqlRecord& row : rows.records())
            numbers.insert(row.value(0).toString());
        // 400 rows holding 400 distinct numbers means no number was saved twice. The presence of
        // 000001 and 000400 shows the series began at the first number and went up to the total
        // count of saves.
        QCOMPARE(rows.size(), 2 * perProcess);
        QCOMPARE(numbers.size(), 2 * perProcess);
        QVERIFY(numbers.contains(QStringLiteral("IV002000001")));
        QVERIFY(numbers.contains(QStringLiteral("IV002000400")));
    }
};

// Creates a core application without windows, which QProcess and applicationDirPath need.
QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
