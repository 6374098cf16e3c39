#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace vt {

// Which print window a sales document goes to, and whether it is previewed first.
struct SalesPrintChoice
{
    QString layout; // the print window's class name, e.g. "TPrnDO9"
    bool preview = true;
};

// From velmosys.LINE5 (the sales document layout) and VIEW1 ("0" preview, "1" print at once).
// nullopt when either names nothing: then nothing is printed.
std::optional<SalesPrintChoice> SalesPrintChoiceFor(const QString& line5, const QString& view1);

// Opens the chosen print window for the process-wide print request. The print windows come later;
// until then the hook does nothing. Tests install their own to see what was asked for.
using SalesPrintHook = std::function<void(const SalesPrintChoice& choice)>;
SalesPrintHook& salesPrintHook();
void setSalesPrintHook(SalesPrintHook hook);

} // namespace vt
