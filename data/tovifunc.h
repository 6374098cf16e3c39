#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vt {

// Amounts in Thai words ------------------------------------------------------------------------

// The amount as printed on documents, in baht and satang: " หนึ่งพัน สองร้อยสามสิบสี่บาท ห้าสิบสตางค์ ".
// `amountText` is a number as the documents write it ("#######0.00"); amounts of a thousand
// million and more carry their count of millions in words before "ล้าน" ("หนึ่งพันล้าน",
// "หนึ่งล้านล้าน"). Zero, negative amounts and amounts below half a satang read "ศูนย์บาทถ้วน".
// Throws ConversionError when the text is not a number.
QString AmountInWords(const QString& amountText);
// The same words as written on a form, without the spaces between their groups, as Thai writes an
// amount: "หนึ่งพันสองร้อยสามสิบสี่บาทห้าสิบสตางค์".
QString PrintedAmountInWords(double amount);

// Trimmed `text` with "0" in front up to `width` characters; never cut, empty stays empty.
QString ZeroPad(const QString& text, int width);

// True when `text` is a number; otherwise tells the user and returns false.
bool CheckNumber(const QString& text);

// Thai date text: dd/mm/yyyy with the Buddhist-era year -------------------------------------

// The date that stands for "no date" (day 0 of the date type of the stored files).
inline constexpr QDate kZeroDate = QDate::fromJulianDay(2415019);
// An empty masked date field, and the text of the zero date.
inline const QString kBlankDateText = QStringLiteral("  /  /    ");
inline constexpr int kBuddhistEraOffset = 543;

// The blank date text for the zero date and for a null date.
QString ThaiDateText(const QDate& date);
// The date of a Thai date text; the zero date after a message when the text is incomplete or
// names no existing day.
QDate ParseThaiDate(const QString& text);
// False for a text that is not 10 characters, a month outside 1 … 12 or a day past the month's
// end. Throws ConversionError when day, month or year is not a number.
bool IsValidDayOfMonth(const QString& text);
// The date of a whole Thai date text, told nothing: exactly dd/mm/yyyy in ASCII digits, a day from
// 1 to its month's last, a month 1 … 12 and a Buddhist year 544 … 9999 (the Christian years 1 …
// 9456). nullopt for anything else, so a period is never read as some other day.
std::optional<QDate> ThaiDateFromText(const QString& text);
// A moment as the rental side shows it: the Thai date text, two blanks and hh:mm; empty for an
// invalid moment.
QString ThaiMomentText(const QDateTime& moment);

// 0 for a month outside 1 … 12. February has 29 days in every fourth year, with no century rule.
int DaysInMonth(int month, int buddhistYear);
QString MonthStartText(int month, int buddhistYear);
QString MonthEndText(int month, int buddhistYear);
// yyyymmdd of a Thai date text, so that text order is calendar order.
QString DateKey(const QString& thaiDate);
// The same key computed by the engine from a date text column. Queries filter by this exact text,
// because the date-key indexes of the schema are built on it and the engines match it literally.
QString DateKeyExpression(const QString& column);

// Credit terms and warranty periods ----------------------------------------------------------

// In the order the lists offer them; some document forms add an empty entry at the end.
const QStringList& CreditTermCodes();
const QStringList& WarrantyCodes();

// The due date of a document dated `documentDate` on credit term `termCode`; empty for a blank
// date. Day terms count from the parsed date (telling the user when it is wrong); month terms end
// on the last day of a month. Throws ConversionError when a month term meets a date whose parts
// are not numbers.
QString DueDateForTerm(const QString& documentDate, const QString& termCode);
// The last day covered by a warranty of `warrantyCode` that starts on `startDate`. Throws
// ConversionError when a month or year code meets a date whose parts are not numbers.
QString WarrantyEndDate(const QString& startDate, const QString& warrantyCode);

namespace tovifunc_texts {
inline const QString kNotANumber = QStringLiteral("ตัวเลข...ไม่ถูกต้อง ");
inline const QString kDateIncomplete = QStringLiteral("ข้อมูล วัน เดือน ปี  ไม่ครบ");
inline const QString kDateWrong = QStringLiteral("ข้ อ ม ู ล วัน เดือน ปี ผิด ต้องตรวจสอบทันที");
} // namespace tovifunc_texts

} // namespace vt
