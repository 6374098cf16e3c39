#pragma once

#include <QString>
#include <optional>

namespace vt {

// Reads a number as the users type it and the documents write it: optional sign, digits with an
// optional decimal point, optional exponent, blanks around. No thousands separators, no Thai
// digits, no infinities. nullopt when the text is not such a number or too large for a double.
std::optional<double> ReadNumber(const QString& text);

// As ReadNumber; throws ConversionError when the text is not a number.
double NumberFromText(const QString& text);

// `value` with exactly `decimals` decimals and no thousands separators, a half in the last place
// rounded away from zero. The rounding reads the shortest decimal text that gives back `value`,
// so 1.005 becomes 1.01 although the double nearest to 1.005 lies below it. Infinities and NaN
// come back as "inf", "-inf" and "nan".
QString RoundedDecimalText(double value, int decimals);

// `value` as a display mask writes it: as many decimals as the mask has after its point, rounded
// as RoundedDecimalText, and thousands separated by commas when the mask has a comma
// ("##,###,##0.00", "#,##0", "0.00").
QString MaskedNumberText(double value, const QString& mask);

// An amount as screens and documents show it ("##,###,##0.00").
QString AmountText(double value);

} // namespace vt
