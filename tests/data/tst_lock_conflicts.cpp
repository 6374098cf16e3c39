#include "data/connection.h"
#include "data/lock_conflicts.h"
#include "data/sql.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

using namespace vt;
using test::ScriptedDialogs;
namespace texts = vt::lock_texts;

Q_DECLARE_METATYPE(vt::RecordOperation)
Q_DECLARE_METATYPE(vt::DbErrorKind)
Q_DECLARE_METATYPE(vt::ConflictOutcome)

class TestLockConflicts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<RecordOperation>("operation");
        QTest::addColumn<DbErrorKind>("kind");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<ConflictOutcome>("outcome");
        using K = DbErrorKind;
        using O = ConflictOutcome;
        const auto D = RecordOperation::Delete, E = RecordOperation::Edit, P = RecordOperation::Post;
        QTest::newRow("delete, table locked, yes")
            << D << K::TableLocked << true << texts::kDeleteTableLocked << O::Retry;
        QTest::newRow("delete, table locked, no")
            << D << K::TableLocked << false << texts::kDeleteTableLocked << O::Abort;
        QTest::newRow("delete, record locked")
            << D << K::RecordLocked << true << texts::kDeleteRecordLocked << O::Retry;
        QTest::newRow("delete, deleted")
            << D << K::DeletedByOtherUser << false << texts::kDeleteDeleted << O::RefreshAndAbort;
        QTest::newRow("delete, changed")
            << D << K::ChangedByOtherUser << false << texts::kDeleteChanged << O::RefreshAndAbort;
        QTest::newRow("edit, table locked")
            << E << K::TableLocked << false << texts::kEditTableLocked << O::Abort;
        QTest::newRow("edit, record locked")
            << E << K::RecordLocked << true << texts::kEditRecordLocked << O::Retry;
        QTest::newRow("edit, deleted")
            << E << K::DeletedByOtherUser << false << texts::kEditDeleted << O::RefreshAndRetry;
        QTest::newRow("edit, changed")
            << E << K::ChangedByOtherUser << false << texts::kEditChanged << O::RefreshAndRetry;
        QTest::newRow("post, constraint")
            << P << K::ConstraintViolated << false
            << QString(QStringLiteral("engine says") + texts::kPostConstraint) << O::Abort;
        QTest::newRow("post, table locked")
            << P << K::TableLocked << true << texts::kPostTableLocked << O::Retry;
        QTest::newRow("any, other") << E << K::Other << false << QStringLiteral("engine says") << O::Abort;
    }

    void answers()
    {
        QFETCH(RecordOperation, operation);
        QFETCH(DbErrorKind, kind);
        QFETCH(bool, yes);
        QFETCH(QString, text);
        QFETCH(ConflictOutcome, outcome);
        ScriptedDialogs dialogs;
        dialogs.answerQuestion(yes);
        QCOMPARE(AnswerLockConflict(operation, DbError(kind, QStringLiteral("engine says"))), outcome);
        QCOMPARE(dialogs.texts(), QStringList{text});
    }

    // The user is asked again after each refused attempt, until an attempt succeeds or the
    // answer is no longer to retry.
    void retriesUntilDoneOrGivenUp_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("done");
        QTest::newRow("succeeds at once") << QList<bool>{} << 0 << 1 << true;
        QTest::newRow("succeeds on the third try") << QList<bool>{true, true} << 2 << 3 << true;
        QTest::newRow("given up after one retry") << QList<bool>{true, false} << 5 << 2 << false;
    }

    void retriesUntilDoneOrGivenUp()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(int, failures);
        QFETCH(int, attempts);
        QFETCH(bool, done);
        ScriptedDialogs dialogs;
        for (bool yes : answers)
            dialogs.answerQuestion(yes);
        int made = 0;
        const std::optional<ConflictOutcome> outcome = RetryOnLockConflict(RecordOperation::Post, [&] {
            if (++made <= failures)
                throw DbError(DbErrorKind::TableLocked, QStringLiteral("locked"));
        });
        QCOMPARE(made, attempts);
        QCOMPARE(!outcome, done);
        if (!done)
            QCOMPARE(*outcome, ConflictOutcome::Abort);
        QCOMPARE(dialogs.texts(), QStringList(answers.size(), texts::kPostTableLocked));
    }

    void changesByOthersAreDetected_data() { test::addEngineRows(); }

    void changesByOthersAreDetected()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection mine;
        Connection other;
        Sql::insert(mine, QStringLiteral("nation"), {{QStringLiteral("nation_name"), QStringLiteral("ไทย")}});
        const int id = Sql(mine)
                           .add(QStringLiteral("select auto_no from nation"))
                           .open()
                           .value(0, QStringLiteral("auto_no"))
                           .toInt();

        // I began editing when the name was "ไทย"; someone else renamed it meanwhile.
        Sql(other)
            .add(QStringLiteral("update nation set nation_name = 'ลาว' where auto_no = :id"))
            .bind(QStringLiteral("id"), id)
            .exec();
        auto update = [&](Connection& c) {
            Sql statement(c);
            statement
                .add(QStringLiteral(
                    "update nation set nation_name = :new where auto_no = :id and nation_name = :old"))
                .bind(QStringLiteral("new"), QStringLiteral("พม่า"))
                .bind(QStringLiteral("id"), id)
                .bind(QStringLiteral("old"), QStringLiteral("ไทย"));
            Sql stillThere(c);
            stillThere.add(QStringLiteral("select auto_no from nation where auto_no = :id"))
                .bind(QStringLiteral("id"), id);
            return ExecOptimistic(statement, stillThere);
        };
        try {
            update(mine);
            QFAIL("the change by the other user went unnoticed");
        } catch (const DbError& error) {
            QCOMPARE(error.kind(), DbErrorKind::ChangedByOtherUser);
        }
        Sql(other).add(QStringLiteral("delete from nation")).exec();
        try {
            update(mine);
            QFAIL("the deletion by the other user went unnoticed");
        } catch (const DbError& error) {
            QCOMPARE(error.kind(), DbErrorKind::DeletedByOtherUser);
        }
    }
};

QTEST_GUILESS_MAIN(TestLockConflicts)
#include "tst_lock_conflicts.moc"
