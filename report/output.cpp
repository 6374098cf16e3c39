#include "report/output.h"

#include <QtGlobal>

namespace vt {

namespace {
Output* installed = nullptr;
}

Output& output()
{
    Q_ASSERT_X(installed, "vt::output", "no Output implementation installed");
    return *installed;
}

void setOutput(Output* implementation)
{
    installed = implementation;
}

} // namespace vt
