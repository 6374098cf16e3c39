#include "rental/rent_window_fields.h"

#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/tovifunc.h"
#include "rental/rent_texts.h"

#include <QLineEdit>

namespace vt::rent_window_fields {

namespace texts = rent_texts;

QString dateText(const QDate& date)
{
    return date.isValid() ? ThaiDateText(date) : QString();
}

std::optional<QDate> dateOf(const QLineEdit* field)
{
    return ThaiDateFromText(field->text());
}

QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

bool readNumbers(const QList<std::tuple<QLineEdit*, QString, double*>>& fields)
{
    for (const auto& [field, caption, target] : fields) {
        const std::optional<double> value = ReadNumber(field->text());
        if (!value) {
            dialogs().information(texts::kBadNumber.arg(caption));
            field->setFocus();
            return false;
        }
        *target = *value;
    }
    return true;
}

bool readDate(QLineEdit* field, const QString& caption, QDate& date)
{
    const std::optional<QDate> read = dateOf(field);
    if (!read) {
        dialogs().information(texts::kBadDate.arg(caption));
        field->setFocus();
        return false;
    }
    date = *read;
    return true;
}

GridColumns columns(const QList<std::pair<QString, QString>>& list)
{
    GridColumns result;
    for (const auto& [caption, column] : list)
        result.append(GridColumn(caption, column));
    return result;
}

} // namespace vt::rent_window_fields
