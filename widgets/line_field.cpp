#include "widgets/line_field.h"

#include <QLineEdit>

namespace vt {

QLineEdit* MakeLineField(const QString& objectName, QWidget* parent, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

} // namespace vt
