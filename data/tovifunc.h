#pragma once

#include <QString>

namespace vt {

// Amounts in Thai words ------------------------------------------------------------------------

// The amount as printed on documents, in baht and satang: " หนึ่งพัน สองร้อยสามสิบสี่บาท ห้าสิบสตางค์ ".
// `amountText` is a number as the documents write it ("#######0.00"); amounts of a thousand
// million and more carry their count of millions in words before "ล้าน" ("หนึ่งพันล้าน",
// "หนึ่งล้านล้าน"). Zero, negative amounts and amounts below half a satang read "ศูนย์บาทถ้วน".
// Throws ConversionError when the text is not a number.
QString AmountInWords(const QString& amountText);

// Trimmed `text` with "0" in front up to `width` characters; never cut, empty stays empty.
QString ZeroPad(const QString& text, int width);

// True when `text` is a number; otherwise tells the user and returns false.
bool CheckNumber(const QString& text);

namespace tovifunc_texts {
inline const QString kNotANumber = QStringLiteral("ตัวเลข...ไม่ถูกต้อง ");
} // namespace tovifunc_texts

} // namespace vt
