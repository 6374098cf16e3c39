#include "app/cash_drawer_window.h"

#include "app/cash_drawer.h"
#include "widgets/window_placement.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

TCashDrawer::TCashDrawer(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("Vanta_CashDrawer"));
    auto* open = new QPushButton(QStringLiteral("เปิดลิ้นชัก"), this);
    open->setObjectName(QStringLiteral("btOpenDrawer"));
    open->setMinimumSize(220, 60);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(open);
    connect(open, &QPushButton::clicked, this,
            [this] { runCommand([this] { OpenCashDrawer(connection()); }); });
}

void TCashDrawer::firstActivation()
{
    CentreChildWindow(this);
}

} // namespace vt
