#include "service/parts_drawing_window.h"

#include "data/database_failure.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "service/parts_stock.h"
#include "service/repair_jobs.h"
#include "service/repair_texts.h"
#include "widgets/buttons.h"
#include "widgets/enter_key.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QGridLayout>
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

namespace texts = repair_texts;

namespace {

const QString kAmountMask = QStringLiteral("##,###,##0.00");
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QLineEdit* entry(const QString& name, int width, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    return edit;
}

QLabel* headerValue(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(160);
    return label;
}

} // namespace

Tbetween::Tbetween(QString jobNumber, QString typeVat, QWidget* parent)
    : ChildWindow(parent), jobNumber_(std::move(jobNumber)), typeVat_(std::move(typeVat))
{
    setWindowTitle(texts::kDrawCaption);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* header = new QGridLayout;
    jobNumberLabel_ = headerValue(QStringLiteral("serv_no"), this);
    vehicleLabel_ = headerValue(QStringLiteral("ser_no1"), this);
    caretakerLabel_ = headerValue(QStringLiteral("cust_name"), this);
    mechanicLabel_ = headerValue(QStringLiteral("maker_name"), this);
    header->addWidget(new QLabel(QStringLiteral("เลขที่ใบสำคัญ"), this), 0, 0);
    header->addWidget(jobNumberLabel_, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("เลขทะเบียน / SN"), this), 0, 2);
    header->addWidget(vehicleLabel_, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("ชื่อผู้นำมาซ่อม"), this), 1, 0);
    header->addWidget(caretakerLabel_, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("ช่างที่รับผิดชอบ"), this), 1, 2);
    header->addWidget(mechanicLabel_, 1, 3);

    add_ = MakeButton(QStringLiteral("เ&พิ่ม"), QStringLiteral("addButton"), this);
    edit_ = MakeButton(QStringLiteral("แ&ก้ไข"), QStringLiteral("editButton"), this);
    remove_ = MakeButton(QStringLiteral("ล&บ"), QStringLiteral("deleteButton"), this);
    auto* close = MakeButton(QStringLiteral("&ปิด"), QStringLiteral("closeButton"), this);
    auto* toolbar = new QHBoxLayout;
    for (QPushButton* button : {add_, edit_, remove_, close})
        toolbar->addWidget(button);
    toolbar->addStretch();

    linesModel_ = new GridModel(
        {GridColumn(QStringLiteral("รหัสอะไหล่"), QStringLiteral("spr_no")),
         GridColumn(QStringLiteral("ชื่ออะไหล่"), QStringLiteral("descrip")),
         GridColumn(QStringLiteral("จำนวน"), QStringLiteral("qty"), kAmountMask, kRight),
         GridColumn(QStringLiteral("หน่วยนับ"), QStringLiteral("u_name")),
         GridColumn(QStringLiteral("ราคา / หน่วย"), QStringLiteral("p_peru"), kAmountMask, kRight),
         GridColumn(QStringLiteral("ลด %"), QStringLiteral("disc"), kAmountMask, kRight),
         GridColumn(QStringLiteral("เป็นเงิน"), QStringLiteral("sum"), kAmountMask, kRight)},
        this);
    lines_ = new QTableView(this);
    lines_->setObjectName(QStringLiteral("lines"));
    SetUpGrid(*lines_, *linesModel_);
    lines_->horizontalHeader()->setStretchLastSection(true);
    lines_->setColumnWidth(1, 200);

    buildEntryPanel();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addLayout(header);
    layout->addWidget(lines_, 1);
    layout->addWidget(panel_, 2);

    connect(add_, &QPushButton::clicked, this, &Tbetween::addLine);
    connect(edit_, &QPushButton::clicked, this, &Tbetween::editLine);
    connect(remove_, &QPushButton::clicked, this, &Tbetween::deleteLine);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(920, 600);
}

void Tbetween::buildEntryPanel()
{
    panel_ = new QGroupBox(this);
    panel_->setObjectName(QStringLiteral("entryPanel"));
    panelTitle_ = new QLabel(panel_);
    panelTitle_->setObjectName(QStringLiteral("entryTitle"));
    QFont bold = panelTitle_->font();
    bold.setBold(true);
    panelTitle_->setFont(bold);

    auto* kind = new QGroupBox(QStringLiteral("  ค้นหาโดย  "), panel_);
    byCode_ = new QRadioButton(QStringLiteral("รหัส"), kind);
    byCode_->setObjectName(QStringLiteral("byCode"));
    byName_ = new QRadioButton(QStringLiteral("ชื่อ"), kind);
    byName_->setObjectName(QStringLiteral("byName"));
    auto* kindLayout = new QHBoxLayout(kind);
    kindLayout->addWidget(byCode_);
    kindLayout->addWidget(byName_);
    connect(byCode_, &QRadioButton::clicked, this, &Tbetween::chooseSearchKind);
    connect(byName_, &QRadioButton::clicked, this, &Tbetween::chooseSearchKind);

    searchLabel_ = new QLabel(QStringLiteral("รหัสอะไหล่"), panel_);
    search_ = entry(QStringLiteral("searchText"), 180, panel_);
    search_->setMaxLength(15);
    stock_ = entry(QStringLiteral("stockBox"), 100, panel_);
    stock_->setReadOnly(true);
    stock_->setFocusPolicy(Qt::NoFocus);
    stock_->setAlignment(Qt::AlignRight);
    // A service charge is named beside the stock as soon as it is chosen, not by a box to close on
    // every line.
    stockNote_ = new QLabel(panel_);
    stockNote_->setObjectName(QStringLiteral("stockNote"));
    quantity_ = entry(QStringLiteral("qty"), 100, panel_);
    unit_ = entry(QStringLiteral("u_name"), 100, panel_);
    unit_->setReadOnly(true);
    unit_->setFocusPolicy(Qt::NoFocus);
    unitPrice_ = entry(QStringLiteral("p_peru"), 120, panel_);
    discount_ = entry(QStringLiteral("disc"), 80, panel_);
    for (QLineEdit* edit : {search_, quantity_, unitPrice_, discount_})
        edit->installEventFilter(this);
    for (QLineEdit* edit : {stock_, quantity_, unitPrice_, discount_})
        edit->setAlignment(Qt::AlignRight);

    partsModel_ = new GridModel({GridColumn(QStringLiteral("รหัสอะไหล่"), QStringLiteral("pro_no")),
                                 GridColumn(QStringLiteral("ชื่ออะไหล่"), QStringLiteral("pro_name"))},
                                this);
    parts_ = new QTableView(panel_);
    parts_->setObjectName(QStringLiteral("parts"));
    SetUpGrid(*parts_, *partsModel_);
    parts_->horizontalHeader()->setStretchLastSection(true);
    parts_->setColumnWidth(0, 130);
    connect(parts_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        runCommand([&] {
            if (const auto part = FindPart(
                    connection(), partsModel_->value(index.row(), QStringLiteral("pro_no")).toString()))
                pickPart(*part);
        });
    });

    cancelLine_ = MakeButton(QStringLiteral("&ยกเลิก"), QStringLiteral("cancelLine"), panel_);
    saveLine_ = MakeButton(QStringLiteral("บัน&ทึก"), QStringLiteral("saveLine"), panel_);
    connect(cancelLine_, &QPushButton::clicked, this, &Tbetween::closePanel);
    connect(saveLine_, &QPushButton::clicked, this, &Tbetween::saveLine);

    auto* fields = new QGridLayout;
    int row = 0;
    const auto addRow = [&](const QString& caption, QWidget* widget) {
        fields->addWidget(new QLabel(caption, panel_), row, 0);
        fields->addWidget(widget, row++, 1, Qt::AlignLeft);
    };
    fields->addWidget(panelTitle_, row++, 0, 1, 2);
    fields->addWidget(kind, row++, 0, 1, 2);
    fields->addWidget(searchLabel_, row, 0);
    fields->addWidget(search_, row++, 1, Qt::AlignLeft);
    addRow(QStringLiteral("จำนวนคงเหลือ"), stock_);
    fields->addWidget(stockNote_, row++, 0, 1, 2);
    addRow(QStringLiteral("จำนวนที่ใช้"), quantity_);
    addRow(QStringLiteral("หน่วยเรียก"), unit_);
    addRow(QStringLiteral("ราคา/หน่วย"), unitPrice_);
    addRow(QStringLiteral("ลด %"), discount_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancelLine_);
    buttons->addWidget(saveLine_);
    fields->addLayout(buttons, row++, 0, 1, 2);
    fields->setRowStretch(row, 1);

    auto* layout = new QHBoxLayout(panel_);
    layout->addLayout(fields);
    layout->addWidget(parts_, 1);
    panel_->hide();
}

void Tbetween::firstActivation()
{
    runCommand([this] {
        showJob();
        showLines();
        Connection& c = connection();
        partsModel_->setCountedPageSource(
            [&c](qsizetype offset, qsizetype count) {
                return PartOrder().page(c, QStringLiteral("pro_no, pro_name"), offset, count);
            },
            PartOrder().count(c));
    });
}

void Tbetween::showJob()
{
    const QSqlRecord job = ReadRepairJob(connection(), jobNumber_);
    jobNumberLabel_->setText(job.value(QStringLiteral("serv_no")).toString());
    vehicleLabel_->setText(job.value(QStringLiteral("ser_no1")).toString());
    caretakerLabel_->setText(job.value(QStringLiteral("cust_name")).toString());
    mechanicLabel_->setText(job.value(QStringLiteral("maker_name")).toString());
}

void Tbetween::showLines()
{
    linesModel_->setRows(ReadRepairLines(connection(), jobNumber_));
    while (linesModel_->canFetchMore())
        linesModel_->fetchMore();
    const bool any = linesModel_->rowCount() > 0;
    edit_->setEnabled(any);
    remove_->setEnabled(any);
    if (any)
        lines_->selectRow(linesModel_->rowCount() - 1);
}

void Tbetween::addLine()
{
    mode_ = EditMode::Add;
    editedAuto_.reset();
    editedQuantity_ = 0;
    editedPart_.clear();
    partCode_.clear();
    partName_.clear();
    sellingPrice_ = 0;
    taxRate_.reset();
    panelTitle_->setText(QStringLiteral("เพิ่ม"));
    byCode_->setChecked(true);
    searchLabel_->setText(QStringLiteral("รหัสอะไหล่"));
    search_->clear();
    stock_->clear();
    stockNote_->clear();
    unitPrice_->clear();
    unit_->clear();
    quantity_->setText(QStringLiteral("1"));
    discount_->setText(QStringLiteral("0"));
    panel_->show();
    search_->setFocus();
}

void Tbetween::editLine()
{
    const int row = lines_->currentIndex().row();
    if (row < 0)
        return;
    mode_ = EditMode::Edit;
    editedAuto_ = linesModel_->value(row, QStringLiteral("auto")).toInt();
    editedQuantity_ = linesModel_->value(row, QStringLiteral("qty")).toDouble();
    editedPart_ = linesModel_->value(row, QStringLiteral("spr_no")).toString();
    partCode_ = editedPart_;
    partName_ = linesModel_->value(row, QStringLiteral("descrip")).toString();
    taxRate_.reset();
    panelTitle_->setText(QStringLiteral("แก้ไข"));
    byCode_->setChecked(true);
    searchLabel_->setText(QStringLiteral("รหัสอะไหล่"));
    search_->setText(partCode_);
    showStockNote();
    quantity_->setText(QString::number(editedQuantity_));
    unitPrice_->setText(QString::number(linesModel_->value(row, QStringLiteral("p_peru")).toDouble()));
    discount_->setText(QString::number(linesModel_->value(row, QStringLiteral("disc")).toDouble()));
    unit_->setText(linesModel_->value(row, QStringLiteral("u_name")).toString());
    runCommand([this] {
        const auto part = FindPart(connection(), partCode_);
        sellingPrice_ = part ? part->value(QStringLiteral("pro_sprice")).toDouble() : 0.0;
        stock_->setText(QString::number(PartStockOnHand(connection(), partCode_) + editedQuantity_));
        const qsizetype at = PartOrder().contains(connection(), partCode_)
                                 ? PartOrder().position(connection(), partCode_)
                                 : -1;
        if (at >= 0)
            parts_->selectRow(int(at));
    });
    panel_->show();
    quantity_->setFocus();
}

void Tbetween::deleteLine()
{
    const int row = lines_->currentIndex().row();
    if (row < 0 || !dialogs().question(texts::kDeleteQuestion))
        return;
    const int autoId = linesModel_->value(row, QStringLiteral("auto")).toInt();
    try {
        DeleteRepairLine(connection(), typeVat_, jobNumber_, autoId);
    } catch (const DbError& error) {
        dialogs().error(FailureText(error, texts::kLineLocked));
    }
    runCommand([this] { showLines(); });
}

void Tbetween::chooseSearchKind()
{
    searchLabel_->setText(byCode_->isChecked() ? QStringLiteral("รหัสอะไหล่") : QStringLiteral("ชื่ออะไหล่"));
    search_->clear();
    search_->setFocus();
}

void Tbetween::searchEntered()
{
    runCommand([this] {
        const auto part = FindPartBeginning(connection(), byName_->isChecked(), search_->text());
        if (!part) {
            dialogs().information(texts::kPartNotFound);
            search_->clear();
            search_->setFocus();
            return;
        }
        pickPart(*part);
    });
}

void Tbetween::pickPart(const QSqlRecord& part)
{
    partCode_ = part.value(QStringLiteral("pro_no")).toString();
    partName_ = part.value(QStringLiteral("pro_name")).toString();
    search_->setText(byName_->isChecked() ? partName_ : partCode_);
    double stock = PartStockOnHand(connection(), partCode_);
    if (mode_ == EditMode::Edit && partCode_ == editedPart_)
        stock += editedQuantity_;
    stock_->setText(QString::number(stock));
    showStockNote();
    sellingPrice_ = part.value(QStringLiteral("pro_sprice")).toDouble();
    taxRate_ = part.value(QStringLiteral("tax_rate")).toDouble();
    discount_->setText(QStringLiteral("0"));
    unitPrice_->setText(RoundedDecimalText(sellingPrice_, 4));
    quantity_->setText(QStringLiteral("1"));
    unit_->setText(part.value(QStringLiteral("pro_unit")).toString());
    quantity_->setFocus();
    quantity_->selectAll();
}

void Tbetween::showStockNote()
{
    stockNote_->setText(IsServiceCharge(partCode_) ? texts::kServiceCharge : QString());
}

void Tbetween::quantityEntered()
{
    if (!ReadNumber(quantity_->text())) {
        dialogs().information(texts::kNotANumber);
        quantity_->setFocus();
        return;
    }
    unitPrice_->setText(RoundedDecimalText(sellingPrice_, 4));
    unitPrice_->setFocus();
    unitPrice_->selectAll();
}

void Tbetween::saveLine()
{
    if (search_->text().isEmpty() || partCode_.isEmpty())
        return;
    const auto quantity = ReadNumber(quantity_->text());
    const auto unitPrice = ReadNumber(unitPrice_->text());
    const auto discount = ReadNumber(discount_->text());
    if (!quantity || !unitPrice || !discount) {
        dialogs().information(texts::kNotANumber);
        (!quantity ? quantity_ : !unitPrice ? unitPrice_ : discount_)->setFocus();
        return;
    }
    if (!IsServiceCharge(partCode_) && ReadNumber(stock_->text()).value_or(0) < *quantity) {
        dialogs().information(NamedRefusal(texts::kNotEnough, partCode_, partName_));
        quantity_->setFocus();
        return;
    }
    if (writeLine(*quantity, *unitPrice, *discount))
        closePanel();
}

bool Tbetween::writeLine(double quantity, double unitPrice, double discount)
{
    RepairLineInput line;
    line.autoId = editedAuto_;
    line.partCode = partCode_;
    line.partName = partName_;
    line.unit = unit_->text();
    line.quantity = quantity;
    line.unitPrice = unitPrice;
    line.discountPercent = discount;
    line.taxRate = taxRate_;
    try {
        // The stock is counted once more under the part's lock: another workstation may have
        // drawn it since it was shown.
        if (WriteRepairLine(connection(), typeVat_, jobNumber_, line) == RepairLineOutcome::NotEnoughStock) {
            dialogs().information(NamedRefusal(texts::kNotEnough, partCode_, partName_));
            runCommand([&] {
                double stock = PartStockOnHand(connection(), partCode_);
                if (mode_ == EditMode::Edit && partCode_ == editedPart_)
                    stock += editedQuantity_;
                stock_->setText(QString::number(stock));
            });
            quantity_->setFocus();
            return false;
        }
    } catch (const DbError& error) {
        dialogs().error(FailureText(error, texts::kLineLocked));
        return false;
    }
    runCommand([this] { showLines(); });
    return true;
}

void Tbetween::closePanel()
{
    mode_ = EditMode::Normal;
    panel_->hide();
}

bool Tbetween::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEnterKey(event)) {
        if (watched == search_)
            searchEntered();
        else if (watched == quantity_)
            quantityEntered();
        else if (watched == unitPrice_)
            discount_->setFocus();
        else if (watched == discount_)
            saveLine_->setFocus();
        else
            return ChildWindow::eventFilter(watched, event);
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace vt
