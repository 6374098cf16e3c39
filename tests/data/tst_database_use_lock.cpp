#include "data/database_use_lock.h"
#include "data/db_error.h"
#include "support/database_user_process.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;
using test::DatabaseUserProcess;

namespace {

const QString kUser = QStringLiteral(VT_DATABASE_USER);

bool othersCanTakeIt(const QString& folder)
{
    return DatabaseUserProcess::canTakeExclusively(kUser, folder);
}

} // namespace

class TestDatabaseUseLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        dir.reset(new QTemporaryDir);
        a = dir->filePath(QStringLiteral("a/"));
        b = dir->filePath(QStringLiteral("b/"));
        QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
    }

    // The tools inside this process raise the shared lock and lower it again; the copy must stay
    // marked as a user throughout, however often its own locks are taken and let go.
    void ownProcessKeepsItsSharedLock()
    {
        DatabaseUseLock mainWindow;
        QVERIFY(!mainWindow.switchFolder(a));
        QVERIFY(!othersCanTakeIt(a));
        {
            // Spelled differently, the same file.
            ExclusiveDatabaseUse tool(a + QStringLiteral("../a"));
            QVERIFY(!othersCanTakeIt(a));
        }
        QVERIFY(!othersCanTakeIt(a));
        {
            DatabaseUseLock secondWindow;
            QVERIFY(!secondWindow.switchFolder(a));
        }
        QVERIFY2(!othersCanTakeIt(a), "letting go of one holder must not drop the process's lock");
        mainWindow.release();
        QVERIFY(othersCanTakeIt(a));
    }

    void switchFolderMovesTheLock()
    {
        DatabaseUseLock lock;
        QVERIFY(!lock.switchFolder(a));
        QVERIFY(!lock.switchFolder(a)); // the same folder again never leaves it unlocked
        QVERIFY(!othersCanTakeIt(a));
        QVERIFY(!lock.switchFolder(b));
        QVERIFY(othersCanTakeIt(a));
        QVERIFY(!othersCanTakeIt(b));

        const auto error = lock.switchFolder(dir->filePath(QStringLiteral("missing/")));
        QVERIFY(error && error->contains(QStringLiteral("missing")));
        QVERIFY(!lock.isHeld());
        QVERIFY(othersCanTakeIt(b));
    }

    void anotherCopyRefusesTheTool()
    {
        DatabaseUseLock mainWindow;
        QVERIFY(!mainWindow.switchFolder(a));
        {
            DatabaseUserProcess other(kUser, QStringLiteral("share"), a);
            QVERIFY2(other.isReady(), qPrintable(other.errorText()));
            try {
                ExclusiveDatabaseUse tool(a);
                QFAIL("the tool ran although another copy uses the folder");
            } catch (const DbError& error) {
                QCOMPARE(error.kind(), DbErrorKind::TableLocked);
                QCOMPARE(error.engineText(), database_lock_texts::kInUse);
            }
            QVERIFY(other.finish());
        }
        // The refused attempt left this copy's own shared lock in place.
        QVERIFY(!othersCanTakeIt(a));
        mainWindow.release();
        ExclusiveDatabaseUse tool(a);
    }

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString a;
    QString b;
};

QTEST_GUILESS_MAIN(TestDatabaseUseLock)
#include "tst_database_use_lock.moc"
