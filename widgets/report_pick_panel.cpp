#include "widgets/report_pick_panel.h"

#include "widgets/buttons.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

ReportPickPanel::ReportPickPanel(const ReportPickList& list, const QString& parameter, QWidget* parent)
    : QWidget(parent), list_(list), model_(new GridModel(list.columns, this)), grid_(new QTableView(this))
{
    setObjectName(parameter + QStringLiteral("PickList"));
    SetUpGrid(*grid_, *model_);
    grid_->setObjectName(parameter + QStringLiteral("PickGrid"));
    QPushButton* backButton = MakeButton(list.backCaption, parameter + QStringLiteral("PickBack"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(backButton);
    layout->addLayout(row);
    layout->addWidget(grid_, 1);
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            Q_EMIT clicked(model_->value(index.row(), list_.column).toString());
    });
    connect(backButton, &QPushButton::clicked, this, [this] { Q_EMIT back(currentValue()); });
}

void ReportPickPanel::setRows(const Rows& rows)
{
    model_->setRows(rows);
    if (!rows.isEmpty())
        grid_->selectRow(0);
}

QString ReportPickPanel::currentValue() const
{
    const QModelIndex current = grid_->currentIndex();
    return current.isValid() ? model_->value(current.row(), list_.column).toString() : QString();
}

} // namespace vt
