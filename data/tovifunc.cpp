#include "data/tovifunc.h"

#include "data/conversion_error.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"

#include <array>
#include <optional>

namespace vt {

namespace {

// Amounts in words -----------------------------------------------------------------------------

const std::array<QString, 10> kUnitWords = {
    QString(),
    QStringLiteral("หนึ่ง"),
    QStringLiteral("สอง"),
    QStringLiteral("สาม"),
    QStringLiteral("สี่"),
    QStringLiteral("ห้า"),
    QStringLiteral("หก"),
    QStringLiteral("เจ็ด"),
    QStringLiteral("แปด"),
    QStringLiteral("เก้า"),
};
const QString kTen = QStringLiteral("สิบ");
const QString kTwenty = QStringLiteral("ยี่สิบ");
const QString kOneAfterTens = QStringLiteral("เอ็ด");
const QString kHundred = QStringLiteral("ร้อย");
const QString kThousand = QStringLiteral("พัน");
const QString kTenThousand = QStringLiteral("หมื่น");
const QString kHundredThousand = QStringLiteral("แสน");
const QString kMillion = QStringLiteral("ล้าน");
const QString kBaht = QStringLiteral("บาท");
const QString kExactly = QStringLiteral("ถ้วน");
const QString kSatang = QStringLiteral("สตางค์ ");
const QString kZeroAmount = QStringLiteral("ศูนย์บาทถ้วน");

constexpr int kAmountDecimals = 2;
constexpr qsizetype kGroupLength = 3;
constexpr qsizetype kMinimumIntegerDigits = 9;

int digitAt(const QString& digits, qsizetype index)
{
    return digits.at(index).unicode() - '0';
}

QString words99(int number)
{
    const int tens = number / 10;
    const int ones = number % 10;
    if (tens == 0)
        return kUnitWords[ones];
    const QString tensWord = tens == 1 ? kTen : tens == 2 ? kTwenty : kUnitWords[tens] + kTen;
    const QString onesWord = ones == 1 ? kOneAfterTens : kUnitWords[ones];
    return tensWord + onesWord;
}

// After hundreds a 1 stays "หนึ่ง" (101); only a tens digit turns it into "เอ็ด" (111).
QString group3Words(const QString& group)
{
    QString result;
    if (digitAt(group, 0) != 0)
        result = kUnitWords[digitAt(group, 0)] + kHundred;
    const int lastTwo = digitAt(group, 1) * 10 + digitAt(group, 2);
    return result + (lastTwo < 10 ? kUnitWords[digitAt(group, 2)] : words99(lastTwo));
}

QString thousandsWords(const QString& group)
{
    const std::array<const QString*, 3> places = {&kHundredThousand, &kTenThousand, &kThousand};
    QString result;
    for (qsizetype i = 0; i < kGroupLength; ++i)
        if (digitAt(group, i) != 0)
            result += kUnitWords[digitAt(group, i)] + *places[static_cast<std::size_t>(i)];
    return result;
}

bool allZero(const QString& digits)
{
    for (QChar c : digits)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// A whole number in words without blanks: each six digits from the right end in "ล้าน", the way
// Thai reads a count of millions (1 000 000 000 "หนึ่งพันล้าน", 10^12 "หนึ่งล้านล้าน").
QString countWords(const QString& digits)
{
    const QString padded = digits.rightJustified(2 * kGroupLength, QLatin1Char('0'));
    const QString above = padded.left(padded.size() - 2 * kGroupLength);
    const QString below = padded.right(2 * kGroupLength);
    const QString millions = allZero(above) ? QString() : countWords(above) + kMillion;
    return millions + thousandsWords(below.left(kGroupLength)) + group3Words(below.right(kGroupLength));
}

// Whole numbers -----------------------------------------------------------------------------------

// A whole number read from part of a date text; blanks around it are allowed, as a typed field
// may leave them.
std::optional<int> readInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed[i] == QLatin1Char('+') || trimmed[i] == QLatin1Char('-')))
        ++i;
    if (i == trimmed.size())
        return std::nullopt;
    for (qsizetype j = i; j < trimmed.size(); ++j)
        if (trimmed[j] < QLatin1Char('0') || trimmed[j] > QLatin1Char('9'))
            return std::nullopt;
    // A run of digits too long for an int is no date part either.
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

int integerOrThrow(const QString& text)
{
    const std::optional<int> value = readInteger(text);
    if (!value)
        throw ConversionError(text);
    return *value;
}

// Dates ------------------------------------------------------------------------------------------

constexpr qsizetype kDateTextLength = 10;

QString twoDigits(int number)
{
    return QString::number(number).rightJustified(2, QLatin1Char('0'));
}

QString dateText(int day, int month, int buddhistYear)
{
    return twoDigits(day) + QLatin1Char('/') + twoDigits(month) + QLatin1Char('/') +
           QString::number(buddhistYear);
}

bool isBlankDate(const QString& text)
{
    return text.trimmed().isEmpty() || text == kBlankDateText;
}

// Day, month and Buddhist year as they stand in the text, unchecked.
struct DateParts
{
    int day;
    int month;
    int year;
};

DateParts dateParts(const QString& text)
{
    const QString trimmed = text.trimmed();
    return {integerOrThrow(trimmed.mid(0, 2)), integerOrThrow(trimmed.mid(3, 2)),
            integerOrThrow(trimmed.mid(6, 4))};
}

void addMonths(DateParts& parts, int months)
{
    parts.month += months;
    if (parts.month > 12) {
        parts.month -= 12;
        ++parts.year;
    }
}

// "30 ว." → 30 for the suffix "ว."; nullopt for any other code.
std::optional<int> codeCount(const QString& code, const QStringList& known, const QString& suffix)
{
    const QString trimmed = code.trimmed();
    if (!known.contains(trimmed) || !trimmed.endsWith(suffix))
        return std::nullopt;
    return trimmed.chopped(suffix.size()).trimmed().toInt();
}

const QString kDays = QStringLiteral("ว.");
const QString kMonths = QStringLiteral("ด.");
const QString kYears = QStringLiteral("ป.");
const QString kCash = QStringLiteral("สด");

const QStringList& dueDayCodes()
{
    static const QStringList codes = {
        QStringLiteral("3 ว."),  QStringLiteral("7 ว."),  QStringLiteral("15 ว."), QStringLiteral("30 ว."),
        QStringLiteral("45 ว."), QStringLiteral("60 ว."), QStringLiteral("90 ว."), QStringLiteral("120 ว."),
    };
    return codes;
}

const QStringList& warrantyDayCodes()
{
    static const QStringList codes = dueDayCodes() + QStringList{QStringLiteral("180 ว.")};
    return codes;
}

QStringList monthCodes(int first, int last)
{
    QStringList codes;
    for (int k = first; k <= last; ++k)
        codes.append(QString::number(k) + QLatin1Char(' ') + kMonths);
    return codes;
}

const QStringList& warrantyYearCodes()
{
    static const QStringList codes = {QStringLiteral("1 ป."), QStringLiteral("2 ป."), QStringLiteral("3 ป.")};
    return codes;
}

QString warrantyEndAfterMonths(const QString& startDate, int months)
{
    DateParts parts = dateParts(startDate);
    const int startDay = parts.day;
    addMonths(parts, months);
    const int lastDay = DaysInMonth(parts.month, parts.year);
    if (startDay == 1) {
        if (parts.month == 1)
            return dateText(DaysInMonth(12, parts.year - 1), 12, parts.year - 1);
        return dateText(DaysInMonth(parts.month - 1, parts.year), parts.month - 1, parts.year);
    }
    if (startDay >= 2 && startDay <= 27)
        return dateText(startDay - 1, parts.month, parts.year);
    if (startDay == 28)
        return dateText(lastDay, parts.month, parts.year);
    return dateText(lastDay >= startDay ? startDay : lastDay, parts.month, parts.year);
}

QString warrantyEndAfterYears(const QString& startDate, int years)
{
    DateParts parts = dateParts(startDate);
    parts.year += years;
    if (parts.day == 1 && parts.month == 1)
        return dateText(31, 12, parts.year - 1);
    if (parts.day == 29 && parts.month == 2 && DaysInMonth(2, parts.year) == 28)
        return dateText(28, 2, parts.year);
    return dateText(parts.day, parts.month, parts.year);
}

} // namespace

QString AmountInWords(const QString& amountText)
{
    const double amount = NumberFromText(amountText);
    const QString fixed = RoundedDecimalText(amount, kAmountDecimals);
    if (fixed.startsWith(QLatin1Char('-')) || allZero(QString(fixed).remove(QLatin1Char('.'))))
        return kZeroAmount;

    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const QString integerDigits = fixed.left(point).rightJustified(kMinimumIntegerDigits, QLatin1Char('0'));
    const int satang = fixed.mid(point + 1).toInt();
    const QString millionsDigits = integerDigits.left(integerDigits.size() - 2 * kGroupLength);
    const QString thousandsGroup = integerDigits.right(2 * kGroupLength).left(kGroupLength);
    const QString unitsGroup = integerDigits.right(kGroupLength);

    const QString millions = allZero(millionsDigits) ? QString() : countWords(millionsDigits) + kMillion;
    const QString thousands = thousandsWords(thousandsGroup);
    QString baht = (allZero(unitsGroup) ? QString() : group3Words(unitsGroup)) + kBaht;
    baht += satang == 0 ? kExactly : QLatin1Char(' ') + words99(satang) + kSatang;

    QString result = millions;
    if (!thousands.isEmpty())
        result += QLatin1Char(' ') + thousands;
    return result + QLatin1Char(' ') + baht;
}

QString PrintedAmountInWords(double amount)
{
    return AmountInWords(RoundedDecimalText(amount, kAmountDecimals)).remove(QLatin1Char(' '));
}

QString ZeroPad(const QString& text, int width)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    return trimmed.rightJustified(width, QLatin1Char('0'));
}

bool CheckNumber(const QString& text)
{
    if (ReadNumber(text))
        return true;
    dialogs().information(tovifunc_texts::kNotANumber);
    return false;
}

QString ThaiDateText(const QDate& date)
{
    if (!date.isValid() || date == kZeroDate)
        return kBlankDateText;
    return dateText(date.day(), date.month(), date.year() + kBuddhistEraOffset);
}

QDate ParseThaiDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() != kDateTextLength) {
        dialogs().information(tovifunc_texts::kDateIncomplete);
        return kZeroDate;
    }
    const std::optional<int> day = readInteger(trimmed.mid(0, 2));
    const std::optional<int> month = readInteger(trimmed.mid(3, 2));
    const std::optional<int> buddhistYear = readInteger(trimmed.mid(6, 4));
    // Years outside 1 … 9999 are no dates of the stored files, whatever the date type could hold.
    const int year = buddhistYear.value_or(0) - kBuddhistEraOffset;
    if (!day || !month || !buddhistYear || year < 1 || year > 9999 || !QDate::isValid(year, *month, *day)) {
        dialogs().information(tovifunc_texts::kDateWrong);
        return kZeroDate;
    }
    return QDate(year, *month, *day);
}

std::optional<QDate> ThaiDateFromText(const QString& text)
{
    if (text.size() != kDateTextLength || text.at(2) != QLatin1Char('/') || text.at(5) != QLatin1Char('/'))
        return std::nullopt;
    const auto digits = [&text](qsizetype from, qsizetype length) -> std::optional<int> {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
                return std::nullopt;
            value = value * 10 + (text.at(i).unicode() - u'0');
        }
        return value;
    };
    const std::optional<int> day = digits(0, 2);
    const std::optional<int> month = digits(3, 2);
    const std::optional<int> buddhistYear = digits(6, 4);
    if (!day || !month || !buddhistYear || *buddhistYear <= kBuddhistEraOffset)
        return std::nullopt;
    const QDate date(*buddhistYear - kBuddhistEraOffset, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString ThaiMomentText(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    return ThaiDateText(moment.date()) + QStringLiteral("  ") + moment.toString(QStringLiteral("HH:mm"));
}

bool IsValidDayOfMonth(const QString& text)
{
    if (text.trimmed().size() != kDateTextLength)
        return false;
    const DateParts parts = dateParts(text);
    return parts.day <= DaysInMonth(parts.month, parts.year);
}

int DaysInMonth(int month, int buddhistYear)
{
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // (buddhistYear − 543) divisible by 4, written so that no year can overflow.
        return ((buddhistYear % 4) + 4) % 4 == kBuddhistEraOffset % 4 ? 29 : 28;
    default:
        return 0;
    }
}

QString MonthStartText(int month, int buddhistYear)
{
    return dateText(1, month, buddhistYear);
}

QString MonthEndText(int month, int buddhistYear)
{
    return dateText(DaysInMonth(month, buddhistYear), month, buddhistYear);
}

QString DateKey(const QString& thaiDate)
{
    return thaiDate.mid(6, 4) + thaiDate.mid(3, 2) + thaiDate.mid(0, 2);
}

QString DateKeyExpression(const QString& column)
{
    return QStringLiteral("(substr(%1, 7, 4) || substr(%1, 4, 2) || substr(%1, 1, 2))").arg(column);
}

const QStringList& CreditTermCodes()
{
    static const QStringList codes = QStringList{kCash} + dueDayCodes() + monthCodes(0, 6);
    return codes;
}

const QStringList& WarrantyCodes()
{
    static const QStringList codes = QStringList{QString(),
                                                 QStringLiteral("3 ว."),
                                                 QStringLiteral("7 ว."),
                                                 QStringLiteral("30 ว."),
                                                 QStringLiteral("45 ว."),
                                                 QStringLiteral("90 ว."),
                                                 QStringLiteral("120 ว."),
                                                 QStringLiteral("180 ว.")} +
                                     monthCodes(1, 6) + warrantyYearCodes();
    return codes;
}

QString DueDateForTerm(const QString& documentDate, const QString& termCode)
{
    if (isBlankDate(documentDate))
        return QString();
    if (const std::optional<int> days = codeCount(termCode, dueDayCodes(), kDays))
        return ThaiDateText(ParseThaiDate(documentDate).addDays(*days));
    if (const std::optional<int> months = codeCount(termCode, monthCodes(0, 6), kMonths)) {
        DateParts parts = dateParts(documentDate);
        addMonths(parts, *months);
        return dateText(DaysInMonth(parts.month, parts.year), parts.month, parts.year);
    }
    return documentDate;
}

QString WarrantyEndDate(const QString& startDate, const QString& warrantyCode)
{
    if (warrantyCode.trimmed().isEmpty() || isBlankDate(startDate))
        return startDate;
    if (const std::optional<int> days = codeCount(warrantyCode, warrantyDayCodes(), kDays))
        return ThaiDateText(ParseThaiDate(startDate).addDays(*days - 1));
    if (const std::optional<int> months = codeCount(warrantyCode, monthCodes(1, 6), kMonths))
        return warrantyEndAfterMonths(startDate, *months);
    if (const std::optional<int> years = codeCount(warrantyCode, warrantyYearCodes(), kYears))
        return warrantyEndAfterYears(startDate, *years);
    return startDate;
}

} // namespace vt
