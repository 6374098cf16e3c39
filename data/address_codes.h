#pragma once

#include <QList>
#include <QString>

namespace vt {

// The standard's code lists of Thai places: provinces (2 digits), districts (4 digits, beginning
// with their province's code) and sub-districts (6 digits, beginning with their district's).
struct PlaceCode
{
    QString code;
    QString name;
};
using PlaceCodes = QList<PlaceCode>;

PlaceCodes Provinces();
PlaceCodes DistrictsOf(const QString& provinceCode);
PlaceCodes SubDistrictsOf(const QString& districtCode);
// The name of a code from any of the three lists; empty when no list has it.
QString PlaceName(const QString& code);

} // namespace vt
