#include "data/lock_conflicts.h"

#include "data/dialogs.h"
#include "data/sql.h"

namespace vt {

namespace {

ConflictOutcome askRetry(const QString& text)
{
    return dialogs().warningQuestion(text) ? ConflictOutcome::Retry : ConflictOutcome::Abort;
}

ConflictOutcome engineFailure(const DbError& error)
{
    dialogs().error(error.engineText());
    return ConflictOutcome::Abort;
}

} // namespace

ConflictOutcome AnswerLockConflict(RecordOperation operation, const DbError& error)
{
    using namespace lock_texts;
    const DbErrorKind kind = error.kind();
    switch (operation) {
    case RecordOperation::Delete:
        if (kind == DbErrorKind::TableLocked)
            return askRetry(kDeleteTableLocked);
        if (kind == DbErrorKind::RecordLocked)
            return askRetry(kDeleteRecordLocked);
        if (kind == DbErrorKind::DeletedByOtherUser) {
            dialogs().warning(kDeleteDeleted);
            return ConflictOutcome::RefreshAndAbort;
        }
        if (kind == DbErrorKind::ChangedByOtherUser) {
            dialogs().warning(kDeleteChanged);
            return ConflictOutcome::RefreshAndAbort;
        }
        return engineFailure(error);
    case RecordOperation::Edit:
        if (kind == DbErrorKind::TableLocked)
            return askRetry(kEditTableLocked);
        if (kind == DbErrorKind::RecordLocked)
            return askRetry(kEditRecordLocked);
        if (kind == DbErrorKind::DeletedByOtherUser) {
            dialogs().warning(kEditDeleted);
            return ConflictOutcome::RefreshAndRetry;
        }
        if (kind == DbErrorKind::ChangedByOtherUser) {
            dialogs().warning(kEditChanged);
            return ConflictOutcome::RefreshAndRetry;
        }
        return engineFailure(error);
    case RecordOperation::Post:
        if (kind == DbErrorKind::ConstraintViolated) {
            dialogs().error(error.engineText() + kPostConstraint);
            return ConflictOutcome::Abort;
        }
        if (kind == DbErrorKind::TableLocked || kind == DbErrorKind::RecordLocked)
            return askRetry(kPostTableLocked);
        return engineFailure(error);
    }
    return engineFailure(error);
}

std::optional<ConflictOutcome> RetryOnLockConflict(RecordOperation operation,
                                                   const std::function<void()>& attempt)
{
    for (;;) {
        try {
            attempt();
            return std::nullopt;
        } catch (const DbError& error) {
            const ConflictOutcome outcome = AnswerLockConflict(operation, error);
            if (outcome != ConflictOutcome::Retry)
                return outcome;
        }
    }
}

bool OfferCurrentRecord(const QStringList& differences)
{
    using namespace lock_texts;
    if (!dialogs().warningQuestion(kEditedByOther))
        return false;
    dialogs().information(kCurrentRecord + QLatin1Char('\n') +
                          (differences.isEmpty() ? kSameAsTyped : differences.join(QLatin1Char('\n'))));
    return true;
}

QStringList CurrentDifferences(const ColumnValues& typed, const QSqlRecord& now,
                               const QHash<QString, QString>& captions)
{
    QStringList lines;
    for (const auto& [column, value] : typed) {
        const QString caption = captions.value(column);
        if (caption.isEmpty() || now.indexOf(column) < 0)
            continue;
        const QString current = now.value(column).toString();
        if (current != value.toString())
            lines.append(caption + QStringLiteral(" : ") + current);
    }
    return lines;
}

int ExecOptimistic(Sql& statement, Sql& stillThere)
{
    const int touched = statement.exec();
    if (touched > 0)
        return touched;
    if (stillThere.open().isEmpty())
        throw DbError(DbErrorKind::DeletedByOtherUser, lock_texts::kDeletedByOther);
    throw DbError(DbErrorKind::ChangedByOtherUser, lock_texts::kChangedByOther);
}

} // namespace vt
