#include "billing/billing_window_parts.h"

#include "billing/bills.h"
#include "data/decimal_text.h"
#include "data/sql.h"
#include "widgets/grid_model.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace vt {

QGroupBox* MakeChoiceBox(const QString& title, const QString& objectName, const QStringList& choices,
                         QButtonGroup* group, bool sideBySide, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(objectName);
    QBoxLayout* layout = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                                    : static_cast<QBoxLayout*>(new QVBoxLayout(box));
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices.at(i), box);
        button->setObjectName(objectName + QString::number(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    group->button(0)->setChecked(true);
    return box;
}

void AddTotalLine(QBoxLayout* under, const QString& caption, QLabel* amount)
{
    auto* line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(new QLabel(caption, amount->parentWidget()));
    line->addWidget(amount);
    under->addLayout(line);
}

void ShowAmount(QLabel* label, double amount)
{
    label->setText(MaskedNumberText(amount, QStringLiteral("###,###,##0.00")));
}

void ShowRows(GridModel& model, const Rows& rows)
{
    model.setRows(rows);
    if (model.canFetchMore())
        model.fetchMore();
}

GridColumns ShownInGrid(const GridColumns& columns)
{
    GridColumns shown;
    for (const GridColumn& column : columns)
        if (column.showsInGrid())
            shown.append(column);
    return shown;
}

GridColumns BillDocumentColumns(const QString& numberCaption, const QString& dateCaption,
                                const QString& totalCaption)
{
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    GridColumns columns{
        {numberCaption, QStringLiteral("inv_no"), {}, left, 11},
        {dateCaption, QStringLiteral("inv_date"), {}, left, 10},
        {QStringLiteral("วันครบชำระ"), QStringLiteral("due_date"), {}, left, 10},
        {totalCaption, QStringLiteral("sum_total"), QStringLiteral("###,###,##0.00"), right, 12},
        // As wide as its caption and its words: the grid widens a column to both.
        {QStringLiteral("สถานะ"), QStringLiteral("fg_ok"), {}, left, 0}};
    // The money status in words, as the status choice names it.
    columns.last().compute = [](const Rows& rows, qsizetype row) {
        return QVariant(MoneyStatusText(rows.value(row, QStringLiteral("fg_ok")).toInt()));
    };
    return columns;
}

} // namespace vt
