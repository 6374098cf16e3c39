#include "data/connection.h"
#include "data/sql.h"
#include "service/parts_stock.h"
#include "service/repair_jobs.h"
#include "service/repair_texts.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

using namespace vt;
using namespace Qt::StringLiterals;

namespace {

// One copy of tests/service/repair_worker.
class Workstation
{
public:
    Workstation(const QString& folder, const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationDirPath() + u"/repair_worker"_s,
                       QStringList{folder} + arguments);
    }
    ~Workstation()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000))
            process_.kill();
    }
    bool waitFor(const QString& text, int ms = 30000)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            process_.waitForReadyRead(50);
            output_ += QString::fromUtf8(process_.readAllStandardOutput());
            if (output_.contains(text))
                return true;
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
                return false;
        }
    }
    void release() { process_.closeWriteChannel(); }
    QString answer()
    {
        if (!waitFor(u"answer: "_s))
            return u"no answer; said: "_s + output_;
        process_.waitForFinished(30000);
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return output_.section(u"answer: "_s, -1).trimmed();
    }

private:
    QProcess process_;
    QString output_;
};

QString addJob(Connection& c)
{
    RepairJob job;
    job.receivedDate = u"10/08/2569"_s;
    job.vehicleCode = u"V1"_s;
    return SaveRepairJob(c, {u"SERV"_s, false, u"0"_s}, job).value_or(QString());
}

} // namespace

class TestPartsDrawingRace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lastUnitsDrawnTwice_data()
    {
        test::addEngineColumn();
        QTest::addColumn<bool>("hold");
        for (auto [tag, engine] :
             {std::pair{"sqlite", Engine::SQLite}, std::pair{"postgresql", Engine::PostgreSQL}}) {
            // The first workstation has written and not committed when the second checks and writes.
            QTest::addRow("%s one meets the other half-way", tag) << engine << true;
            // Both through the window at the same moment.
            QTest::addRow("%s both at once", tag) << engine << false;
        }
    }

    // Two workstations draw the last two units of one part onto two jobs: one gets them, the other
    // is refused with the message, and the stock never goes below zero.
    void lastUnitsDrawnTwice()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, hold);
        VT_TEST_DATABASE(db, engine);
        test::ScriptedDialogs dialogs;
        dialogs.answerInput(u"000001"_s);
        Connection c;
        Sql::insert(c, u"product"_s,
                    {{u"pro_no"_s, u"P1"_s},
                     {u"pro_name"_s, u"หัวเทียน"_s},
                     {u"pro_total"_s, 2.0},
                     {u"pro_sprice"_s, 100.0},
                     {u"tax_rate"_s, 7.0}});
        const QString first = addJob(c);
        const QString second = addJob(c);
        c.close();

        QStringList answers;
        if (hold) {
            Workstation holder(db.folder(), {u"hold"_s, first, u"P1"_s, u"2"_s});
            QVERIFY(holder.waitFor(u"ready"_s));
            Workstation other(db.folder(), {u"window"_s, second, u"P1"_s, u"2"_s});
            // The other one was shown the stock as it stood, so only the check under the lock stops it.
            QVERIFY(other.waitFor(u"shown 2"_s));
            QThread::msleep(300);
            holder.release();
            answers = {holder.answer(), other.answer()};
        } else {
            Workstation one(db.folder(), {u"window"_s, first, u"P1"_s, u"2"_s});
            Workstation two(db.folder(), {u"window"_s, second, u"P1"_s, u"2"_s});
            answers = {one.answer(), two.answer()};
        }
        answers.sort();
        QCOMPARE(answers,
                 (QStringList{u"refused "_s + repair_texts::kNotEnough + u" : P1 หัวเทียน"_s, u"written"_s}));
        Connection after;
        QCOMPARE(PartStockOnHand(after, u"P1"_s), 0.0);
        const Rows lines = Sql(after).add(u"select count(*) as n from service1"_s).open();
        QCOMPARE(lines.number(0, u"n"_s), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestPartsDrawingRace)
#include "tst_parts_drawing_race.moc"
