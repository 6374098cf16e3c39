#include "trading/trade_line_panel.h"

#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/named_refusal.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "trading/sale_cancellation.h"
#include "trading/vehicle_queries.h"
#include "widgets/child_window.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace vt {

namespace texts = trade_texts;

namespace {

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

QLineEdit* lineField(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

TradeLinePanel::TradeLinePanel(ChildWindow& owner, QWidget* parent) : QWidget(parent), owner_(owner)
{
    setObjectName(QStringLiteral("linePanel"));
    buildFields();

    connect(code_, &QLineEdit::returnPressed, this, &TradeLinePanel::lookUpCode);
    connect(vehicles_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { pickRow(index.row()); });
    connect(vehicles_, &QTableView::activated, this,
            [this](const QModelIndex& index) { pickRow(index.row()); });
    connect(name_, &QLineEdit::returnPressed, this, [this] {
        quantity_->setText(QStringLiteral("1"));
        unitPrice_->setText(QStringLiteral("1"));
        quantity_->setFocus();
    });
    connect(contract_, &QLineEdit::returnPressed, this, [this] { second_->setFocus(); });
    connect(second_, &QLineEdit::returnPressed, this, [this] { quantity_->setFocus(); });
    connect(quantity_, &QLineEdit::returnPressed, this, [this] {
        if (vehicle_)
            unitPrice_->setFocus();
        else
            unit_->setFocus();
    });
    connect(quantity_, &QLineEdit::editingFinished, this, &TradeLinePanel::quantityConfirmed);
    connect(unit_, &QLineEdit::returnPressed, this, [this] { unitPrice_->setFocus(); });
    connect(unitPrice_, &QLineEdit::returnPressed, this, [this] { discount_->setFocus(); });
    connect(discount_, &QLineEdit::returnPressed, this, [this] { ok_->setFocus(); });
    connect(ok_, &QPushButton::clicked, this, &TradeLinePanel::accept);
    connect(cancel_, &QPushButton::clicked, this, [this] { close(false); });
}

void TradeLinePanel::buildFields()
{
    byCode_ = new QRadioButton(QStringLiteral("รหัสสินค้า"), this);
    byCode_->setObjectName(QStringLiteral("byCode"));
    byName_ = new QRadioButton(QStringLiteral("ชื่อสินค้า"), this);
    byName_->setObjectName(QStringLiteral("byName"));
    code_ = lineField(this, "code", 15);
    code_->setToolTip(texts::kCodeHint);
    vehicleModel_ = new GridModel({GridColumn(QStringLiteral("รหัสสินค้า"), QStringLiteral("pro_no")),
                                   GridColumn(QStringLiteral("ชื่อสินค้า"), QStringLiteral("pro_name"))},
                                  this);
    vehicles_ = new QTableView(this);
    vehicles_->setObjectName(QStringLiteral("vehicles"));
    SetUpGrid(*vehicles_, *vehicleModel_);
    vehicles_->horizontalHeader()->setStretchLastSection(true);
    vehicles_->setColumnWidth(0, 100);
    name_ = lineField(this, "name", 50);
    available_ = lineField(this, "available");
    available_->setReadOnly(true);
    available_->setFocusPolicy(Qt::NoFocus);
    vatRate_ = new QLabel(this);
    vatRate_->setObjectName(QStringLiteral("vatRate"));
    vatLamp_ = new Lamp(this);
    contractLabel_ = new QLabel(QStringLiteral("อ้างถึงเลขที่สัญญา"), this);
    contract_ = lineField(this, "contract", 40);
    secondLabel_ = new QLabel(QStringLiteral("รายละเอียด 2"), this);
    second_ = lineField(this, "second", 40);
    quantityLabel_ = new QLabel(this);
    quantity_ = lineField(this, "quantity", 15);
    unit_ = lineField(this, "unit", 10);
    priceLabel_ = new QLabel(this);
    unitPrice_ = lineField(this, "unitPrice", 15);
    discount_ = lineField(this, "lineDiscount", 8);
    for (QLineEdit* number : {available_, quantity_, unitPrice_, discount_})
        number->setAlignment(Qt::AlignRight);
    warrantyLabel_ = new QLabel(QStringLiteral("การรับประกัน"), this);
    warranty_ = lineField(this, "warrantyTerm");
    warranty_->setReadOnly(true);
    warranty_->setFocusPolicy(Qt::NoFocus);
    stockLamp_ = new Lamp(this);
    stockText_ = new QLabel(this);
    stockText_->setObjectName(QStringLiteral("stockText"));
    ok_ = new QPushButton(QStringLiteral("ตกลง"), this);
    ok_->setObjectName(QStringLiteral("lineOk"));
    ok_->setAutoDefault(true); // Enter on the button writes the line
    cancel_ = new QPushButton(QStringLiteral("ยกเลิก"), this);
    cancel_->setObjectName(QStringLiteral("lineCancel"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("ค้นหาโดย"), this));
    searchRow->addWidget(byCode_);
    searchRow->addWidget(byName_);
    searchRow->addWidget(code_, 1);
    layout->addLayout(searchRow, 0, 0);
    auto* hint = new QLabel(texts::kCodeHint, this);
    hint->setStyleSheet(QStringLiteral("color: #7a4b00"));
    layout->addWidget(hint, 1, 0);
    layout->addWidget(vehicles_, 2, 0, 8, 1);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(2, 3);

    auto label = [this](const QString& text) { return new QLabel(text, this); };
    layout->addWidget(label(QStringLiteral("ชื่อสินค้า/บริการ")), 0, 1);
    layout->addWidget(name_, 0, 2, 1, 3);
    layout->addWidget(label(QStringLiteral("คงเหลือ")), 1, 1);
    layout->addWidget(available_, 1, 2);
    auto* vatRow = new QHBoxLayout;
    vatRow->addWidget(vatLamp_);
    vatRow->addWidget(vatRate_);
    layout->addLayout(vatRow, 1, 3);
    layout->addWidget(contractLabel_, 2, 1);
    layout->addWidget(contract_, 2, 2, 1, 3);
    layout->addWidget(secondLabel_, 3, 1);
    layout->addWidget(second_, 3, 2, 1, 3);
    layout->addWidget(quantityLabel_, 4, 1);
    layout->addWidget(quantity_, 4, 2);
    layout->addWidget(label(QStringLiteral("หน่วยนับ")), 4, 3);
    layout->addWidget(unit_, 4, 4);
    layout->addWidget(priceLabel_, 5, 1);
    layout->addWidget(unitPrice_, 5, 2);
    layout->addWidget(label(QStringLiteral("ลด %")), 5, 3);
    layout->addWidget(discount_, 5, 4);
    auto* stockRow = new QHBoxLayout;
    stockRow->addWidget(stockLamp_);
    stockRow->addWidget(stockText_, 1);
    layout->addWidget(warrantyLabel_, 6, 1);
    layout->addWidget(warranty_, 6, 2);
    layout->addLayout(stockRow, 7, 1, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons, 8, 1, 1, 4);
    layout->setRowStretch(9, 1);
}

void TradeLinePanel::configure(const TradeDocumentSetup& setup, const TradeWindowKind& kind,
                               const QList<double>& tiers)
{
    setup_ = setup;
    kind_ = kind;
    tiers_ = tiers;
    quantityLabel_->setText(kind.quantityLabel);
    priceLabel_->setText(kind.priceLabel);
    warrantyLabel_->setVisible(setup.tables.items.warrantyDate);
    warranty_->setVisible(setup.tables.items.warrantyDate);
}

void TradeLinePanel::loadVehicles()
{
    Connection& connection = owner_.connection();
    vehicleModel_->setCountedPageSource(
        [&connection, order = TradeItemOrder(setup_.tables.items)](qsizetype offset, qsizetype count) {
            return order.page(connection, QStringLiteral("pro_no, pro_name"), offset, count);
        },
        TradeItemOrder(setup_.tables.items).count(connection));
}

void TradeLinePanel::clearFields()
{
    vehicle_.reset();
    autoId_.reset();
    oldQuantity_ = 0;
    storedCutStock_.clear();
    storedItem_.clear();
    storedVatStatus_.clear();
    byCode_->setChecked(true);
    for (QLineEdit* edit : {code_, name_, available_, contract_, second_, unit_, warranty_})
        edit->clear();
    name_->setReadOnly(false);
    unit_->setReadOnly(false);
    quantity_->setText(QStringLiteral("1"));
    unitPrice_->setText(QStringLiteral("0"));
    discount_->setText(QStringLiteral("0"));
    vatRate_->clear();
    vatLamp_->setColor(palette().color(QPalette::Mid));
    stockText_->clear();
    stockLamp_->setColor(palette().color(QPalette::Mid));
    contractLabel_->setVisible(kind_.lineReferences);
    contract_->setVisible(kind_.lineReferences);
    secondLabel_->setVisible(kind_.lineReferences);
    second_->setVisible(kind_.lineReferences);
}

void TradeLinePanel::startAdd(const QString& documentNumber, const QString& documentDate)
{
    clearFields();
    state_ = EditMode::Add;
    documentNumber_ = documentNumber;
    documentDate_ = documentDate;
    code_->setFocus();
}

void TradeLinePanel::startEdit(const QString& documentNumber, const QString& documentDate,
                               const QSqlRecord& line)
{
    clearFields();
    state_ = EditMode::Edit;
    // The line keeps the document it was written under, and its date.
    documentNumber_ = line.value(QStringLiteral("inv_no")).toString();
    documentDate_ = documentDate;
    if (documentNumber_.isEmpty())
        documentNumber_ = documentNumber;
    autoId_ = line.value(QStringLiteral("auto")).toInt();
    oldQuantity_ = line.value(QStringLiteral("pro_qty")).toDouble();
    storedCutStock_ = line.value(QStringLiteral("cut_stock")).toString();
    storedVatStatus_ = line.value(QStringLiteral("v_status")).toString();
    const QString code = line.value(QStringLiteral("pro_no")).toString();
    storedItem_ = code + QLatin1Char(' ') + line.value(QStringLiteral("pro_name")).toString();
    if (!code.isEmpty()) {
        if (const auto vehicle = FindTradeItem(owner_.connection(), setup_.tables.items, code))
            pickVehicle(*vehicle);
    } else {
        makeFreeText();
    }
    code_->setText(code);
    name_->setText(line.value(QStringLiteral("pro_name")).toString());
    unit_->setText(line.value(QStringLiteral("pro_unit")).toString());
    contract_->setText(line.value(QStringLiteral("attrib")).toString());
    second_->setText(line.value(QStringLiteral("attrib2")).toString());
    quantity_->setText(numberText(oldQuantity_));
    unitPrice_->setText(numberText(line.value(QStringLiteral("unit_price")).toDouble()));
    discount_->setText(numberText(line.value(QStringLiteral("discount")).toDouble()));
    quantity_->setFocus();
}

void TradeLinePanel::lookUpCode()
{
    const QString text = code_->text();
    if (text.isEmpty()) {
        makeFreeText();
        return;
    }
    owner_.runCommand([&] {
        const TradeItems& items = setup_.tables.items;
        const auto vehicle = byName_->isChecked()
                                 ? FindTradeItemByNamePrefix(owner_.connection(), items, text)
                                 : FindTradeItem(owner_.connection(), items, text);
        if (!vehicle) {
            dialogs().information(texts::kVehicleNotFound);
            return;
        }
        pickVehicle(*vehicle);
    });
}

void TradeLinePanel::pickRow(int row)
{
    owner_.runCommand([&] {
        if (const auto vehicle =
                FindTradeItem(owner_.connection(), setup_.tables.items,
                              vehicleModel_->value(row, QStringLiteral("pro_no")).toString()))
            pickVehicle(*vehicle);
    });
}

void TradeLinePanel::pickVehicle(const QSqlRecord& vehicle)
{
    vehicle_ = vehicle;
    const QString code = vehicle.value(QStringLiteral("pro_no")).toString();
    const int row = int(TradeItemOrder(setup_.tables.items).position(owner_.connection(), code));
    if (vehicleModel_->value(row, QStringLiteral("pro_no")).toString() == code)
        vehicles_->setCurrentIndex(vehicleModel_->index(row, 0));
    code_->setText(code);
    quantity_->setText(QStringLiteral("1"));
    name_->setText(vehicle.value(QStringLiteral("pro_name")).toString());
    name_->setReadOnly(true);
    unit_->setText(vehicle.value(QStringLiteral("pro_unit")).toString());
    unit_->setReadOnly(true);
    unitPrice_->setText(numberText(vehicle.value(kind_.defaultPriceColumn).toDouble()));
    warranty_->setText(vehicle.value(QStringLiteral("warn_term")).toString());
    const TradeItems& items = setup_.tables.items;
    const bool counted = items.counts(code, vehicle.value(QStringLiteral("cut_stock")).toString());
    available_->setText(numberText(counted ? items.available(owner_.connection(), code) : 0.0));
    const double taxRate = setup_.chargedTaxRate(vehicle.value(QStringLiteral("tax_rate")).toDouble());
    vatRate_->setText(numberText(taxRate) + QStringLiteral(" %"));
    vatLamp_->setColor(taxRate > 0 ? QColor(Qt::red) : palette().color(QPalette::Mid));
    contractLabel_->setVisible(kind_.lineReferences);
    contract_->setVisible(kind_.lineReferences);
    secondLabel_->setVisible(kind_.lineReferences);
    second_->setVisible(kind_.lineReferences);
    showStockLamp(true);
    if (kind_.lineReferences)
        contract_->setFocus();
    else
        quantity_->setFocus();
}

void TradeLinePanel::makeFreeText()
{
    vehicle_.reset();
    warranty_->clear();
    name_->setReadOnly(false);
    unit_->setReadOnly(false);
    available_->setText(QStringLiteral("0"));
    quantity_->setText(QStringLiteral("1"));
    unitPrice_->setText(QStringLiteral("0"));
    discount_->setText(QStringLiteral("0"));
    for (QWidget* w : std::initializer_list<QWidget*>{contractLabel_, contract_, secondLabel_, second_})
        w->hide();
    showStockLamp(false);
    name_->setFocus();
}

void TradeLinePanel::quantityConfirmed()
{
    if (!IsSale(setup_.kind) || !vehicle_ || !isVisible())
        return;
    const auto quantity = ReadNumber(quantity_->text());
    if (!quantity)
        return; // "ตกลง" reports it
    const double shown = ReadNumber(unitPrice_->text()).value_or(0);
    const auto price =
        TierUnitPrice(*quantity, tiers_, vehicle_->value(QStringLiteral("pro_sprice")).toDouble(), shown);
    unitPrice_->setText(price ? numberText(*price) : QString());
}

void TradeLinePanel::showStockLamp(bool movesStock)
{
    stockLamp_->setColor(movesStock ? ModeLamp::colorFor(EditMode::Add) : QColor(Qt::red));
    stockText_->setText(movesStock ? texts::kMovesStock : texts::kNoStock);
}

void TradeLinePanel::accept()
{
    // A code typed without Enter is looked up now rather than written as free text.
    if (!vehicle_ && !code_->text().isEmpty() && state_ == EditMode::Add) {
        lookUpCode();
        if (!vehicle_)
            return;
    }
    for (QLineEdit* number : {quantity_, available_, discount_, unitPrice_}) {
        if (!CheckNumber(number->text())) {
            close(false);
            return;
        }
    }
    close(writeLine());
}

bool TradeLinePanel::writeLine()
{
    TradeLine line;
    line.autoId = autoId_;
    line.productCode = vehicle_ ? vehicle_->value(QStringLiteral("pro_no")).toString() : code_->text();
    line.productName = name_->text();
    line.unit = unit_->text();
    line.contractReference = kind_.lineReferences ? contract_->text() : QString();
    line.secondDescription = kind_.lineReferences ? second_->text() : QString();
    line.quantity = NumberFromText(quantity_->text());
    line.unitPrice = NumberFromText(unitPrice_->text());
    line.discountPercent = NumberFromText(discount_->text());
    line.cutStock = vehicle_ ? vehicle_->value(QStringLiteral("cut_stock")).toString() : storedCutStock_;
    line.vatStatus = vehicle_ ? vehicle_->value(QStringLiteral("f_vat")).toString() : storedVatStatus_;
    if (vehicle_) {
        line.taxRate = vehicle_->value(QStringLiteral("tax_rate")).toDouble();
        line.warrantyTerm = vehicle_->value(QStringLiteral("warn_term")).toString();
    }
    const TradeItems& items = setup_.tables.items;

    bool written = false;
    owner_.runCommand([&] {
        try {
            if (items.counts(line.productCode, line.cutStock)) {
                // Read again: another workstation may have sold or rented the vehicle meanwhile.
                const double available = items.available(owner_.connection(), line.productCode);
                available_->setText(numberText(available));
                if (!StockCheckAllows(IsSale(setup_.kind), available, oldQuantity_, line.quantity)) {
                    dialogs().information(
                        NamedRefusal(texts::kNotEnough, line.productCode, line.productName));
                    return;
                }
            }
            // The write counts the stock once more under the vehicle's lock; the check above only
            // spares the user a wait.
            switch (WriteTradeLine(owner_.connection(), setup_, documentNumber_, documentDate_, line)) {
            case LineWriteOutcome::NotEnoughStock:
                // A sale runs short of the vehicle it takes; a purchase of the one it gave back.
                dialogs().information(
                    IsSale(setup_.kind) || storedItem_.isEmpty()
                        ? NamedRefusal(texts::kNotEnough, line.productCode, line.productName)
                        : NamedRefusal(texts::kNotEnough, storedItem_));
                return;
            case LineWriteOutcome::SettledBill:
                dialogs().information(trade_document_texts::kSettledBill);
                return;
            case LineWriteOutcome::Cancelled:
                dialogs().information(cancel_texts::kCancelledDocument);
                return;
            case LineWriteOutcome::Written:
                break;
            }
            written = true;
        } catch (const DbError& error) {
            if (!error.isLock())
                throw;
            dialogs().information(texts::kLocked);
        }
    });
    return written;
}

void TradeLinePanel::close(bool written)
{
    state_ = EditMode::Normal;
    Q_EMIT finished(written);
}

} // namespace vt
