#include "data/decimal_text.h"

#include "data/conversion_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace vt {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal places of the first significant digit: 3 for 123, 0 for 0.5, -2 for 0.005. Only its sign
// matters, to tell a number too small for a double from one too large.
long long magnitude(std::string_view integerDigits, std::string_view fractionDigits, long long exponent)
{
    const auto firstInteger = integerDigits.find_first_not_of('0');
    if (firstInteger != std::string_view::npos)
        return static_cast<long long>(integerDigits.size() - firstInteger) + exponent;
    const auto firstFraction = fractionDigits.find_first_not_of('0');
    return -static_cast<long long>(firstFraction) + exponent;
}

} // namespace

std::optional<double> ReadNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (QChar c : trimmed)
        if (c.unicode() > 0x7F)
            return std::nullopt;
    const std::string latin = trimmed.toStdString();
    const std::string_view s = latin;

    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t numberStart = i;
    const std::size_t integerStart = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    const std::string_view integerDigits = s.substr(integerStart, i - integerStart);
    std::string_view fractionDigits;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        fractionDigits = s.substr(fractionStart, i - fractionStart);
    }
    if (integerDigits.empty() && fractionDigits.empty())
        return std::nullopt;
    // Kept only to tell underflow from overflow, so it may saturate.
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negativeExponent = s[i++] == '-';
        const std::size_t exponentStart = i;
        while (i < s.size() && isDigit(s[i])) {
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
            ++i;
        }
        if (i == exponentStart)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != s.size())
        return std::nullopt;

    double value = 0;
    const auto [end, ec] = std::from_chars(s.data() + numberStart, s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude(integerDigits, fractionDigits, exponent) > 0)
            return std::nullopt;
        value = 0;
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double NumberFromText(const QString& text)
{
    const std::optional<double> value = ReadNumber(text);
    if (!value)
        throw ConversionError(text);
    return *value;
}

QString RoundedDecimalText(double value, int decimals)
{
    decimals = std::max(decimals, 0);
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view shortest(buffer, static_cast<std::size_t>(written.ptr - buffer));
    // ReadNumber never gives these; a caller that computed one gets its name rather than a crash.
    if (!std::isfinite(value))
        return QString::fromLatin1(shortest.data(), static_cast<qsizetype>(shortest.size()));

    // shortest is [-]d[.ddd]e±xx: collect the significant digits and where the point falls.
    const bool negative = shortest.front() == '-';
    const std::size_t ePosition = shortest.find('e');
    std::string digits;
    for (char c : shortest.substr(0, ePosition))
        if (isDigit(c))
            digits += c;
    int exponent = 0;
    const std::string_view exponentText = shortest.substr(ePosition + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    const long long integerLength = static_cast<long long>(exponent) + 1;

    std::string integerPart;
    std::string fraction;
    if (integerLength <= 0) {
        integerPart = "0";
        fraction =
            std::string(static_cast<std::size_t>(std::min<long long>(-integerLength, decimals + 1)), '0');
        fraction += digits;
    } else if (static_cast<std::size_t>(integerLength) >= digits.size()) {
        integerPart = digits + std::string(static_cast<std::size_t>(integerLength) - digits.size(), '0');
    } else {
        integerPart = digits.substr(0, static_cast<std::size_t>(integerLength));
        fraction = digits.substr(static_cast<std::size_t>(integerLength));
    }
    fraction.resize(static_cast<std::size_t>(decimals) + 1, '0');

    std::string kept = integerPart + fraction.substr(0, static_cast<std::size_t>(decimals));
    if (fraction.back() >= '5') {
        auto position = kept.rbegin();
        for (; position != kept.rend() && *position == '9'; ++position)
            *position = '0';
        if (position == kept.rend())
            kept.insert(kept.begin(), '1');
        else
            ++*position;
    }
    std::string integerText = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
    integerText.erase(0, std::min(integerText.find_first_not_of('0'), integerText.size() - 1));
    const std::string fractionText = kept.substr(kept.size() - static_cast<std::size_t>(decimals));

    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string result = (negative && !zero ? "-" : "") + integerText;
    if (decimals > 0)
        result += '.' + fractionText;
    return QString::fromLatin1(result);
}

QString MaskedNumberText(double value, const QString& mask)
{
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(mask.size() - point - 1);
    QString text = RoundedDecimalText(value, decimals);
    if (!std::isfinite(value))
        return text;
    const qsizetype digitsStart = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Each "0" before the mask's point is a digit written even when it is a leading zero.
    const qsizetype leastDigits = mask.left(point < 0 ? mask.size() : point).count(QLatin1Char('0'));
    const qsizetype digits =
        (text.indexOf(QLatin1Char('.')) < 0 ? text.size() : text.indexOf(QLatin1Char('.'))) - digitsStart;
    if (digits < leastDigits)
        text.insert(digitsStart, QString(leastDigits - digits, QLatin1Char('0')));
    if (!mask.contains(QLatin1Char(',')))
        return text;
    const qsizetype textPoint = text.indexOf(QLatin1Char('.'));
    for (qsizetype at = (textPoint < 0 ? text.size() : textPoint) - 3; at > digitsStart; at -= 3)
        text.insert(at, QLatin1Char(','));
    return text;
}

QString AmountText(double value)
{
    return MaskedNumberText(value, QStringLiteral("##,###,##0.00"));
}

} // namespace vt
