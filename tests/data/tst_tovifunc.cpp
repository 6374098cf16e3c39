/*
 * Tests helpers for money written in Thai words, zero-padding, number checks, and dates written as
 * dd/mm/yyyy with the Buddhist-era year, which is 543 more than the QDate year (05/03/2550 is 5
 * March 2007). Helpers that report to the user do so through message boxes, which ScriptedDialogs
 * records so each test can compare the texts shown. Helpers that meet non-numeric fields throw
 * ConversionError instead and show nothing. Invalid dates fall back to the zero date 1899-12-30,
 * which prints as the blank mask, and the term and warranty calculations work on these texts.
 */
#include "data/conversion_error.h"
#include "data/tovifunc.h"
#include "support/scripted_dialogs.h"

#include <QTest>

using namespace vt;
using vt::test::ScriptedDialogs;

class TestTovifunc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amountInWords_data();
    void amountInWords();
    void amountInWordsRefusesNonNumbers_data();
    void amountInWordsRefusesNonNumbers();
    void zeroPad_data();
    void zeroPad();
    void checkNumber_data();
    void checkNumber();
    void thaiDateText_data();
    void thaiDateText();
    void parseThaiDate_data();
    void parseThaiDate();
    void isValidDayOfMonth_data();
    void isValidDayOfMonth();
    void isValidDayOfMonthRefusesNonNumbers();
    void thaiDateFromText_data();
    void thaiDateFromText();
    void monthLengthsAndBounds_data();
    void monthLengthsAndBounds();
    void dateKeyFollowsCalendar();
    void codeLists();
    void dueDateForTerm_data();
    void dueDateForTerm();
    void warrantyEndDate_data();
    void warrantyEndDate();
    void monthAndYearCodesRefuseNonNumericDates();
};

// Amounts are rounded to whole satang and written as baht, then satang. Zero, negatives and
// anything below half a satang give the zero wording. Texts under a million begin with a blank and
// texts from a million up do not; a blank follows the thousands group; and an amount under one
// baht has no count before the baht word.
void TestTovifunc::amountInWords_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");

    const QString zero = QStringLiteral("ศูนย์บาทถ้วน");
    QTest::newRow("0") << QStringLiteral("0.00") << zero;
    QTest::newRow("-5") << QStringLiteral("-5.00") << zero;
    QTest::newRow("0.004") << QStringLiteral("0.004") << zero;
    QTest::newRow("-0.005") << QStringLiteral("-0.005") << zero;
    QTest::newRow("0.50") << QStringLiteral("0.50") << QStringLiteral(" บาท ห้าสิบสตางค์ ");
    QTest::newRow("0.07") << QStringLiteral("0.07") << QStringLiteral(" บาท เจ็ดสตางค์ ");
    QTest::newRow("0.01") << QStringLiteral("0.01") << QStringLiteral(" บาท หนึ่งสตางค์ ");
    QTest::newRow("0.21") << QStringLiteral("0.21") << QStringLiteral(" บาท ยี่สิบเอ็ดสตางค์ ");
    QTest::newRow("1") << QStringLiteral("1.00") << QStringLiteral(" หนึ่งบาทถ้วน");
    QTest::newRow("10") << QStringLiteral("10.00") << QStringLiteral(" สิบบาทถ้วน");
    QTest::newRow("11") << QStringLiteral("11.00") << QStringLiteral(" สิบเอ็ดบาทถ้วน");
    QTest::newRow("20") << QStringLiteral("20.00") << QStringLiteral(" ยี่สิบบาทถ้วน");
    QTest::newRow("21") << QStringLiteral("21.00") << QStringLiteral(" ยี่สิบเอ็ดบาทถ้วน");
    QTest::newRow("35") << QStringLiteral("35.00") << QStringLiteral(" สามสิบห้าบาทถ้วน");
    QTest::newRow("99") << QStringLiteral("99.00") << QStringLiteral(" เก้าสิบเก้าบาทถ้วน");
    QTest::newRow("100") << QStringLiteral("100.00") << QStringLiteral(" หนึ่งร้อยบาทถ้วน");
    QTest::newRow("101") << QStringLiteral("101.00") << QStringLiteral(" หนึ่งร้อยหนึ่งบาทถ้วน");
    QTest::newRow("110") << QStringLiteral("110.00") << QStringLiteral(" หนึ่งร้อยสิบบาทถ้วน");
    QTest::newRow("111") << QStringLiteral("111.00") << QStringLiteral(" หนึ่งร้อยสิบเอ็ดบาทถ้วน");
    QTest::newRow("1000") << QStringLiteral("1000.00") << QStringLiteral(" หนึ่งพัน บาทถ้วน");
    QTest::newRow("1001") << QStringLiteral("1001.00") << QStringLiteral(" หนึ่งพัน หนึ่งบาทถ้วน");
    QTest::newRow("10000") << QStringLiteral("10000.00") << QStringLiteral(" หนึ่งหมื่น บาทถ้วน");
    QTest::newRow("21000") << QStringLiteral("21000.00") << QStringLiteral(" สองหมื่นหนึ่งพัน บาทถ้วน");
    QTest::newRow("100000") << QStringLiteral("100000.00") << QStringLiteral(" หนึ่งแสน บาทถ้วน");
    QTest::newRow("1234.50") << QStringLiteral("1234.50")
                             << QStringLiteral(" หนึ่งพัน สองร้อยสามสิบสี่บาท ห้าสิบสตางค์ ");
    QTest::newRow("1000000") << QStringLiteral("1000000.00") << QStringLiteral("หนึ่งล้าน บาทถ้วน");
    QTest::newRow("1000001") << QStringLiteral("1000001.00") << QStringLiteral("หนึ่งล้าน หนึ่งบาทถ้วน");
    QTest::newRow("1250075.07") << QStringLiteral("1250075.07")
                                << QStringLiteral("หนึ่งล้าน สองแสนห้าหมื่น เจ็ดสิบห้าบาท เจ็ดสตางค์ ");
    QTest::newRow("10000000") << QStringLiteral("10000000.00") << QStringLiteral("สิบล้าน บาทถ้วน");
    QTest::newRow("21000000") << QStringLiteral("21000000.00") << QStringLiteral("ยี่สิบเอ็ดล้าน บาทถ้วน");
    QTest::newRow("101000000") << QStringLiteral("101000000.00") << QStringLiteral("หนึ่งร้อยหนึ่งล้าน บาทถ้วน");
    QTest::newRow("999999999.99")
        << QStringLiteral("999999999.99")
        << QStringLiteral("เก้าร้อยเก้าสิบเก้าล้าน เก้าแสนเก้าหมื่นเก้าพัน เก้าร้อยเก้าสิบเก้าบาท เก้าสิบเก้าสตางค์ ");

    // Half a satang is decided on the decimal text, not on the double just below it.
    QTest::newRow("0.005") << QStringLiteral("0.005") << QStringLiteral(" บาท หนึ่งสตางค์ ");
    // So 2.675 gives 68 satang rather than 67, 0.995 becomes exactly one baht, and 999999999.995
    // becomes a thousand million.
    QTest::newRow("1.005") << QStringLiteral("1.005") << QStringLiteral(" หนึ่งบาท หนึ่งสตางค์ ");
    QTest::newRow("2.675") << QStringLiteral("2.675") << QStringLiteral(" สองบาท หกสิบแปดสตางค์ ");
    QTest::newRow("0.995") << QStringLiteral("0.995") << QStringLiteral(" หนึ่งบาทถ้วน");
    QTest::newRow("999999999.995") << QStringLiteral("999999999.995") << QStringLiteral("หนึ่งพันล้าน บาทถ้วน");

    // A thousand million and more: the count of millions in words, without blanks.
    QTest::newRow("1000000000") << QStringLiteral("1000000000.00") << QStringLiteral("หนึ่งพันล้าน บาทถ้วน");
    QTest::newRow("1234567890.12") << QStringLiteral("1234567890.12")
                                   << QStringLiteral(
                                          "หนึ่งพันสองร้อยสามสิบสี่ล้าน ห้าแสนหกหมื่นเจ็ดพัน แปดร้อยเก้าสิบบาท สิบสองสตางค์ ");
    QTest::newRow("1000000000000") << QStringLiteral("1000000000000.00")
                                   << QStringLiteral("หนึ่งล้านล้าน บาทถ้วน");
    QTest::newRow("1000001000000") << QStringLiteral("1000001000000.00")
                                   << QStringLiteral("หนึ่งล้านหนึ่งล้าน บาทถ้วน");
    QTest::newRow("21000000000011") << QStringLiteral("21000000000011.00")
                                    << QStringLiteral("ยี่สิบเอ็ดล้านล้าน สิบเอ็ดบาทถ้วน");
    // The count of millions is itself written in words. 1e300 is a one followed by 300 zeros, and
    // 300 / 6 = 50, so the million word appears 50 times after one. Likewise 1000001000000 is
    // 1000001 millions.
    QTest::newRow("1e300") << QStringLiteral("1e300")
                           << QStringLiteral("หนึ่ง") + QStringLiteral("ล้าน").repeated(50) +
                                  QStringLiteral(" บาทถ้วน");

    // Texts the documents do not write but users may type.
    QTest::newRow("blanks around") << QStringLiteral("  12.5 ") << QStringLiteral(" สิบสองบาท ห้าสิบสตางค์ ");
    // Leading and trailing blanks, and the exponent form 1e3, are still read as numbers.
    QTest::newRow("exponent") << QStringLiteral("1e3") << QStringLiteral(" หนึ่งพัน บาทถ้วน");
}

void TestTovifunc::amountInWords()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);

    QCOMPARE(AmountInWords(amount), words);
}

// Text that does not parse as a number is refused. This includes a thousands separator, and 1e400,
// which is beyond the range of a double.
void TestTovifunc::amountInWordsRefusesNonNumbers_data()
{
    QTest::addColumn<QString>("amount");

    QTest::newRow("empty") << QString();
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("thousands separator") << QStringLiteral("1,234.00");
    QTest::newRow("beyond the largest double") << QStringLiteral("1e400");
}

void TestTovifunc::amountInWordsRefusesNonNumbers()
{
    QFETCH(QString, amount);
    ScriptedDialogs dialogs;

    QVERIFY_THROWS_EXCEPTION(ConversionError, AmountInWords(amount));
    // The caller shows the error; a second box from here would double it.
    QCOMPARE(dialogs.texts(), QStringList());
}

// ZeroPad trims first and returns an empty string for empty or blank text. It pads on the left
// with zeros up to the width and never shortens longer text.
void TestTovifunc::zeroPad_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("padded");

    QTest::newRow("short") << QStringLiteral("8") << 6 << QStringLiteral("000008");
    QTest::newRow("exact") << QStringLiteral("123456") << 6 << QStringLiteral("123456");
    QTest::newRow("longer is never cut") << QStringLiteral("1234567") << 6 << QStringLiteral("1234567");
    QTest::newRow("blanks only") << QStringLiteral("  ") << 6 << QString();
    QTest::newRow("empty") << QString() << 6 << QString();
    QTest::newRow("blanks trimmed first") << QStringLiteral(" 12 ") << 4 << QStringLiteral("0012");
}

void TestTovifunc::zeroPad()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, padded);

    QCOMPARE(ZeroPad(text, width), padded);
}

// CheckNumber accepts a sign, a decimal point and surrounding blanks, but not a thousands
// separator.
void TestTovifunc::checkNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");

    QTest::newRow("decimal") << QStringLiteral("12.5") << true;
    QTest::newRow("negative") << QStringLiteral("-3") << true;
    QTest::newRow("blanks around") << QStringLiteral(" 7 ") << true;
    QTest::newRow("thousands separator") << QStringLiteral("1,234.50") << false;
    QTest::newRow("letters") << QStringLiteral("abc") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestTovifunc::checkNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    ScriptedDialogs dialogs;

    QCOMPARE(CheckNumber(text), isNumber);
    // A refused text shows exactly one information box with the invalid-number text, and an
    // accepted text shows none. Comparing the total count of boxes also catches a stray box of
    // another kind.
    const QStringList expected = isNumber ? QStringList() : QStringList{QStringLiteral("ตัวเลข...ไม่ถูกต้อง ")};
    QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information), expected);
    QCOMPARE(dialogs.messages().size(), expected.size());
}

namespace {
// The messages ParseThaiDate shows for an incomplete date and for a wrong date, and the blank
// mask: the dd/mm/yyyy layout with blanks in place of the digits.
const QString kIncomplete = QStringLiteral("ข้อมูล วัน เดือน ปี  ไม่ครบ");
const QString kWrong = QStringLiteral("ข้ อ ม ู ล วัน เดือน ปี ผิด ต้องตรวจสอบทันที");
const QString kBlank = QStringLiteral("  /  /    ");
} // namespace

// ThaiDateText writes day and month as two digits and the year plus 543. Both the zero date and a
// null QDate give the blank mask.
void TestTovifunc::thaiDateText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("5 March 2007") << QDate(2007, 3, 5) << QStringLiteral("05/03/2550");
    QTest::newRow("31 December 1999") << QDate(1999, 12, 31) << QStringLiteral("31/12/2542");
    QTest::newRow("zero date") << QDate(1899, 12, 30) << kBlank;
    QTest::newRow("null date") << QDate() << kBlank;
}

void TestTovifunc::thaiDateText()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);

    QCOMPARE(ThaiDateText(date), text);
}

// ParseThaiDate trims, then needs the full two-two-four digit form; 5/3/2550 counts as incomplete,
// as do blank and empty text. A full-length text that names no real date, or holds letters, is
// wrong. Every refusal shows one information box and returns the zero date.
void TestTovifunc::parseThaiDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("messages");

    const QDate zero(1899, 12, 30);
    QTest::newRow("date") << QStringLiteral("05/03/2550") << QDate(2007, 3, 5) << QStringList();
    QTest::newRow("blanks around") << QStringLiteral(" 05/03/2550 ") << QDate(2007, 3, 5) << QStringList();
    QTest::newRow("29 February of a leap year")
        << QStringLiteral("29/02/2551") << QDate(2008, 2, 29) << QStringList();
    QTest::newRow("blank date") << kBlank << zero << QStringList{kIncomplete};
    QTest::newRow("empty") << QString() << zero << QStringList{kIncomplete};
    QTest::newRow("short") << QStringLiteral("5/3/2550") << zero << QStringList{kIncomplete};
    QTest::newRow("31 April") << QStringLiteral("31/04/2550") << zero << QStringList{kWrong};
    QTest::newRow("29 February of a common year")
        << QStringLiteral("29/02/2550") << zero << QStringList{kWrong};
    // The date type's calendar has the century rule: 1900 was no leap year.
    QTest::newRow("29 February 1900") << QStringLiteral("29/02/2443") << zero << QStringList{kWrong};
    QTest::newRow("month 13") << QStringLiteral("15/13/2550") << zero << QStringList{kWrong};
    QTest::newRow("day 00") << QStringLiteral("00/03/2550") << zero << QStringList{kWrong};
    QTest::newRow("letters") << QStringLiteral("ab/03/2550") << zero << QStringList{kWrong};
    // 0543 less 543 is year 0, which the date type does not have, so that row is wrong.
    QTest::newRow("year 0") << QStringLiteral("01/01/0543") << zero << QStringList{kWrong};
}

void TestTovifunc::parseThaiDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(QStringList, messages);
    ScriptedDialogs dialogs;

    QCOMPARE(ParseThaiDate(text), date);
    QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information), messages);
    QCOMPARE(dialogs.messages().size(), messages.size());
}

// IsValidDayOfMonth checks only the text length, a month from 1 to 12, and a day no greater than
// the month length. February's length follows the four-year rule rather than the date type's
// calendar, so this check and ParseThaiDate disagree on 29/02/2443. A day of 00 is not checked.
void TestTovifunc::isValidDayOfMonth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("29/02 of 2008") << QStringLiteral("29/02/2551") << true;
    QTest::newRow("29/02 of 2007") << QStringLiteral("29/02/2550") << false;
    // Every fourth year is a leap year here, 1900 included.
    QTest::newRow("29/02 of 1900") << QStringLiteral("29/02/2443") << true;
    QTest::newRow("30/04") << QStringLiteral("30/04/2550") << true;
    QTest::newRow("31/04") << QStringLiteral("31/04/2550") << false;
    QTest::newRow("31/12") << QStringLiteral("31/12/2550") << true;
    QTest::newRow("month 13") << QStringLiteral("15/13/2550") << false;
    QTest::newRow("month 00") << QStringLiteral("15/00/2550") << false;
    QTest::newRow("day 00 is not checked") << QStringLiteral("00/03/2550") << true;
    QTest::newRow("short") << QStringLiteral("1/1/2550") << false;
    QTest::newRow("blank date") << kBlank << false;
}

void TestTovifunc::isValidDayOfMonth()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);

    QCOMPARE(IsValidDayOfMonth(text), valid);
}

// Day, month or year fields that are not whole numbers, including a year with a decimal point,
// throw ConversionError rather than returning false.
void TestTovifunc::isValidDayOfMonthRefusesNonNumbers()
{
    QVERIFY_THROWS_EXCEPTION(ConversionError, IsValidDayOfMonth(QStringLiteral("ab/03/2550")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, IsValidDayOfMonth(QStringLiteral("01/xx/2550")));
    QVERIFY_THROWS_EXCEPTION(ConversionError, IsValidDayOfMonth(QStringLiteral("01/03/25.0")));
}

// ThaiDateFromText is the strict, silent reader: it returns nullopt instead of the zero date and
// shows no box. It reads only ASCII digits in the exact dd/mm/yyyy layout with slashes, so a blank
// in place of a leading zero fails. 0544 is year 1, while 0543 would be year 0 and is refused.
void TestTovifunc::thaiDateFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // null: refused
    QTest::newRow("a day") << QStringLiteral("14/12/2569") << QDate(2026, 12, 14);
    QTest::newRow("first year") << QStringLiteral("01/01/0544") << QDate(1, 1, 1);
    QTest::newRow("29 February of a leap year") << QStringLiteral("29/02/2567") << QDate(2024, 2, 29);
    QTest::newRow("day 00") << QStringLiteral("00/12/2569") << QDate();
    QTest::newRow("negative day") << QStringLiteral("-1/12/2569") << QDate();
    QTest::newRow("month 00") << QStringLiteral("01/00/2569") << QDate();
    QTest::newRow("month 13") << QStringLiteral("01/13/2569") << QDate();
    QTest::newRow("year 543") << QStringLiteral("01/12/0543") << QDate();
    QTest::newRow("year 0000") << QStringLiteral("01/12/0000") << QDate();
    QTest::newRow("31 November") << QStringLiteral("31/11/2569") << QDate();
    QTest::newRow("29 February of 1900") << QStringLiteral("29/02/2443") << QDate();
    QTest::newRow("blank") << kBlankDateText << QDate();
    QTest::newRow("blanks for digits") << QStringLiteral(" 1/12/2569") << QDate();
    QTest::newRow("Thai digits") << QStringLiteral("๑๔/12/2569") << QDate();
    QTest::newRow("other separator") << QStringLiteral("14-12-2569") << QDate();
}

void TestTovifunc::thaiDateFromText()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    ScriptedDialogs dialogs;
    const std::optional<QDate> read = ThaiDateFromText(text);
    // value_or turns a refusal into the null QDate that the rows use for refused texts, and no box
    // may appear either way.
    QCOMPARE(read.value_or(QDate()), date);
    QVERIFY(dialogs.messages().isEmpty());
}

// DaysInMonth takes the Buddhist-era year and gives 0 days for months outside 1 to 12.
// MonthStartText always uses day 01. MonthEndText uses the month length padded to two digits, so
// an invalid month ends on 00. The year is written as given without padding, so -1 stays -1.
// February has 29 days whenever the year less 543 is a multiple of four: 2443 gives 1900 and -1
// gives -544.
void TestTovifunc::monthLengthsAndBounds_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("January") << 1 << 2550 << 31 << QStringLiteral("01/01/2550")
                             << QStringLiteral("31/01/2550");
    QTest::newRow("February common") << 2 << 2550 << 28 << QStringLiteral("01/02/2550")
                                     << QStringLiteral("28/02/2550");
    QTest::newRow("February leap") << 2 << 2551 << 29 << QStringLiteral("01/02/2551")
                                   << QStringLiteral("29/02/2551");
    QTest::newRow("February 1900") << 2 << 2443 << 29 << QStringLiteral("01/02/2443")
                                   << QStringLiteral("29/02/2443");
    QTest::newRow("April") << 4 << 2550 << 30 << QStringLiteral("01/04/2550") << QStringLiteral("30/04/2550");
    QTest::newRow("July") << 7 << 2550 << 31 << QStringLiteral("01/07/2550") << QStringLiteral("31/07/2550");
    QTest::newRow("November") << 11 << 2550 << 30 << QStringLiteral("01/11/2550")
                              << QStringLiteral("30/11/2550");
    QTest::newRow("December") << 12 << 2550 << 31 << QStringLiteral("01/12/2550")
                              << QStringLiteral("31/12/2550");
    QTest::newRow("month 0") << 0 << 2550 << 0 << QStringLiteral("01/00/2550")
                             << QStringLiteral("00/00/2550");
    QTest::newRow("month 13") << 13 << 2550 << 0 << QStringLiteral("01/13/2550")
                              << QStringLiteral("00/13/2550");
    QTest::newRow("negative year") << 2 << -1 << 29 << QStringLiteral("01/02/-1")
                                   << QStringLiteral("29/02/-1");
}

void TestTovifunc::monthLengthsAndBounds()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, days);
    QFETCH(QString, start);
    QFETCH(QString, end);

    QCOMPARE(DaysInMonth(month, year), days);
    QCOMPARE(MonthStartText(month, year), start);
    QCOMPARE(MonthEndText(month, year), end);
}

// DateKey reorders dd/mm/yyyy into yyyymmdd, so plain string comparison follows calendar order
// across month and year ends.
void TestTovifunc::dateKeyFollowsCalendar()
{
    QCOMPARE(DateKey(QStringLiteral("05/03/2550")), QStringLiteral("25500305"));
    QVERIFY(DateKey(QStringLiteral("31/12/2549")) < DateKey(QStringLiteral("01/01/2550")));
    QVERIFY(DateKey(QStringLiteral("28/02/2550")) < DateKey(QStringLiteral("01/03/2550")));
}

// The credit term list starts with cash, then day terms, then month terms 0 to 6. The warranty
// list starts with an empty code for no warranty, adds 180 days and year terms 1 to 3, and has no
// 15-day, 60-day or 0-month entry.
void TestTovifunc::codeLists()
{
    QCOMPARE(CreditTermCodes(),
             (QStringList{QStringLiteral("สด"), QStringLiteral("3 ว."), QStringLiteral("7 ว."),
                          QStringLiteral("15 ว."), QStringLiteral("30 ว."), QStringLiteral("45 ว."),
                          QStringLiteral("60 ว."), QStringLiteral("90 ว."), QStringLiteral("120 ว."),
                          QStringLiteral("0 ด."), QStringLiteral("1 ด."), QStringLiteral("2 ด."),
                          QStringLiteral("3 ด."), QStringLiteral("4 ด."), QStringLiteral("5 ด."),
                          QStringLiteral("6 ด.")}));
    QCOMPARE(WarrantyCodes(),
             (QStringList{QString(), QStringLiteral("3 ว."), QStringLiteral("7 ว."), QStringLiteral("30 ว."),
                          QStringLiteral("45 ว."), QStringLiteral("90 ว."), QStringLiteral("120 ว."),
                          QStringLiteral("180 ว."), QStringLiteral("1 ด."), QStringLiteral("2 ด."),
                          QStringLiteral("3 ด."), QStringLiteral("4 ด."), QStringLiteral("5 ด."),
                          QStringLiteral("6 ด."), QStringLiteral("1 ป."), QStringLiteral("2 ป."),
                          QStringLiteral("3 ป.")}));
    QCOMPARE(kZeroDate, QDate(1899, 12, 30));
    QCOMPARE(kBlankDateText, kBlank);
}

// A day term adds that many days: 15/03 plus 30 is 14/04. A month term gives the last day of the
// month that many months on, with 0 meaning the date's own month. So 31/01/2550 plus one month is
// 28/02/2550, and 15/08/2550 plus six months is 29/02/2551, a leap February since 2551 − 543 =
// 2008. Empty or blank dates give an empty result. Codes not in the credit list, including the
// warranty-only 180 days, return the date unchanged without a box.
void TestTovifunc::dueDateForTerm_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QStringList>("messages");

    const QString date = QStringLiteral("15/03/2550");
    QTest::newRow("cash") << date << QStringLiteral("สด") << date << QStringList();
    QTest::newRow("30 days") << date << QStringLiteral("30 ว.") << QStringLiteral("14/04/2550")
                             << QStringList();
    QTest::newRow("3 days over the year end") << QStringLiteral("30/12/2550") << QStringLiteral("3 ว.")
                                              << QStringLiteral("02/01/2551") << QStringList();
    QTest::newRow("120 days over 29 February") << QStringLiteral("15/11/2550") << QStringLiteral("120 ว.")
                                               << QStringLiteral("14/03/2551") << QStringList();
    QTest::newRow("0 months: own month end")
        << date << QStringLiteral("0 ด.") << QStringLiteral("31/03/2550") << QStringList();
    QTest::newRow("1 month from 31 January") << QStringLiteral("31/01/2550") << QStringLiteral("1 ด.")
                                             << QStringLiteral("28/02/2550") << QStringList();
    QTest::newRow("3 months into a leap February") << QStringLiteral("15/11/2550") << QStringLiteral("3 ด.")
                                                   << QStringLiteral("29/02/2551") << QStringList();
    QTest::newRow("1 month from December") << QStringLiteral("15/12/2550") << QStringLiteral("1 ด.")
                                           << QStringLiteral("31/01/2551") << QStringList();
    QTest::newRow("6 months") << QStringLiteral("15/08/2550") << QStringLiteral("6 ด.")
                              << QStringLiteral("29/02/2551") << QStringList();
    QTest::newRow("empty date") << QString() << QStringLiteral("30 ว.") << QString() << QStringList();
    QTest::newRow("blank date") << kBlank << QStringLiteral("30 ว.") << QString() << QStringList();
    QTest::newRow("unknown code") << date << QStringLiteral("ABC") << date << QStringList();
    QTest::newRow("warranty-only code") << date << QStringLiteral("180 ว.") << date << QStringList();
    // A wrong date shows the wrong-date box and counts from the zero date: 30/12/1899 plus 30 days
    // is 29/01/1900, written 29/01/2443.
    QTest::newRow("wrong date counts from the zero date")
        << QStringLiteral("31/04/2550") << QStringLiteral("30 ว.") << QStringLiteral("29/01/2443")
        << QStringList{kWrong};
}

void TestTovifunc::dueDateForTerm()
{
    QFETCH(QString, date);
    QFETCH(QString, term);
    QFETCH(QString, due);
    QFETCH(QStringList, messages);
    ScriptedDialogs dialogs;

    QCOMPARE(DueDateForTerm(date, term), due);
    QCOMPARE(dialogs.texts(), messages);
}

// Day warranties count the start day, so N days end N − 1 days later. 15/03 with 7 days ends on
// 21/03, and 01/01/2550 with 180 days ends 179 days later, on 29/06/2550.
void TestTovifunc::warrantyEndDate_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("messages");

    const auto row = [](const char* name, const char* start, const char* code, const char* end) {
        QTest::newRow(name) << QString::fromUtf8(start) << QString::fromUtf8(code) << QString::fromUtf8(end)
                            << QStringList();
    };
    row("7 days count the start day", "15/03/2550", "7 ว.", "21/03/2550");
    row("3 days over the year end", "30/12/2550", "3 ว.", "01/01/2551");
    row("180 days", "01/01/2550", "180 ว.", "29/06/2550");

    // For month warranties, the end depends on the start day. Day 1 ends on the last day of the
    // month N − 1 months on: 01/11 plus 3 months ends 31/01. Days 2 to 27 end one day before the
    // same day N months on: 05/03 ends 04/04. Day 28 and later end on the last day of the month N
    // months on: 28/03 ends 30/04, and 31/01/2550 ends 28/02/2550.
    row("day 1", "01/03/2550", "1 ด.", "31/03/2550");
    row("day 1 into January", "01/12/2549", "1 ด.", "31/12/2549");
    row("day 1 ends in a leap February", "01/02/2551", "1 ด.", "29/02/2551");
    row("day 1 ends in a common February", "01/02/2550", "1 ด.", "28/02/2550");
    row("day 1 over the year end", "01/11/2550", "3 ด.", "31/01/2551");
    row("day 2", "02/01/2550", "1 ด.", "01/02/2550");
    row("day 5", "05/03/2550", "1 ด.", "04/04/2550");
    row("day 15", "15/03/2550", "1 ด.", "14/04/2550");
    row("day 27", "27/01/2550", "1 ด.", "26/02/2550");
    row("days 2-27 over the year end", "15/11/2550", "3 ด.", "14/02/2551");
    row("day 28", "28/03/2550", "1 ด.", "30/04/2550");
    row("day 28 into a common February", "28/01/2550", "1 ด.", "28/02/2550");
    row("day 28 into a leap February", "28/01/2551", "1 ด.", "29/02/2551");
    row("day 29 into a common February", "29/01/2550", "1 ด.", "28/02/2550");
    row("day 29 into a leap February", "29/01/2551", "1 ด.", "29/02/2551");
    row("day 30 into a leap February", "30/01/2551", "1 ด.", "29/02/2551");
    row("day 31 into a 28-day February", "31/01/2550", "1 ด.", "28/02/2550");
    row("day 31 into a 30-day month", "31/03/2550", "1 ด.", "30/04/2550");
    row("day 30 into a 30-day month", "30/03/2550", "1 ด.", "30/04/2550");
    row("day 31 into a 31-day month", "31/07/2550", "1 ด.", "31/08/2550");
    row("6 months", "31/08/2550", "6 ด.", "29/02/2551");

    // A year warranty ends on the same day and month N years on, with two exceptions: 1 January
    // ends on 31 December N − 1 years later, and 29 February ends on 28 February.
    row("1 year", "15/06/2550", "1 ป.", "15/06/2551");
    row("2 years", "15/06/2550", "2 ป.", "15/06/2552");
    row("1 January, 1 year", "01/01/2550", "1 ป.", "31/12/2550");
    row("1 January, 3 years", "01/01/2550", "3 ป.", "31/12/2552");
    row("29 February into a common year", "29/02/2551", "1 ป.", "28/02/2552");
    row("29 February into a leap year", "29/02/2547", "3 ป.", "28/02/2550");
    row("28 February stays", "28/02/2551", "1 ป.", "28/02/2552");

    // An empty, unknown or 0-month code returns the start unchanged, and a blank start stays
    // blank.
    row("no warranty", "15/03/2550", "", "15/03/2550");
    row("unknown code", "15/03/2550", "4 ป.", "15/03/2550");
    row("no month warranty of 0", "15/03/2550", "0 ด.", "15/03/2550");
    row("blank start", "  /  /    ", "1 ด.", "  /  /    ");
    // A wrong start shows the wrong-date box and counts from the zero date. Seven days from
    // 30/12/1899, start day included, end on 05/01/1900, written 05/01/2443.
    QTest::newRow("wrong start counts from the zero date")
        << QStringLiteral("32/01/2550") << QStringLiteral("7 ว.") << QStringLiteral("05/01/2443")
        << QStringList{kWrong};
}

void TestTovifunc::warrantyEndDate()
{
    QFETCH(QString, start);
    QFETCH(QString, code);
    QFETCH(QString, end);
    QFETCH(QStringList, messages);
    ScriptedDialogs dialogs;

    QCOMPARE(WarrantyEndDate(start, code), end);
    QCOMPARE(dialogs.texts(), messages);
}

// With month and year codes, a non-numeric day, month or year field throws ConversionError, and no
// box is shown.
void TestTovifunc::monthAndYearCodesRefuseNonNumericDates()
{
    ScriptedDialogs dialogs;

    QVERIFY_THROWS_EXCEPTION(ConversionError,
                             DueDateForTerm(QStringLiteral("xx/03/2550"), QStringLiteral("0 ด.")));
    QVERIFY_THROWS_EXCEPTION(ConversionError,
                             WarrantyEndDate(QStringLiteral("15/ab/2550"), QStringLiteral("1 ด.")));
    QVERIFY_THROWS_EXCEPTION(ConversionError,
                             WarrantyEndDate(QStringLiteral("15/03/25x0"), QStringLiteral("1 ป.")));
    QCOMPARE(dialogs.texts(), QStringList());
}

QTEST_GUILESS_MAIN(TestTovifunc)
#include "tst_tovifunc.moc"
