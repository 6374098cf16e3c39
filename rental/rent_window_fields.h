#pragma once

#include "widgets/grid_model.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <tuple>
#include <utility>

class QLineEdit;

namespace vt::rent_window_fields {

// Rental dates are stored as dates; they are shown and typed with the Buddhist-era year, as every
// other date of the program.
QString dateText(const QDate& date);
std::optional<QDate> dateOf(const QLineEdit* field);
QString plainNumber(double value);
// Figures that must be numbers; the first one that is not is named to the user.
bool readNumbers(const QList<std::tuple<QLineEdit*, QString, double*>>& fields);
bool readDate(QLineEdit* field, const QString& caption, QDate& date);
GridColumns columns(const QList<std::pair<QString, QString>>& list);

} // namespace vt::rent_window_fields
