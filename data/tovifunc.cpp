#include "data/tovifunc.h"

#include "data/decimal_text.h"
#include "data/dialogs.h"

#include <array>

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

} // namespace vt
