#include "trading/trade_search_page.h"

#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

TradeSearchPage::TradeSearchPage(QWidget* parent)
    : QWidget(parent),
      model_(new GridModel({GridColumn(QStringLiteral("เลขใบสำคัญ"), QStringLiteral("inv_no"))}, this)),
      list_(new QTableView(this)), back_(new QPushButton(QStringLiteral("กลับรายการหลัก"), this))
{
    list_->setObjectName(QStringLiteral("documentNumbers"));
    SetUpGrid(*list_, *model_);
    // The caption above the list names the column already.
    list_->horizontalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    back_->setObjectName(QStringLiteral("backToMain"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("เลขใบสำคัญ"), this));
    layout->addWidget(list_, 1);
    layout->addWidget(back_, 0, Qt::AlignLeft);
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const QString number = model_->value(current.row(), QStringLiteral("inv_no")).toString();
                if (!filling_ && !number.isEmpty())
                    Q_EMIT documentPicked(number);
            });
    connect(back_, &QPushButton::clicked, this, &TradeSearchPage::backToMain);
}

void TradeSearchPage::setNumbers(NumberPages pages, qsizetype count, qsizetype currentRow)
{
    const QScopedValueRollback guard(filling_, true);
    // Only the pages shown are read, however far into the series the current number is.
    model_->setCountedPageSource(std::move(pages), count);
    if (currentRow >= 0 && currentRow < model_->rowCount()) {
        list_->setCurrentIndex(model_->index(int(currentRow), 0));
        list_->scrollTo(list_->currentIndex());
    }
}

} // namespace vt
