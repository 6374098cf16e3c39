#include "widgets/buttons.h"

#include <QPushButton>

namespace vt {

QPushButton* MakeButton(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

} // namespace vt
