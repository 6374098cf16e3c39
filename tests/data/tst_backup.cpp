#include "data/backup.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/database_use_lock.h"
#include "data/sql.h"
#include "support/database_user_process.h"
#include "support/test_database.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace vt;
using test::DatabaseUserProcess;
namespace texts = vt::backup_texts;

namespace {

const QString kUser = QStringLiteral(VT_DATABASE_USER);

struct Run
{
    int exitCode = -1;
    QString errors;
    QString output;
};

// The real program; `fileSizeLimit` bytes, when given, is the most it may write to any file, as
// on a disk that fills up on the way.
Run runProgram(const QStringList& arguments, qint64 fileSizeLimit = 0)
{
    QProcess program;
    if (fileSizeLimit > 0)
        program.setChildProcessModifier([fileSizeLimit] {
            // A write past the limit then fails with EFBIG instead of ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    program.start(QStringLiteral(VT_PROGRAM), arguments);
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardError()),
            QString::fromUtf8(program.readAllStandardOutput())};
}

// Every file below the folder with a hash of its bytes: what "nothing changed" is checked against.
// The lock file comes and goes with the copies that use the folder.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() == QLatin1String(kUseLockFileName))
            continue;
        QFile file(path);
        QByteArray hash;
        if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
        files.insert(QDir(folder).relativeFilePath(path), hash);
    }
    return files;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void addCustomer(const QString& code)
{
    Connection connection;
    Sql::insert(connection, QStringLiteral("customer"),
                {{QStringLiteral("cust_no"), code}, {QStringLiteral("cust_name"), QStringLiteral("ลูกค้า")}});
}

int customers(const QString& code)
{
    Connection connection;
    return Sql(connection)
        .add(QStringLiteral("select cust_no from customer where cust_no = :code"))
        .bind(QStringLiteral("code"), code)
        .open()
        .size();
}

QStringList backupsIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

const QDateTime kMorning(QDate(2025, 3, 31), QTime(9, 0));

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Clock::release(); }

    // Three workstations save documents (a header and its line each) while backups are taken. Every
    // backup passes its check and holds whole documents: all committed before it began, none that
    // were never committed. The last one restored gives exactly what it holds.
    void backupsWhileWorkstationsWrite_data() { test::addEngineRows(); }
    void backupsWhileWorkstationsWrite()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        QTemporaryDir target;
        std::vector<std::unique_ptr<QProcess>> writers;
        for (const char* workstation : {"1", "2", "3"}) {
            auto writer = std::make_unique<QProcess>();
            writer->start(kUser, {QStringLiteral("save"), db.folder(), QStringLiteral("150"),
                                  QString::fromLatin1(workstation)});
            QVERIFY(writer->waitForReadyRead(20000));
            writers.push_back(std::move(writer));
        }
        QSet<QString> committed;
        const auto readCommitted = [&] {
            for (const auto& writer : writers)
                for (const QByteArray& line : writer->readAllStandardOutput().split('\n'))
                    if (!line.trimmed().isEmpty())
                        committed.insert(QString::fromLatin1(line.trimmed()));
        };
        QList<std::pair<BackupSummary, qsizetype>> made; // with the documents committed before it
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(100);
            readCommitted();
            const qsizetype before = committed.size();
            made.append({MakeBackup(db.settings(), target.path(), kMorning.addSecs(i)), before});
        }
        for (const auto& writer : writers) {
            QVERIFY(writer->state() == QProcess::NotRunning || writer->waitForFinished(120000));
            QVERIFY2(writer->exitCode() == 0, writer->readAllStandardError().constData());
        }
        readCommitted();
        QCOMPARE(committed.size(), 450);
        // The first was taken in the middle of the work.
        QVERIFY2(made.first().first.documents < 450,
                 qPrintable(QString::number(made.first().first.documents)));
        for (const auto& [backup, before] : made) {
            const BackupSummary read = ReadBackup(backup.path);
            QCOMPARE(read.documents, backup.documents);
            QVERIFY2(backup.documents >= before && backup.documents <= 450,
                     qPrintable(QStringLiteral("%1 of %2").arg(backup.documents).arg(before)));
        }
        {
            Connection connection;
            const Rows rows = Sql(connection).add(QStringLiteral("select inv_no from invoice")).open();
            QCOMPARE(rows.size(), 450);
        }
        const BackupSummary last = made.last().first;
        const BackupSummary keptAside = RestoreBackup(db.settings(), last.path, kMorning.addSecs(60));
        QCOMPARE(ReadBackup(keptAside.path).documents, 450);
        Connection connection;
        const Rows headers =
            Sql(connection).add(QStringLiteral("select inv_no from invoice order by inv_no")).open();
        const Rows lines =
            Sql(connection).add(QStringLiteral("select inv_no from invoice1 order by inv_no")).open();
        QCOMPARE(headers.size(), last.documents);
        QCOMPARE(lines.size(), headers.size());
        for (qsizetype row = 0; row < headers.size(); ++row) {
            const QString number = headers.text(row, QStringLiteral("inv_no"));
            QVERIFY(committed.contains(number));
            QCOMPARE(lines.text(row, QStringLiteral("inv_no")), number);
        }
        // The numbers run without gaps per workstation: a document saved before another is never
        // missing while the later one is there.
        for (const char workstation : {'1', '2', '3'}) {
            int highest = 0, count = 0;
            for (qsizetype row = 0; row < headers.size(); ++row)
                if (const QString number = headers.text(row, QStringLiteral("inv_no"));
                    number.at(4) == QLatin1Char(workstation)) {
                    highest = std::max(highest, number.mid(5).toInt());
                    ++count;
                }
            QCOMPARE(count, highest);
        }
    }

    // A disk that fills up on the way (the program may write no more than the limit to a file):
    // refused with exit code 1, no half backup, the older backup exactly as it was, and the data
    // folder untouched.
    void fullDiskLeavesOlderBackupsIntact_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("database copy cut short") << qint64(64 * 1024);
        QTest::newRow("photographs cut short") << qint64(1024 * 1024);
    }
    void fullDiskLeavesOlderBackupsIntact()
    {
        QFETCH(qint64, limit);
        VT_TEST_DATABASE(db, Engine::SQLite);
        writeFile(db.folder() + QStringLiteral("picture/car.jpg"), QByteArray(3 * 1024 * 1024, 'p'));
        QVERIFY(QFileInfo(db.settings().DatabaseFile).size() > 64 * 1024);
        QVERIFY(QFileInfo(db.settings().DatabaseFile).size() < 1024 * 1024);
        QTemporaryDir target;
        const BackupSummary older = MakeBackup(db.settings(), target.path(), kMorning);
        const auto olderFiles = snapshot(target.path());
        const auto dataFiles = snapshot(db.folder());

        const Run run = runProgram(
            {QStringLiteral("--backup"), target.path(), QStringLiteral("--data-folder"), db.folder()}, limit);
        QVERIFY2(run.exitCode == 1, qPrintable(QString::number(run.exitCode) + run.errors));
        QVERIFY2(run.errors.startsWith(texts::kCopyFailed.section(u'(', 0, 0)), qPrintable(run.errors));
        QCOMPARE(backupsIn(target.path()), QStringList{QFileInfo(older.path).fileName()});
        QCOMPARE(snapshot(target.path()), olderFiles);
        QCOMPARE(ReadBackup(older.path).documents, 0);
        auto dataAfter = snapshot(db.folder());
        dataAfter.remove(QLatin1String(kBackupSettingsFileName));
        auto dataBefore = dataFiles;
        dataBefore.remove(QLatin1String(kBackupSettingsFileName));
        QCOMPARE(dataAfter, dataBefore);
    }

    // A backup at the first start of every day of a year, the clock fixed each morning: the last 7
    // days, the last of each of the last 4 weeks and of each of the last 12 months stay, and a
    // backup made by hand in the same folder is never removed.
    void rotationOverAYear()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        const QString folder = AutomaticBackupFolder(db.folder(), ReadBackupPolicy(db.folder()));
        QCOMPARE(folder, db.folder() + QStringLiteral("backup"));
        MakeBackup(db.settings(), folder, QDateTime(QDate(2024, 12, 1), QTime(12, 0)));
        for (QDate day(2025, 1, 1); day <= QDate(2025, 12, 31); day = day.addDays(1)) {
            Clock::fix(QDateTime(day, QTime(8, 30)));
            QVERIFY(BackupAtStartOfDay(db.settings(), Clock::now()));
            if (day.day() == 15) {
                // Started again later that day: the day has its backup.
                Clock::fix(QDateTime(day, QTime(13, 0)));
                QVERIFY(!BackupAtStartOfDay(db.settings(), Clock::now()));
            }
        }
        QStringList expected{QStringLiteral("backup-2567-12-01_120000")};
        // Months, then weeks (ISO weeks: 31 December 2025 is a Wednesday), then days.
        for (const char* date :
             {"01-31", "02-28", "03-31", "04-30", "05-31", "06-30", "07-31", "08-31", "09-30", "10-31",
              "11-30", "12-14", "12-21", "12-25", "12-26", "12-27", "12-28", "12-29", "12-30", "12-31"})
            expected.append(QStringLiteral("auto-2568-%1_083000").arg(QString::fromLatin1(date)));
        expected.sort();
        QCOMPARE(backupsIn(folder), expected);
        const std::optional<GoodBackup> last = LastGoodBackup(db.folder());
        QVERIFY(last);
        QCOMPARE(last->madeAt, QDateTime(QDate(2025, 12, 31), QTime(8, 30)));
        QCOMPARE(last->path, QDir::toNativeSeparators(folder + QStringLiteral("/auto-2568-12-31_083000")));
        QVERIFY(LastBackupText(db.folder()).contains(QStringLiteral("31/12/2568")));
    }

    // Settings of their own: fewer kept, another folder.
    void rotationFollowsTheSettings()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        QTemporaryDir usb;
        WriteBackupPolicy(db.folder(), BackupPolicy{usb.path(), 2, 1, 0});
        for (int day = 1; day <= 10; ++day)
            QVERIFY(BackupAtStartOfDay(db.settings(), QDateTime(QDate(2025, 6, day), QTime(8, 0))));
        // 10 June is a Tuesday: its week's newest is itself.
        QCOMPARE(backupsIn(usb.path()), (QStringList{QStringLiteral("auto-2568-06-09_080000"),
                                                     QStringLiteral("auto-2568-06-10_080000")}));
        QVERIFY(!QFileInfo::exists(db.folder() + QStringLiteral("backup")));
    }

    // The closing backup is made only by the last copy to close.
    void closingBackupWaitsForTheLastCopy()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        {
            DatabaseUserProcess other(kUser, QStringLiteral("share"), db.folder());
            QVERIFY2(other.isReady(), qPrintable(other.errorText()));
            QVERIFY(!BackupAtClose(db.settings(), kMorning));
            QVERIFY(other.finish());
        }
        QVERIFY(BackupAtClose(db.settings(), kMorning));
        QCOMPARE(backupsIn(db.folder() + QStringLiteral("backup")),
                 QStringList{QStringLiteral("auto-2568-03-31_090000")});
    }

    // Restore puts the database, logo and photographs back, and keeps what was there aside first.
    void restoreRoundTrip_data() { test::addEngineRows(); }
    void restoreRoundTrip()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        writeFile(db.folder() + QStringLiteral("picture/car.jpg"), "old car");
        QTemporaryDir target;
        const BackupSummary backup = MakeBackup(db.settings(), target.path(), kMorning);
        addCustomer(QStringLiteral("C0100"));
        writeFile(db.folder() + QStringLiteral("picture/new.jpg"), "new car");
        writeFile(db.folder() + QStringLiteral("logo.bmp"), "new logo");
        const QByteArray oldLogo = readFile(backup.path + QStringLiteral("/logo.bmp"));

        const Run run = runProgram(
            {QStringLiteral("--restore"), backup.path, QStringLiteral("--data-folder"), db.folder()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY2(run.output.contains(QStringLiteral("31/03/2568")), qPrintable(run.output));
        QCOMPARE(customers(QStringLiteral("C0100")), 0);
        QCOMPARE(readFile(db.folder() + QStringLiteral("logo.bmp")), oldLogo);
        QVERIFY(!QFileInfo::exists(db.folder() + QStringLiteral("picture/new.jpg")));
        QCOMPARE(readFile(db.folder() + QStringLiteral("picture/car.jpg")), QByteArray("old car"));
        // Nothing of the restore's own left in the data folder.
        for (const QString& name :
             QDir(db.folder()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY2(!name.startsWith(u'.'), qPrintable(name));

        const QStringList kept = backupsIn(db.folder() + QStringLiteral("backup"));
        QCOMPARE(kept.size(), 1);
        const QString keptPath = db.folder() + QStringLiteral("backup/") + kept.first();
        QVERIFY(run.output.contains(QDir::toNativeSeparators(keptPath)));
        QCOMPARE(readFile(keptPath + QStringLiteral("/logo.bmp")), QByteArray("new logo"));
        QVERIFY(QFileInfo::exists(keptPath + QStringLiteral("/picture/new.jpg")));
        // The kept-aside data comes back just as well.
        RestoreBackup(db.settings(), keptPath, kMorning.addDays(1));
        QCOMPARE(customers(QStringLiteral("C0100")), 1);
    }

    // Refused with nothing written: another copy has the database open, the backup is damaged or no
    // backup at all, or the backup is of the other engine.
    void restoreRefused_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("problem");
        for (const auto& [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgresql", Engine::PostgreSQL}}) {
            QTest::addRow("%s another copy open", tag) << engine << "open";
            QTest::addRow("%s no backup", tag) << engine << "none";
            QTest::addRow("%s other engine", tag) << engine << "engine";
        }
        QTest::newRow("sqlite damaged pages") << Engine::SQLite << "damaged";
        QTest::newRow("sqlite cut short") << Engine::SQLite << "cut";
        QTest::newRow("postgresql damaged dump") << Engine::PostgreSQL << "damaged";
    }
    void restoreRefused()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, problem);
        // A backup of the other engine's data folder, made first: the later test database is the
        // process's data folder.
        const Engine otherEngine = engine == Engine::SQLite ? Engine::PostgreSQL : Engine::SQLite;
        QTemporaryDir target;
        std::optional<BackupSummary> otherBackup;
        if (problem == QLatin1String("engine")) {
            VT_TEST_DATABASE(otherDb, otherEngine);
            otherBackup = MakeBackup(otherDb.settings(), target.path(), kMorning.addDays(-1));
        }
        VT_TEST_DATABASE(db, engine);
        BackupSummary backup = MakeBackup(db.settings(), target.path(), kMorning);
        const QString file = backup.path + (engine == Engine::SQLite ? QStringLiteral("/dat_rent.abs")
                                                                     : QStringLiteral("/dat_rent.dump"));
        QByteArray bytes = readFile(file);
        if (problem == QLatin1String("damaged")) {
            // Garbage over the middle of the file, as a bad sector leaves it.
            for (qsizetype i = bytes.size() / 3; i < bytes.size() / 3 + 8192 && i < bytes.size(); ++i)
                bytes[i] = char(i * 7);
            writeFile(file, bytes);
        } else if (problem == QLatin1String("cut")) {
            writeFile(file, bytes.left(bytes.size() / 2));
        } else if (problem == QLatin1String("none")) {
            backup.path = target.path();
        } else if (problem == QLatin1String("engine")) {
            backup = *otherBackup;
        }
        addCustomer(QStringLiteral("C0200"));
        const auto before = snapshot(db.folder());
        std::optional<DatabaseUserProcess> other;
        if (problem == QLatin1String("open")) {
            other.emplace(kUser, QStringLiteral("hold"), db.folder());
            QVERIFY2(other->isReady(), qPrintable(other->errorText()));
        }
        const Run run = runProgram(
            {QStringLiteral("--restore"), backup.path, QStringLiteral("--data-folder"), db.folder()});
        if (other)
            QVERIFY(other->finish());
        QVERIFY2(run.exitCode == 2, qPrintable(QString::number(run.exitCode) + run.errors));
        QVERIFY(!run.errors.trimmed().isEmpty());
        QCOMPARE(customers(QStringLiteral("C0200")), 1);
        auto after = snapshot(db.folder());
        if (engine == Engine::SQLite)
            QCOMPARE(after, before);
        else
            QCOMPARE(after.keys(), before.keys());
    }

    // What the command line refuses (exit code 2, nothing written) and what it does.
    void backupCommand_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("into"); // relative to the data folder, or "target"
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("sqlite elsewhere") << Engine::SQLite << "target" << 0 << texts::kSameDisk;
        QTest::newRow("postgresql elsewhere") << Engine::PostgreSQL << "target" << 0 << texts::kSameDisk;
        QTest::newRow("sqlite beside the database") << Engine::SQLite << "backup" << 0 << QString();
        QTest::newRow("into the photographs")
            << Engine::SQLite << "picture" << 2 << QStringLiteral("picture");
        QTest::newRow("onto the database")
            << Engine::SQLite << "dat_rent.abs" << 2 << QStringLiteral("dat_rent.abs");
        QTest::newRow("onto the logo") << Engine::SQLite << "logo.bmp" << 2 << QStringLiteral("logo.bmp");
    }
    void backupCommand()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, into);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        VT_TEST_DATABASE(db, engine);
        QDir().mkpath(db.folder() + QStringLiteral("picture"));
        QTemporaryDir target;
        const QString out = into == QLatin1String("target") ? target.path() : db.folder() + into;
        const auto before = snapshot(db.folder());
        const Run run =
            runProgram({QStringLiteral("--backup"), out, QStringLiteral("--data-folder"), db.folder()});
        QVERIFY2(run.exitCode == exitCode, qPrintable(QString::number(run.exitCode) + run.errors));
        QVERIFY2((exitCode == 0 ? run.errors + run.output : run.errors).contains(says),
                 qPrintable(run.errors));
        if (exitCode != 0) {
            QCOMPARE(snapshot(db.folder()), before);
            return;
        }
        const QStringList made = backupsIn(out);
        QCOMPARE(made.size(), 1);
        QVERIFY(run.output.contains(QDir::toNativeSeparators(QDir(out).filePath(made.first()))));
        QCOMPARE(ReadBackup(QDir(out).filePath(made.first())).engine, engine);
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
