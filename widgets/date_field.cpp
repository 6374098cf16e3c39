#include "widgets/date_field.h"

#include "data/dialogs.h"
#include "data/tovifunc.h"

namespace vt {

QString BadDateMessage(const QString& caption)
{
    return QStringLiteral("ข้อมูล %1 ไม่ถูกต้อง ...").arg(caption);
}

bool IsWholeThaiDate(const QString& text)
{
    if (text.size() != kBlankDateText.size() || text.at(2) != QLatin1Char('/') ||
        text.at(5) != QLatin1Char('/'))
        return false;
    bool dayOk = false;
    bool monthOk = false;
    bool yearOk = false;
    const int day = text.mid(0, 2).toInt(&dayOk);
    const int month = text.mid(3, 2).toInt(&monthOk);
    const int year = text.mid(6, 4).toInt(&yearOk) - kBuddhistEraOffset;
    return dayOk && monthOk && yearOk && year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
}

DateField::DateField(const QString& caption, QWidget* parent) : QLineEdit(parent), caption_(caption)
{
    // The blank after ";" makes an empty field read as the blank date text.
    setInputMask(QStringLiteral("99/99/9999; "));
}

QString DateField::dateText() const
{
    return displayText();
}

bool DateField::isBlank() const
{
    return dateText() == kBlankDateText;
}

bool DateField::check()
{
    if (isBlank() || IsWholeThaiDate(dateText()))
        return true;
    dialogs().information(BadDateMessage(caption_));
    setFocus();
    return false;
}

} // namespace vt
