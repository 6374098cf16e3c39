#include "trading/trade_main_page.h"

#include "data/decimal_text.h"
#include "data/tovifunc.h"
#include "trading/trade_arithmetic.h"
#include "trading/trade_line_panel.h"
#include "trading/trade_window_kind.h"
#include "widgets/date_field.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vt {

namespace {

QLineEdit* field(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(true);
    return edit;
}

QLineEdit* amountField(QWidget* parent, const char* name)
{
    QLineEdit* edit = field(parent, name);
    edit->setAlignment(Qt::AlignRight);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

GridColumn amountColumn(const QString& caption, const QString& column)
{
    return GridColumn(caption, column, QStringLiteral("##,###,##0.00"), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

TradeMainPage::TradeMainPage(TradeLinePanel* panel, QWidget* parent) : QWidget(parent), linePanel(panel)
{
    // header
    auto* headerBox = new QGroupBox(this);
    number = field(headerBox, "number");
    date = new DateField(QStringLiteral("วันที่"), headerBox);
    date->setObjectName(QStringLiteral("date"));
    date->setReadOnly(true);
    term = new QComboBox(headerBox);
    term->setObjectName(QStringLiteral("term"));
    term->setEditable(true);
    term->addItems(CreditTermCodes());
    term->lineEdit()->setMaxLength(6);
    dueDate = field(headerBox, "dueDate");
    dueDate->setFocusPolicy(Qt::NoFocus);
    staff = new QComboBox(headerBox);
    staff->setObjectName(QStringLiteral("staff"));
    staff->setMinimumContentsLength(16);
    discount = field(headerBox, "discount", 15);
    discount->setAlignment(Qt::AlignRight);
    reference = field(headerBox, "reference", 20);
    discountLabel = new QLabel(QStringLiteral("ส่วนลดรวม (บาท)"), headerBox);
    staffLabel = new QLabel(headerBox);
    referenceLabel = new QLabel(headerBox);
    auto* header = new QGridLayout(headerBox);
    header->addWidget(new QLabel(QStringLiteral("ใบสำคัญเลขที่"), headerBox), 0, 0);
    header->addWidget(number, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("วันที่"), headerBox), 0, 2);
    header->addWidget(date, 0, 3);
    header->addWidget(new QLabel(QStringLiteral("การชำระเงิน"), headerBox), 1, 0);
    header->addWidget(term, 1, 1);
    header->addWidget(new QLabel(QStringLiteral("วันครบชำระ"), headerBox), 1, 2);
    header->addWidget(dueDate, 1, 3);
    header->addWidget(staffLabel, 2, 0);
    header->addWidget(staff, 2, 1, 1, 3);
    header->addWidget(discountLabel, 3, 0);
    header->addWidget(discount, 3, 1);
    header->addWidget(referenceLabel, 4, 0);
    header->addWidget(reference, 4, 1, 1, 3);
    header->setRowStretch(5, 1);

    // party
    auto* partyBox = new QGroupBox(this);
    partyCodeLabel = new QLabel(partyBox);
    partyNameLabel = new QLabel(partyBox);
    partyCode = field(partyBox, "partyCode", 5);
    partyCode->setMaximumWidth(90);
    partyCode->setToolTip(QStringLiteral(
        "ใส่รหัสลูกค้าที่ทราบ หรือ Enter (ว่าง)  สำหรับค้นหา   หรือ กด + แล้วตามด้วย Enter เพิ่มข้อมูลลูกค้าใหม่"));
    partyPage = button(partyBox, QStringLiteral("เพิ่ม / แก้ไข"), "partyPage");
    partyName = field(partyBox, "partyName");
    address1 = field(partyBox, "address1");
    address2 = field(partyBox, "address2");
    province = field(partyBox, "province");
    postcode = field(partyBox, "postcode");
    postcode->setMaximumWidth(70);
    phone = field(partyBox, "phone");
    fax = field(partyBox, "fax");
    for (QLineEdit* shown : {partyName, address1, address2, province, postcode, phone, fax})
        shown->setFocusPolicy(Qt::NoFocus);
    auto* party = new QGridLayout(partyBox);
    party->addWidget(partyCodeLabel, 0, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(partyCode);
    codeRow->addWidget(partyPage);
    codeRow->addStretch();
    party->addLayout(codeRow, 0, 1, 1, 3);
    party->addWidget(partyNameLabel, 1, 0);
    party->addWidget(partyName, 1, 1, 1, 3);
    party->addWidget(new QLabel(QStringLiteral("ที่อยู่"), partyBox), 2, 0);
    party->addWidget(address1, 2, 1, 1, 3);
    party->addWidget(address2, 3, 1, 1, 3);
    party->addWidget(new QLabel(QStringLiteral("จังหวัด"), partyBox), 4, 0);
    party->addWidget(province, 4, 1);
    party->addWidget(new QLabel(QStringLiteral("รหัสไปรษณีย์"), partyBox), 4, 2);
    party->addWidget(postcode, 4, 3);
    party->addWidget(new QLabel(QStringLiteral("โทร."), partyBox), 5, 0);
    party->addWidget(phone, 5, 1);
    party->addWidget(new QLabel(QStringLiteral("Fax"), partyBox), 5, 2);
    party->addWidget(fax, 5, 3);

    // lines
    auto* linesBox = new QGroupBox(QStringLiteral("รายการสินค้า"), this);
    lineModel_ = new GridModel({GridColumn(QStringLiteral("รหัสสินค้า"), QStringLiteral("pro_no")),
                                GridColumn(QStringLiteral("ชื่อสินค้า"), QStringLiteral("pro_name")),
                                amountColumn(QStringLiteral("จำนวน"), QStringLiteral("pro_qty")),
                                GridColumn(QStringLiteral("หน่วยนับ"), QStringLiteral("pro_unit")),
                                amountColumn(QStringLiteral("ราคา/หน่วย"), QStringLiteral("unit_price")),
                                amountColumn(QStringLiteral("ลด%"), QStringLiteral("discount")),
                                amountColumn(QStringLiteral("เป็นเงิน"), QStringLiteral("price"))},
                               this);
    lines = new QTableView(linesBox);
    lines->setObjectName(QStringLiteral("lines"));
    SetUpGrid(*lines, *lineModel_);
    lines->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    lines->setColumnWidth(0, 110);
    lines->setColumnWidth(4, 120);
    lines->setColumnWidth(6, 130);
    lineLamp = new ModeLamp(linesBox);
    lineLamp->setObjectName(QStringLiteral("lineLamp"));
    lineButtons_ = new QWidget(linesBox);
    addLine = button(lineButtons_, QStringLiteral("เพิ่ม"), "addLine");
    deleteLine = button(lineButtons_, QStringLiteral("ลบ"), "deleteLine");
    editLine = button(lineButtons_, QStringLiteral("แก้ไข"), "editLine");
    auto* buttons = new QVBoxLayout(lineButtons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(addLine);
    buttons->addWidget(deleteLine);
    buttons->addWidget(editLine);
    buttons->addStretch();
    linePanel->setParent(linesBox);
    linePanel->hide();
    auto* linesLayout = new QGridLayout(linesBox);
    linesLayout->addWidget(lines, 0, 0, 2, 1);
    linesLayout->addWidget(linePanel, 0, 0, 2, 1);
    linesLayout->addWidget(lineLamp, 0, 1, Qt::AlignHCenter);
    linesLayout->addWidget(lineButtons_, 1, 1);

    // totals
    auto* totalsBox = new QGroupBox(this);
    total = amountField(totalsBox, "total");
    totalDiscount = amountField(totalsBox, "totalDiscount");
    tax = amountField(totalsBox, "tax");
    sumTotal = amountField(totalsBox, "sumTotal");
    totalDiscountLabel = new QLabel(QStringLiteral("ส่วนลดรวม"), totalsBox);
    taxLabel = new QLabel(QStringLiteral("ภาษี"), totalsBox);
    picture = button(totalsBox, QStringLiteral("การใช้งาน"), "picture");
    picture->setFlat(true);
    auto* totals = new QGridLayout(totalsBox);
    totals->addWidget(picture, 0, 0, 2, 1);
    totals->setColumnStretch(1, 1);
    totals->addWidget(new QLabel(QStringLiteral("รวม"), totalsBox), 0, 2);
    totals->addWidget(total, 0, 3);
    totals->addWidget(totalDiscountLabel, 0, 4);
    totals->addWidget(totalDiscount, 0, 5);
    totals->addWidget(taxLabel, 1, 2);
    totals->addWidget(tax, 1, 3);
    auto* sumLabel = new QLabel(QStringLiteral("รวมสุทธิ"), totalsBox);
    sumLabel->setStyleSheet(QStringLiteral("font-weight: bold"));
    sumTotal->setStyleSheet(QStringLiteral("font-weight: bold"));
    totals->addWidget(sumLabel, 1, 4);
    totals->addWidget(sumTotal, 1, 5);

    auto* layout = new QGridLayout(this);
    layout->addWidget(headerBox, 0, 0);
    layout->addWidget(partyBox, 0, 1);
    layout->addWidget(linesBox, 1, 0, 1, 2);
    layout->addWidget(totalsBox, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
}

void TradeMainPage::applyKind(const TradeWindowKind& kind)
{
    partyCodeLabel->setText(kind.partyCodeLabel);
    partyNameLabel->setText(kind.partyNameLabel);
    staffLabel->setText(kind.staffLabel);
    referenceLabel->setText(kind.referenceLabel);
    for (QWidget* w :
         std::initializer_list<QWidget*>{discountLabel, discount, totalDiscountLabel, totalDiscount})
        w->setVisible(kind.documentDiscount);
    taxLabel->setVisible(kind.vatTotal);
    tax->setVisible(kind.vatTotal);
}

void TradeMainPage::setHeaderEditable(bool editable)
{
    for (QLineEdit* edit : {static_cast<QLineEdit*>(date), discount, reference, partyCode})
        edit->setReadOnly(!editable);
    term->setEnabled(editable);
    staff->setEnabled(editable);
    partyPage->setEnabled(editable);
}

void TradeMainPage::clearHeader()
{
    for (QLineEdit* edit : {number, static_cast<QLineEdit*>(date), dueDate, discount, reference})
        edit->clear();
    term->setCurrentIndex(-1);
    term->setEditText(QString());
    staff->setCurrentIndex(-1);
    showParty(std::nullopt);
    showLines({});
}

void TradeMainPage::showParty(const std::optional<QSqlRecord>& party)
{
    auto text = [&](const char* column) {
        return party ? party->value(QString::fromLatin1(column)).toString() : QString();
    };
    partyCode->setText(text("cust_no"));
    partyName->setText(text("cust_name"));
    address1->setText(text("cust_add1"));
    address2->setText(text("cust_add2"));
    province->setText(text("cust_add4"));
    postcode->setText(text("cust_zip"));
    phone->setText(text("cust_tel"));
    fax->setText(text("cust_fax"));
}

void TradeMainPage::showLines(const QList<QSqlRecord>& rows)
{
    QList<QVariantList> values;
    for (const QSqlRecord& line : rows) {
        QVariantList row;
        for (int field = 0; field < line.count(); ++field)
            row.append(line.value(field));
        values.append(row);
    }
    lineModel_->setRows(rows.isEmpty() ? Rows() : Rows(rows.first(), values));
    // A document's lines are few; all are shown at once so that a line can be chosen straight away.
    while (lineModel_->canFetchMore())
        lineModel_->fetchMore();
    if (!rows.isEmpty())
        lines->selectRow(0);
}

void TradeMainPage::showTotals(const DocumentTotals& totals)
{
    total->setText(AmountText(totals.total));
    totalDiscount->setText(AmountText(totals.discount));
    tax->setText(AmountText(totals.tax));
    sumTotal->setText(AmountText(totals.sumTotal));
}

void TradeMainPage::showLinePanel(bool open)
{
    lines->setVisible(!open);
    lineButtons_->setVisible(!open);
    linePanel->setVisible(open);
}

void TradeMainPage::setLinesVisible(bool grid, bool buttons)
{
    lines->setVisible(grid);
    lineButtons_->setVisible(buttons);
}

int TradeMainPage::currentLineRow() const
{
    return lines->currentIndex().row();
}

} // namespace vt
