#include "trading/sales_printing.h"

#include <QHash>

namespace vt {

std::optional<SalesPrintChoice> SalesPrintChoiceFor(const QString& line5, const QString& view1)
{
    static const QHash<QString, QString> layouts{
        {QStringLiteral("0"), QStringLiteral("TPrnDO9s")}, {QStringLiteral("1"), QStringLiteral("TPrnDO8")},
        {QStringLiteral("2"), QStringLiteral("TPrnDO9")},  {QStringLiteral("3"), QStringLiteral("TPrnDO9")},
        {QStringLiteral("4"), QStringLiteral("TPrnDO2")},  {QStringLiteral("5"), QStringLiteral("TPrnDO1")},
        {QStringLiteral("6"), QStringLiteral("TPrnDO8")},
    };
    const auto layout = layouts.constFind(line5);
    if (layout == layouts.constEnd())
        return std::nullopt;
    if (view1 == QLatin1String("0"))
        return SalesPrintChoice{*layout, true};
    if (view1 == QLatin1String("1"))
        return SalesPrintChoice{*layout, false};
    return std::nullopt;
}

SalesPrintHook& salesPrintHook()
{
    static SalesPrintHook hook = [](const SalesPrintChoice&) {};
    return hook;
}

void setSalesPrintHook(SalesPrintHook hook)
{
    salesPrintHook() = hook ? std::move(hook) : [](const SalesPrintChoice&) {};
}

} // namespace vt
