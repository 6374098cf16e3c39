#include "app/cash_drawer.h"
#include "app/cash_drawer_window.h"
#include "app/main_window.h"
#include "app/serial_ports.h"
#include "data/connection.h"
#include "data/sql.h"
#include "support/pseudo_terminal.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QAction>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;
using test::PseudoTerminal;
using test::ScriptedDialogs;

namespace {

void setDrawer(const QString& cashDrawer, const QString& comPort)
{
    Connection connection;
    Sql(connection)
        .add(QStringLiteral(" update rent_sys set cash_drawer=:pcash_drawer, com_port=:pcom_port "))
        .bind(QStringLiteral("pcash_drawer"), cashDrawer)
        .bind(QStringLiteral("pcom_port"), comPort)
        .exec();
}

const QString kMissing = QStringLiteral("/nonexistent/ttyVT9");

} // namespace

class TestCashDrawer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(working.isValid());
        QDir::setCurrent(working.path());
    }

    void cleanup()
    {
        qunsetenv("VT_COM1");
        qunsetenv("VT_COM2");
    }

    void portsMapToDevices()
    {
        cleanup();
        QCOMPARE(SerialDeviceName(1), QStringLiteral("/dev/ttyS0"));
        QCOMPARE(SerialDeviceName(2), QStringLiteral("/dev/ttyS1"));
        qputenv("VT_COM2", "/dev/pts/77");
        QCOMPARE(SerialDeviceName(2), QStringLiteral("/dev/pts/77"));
        QCOMPARE(SerialDeviceName(1), QStringLiteral("/dev/ttyS0"));
    }

    void buttonOpensTheDrawer_data()
    {
        QTest::addColumn<QString>("cashDrawer");
        QTest::addColumn<QString>("comPort");
        QTest::addColumn<bool>("lineOnCom1"); // the other port is a missing device
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("error");
        QTest::newRow("COM2") << "1"
                              << "1" << false << QByteArray("0") << false;
        QTest::newRow("COM1") << "1"
                              << "0" << true << QByteArray("0") << false;
        QTest::newRow("drawer not in use") << "0"
                                           << "1" << false << QByteArray() << false;
        QTest::newRow("missing device") << "1"
                                        << "1" << true << QByteArray() << true;
    }

    void buttonOpensTheDrawer()
    {
        QFETCH(QString, cashDrawer);
        QFETCH(QString, comPort);
        QFETCH(bool, lineOnCom1);
        QFETCH(QByteArray, sent);
        QFETCH(bool, error);
        VT_TEST_DATABASE(db, Engine::SQLite);
        PseudoTerminal line;
        QVERIFY(line.isReady());
        qputenv(lineOnCom1 ? "VT_COM1" : "VT_COM2", line.device().toLocal8Bit());
        qputenv(lineOnCom1 ? "VT_COM2" : "VT_COM1", kMissing.toLocal8Bit());
        setDrawer(cashDrawer, comPort);
        ScriptedDialogs dialogs;
        QFile appPath(QStringLiteral("app_path.txt"));
        QVERIFY(appPath.open(QIODevice::WriteOnly | QIODevice::Truncate));
        appPath.write(db.folder().toUtf8());
        appPath.close();

        TMainWindow main;
        main.show();
        main.ApplyMenuState(MenuState::Level5);
        main.findChild<QAction*>(QStringLiteral("m_cash_drawer"))->trigger();
        auto* window = main.findChild<TCashDrawer*>();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Vanta_CashDrawer"));
        auto* button = window->findChild<QPushButton*>(QStringLiteral("btOpenDrawer"));
        QCOMPARE(button->text(), QStringLiteral("เปิดลิ้นชัก"));
        dialogs.clear();

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(line.received(), sent);
        if (error) {
            const QStringList errors = dialogs.texts(ScriptedDialogs::Kind::Error);
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().contains(kMissing), qPrintable(errors.first()));
        } else {
            QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.texts().join(u'|')));
        }
        // The port is closed again after each opening: the line can be taken at once.
        QSerialPort again(line.device());
        QVERIFY2(again.open(QIODevice::ReadWrite), qPrintable(again.errorString()));
    }

    void busyPortAndTheLastPortUsed()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        PseudoTerminal line;
        QVERIFY(line.isReady());
        qputenv("VT_COM1", line.device().toLocal8Bit());
        qputenv("VT_COM2", kMissing.toLocal8Bit());
        ScriptedDialogs dialogs;
        Connection connection;

        setDrawer(QStringLiteral("1"), QStringLiteral("0"));
        {
            // Another program holds the line: its error is shown and nothing is sent.
            QSerialPort holder(line.device());
            QVERIFY(holder.open(QIODevice::ReadWrite));
            QVERIFY(!OpenCashDrawer(connection));
            QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error).size(), 1);
            QVERIFY(line.received().isEmpty());
        }
        QVERIFY(OpenCashDrawer(connection));
        QCOMPARE(line.received(), QByteArray("0"));

        // A port setting other than COM1 or COM2 keeps the port used last.
        setDrawer(QStringLiteral("1"), QStringLiteral("5"));
        QVERIFY(OpenCashDrawer(connection));
        QCOMPARE(line.received(), QByteArray("0"));
    }

private:
    QTemporaryDir working;
};

QTEST_MAIN(TestCashDrawer)
#include "tst_cash_drawer.moc"
