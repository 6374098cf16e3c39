#pragma once

#include "widgets/child_window.h"

namespace vt {

// One button that opens the cash drawer.
class TCashDrawer : public ChildWindow
{
    Q_OBJECT

public:
    explicit TCashDrawer(QWidget* parent = nullptr);

protected:
    void firstActivation() override;
};

} // namespace vt
