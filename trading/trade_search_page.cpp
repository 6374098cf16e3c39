#include "trading/trade_search_page.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

TradeSearchPage::TradeSearchPage(QWidget* parent)
    : QWidget(parent), list_(new QListWidget(this)),
      back_(new QPushButton(QStringLiteral("กลับรายการหลัก"), this))
{
    list_->setObjectName(QStringLiteral("documentNumbers"));
    back_->setObjectName(QStringLiteral("backToMain"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("เลขใบสำคัญ"), this));
    layout->addWidget(list_, 1);
    layout->addWidget(back_, 0, Qt::AlignLeft);
    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& number) {
        if (!number.isEmpty())
            Q_EMIT documentPicked(number);
    });
    connect(back_, &QPushButton::clicked, this, &TradeSearchPage::backToMain);
}

void TradeSearchPage::setNumbers(const QStringList& numbers, const QString& current)
{
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems(numbers);
    const auto found = list_->findItems(current, Qt::MatchExactly);
    if (!found.isEmpty())
        list_->setCurrentItem(found.first());
}

} // namespace vt
