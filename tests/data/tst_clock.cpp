#include "data/clock.h"

#include <QFile>
#include <QTest>

using namespace vt;

class TestClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The zone is read once at the start, and local times stay what they were.
    void localTimeZoneIsReadOnceAndKept()
    {
        const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0));
        const QDateTime winter(QDate(2026, 1, 1), QTime(12, 0));
        const int summerOffset = summer.offsetFromUtc();
        const int winterOffset = winter.offsetFromUtc();
        const QByteArray zone = qgetenv("TZ");

        ReadLocalTimeZoneOnce();
        if (zone.isEmpty() && QFile::exists(QStringLiteral("/etc/localtime")))
            QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        else
            QCOMPARE(qgetenv("TZ"), zone); // a zone the user chose is kept
        QCOMPARE(QDateTime(QDate(2026, 7, 1), QTime(12, 0)).offsetFromUtc(), summerOffset);
        QCOMPARE(QDateTime(QDate(2026, 1, 1), QTime(12, 0)).offsetFromUtc(), winterOffset);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
