#include "data/dialogs.h"

#include <QtGlobal>

namespace vt {

namespace {
Dialogs* installed = nullptr;
}

Dialogs& dialogs()
{
    Q_ASSERT_X(installed, "vt::dialogs", "no Dialogs implementation installed");
    return *installed;
}

void setDialogs(Dialogs* implementation)
{
    installed = implementation;
}

ScopedDialogs::ScopedDialogs(Dialogs* implementation) : previous_(installed)
{
    installed = implementation;
}

ScopedDialogs::~ScopedDialogs()
{
    installed = previous_;
}

} // namespace vt
