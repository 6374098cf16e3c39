#pragma once

#include "data/db_error.h"
#include "data/optimistic_update.h"

#include <QHash>
#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <optional>

namespace vt {

class Sql;

// What a window was doing to a record when another workstation got in the way.
enum class RecordOperation
{
    Delete,
    Edit,
    Post
};

enum class ConflictOutcome
{
    Retry,           // try the same operation again at once
    Abort,           // give it up silently
    RefreshAndAbort, // reload the list, then give up
    RefreshAndRetry, // reload the list, then try again
};

// Asks or tells the user about the conflict, in the words the lot's staff know, and says what the
// window does next. Failures that are not conflicts show the engine's text and abort.
ConflictOutcome AnswerLockConflict(RecordOperation operation, const DbError& error);

// Runs `attempt`, answering each engine failure with AnswerLockConflict and trying again for as long
// as the answer is Retry. Nothing when an attempt succeeded; otherwise what the window does next
// (never Retry).
std::optional<ConflictOutcome> RetryOnLockConflict(RecordOperation operation,
                                                   const std::function<void()>& attempt);

// Another workstation saved the record after this one began editing it: says so and offers the
// record as it is now, as the lines "caption : value" where it differs from what this clerk typed.
// True when the clerk looked; the window then takes the record as it is now for the values read,
// so that saving again writes what was typed over it. What was typed stays in the form either way.
bool OfferCurrentRecord(const QStringList& differences);
// The lines "caption : value now" for the typed columns whose value now differs; a column without
// a caption is not shown.
QStringList CurrentDifferences(const ColumnValues& typed, const QSqlRecord& now,
                               const QHash<QString, QString>& captions);

// Runs an update or delete whose where-clause carries the values read when editing began. When it
// touches no row, the record was changed or deleted by someone else meanwhile: `stillThere` (a
// select by the record's key) tells which, and the matching DbError is thrown.
int ExecOptimistic(Sql& statement, Sql& stillThere);

namespace lock_texts {
inline const QString kDeleteTableLocked = QStringLiteral("Table locked. ต้องการจะลบ record นี้ อีกหรือไม่ ?");
inline const QString kDeleteRecordLocked = QStringLiteral("Record locked. ต้องการจะลบ record นี้ อีกหรือไม่ ?");
inline const QString kDeleteDeleted =
    QStringLiteral("Record ที่ต้องการลบ ได้ถูกลบไปแล้วโดยผู้ใช้คนอื่น .ข้อมูลจะถูกปรับปรุง ให้เป็นปัจจุบัน .");
inline const QString kDeleteChanged = QStringLiteral("Record ที่จะลบถูกเปลี่ยนแปลง แก้ไข โดยผู้ใช้คนอื่น.  ลองอีกครั้ง .");
inline const QString kEditTableLocked = QStringLiteral("Table locked. ต้องการลองใหม่อีกครั้งหรือไม่ ?");
inline const QString kEditRecordLocked = QStringLiteral("Record locked ต้องการลองใหม่อีกครั้งหรือไม่ ?");
inline const QString kEditDeleted = QStringLiteral("Record ถูกลบ โดยผู้ใช้คนอื่น . ข้อมูลจะถูกปรับปรุง ให้เป็นปัจจุบัน");
inline const QString kEditChanged = QStringLiteral("Record  modified โดยผู้ใช้คนอื่น . ข้อมูลจะถูกปรับปรุง ให้เป็นปัจจุบัน");
inline const QString kPostConstraint =
    QStringLiteral(". Please change the record to make the constraint satisfied and re-post the record.");
inline const QString kPostTableLocked =
    QStringLiteral("The table is locked. Do you want to try to post this record again?");
inline const QString kChangedByOther = QStringLiteral("ข้อมูลถูกเปลี่ยนแปลงโดยผู้ใช้คนอื่น");
inline const QString kDeletedByOther = QStringLiteral("ข้อมูลถูกลบโดยผู้ใช้คนอื่น");
inline const QString kEditedByOther = QStringLiteral("ข้อมูลถูกแก้ไขโดยผู้ใช้คนอื่น ... ต้องการดูข้อมูลปัจจุบันหรือไม่ ?");
inline const QString kCurrentRecord = QStringLiteral("ข้อมูลปัจจุบัน (ข้อมูลที่พิมพ์ไว้ยังอยู่ บันทึกอีกครั้งเพื่อใช้ข้อมูลที่พิมพ์ไว้)");
inline const QString kSameAsTyped = QStringLiteral("ตรงกับข้อมูลที่พิมพ์ไว้");
} // namespace lock_texts

} // namespace vt
