// The program's command-line entry points, run as the real program in its own process.
#include "data/connection.h"
#include "data/password_hash.h"
#include "data/sql.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <unistd.h>

using namespace vt;
using namespace Qt::StringLiterals;

namespace {

struct Run
{
    int exitCode = -1; // -1: crashed or did not finish
    QString errors;
    QString output;
};

Run run(const QStringList& arguments, const QString& workingDirectory = QString(),
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 120000)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        program.setWorkingDirectory(workingDirectory);
    program.start(QStringLiteral(VT_PROGRAM), arguments);
    if (!program.waitForFinished(timeoutMs)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardError()),
            QString::fromUtf8(program.readAllStandardOutput())};
}

QStringList serverArguments(const PostgresTarget& target)
{
    return {QStringLiteral("--postgres-host"),     target.host,
            QStringLiteral("--postgres-port"),     QString::number(target.port),
            QStringLiteral("--postgres-user"),     target.user,
            QStringLiteral("--postgres-database"), target.database};
}

// Every file and folder below `folder`, relative to it.
QStringList contents(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(folder).relativeFilePath(it.next()));
    names.sort();
    return names;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QString pdfText(const QString& path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

QString storedAdminPassword(const QString& folder)
{
    Connection connection(ConnectionSettings::forDataFolder(NormalisedDataFolder(folder)));
    return Sql(connection)
        .add(QStringLiteral("select passwd from kalder where usrname = 'admin'"))
        .open()
        .text(0, QStringLiteral("passwd"));
}

// A small file system of its own that a test can fill. Mounting needs root and the right to mount,
// which a build machine may not give: the test is then skipped with a message.
class SmallDisk
{
public:
    explicit SmallDisk(const QString& size)
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=") + size, QStringLiteral("tmpfs"), dir_.path()});
        mounted_ = mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit &&
                   mount.exitCode() == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {dir_.path()});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return mounted_; }
    QString path(const QString& name = QString()) const { return QDir(dir_.path()).filePath(name); }
    bool resize(const QString& size) const
    {
        return QProcess::execute(
                   QStringLiteral("mount"),
                   {QStringLiteral("-o"), QStringLiteral("remount,size=") + size, dir_.path()}) == 0;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

#define VT_SMALL_DISK(name, size)                                                                            \
    SmallDisk name(size);                                                                                    \
    if (!name.isMounted())                                                                                   \
    QSKIP("cannot mount a small tmpfs here (needs root and the right to mount): the full-disk case is not "  \
          "tried")

const QString kSale = QStringLiteral("SLRX1000001");

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A command that cannot mean what it says writes nothing at all, not even in the working folder.
    void initRefusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environmentPassword"); // "-" when not set
        QTest::addColumn<QString>("message");
        const QString noFolder = new_database_texts::kNoFolder;
        const QString emptyPassword = new_database_texts::kEmptyPassword;
        const QString noServerDatabase = QStringLiteral("--postgres-database");
        QTest::newRow("empty folder") << QStringList{u"--init-database"_s, u""_s} << u"-"_s << noFolder;
        QTest::newRow("blank folder") << QStringList{u"--init-database"_s, u"  "_s} << u"-"_s << noFolder;
        QTest::newRow("empty password flag")
            << QStringList{u"--init-database"_s, u"data"_s, u"--admin-password"_s, u""_s} << u"-"_s
            << emptyPassword;
        QTest::newRow("empty password flag beats the environment")
            << QStringList{u"--init-database"_s, u"data"_s, u"--admin-password"_s, u""_s} << u"4321"_s
            << emptyPassword;
        QTest::newRow("empty password in the environment")
            << QStringList{u"--init-database"_s, u"data"_s} << u""_s << emptyPassword;
        QTest::newRow("server without a database")
            << QStringList{u"--init-database"_s, u"data"_s, u"--postgres-host"_s, u"localhost"_s} << u"-"_s
            << noServerDatabase;
        QTest::newRow("port without a database")
            << QStringList{u"--init-database"_s, u"data"_s, u"--postgres-port"_s, u"5433"_s} << u"-"_s
            << noServerDatabase;
        QTest::newRow("user without a database")
            << QStringList{u"--init-database"_s, u"data"_s, u"--postgres-user"_s, u"tiltra"_s} << u"-"_s
            << noServerDatabase;
        QTest::newRow("empty server database")
            << QStringList{u"--init-database"_s, u"data"_s, u"--postgres-database"_s, u""_s} << u"-"_s
            << noServerDatabase;
        QTest::newRow("bad port") << QStringList{u"--init-database"_s,     u"data"_s,
                                                 u"--postgres-database"_s, u"x"_s,
                                                 u"--postgres-port"_s,     u"54x"_s}
                                  << u"-"_s << u"54x"_s;
        QTest::newRow("stray argument")
            << QStringList{u"--init-database"_s, u"data"_s, u"extra"_s} << u"-"_s << "extra";
    }

    void initRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environmentPassword);
        QFETCH(QString, message);
        QTemporaryDir working;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("VT_ADMIN_PASSWORD"));
        if (environmentPassword != QLatin1String("-"))
            environment.insert(QStringLiteral("VT_ADMIN_PASSWORD"), environmentPassword);
        const Run result = run(arguments, working.path(), environment);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
        QCOMPARE(contents(working.path()), QStringList());
    }

    // Help and version answer at once; a line the program cannot take at its word is refused in one line
    // naming what is wrong, before any window, database or file: a script never waits on a login.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("says");
        const QString report = u"--report"_s, print = u"--print-pdf"_s, init = u"--init-database"_s;
        const QStringList tax = {report, u"TsTax2"_s, u"--month"_s, u"03/2567"_s, u"--csv"_s, u"tax.csv"_s};
        const QStringList pdf = {print, kSale, u"sale.pdf"_s};
        const QString help = u"--help"_s;
        QTest::newRow("help") << QStringList{help} << 0
                              << QStringList{u"--init-database FOLDER"_s, u"--print-pdf NUMBER OUT.pdf"_s,
                                             u"--report NAME"_s,          u"TsTax2"_s,
                                             u"ตัวอย่าง / example"_s,       u"--backup OUT"_s,
                                             u"--restore BACKUP"_s,        u"--print NUMBER"_s,
                                             u"--printer QUEUE"_s};
        QTest::newRow("-h") << QStringList{u"-h"_s} << 0 << QStringList{u"--copy 1|2"_s};
        QTest::newRow("help names the card reader")
            << QStringList{help} << 0 << QStringList{u"--read-id-card"_s, u"JSON"_s};
        QTest::newRow("version") << QStringList{u"--version"_s} << 0 << QStringList{u"Vanta Tiltra 3.0"_s};
        QTest::newRow("misspelled print") << QStringList{u"--print-pdff"_s, u"X"_s, u"y.pdf"_s} << 2
                                          << QStringList{u"--print-pdff"_s, help};
        QTest::newRow("misspelled report")
            << QStringList{u"--reprot"_s, u"TsTax2"_s} << 2 << QStringList{u"--reprot"_s, help};
        QTest::newRow("misspelled init")
            << QStringList{u"--init-databse"_s, u"data"_s} << 2 << QStringList{u"--init-databse"_s};
        QTest::newRow("misspelled option of print")
            << pdf + QStringList{u"--cpy"_s, u"2"_s} << 2 << QStringList{u"--cpy"_s};
        QTest::newRow("misspelled option of report")
            << tax + QStringList{u"--monht"_s, u"03/2567"_s} << 2 << QStringList{u"--monht"_s};
        QTest::newRow("misspelled option of init")
            << QStringList{init, u"data"_s, u"--dmeo"_s} << 2 << QStringList{u"--dmeo"_s};
        QTest::newRow("single dash") << QStringList{u"-x"_s} << 2 << QStringList{u"-x"_s};
        QTest::newRow("print without a number") << QStringList{print} << 2 << QStringList{print};
        QTest::newRow("report month without a value")
            << QStringList{report, u"TsTax2"_s, u"--month"_s} << 2 << QStringList{u"--month"_s};
        QTest::newRow("flag with a value")
            << QStringList{init, u"data"_s, u"--demo=yes"_s} << 2 << QStringList{u"--demo"_s};
        QTest::newRow("report and print")
            << tax + QStringList{print, kSale} << 2 << QStringList{report, print};
        QTest::newRow("init and report")
            << QStringList{init, u"data"_s, report, u"TsTax2"_s} << 2 << QStringList{init, report};
        QTest::newRow("print's option on a report")
            << tax + QStringList{u"--copy"_s, u"2"_s} << 2 << QStringList{u"--copy"_s};
        QTest::newRow("report's option on a print")
            << pdf + QStringList{u"--month"_s, u"03/2567"_s} << 2 << QStringList{u"--month"_s};
        QTest::newRow("init's option without a command")
            << QStringList{u"--demo"_s} << 2 << QStringList{u"--demo"_s, init};
        QTest::newRow("data folder without a command")
            << QStringList{u"--data-folder"_s, u"x"_s} << 2 << QStringList{u"--data-folder"_s};
        QTest::newRow("stray word without a command")
            << QStringList{u"report"_s} << 2 << QStringList{u"report"_s};
        QTest::newRow("print without its file")
            << QStringList{print, kSale} << 2 << QStringList{u"OUT.pdf"_s};
        QTest::newRow("print with two files")
            << pdf + QStringList{u"other.pdf"_s} << 2 << QStringList{u"other.pdf"_s};
        QTest::newRow("report with a stray word")
            << tax + QStringList{u"extra"_s} << 2 << QStringList{u"extra"_s};
        QTest::newRow("print copy 3")
            << pdf + QStringList{u"--copy"_s, u"3"_s} << 2 << QStringList{u"--copy"_s};
        QTest::newRow("backup without a folder")
            << QStringList{u"--backup"_s} << 2 << QStringList{u"--backup"_s};
        QTest::newRow("backup and restore") << QStringList{u"--backup"_s, u"out"_s, u"--restore"_s, u"b"_s}
                                            << 2 << QStringList{u"--backup"_s, u"--restore"_s};
        QTest::newRow("report's option on a backup")
            << QStringList{u"--backup"_s, u"out"_s, u"--csv"_s, u"x.csv"_s} << 2 << QStringList{u"--csv"_s};
        QTest::newRow("restore with a stray word")
            << QStringList{u"--restore"_s, u"b"_s, u"extra"_s} << 2 << QStringList{u"extra"_s};
        // Nothing to back up or restore into: app_path.txt names no data folder.
        QTest::newRow("backup without a data folder")
            << QStringList{u"--backup"_s, u"out"_s} << 2 << QStringList{u"app_path.txt"_s};
        QTest::newRow("restore without a data folder")
            << QStringList{u"--restore"_s, u"b"_s} << 2 << QStringList{u"app_path.txt"_s};
        QTest::newRow("read-id-card with a value")
            << QStringList{u"--read-id-card=x"_s} << 2 << QStringList{u"--read-id-card"_s};
        QTest::newRow("read-id-card with a report's option")
            << QStringList{u"--read-id-card"_s, u"--csv"_s, u"x.csv"_s} << 2 << QStringList{u"--csv"_s};
        QTest::newRow("read-id-card and backup")
            << QStringList{u"--read-id-card"_s, u"--backup"_s, u"out"_s} << 2
            << QStringList{u"--read-id-card"_s, u"--backup"_s};
        const QStringList toPrinter = {u"--print"_s, kSale};
        QTest::newRow("print to a printer with a file")
            << toPrinter + QStringList{u"sale.pdf"_s} << 2 << QStringList{u"sale.pdf"_s};
        QTest::newRow("printer for a PDF")
            << pdf + QStringList{u"--printer"_s, u"laser"_s} << 2 << QStringList{u"--printer"_s, u"--print"_s};
        QTest::newRow("print and print-pdf") << toPrinter + pdf << 2 << QStringList{u"--print"_s, print};
        QTest::newRow("print without a queue name")
            << toPrinter + QStringList{u"--printer"_s} << 2 << QStringList{u"--printer"_s};
        QTest::newRow("window option on a command")
            << pdf + QStringList{u"-platform"_s, u"offscreen"_s} << 2 << QStringList{u"-platform"_s};
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, says);
        QTemporaryDir working;
        // app_path.txt names no data folder, so a command that got past its refusal would fail with 1,
        // and one that opened the windows would wait for a login: the short wait catches both.
        const Run result = run(arguments, working.path(), QProcessEnvironment::systemEnvironment(), 15000);
        QVERIFY2(result.exitCode == exitCode, qPrintable(QString::number(result.exitCode) + result.errors));
        const QString text = exitCode == 0 ? result.output : result.errors;
        for (const QString& word : says)
            QVERIFY2(text.contains(word), qPrintable(word + u" not in: "_s + text));
        if (exitCode == 2)
            QCOMPARE(result.errors.trimmed().count(u'\n'), 0);
        QCOMPARE(contents(working.path()), QStringList());
    }

    // The flag wins over the environment, the environment over the default.
    void adminPassword_data()
    {
        QTest::addColumn<QStringList>("flag");
        QTest::addColumn<QString>("environmentPassword"); // "-" when not set
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << QStringList{} << "-" << u"1234"_s;
        QTest::newRow("environment") << QStringList{} << u"4321"_s << u"4321"_s;
        QTest::newRow("flag") << QStringList{u"--admin-password"_s, u"5678"_s} << u"-"_s << u"5678"_s;
        QTest::newRow("flag over environment")
            << QStringList{u"--admin-password"_s, u"5678"_s} << u"4321"_s << u"5678"_s;
        QTest::newRow("flag over empty environment")
            << QStringList{u"--admin-password"_s, u"5678"_s} << u""_s << u"5678"_s;
    }

    void adminPassword()
    {
        QFETCH(QStringList, flag);
        QFETCH(QString, environmentPassword);
        QFETCH(QString, expected);
        QTemporaryDir working;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("VT_ADMIN_PASSWORD"));
        if (environmentPassword != QLatin1String("-"))
            environment.insert(QStringLiteral("VT_ADMIN_PASSWORD"), environmentPassword);
        const QString folder = working.filePath(QStringLiteral("data"));
        const Run result =
            run(QStringList{QStringLiteral("--init-database"), folder} + flag, working.path(), environment);
        QCOMPARE(result.exitCode, 0);
        const QString stored = storedAdminPassword(folder);
        QVERIFY(VerifyPassword(stored, expected));
        QVERIFY(!VerifyPassword(stored, QString()));
    }

    // A folder that cannot take the pictures fails the command; the database is not left behind,
    // and once the folder is put right the same command succeeds. On PostgreSQL the tables were
    // already made when the failure came: they go with the transaction.
    void initFailsOnAnUnwritablePictureFolder_data() { test::addEngineRows(); }

    void initFailsOnAnUnwritablePictureFolder()
    {
        QFETCH(Engine, engine);
        QStringList extra;
        std::optional<test::EmptyServerDatabase> server;
        if (engine == Engine::PostgreSQL) {
            if (!test::testServer()) {
                if (qEnvironmentVariableIsSet("VT_REQUIRE_POSTGRES"))
                    QFAIL("no PostgreSQL test server although VT_REQUIRE_POSTGRES is set");
                QSKIP("no PostgreSQL test server");
            }
            server.emplace();
            QVERIFY2(server->error().isEmpty(), qPrintable(server->error()));
            extra = serverArguments(server->target());
        }
        QTemporaryDir working;
        const QString folder = working.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(folder));
        // A file where the picture folder belongs: as root, a folder without write permission
        // would not stop us.
        QVERIFY(writeBytes(folder + QStringLiteral("/picture"), "not a folder"));

        const QStringList arguments = QStringList{QStringLiteral("--init-database"), folder} + extra;
        const Run failed = run(arguments, working.path());
        QCOMPARE(failed.exitCode, 1);
        QVERIFY2(failed.errors.contains(QStringLiteral("picture")), qPrintable(failed.errors));
        for (const QString& name : contents(folder))
            QVERIFY2(name == QLatin1String("picture") || name == QLatin1String("logo.bmp") ||
                         name == QLatin1String("app_path.txt"),
                     qPrintable(name));
        if (server)
            QCOMPARE(server->tableCount(), 0);

        QVERIFY(QFile::remove(folder + QStringLiteral("/picture")));
        const Run retry = run(arguments, working.path());
        QVERIFY2(retry.exitCode == 0, qPrintable(retry.errors));
        QVERIFY(VerifyPassword(storedAdminPassword(folder), QStringLiteral("1234")));
        if (server)
            QVERIFY(server->tableCount() > 20);
        QVERIFY(!contents(folder).join(u' ').contains(QStringLiteral(".vt-new")));
    }

    // The disk fills while the folder's files are written, while the tables are made, or at the
    // commit: no database is left, and with room again the same command succeeds.
    void initFailsOnAFullDisk_data()
    {
        QTest::addColumn<QString>("size");
        QTest::newRow("full at the logo") << "64k";
        QTest::newRow("full while the tables are made") << "200k";
        QTest::newRow("full near the end") << "400k";
    }

    void initFailsOnAFullDisk()
    {
        QFETCH(QString, size);
        VT_SMALL_DISK(disk, size);
        const QString folder = disk.path(QStringLiteral("data"));
        const QStringList arguments{QStringLiteral("--init-database"), folder, QStringLiteral("--demo")};
        const Run failed = run(arguments);
        QCOMPARE(failed.exitCode, 1);
        QVERIFY2(!QFile::exists(folder + QStringLiteral("/dat_rent.abs")),
                 qPrintable(contents(folder).join(u' ')));
        QVERIFY(!contents(disk.path()).join(u' ').contains(QStringLiteral(".vt-new")));

        QVERIFY(disk.resize(QStringLiteral("8m")));
        const Run retry = run(arguments);
        QVERIFY2(retry.exitCode == 0, qPrintable(retry.errors));
        Connection connection(ConnectionSettings::forDataFolder(NormalisedDataFolder(folder)));
        QVERIFY(!Sql(connection).add(QStringLiteral("select inv_no from invoice")).open().isEmpty());
    }

    // Killed while the database is being made: nothing counts as a database, and the command
    // runs again.
    void initKilledOnTheWay()
    {
        QTemporaryDir working;
        const QString folder = working.filePath(QStringLiteral("data"));
        const QStringList arguments{QStringLiteral("--init-database"), folder, QStringLiteral("--demo")};
        QProcess program;
        program.start(QStringLiteral(VT_PROGRAM), arguments);
        QVERIFY(program.waitForStarted());
        // Once the database file exists under its temporary name, the tables are being made.
        QDeadlineTimer deadline(60000);
        bool building = false;
        while (!building && !deadline.hasExpired() && program.state() == QProcess::Running) {
            for (const QString& name : contents(folder))
                building = building || (name.contains(QStringLiteral(".vt-new")) &&
                                        name.endsWith(QStringLiteral("dat_rent.abs")));
            if (!building)
                QThread::msleep(1);
        }
        program.kill();
        program.waitForFinished();
        if (program.exitStatus() == QProcess::NormalExit)
            QSKIP("the program finished before it could be stopped");
        QVERIFY(building);
        QVERIFY(!QFile::exists(folder + QStringLiteral("/dat_rent.abs")));

        const Run retry = run(arguments);
        QVERIFY2(retry.exitCode == 0, qPrintable(retry.errors));
        QVERIFY(QFile::exists(folder + QStringLiteral("/dat_rent.abs")));
    }

    // PostgreSQL: the program is held inside its transaction by a lock the test holds, then killed.
    void initKilledInsideTheServerTransaction()
    {
        if (!test::testServer()) {
            if (qEnvironmentVariableIsSet("VT_REQUIRE_POSTGRES"))
                QFAIL("no PostgreSQL test server although VT_REQUIRE_POSTGRES is set");
            QSKIP("no PostgreSQL test server");
        }
        test::EmptyServerDatabase server;
        QVERIFY2(server.error().isEmpty(), qPrintable(server.error()));
        const QString connectionName = QStringLiteral("holder");
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
            holder.setHostName(server.target().host);
            holder.setPort(server.target().port);
            holder.setUserName(server.target().user);
            holder.setDatabaseName(server.target().database);
            QVERIFY2(holder.open(), qPrintable(holder.lastError().text()));
            QSqlQuery query(holder);
            // The program's first table, made but not committed: its own CREATE waits for us.
            QVERIFY(query.exec(QStringLiteral("begin")));
            QVERIFY(query.exec(QStringLiteral("create table velmosys (held integer)")));

            QTemporaryDir working;
            const QString folder = working.filePath(QStringLiteral("data"));
            const QStringList arguments =
                QStringList{QStringLiteral("--init-database"), folder} + serverArguments(server.target());
            QProcess program;
            program.start(QStringLiteral(VT_PROGRAM), arguments);
            QVERIFY(program.waitForStarted());
            bool waiting = false;
            QDeadlineTimer deadline(60000);
            while (!waiting && !deadline.hasExpired() && program.state() == QProcess::Running) {
                QVERIFY(query.exec(QStringLiteral("select pg_stat_clear_snapshot()")));
                QVERIFY(query.exec(QStringLiteral("select count(*) from pg_stat_activity where datname = "
                                                  "current_database() and wait_event_type = 'Lock'")));
                waiting = query.next() && query.value(0).toInt() > 0;
                if (!waiting)
                    QThread::msleep(5);
            }
            QVERIFY(waiting);
            program.kill();
            program.waitForFinished();
            QVERIFY(query.exec(QStringLiteral("rollback")));
            holder.close();

            // The server ends the killed session's transaction: nothing of it stays.
            deadline.setRemainingTime(30000);
            while (server.tableCount() != 0 && !deadline.hasExpired())
                QThread::msleep(20);
            QCOMPARE(server.tableCount(), 0);
            QVERIFY(!QFile::exists(folder + QStringLiteral("/postgres.ini")));
            const Run retry = run(arguments);
            QVERIFY2(retry.exitCode == 0, qPrintable(retry.errors));
            QVERIFY(server.tableCount() > 20);
        }
        QSqlDatabase::removeDatabase(connectionName);
    }

    // Never onto the database or any file of the data folder, however it is named.
    void printRefusesTheDataFolder_data() { test::addEngineRows(); }

    void printRefusesTheDataFolder()
    {
        QFETCH(Engine, engine);
        NewDatabaseOptions options;
        options.demo = true;
        VT_TEST_DATABASE(db, engine, options);
        QTemporaryDir elsewhere;
        const QString database = db.folder() + (engine == Engine::SQLite ? QStringLiteral("dat_rent.abs")
                                                                         : QStringLiteral("postgres.ini"));
        const QString otherEngine = db.folder() + (engine == Engine::SQLite ? QStringLiteral("postgres.ini")
                                                                            : QStringLiteral("dat_rent.abs"));
        const QString hardLink = elsewhere.filePath(QStringLiteral("hard.pdf"));
        QVERIFY(::link(QFile::encodeName(database).constData(), QFile::encodeName(hardLink).constData()) ==
                0);
        const QString symbolicLink = elsewhere.filePath(QStringLiteral("soft.pdf"));
        QVERIFY(QFile::link(database, symbolicLink));

        const QStringList targets{database,
                                  db.folder() + QStringLiteral("app_path.txt"),
                                  db.folder() + QStringLiteral("logo.bmp"),
                                  db.folder() + QStringLiteral("picture/temp.jpg"),
                                  db.folder() + QStringLiteral("picture/new.pdf"),
                                  db.folder() + QStringLiteral("dat_rent.abs-journal"),
                                  db.folder() + QStringLiteral("picture/../dat_rent.abs"),
                                  hardLink,
                                  symbolicLink,
                                  otherEngine};
        for (const QString& target : targets) {
            const bool existed = QFile::exists(target);
            const QByteArray before = bytesOf(target);
            const Run result = run(
                {QStringLiteral("--print-pdf"), kSale, target, QStringLiteral("--data-folder"), db.folder()});
            QVERIFY2(result.exitCode == 2, qPrintable(target + result.errors));
            QVERIFY2(result.errors.contains(QStringLiteral("จะไม่เขียนทับ")), qPrintable(result.errors));
            QCOMPARE(QFile::exists(target), existed);
            QCOMPARE(bytesOf(target), before);
        }
        // Still a working database.
        Connection connection;
        QVERIFY(!Sql(connection).add(QStringLiteral("select inv_no from invoice")).open().isEmpty());

        // An old PDF elsewhere is replaced; the user's own documents may go into the data folder,
        // and be written again.
        const QString old = elsewhere.filePath(QStringLiteral("old.pdf"));
        QVERIFY(writeBytes(old, "an older document"));
        for (const QString& target : QStringList{old, db.folder() + QStringLiteral("sale.pdf"),
                                                 db.folder() + QStringLiteral("sale.pdf")}) {
            const Run result = run(
                {QStringLiteral("--print-pdf"), kSale, target, QStringLiteral("--data-folder"), db.folder()});
            QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
            QVERIFY(pdfText(target).contains(QStringLiteral("SLRX-1-000001")));
        }
    }

    // A disk too full for the document keeps the old file whole, and no part of the new one.
    void printOnAFullDisk()
    {
        NewDatabaseOptions options;
        options.demo = true;
        VT_TEST_DATABASE(db, Engine::SQLite, options);
        VT_SMALL_DISK(disk, QStringLiteral("512k"));
        QByteArray old(20000, 'o');
        QVERIFY(writeBytes(disk.path(QStringLiteral("old.pdf")), old));
        // Leaves about 12 KB: less than the document needs.
        QVERIFY(writeBytes(disk.path(QStringLiteral("filler")), QByteArray(480000, 0)));

        for (const QString& name : {QStringLiteral("old.pdf"), QStringLiteral("new.pdf")}) {
            const Run result = run({QStringLiteral("--print-pdf"), kSale, disk.path(name),
                                    QStringLiteral("--data-folder"), db.folder()});
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(result.errors.contains(QStringLiteral("No space left on device")),
                     qPrintable(result.errors));
            QCOMPARE(contents(disk.path()),
                     (QStringList{QStringLiteral("filler"), QStringLiteral("old.pdf")}));
            QCOMPARE(bytesOf(disk.path(QStringLiteral("old.pdf"))), old);
        }

        // With room again the old file is replaced whole.
        QVERIFY(QFile::remove(disk.path(QStringLiteral("filler"))));
        const Run result = run({QStringLiteral("--print-pdf"), kSale, disk.path(QStringLiteral("old.pdf")),
                                QStringLiteral("--data-folder"), db.folder()});
        QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
        QVERIFY(pdfText(disk.path(QStringLiteral("old.pdf"))).contains(QStringLiteral("SLRX-1-000001")));
        QCOMPARE(contents(disk.path()), QStringList{QStringLiteral("old.pdf")});
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
