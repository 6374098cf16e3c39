#include "data/number_format.h"

#include "data/decimal_text.h"

namespace vt {

QString FormatAmount(double value, int decimals)
{
    QString text = RoundedDecimalText(value, decimals);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    qsizetype integerEnd = point < 0 ? text.size() : point;
    for (qsizetype i = integerEnd - 3; i > 0; i -= 3)
        text.insert(i, QLatin1Char(','));
    // "-0.00" would read as a debt of nothing.
    const bool zero = text.count(QLatin1Char('0')) + text.count(QLatin1Char(',')) + text.count(QLatin1Char('.')) == text.size();
    return negative && !zero ? QLatin1Char('-') + text : text;
}

} // namespace vt
