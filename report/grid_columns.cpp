#include "report/grid_columns.h"

#include "data/decimal_text.h"

namespace vt {

QString GridColumn::text(const QVariant& value) const
{
    if (!isNumber())
        return value.toString();
    if (value.isNull() || value.toString().isEmpty())
        return {};
    return MaskedNumberText(value.toDouble(), mask);
}

} // namespace vt
