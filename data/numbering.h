#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vt {

class Connection;

// Where a document kind keeps its numbers: the header table, its number column and the head
// (prefix and kind digit) that starts every number of the series.
struct NumberSeries
{
    QString table;
    QString column;
    QString head;
};

inline constexpr int kDocumentNumberLength = 11;
inline constexpr int kRunningNumberLength = 6;

class Sql;

// Adds the condition (without "where") that picks the numbers of the series: a range from the head
// followed by 000000 to the head followed by 999999, which the number index answers, and the
// index's own condition where it covers only filled numbers. Document lists and numbering share it.
void AddSeriesCondition(Sql& statement, const NumberSeries& series);
// Whether the number is the head followed by six digits; others in the range are passed over.
bool FitsSeries(const QString& number, const NumberSeries& series);

// The next number of the series: the greatest number of its head plus one, or the user's first
// number when the head has none yet. nullopt when no number may be used (a head that is not a
// four-character prefix and its kind digit among them); the user has been told why.
std::optional<QString> NextDocumentNumber(Connection& connection, const NumberSeries& series);

// Saves a new document under a fresh number. `write` stores the document with the number it is
// given and throws DbError on failure. When another workstation took the same number meanwhile,
// the unique key refuses the row and a new number is drawn, so the document is neither lost nor
// doubled. Returns the number used, or nullopt when nothing was saved and the user has been told.
// Other engine failures of `write` reach the caller.
std::optional<QString> SaveWithNewNumber(Connection& connection, const NumberSeries& series,
                                         const std::function<void(const QString& number)>& write);
// The same for a write that needs a fresh number of each of several series (a return that is also
// fined); the numbers come in the order of `series`. When a unique key refuses the row, every number
// is drawn again. No series: `write` runs once, inside its own savepoint.
std::optional<QStringList> SaveWithNewNumbers(Connection& connection, const QList<NumberSeries>& series,
                                              const std::function<void(const QStringList& numbers)>& write);

namespace numbering_texts {
inline const QString kFirstNumberTitle = QStringLiteral("กำหนดเลขที่ใบสำคัญครั้งแรก");
inline const QString kFirstNumberPrompt = QStringLiteral("เลขจำนวน 6 หลัก เช่น 001007 ค่าโดยปริยาย 000001");
inline const QString kFirstNumberDefault = QStringLiteral("000001");
inline const QString kNotANumber = QStringLiteral("ต้องเป็นตัวเลข จำนวน 6 หลัก ยกเลิกแล้วเริ่มต้นใหม่ นะ.");
inline const QString kNotSixDigits = QStringLiteral("ไม่ครบ 6 หลัก ยกเลิกแล้วเริ่มต้นใหม่ นะ.");
inline const QString kCannotNumber =
    QStringLiteral(" ยังไม่สามารถกำหนดเลขที่ใบสำคัญตอนนี้ได้ ... รอสักครู่ และดำเนินการใหม่อีกครั้ง");
inline const QString kPrefixNotFourCharacters =
    QStringLiteral("คำนำหน้าเลขที่ใบสำคัญ \"%1\" ในข้อมูลระบบ ต้องมีครบ 4 หลัก (ตัวเลข หรือ ตัวหนังสือ)\n"
                   "กรุณาแก้ไขที่ ข้อมูลระบบ ก่อน  ยังไม่ได้บันทึกข้อมูล");
inline const QString kSeriesFull =
    QStringLiteral("เลขที่ใบสำคัญชุด %1 ใช้ครบ 999999 แล้ว กรุณาเปลี่ยนอักษรนำหน้าเลขที่ใบสำคัญ ในระบบการทำงาน");
} // namespace numbering_texts

} // namespace vt
