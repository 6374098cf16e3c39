// Windows opened on a PostgreSQL server that is shut down and started again: none may crash, each
// works again without being reopened, keeps what was typed, and says in Thai what happened.

#include "billing/creditor_billing_window.h"
#include "data/connection.h"
#include "data/lock_conflicts.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "registers/party_registers.h"
#include "registers/register_texts.h"
#include "rental/rent_window.h"
#include "service/repair_job_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "trading/tmobile.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

// A cluster of the test's own: shutting down the one the other tests share would fail them.
class OwnServer
{
public:
    OwnServer()
    {
        dir_.setAutoRemove(true);
        const QString exports = script(u"start"_s);
        for (const QString& assignment : exports.section(u"export "_s, 1).trimmed().split(u' ')) {
            const QString name = assignment.section(u'=', 0, 0);
            qputenv(name.toLatin1().constData(), assignment.section(u'=', 1).toUtf8());
        }
    }
    ~OwnServer() { script(u"stop"_s); }
    bool isReady() const { return qEnvironmentVariable("VT_TEST_PG_HOST") == dir_.path(); }
    void pause() { script(u"pause"_s); }
    void resume() { script(u"resume"_s); }

private:
    QString script(const QString& action)
    {
        QProcess process;
        process.start(QStringLiteral(VT_SOURCE_DIR "/scripts/postgres-test-server"), {action, dir_.path()});
        process.waitForFinished(120000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    QTemporaryDir dir_{u"/tmp/vt-outage-XXXXXX"_s};
};

// What a window shows in its fields, to tell that it shows the same record again.
QStringList fieldTexts(QWidget* window)
{
    QStringList texts;
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>())
        texts.append(edit->objectName() + u'=' + edit->text());
    return texts;
}

struct Browsed
{
    const char* name;
    std::function<ChildWindow*()> make;
    const char* first; // a command that reads: a move, a refresh or a listing
    const char* last;
};

} // namespace

class TestServerOutage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<OwnServer> server_;
    std::unique_ptr<TestDatabase> db_;

    // Every message since the outage began names the server and is Thai, not the engine's English.
    void checkOutageMessages(const ScriptedDialogs& dialogs)
    {
        QVERIFY(!dialogs.texts().isEmpty());
        for (const QString& text : dialogs.texts()) {
            QVERIFY2(text.contains(u"ติดต่อเครื่องแม่ข่ายฐานข้อมูล"_s), qPrintable(text));
            QVERIFY2(text.contains(qEnvironmentVariable("VT_TEST_PG_HOST")), qPrintable(text));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        server_ = std::make_unique<OwnServer>();
        if (!server_->isReady() && !qEnvironmentVariableIsSet("VT_REQUIRE_POSTGRES"))
            QSKIP("no PostgreSQL server to start");
        QVERIFY2(server_->isReady(), "the test's own PostgreSQL cluster did not start");
        NewDatabaseOptions options;
        options.demo = true;
        db_ = std::make_unique<TestDatabase>(Engine::PostgreSQL, options);
        QVERIFY2(db_->isReady(), qPrintable(db_->error()));
    }
    void cleanupTestCase()
    {
        db_.reset();
        server_.reset();
    }
    void init() { processState() = ProcessState(); }

    // The register keeps an edit through the outage and saves it once the server is back.
    void registerSavesAfterRestart()
    {
        ScriptedDialogs dialogs;
        TRef_Customer window;
        showActive(&window);
        click(&window, "lastButton");
        const QString code = lineEdit(&window, "cust_no")->text();
        click(&window, "editButton");
        type(&window, "cust_tel", u"02-999-0000"_s);

        server_->pause();
        click(&window, "saveButton");
        checkOutageMessages(dialogs);
        QCOMPARE(window.mode(), EditMode::Edit);
        QCOMPARE(lineEdit(&window, "cust_tel")->text(), u"02-999-0000"_s);

        server_->resume();
        dialogs.clear();
        click(&window, "saveButton");
        QCOMPARE(dialogs.texts(), QStringList{});
        QCOMPARE(window.mode(), EditMode::Normal);
        Connection c;
        QCOMPARE(Sql(c)
                     .add(u"select cust_tel from customer where cust_no = :c"_s)
                     .bind(u"c"_s, code)
                     .open()
                     .text(0, u"cust_tel"_s),
                 u"02-999-0000"_s);

        // A cancel after another restart gives the record back and tells only that.
        click(&window, "editButton");
        type(&window, "cust_name", u"ไม่บันทึก"_s);
        server_->pause();
        server_->resume();
        click(&window, "cancelButton");
        QCOMPARE(dialogs.texts(), QStringList{register_texts::kCancelled});
        QVERIFY(lineEdit(&window, "cust_name")->text() != u"ไม่บันทึก"_s);
        click(&window, "firstButton");
        click(&window, "refreshButton");
        QCOMPARE(dialogs.texts(), QStringList{register_texts::kCancelled});
    }

    // The buy/sell header edit keeps what was typed and saves once the server is back.
    void documentHeaderSavesAfterRestart()
    {
        ScriptedDialogs dialogs;
        processState().TradeWindowMode = kTradeModeSell;
        Tmobile window(kTradeModeSell);
        showActive(&window);
        click(&window, "navLast");
        const QString number = window.shownNumber();
        QVERIFY(!number.isEmpty());
        click(&window, "edit");
        type(&window, "reference", u"PO-OUTAGE"_s);

        server_->pause();
        click(&window, "save");
        checkOutageMessages(dialogs);
        QCOMPARE(window.headerState(), EditMode::Edit);
        QCOMPARE(lineEdit(&window, "reference")->text(), u"PO-OUTAGE"_s);

        server_->resume();
        dialogs.clear();
        click(&window, "save");
        QCOMPARE(dialogs.texts(), QStringList{});
        QCOMPARE(window.headerState(), EditMode::Normal);
        Connection c;
        QCOMPARE(Sql(c)
                     .add(u"select ref_order from invoice where inv_no = :n"_s)
                     .bind(u"n"_s, number)
                     .open()
                     .text(0, u"ref_order"_s),
                 u"PO-OUTAGE"_s);
    }

    void windowsReadAgainAfterRestart_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < browsed().size(); ++i)
            QTest::addRow("%s", browsed().at(i).name) << i;
    }

    // Every kind of window opened before the outage reads again once the server is back.
    void windowsReadAgainAfterRestart()
    {
        QFETCH(int, index);
        const Browsed& kind = browsed().at(index);
        ScriptedDialogs dialogs;
        std::unique_ptr<ChildWindow> window(kind.make());
        showActive(window.get());
        click(window.get(), kind.last);
        const QStringList before = fieldTexts(window.get());
        // What the window says of its data (a listing that finds nothing), it says again afterwards.
        const QStringList said = dialogs.texts();
        dialogs.clear();

        server_->pause();
        click(window.get(), kind.first);
        checkOutageMessages(dialogs);

        server_->resume();
        dialogs.clear();
        click(window.get(), kind.first);
        click(window.get(), kind.last);
        QCOMPARE(dialogs.texts(), said + said);
        QCOMPARE(fieldTexts(window.get()), before);
    }

private:
    static const QList<Browsed>& browsed()
    {
        static const QList<Browsed> windows{
            {"register", [] { return new TRef_Customer; }, "firstButton", "lastButton"},
            {"buy/sell", [] { return new Tmobile(kTradeModeSell); }, "navFirst", "navLast"},
            {"rental", [] { return new TRent_Car; }, "firstButton", "lastButton"},
            {"repair job", [] { return new TService_Car; }, "refreshButton", "lastButton"},
            {"billing", [] { return new TR_Bill; }, "btRun", "btRun"},
        };
        return windows;
    }
};

QTEST_MAIN(TestServerOutage)
#include "tst_server_outage.moc"
