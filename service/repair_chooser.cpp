#include "service/repair_chooser.h"

#include "widgets/buttons.h"
#include "widgets/child_window.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

RepairChooser::RepairChooser(ChildWindow& owner, Setup setup, QWidget* parent)
    : QWidget(parent), owner_(owner), setup_(std::move(setup))
{
    const QString& stem = setup_.name;
    auto* kind = new QGroupBox(QStringLiteral("  ค้นหาโดย  "), this);
    byCode_ = new QRadioButton(QStringLiteral("รหัส"), kind);
    byCode_->setObjectName(stem + QStringLiteral("ByCode"));
    auto* byName = new QRadioButton(QStringLiteral("ชื่อ"), kind);
    byName->setObjectName(stem + QStringLiteral("ByName"));
    byCode_->setChecked(true);
    auto* kindLayout = new QHBoxLayout(kind);
    kindLayout->addWidget(byCode_);
    kindLayout->addWidget(byName);
    auto* prompt = new QLabel(QStringLiteral("ค้นหาโดยรหัส"), this);
    connect(byCode_, &QRadioButton::toggled, prompt, [prompt](bool byCode) {
        prompt->setText(byCode ? QStringLiteral("ค้นหาโดยรหัส") : QStringLiteral("ค้นหาโดยชื่อ"));
    });
    search_ = new QLineEdit(this);
    search_->setObjectName(stem + QStringLiteral("Search"));
    connect(search_, &QLineEdit::returnPressed, this, &RepairChooser::searchEntered);
    model_ = new GridModel({GridColumn(setup_.codeCaption, setup_.codeColumn),
                            GridColumn(setup_.nameCaption, setup_.nameColumn)},
                           this);
    list_ = new QTableView(this);
    list_->setObjectName(stem + QStringLiteral("s"));
    SetUpGrid(*list_, *model_);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setColumnWidth(0, 140);
    connect(list_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        search_->setText(
            model_->value(index.row(), byCode_->isChecked() ? setup_.codeColumn : setup_.nameColumn)
                .toString());
    });
    ok_ = MakeButton(QStringLiteral("&ตกลง"), stem + QStringLiteral("Ok"), this);
    auto* cancel = MakeButton(QStringLiteral("ยกเ&ลิก"), stem + QStringLiteral("Cancel"), this);
    connect(ok_, &QPushButton::clicked, this, &RepairChooser::accepted);
    connect(cancel, &QPushButton::clicked, this, &RepairChooser::cancelled);

    auto* top = new QHBoxLayout;
    top->addWidget(kind);
    auto* column = new QVBoxLayout;
    column->addWidget(prompt);
    column->addWidget(search_);
    top->addLayout(column, 1);
    top->addWidget(ok_, 0, Qt::AlignBottom);
    top->addWidget(cancel, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
}

void RepairChooser::start()
{
    search_->clear();
    owner_.runCommand([this] {
        Connection& c = owner_.connection();
        const QString columns = setup_.codeColumn + QStringLiteral(", ") + setup_.nameColumn;
        model_->setCountedPageSource(
            [&c, order = setup_.order, columns](qsizetype offset, qsizetype count) {
                return order.page(c, columns, offset, count);
            },
            setup_.order.count(c));
    });
    search_->setFocus();
}

bool RepairChooser::byName() const
{
    return !byCode_->isChecked();
}

QString RepairChooser::searchText() const
{
    return search_->text();
}

QString RepairChooser::currentCode() const
{
    const int row = list_->currentIndex().row();
    return row < 0 ? QString() : model_->value(row, setup_.codeColumn).toString();
}

void RepairChooser::searchEntered()
{
    owner_.runCommand([this] {
        Connection& c = owner_.connection();
        if (const auto code = setup_.beginning(c, byName(), search_->text()))
            list_->selectRow(int(setup_.order.position(c, *code)));
    });
    ok_->setFocus();
}

} // namespace vt
