#include "hire/hp_window.h"

#include "billing/payment_qr.h"
#include "billing/promptpay.h"
#include "data/clock.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "hire/hp_documents.h"
#include "hire/hp_reports.h"
#include "hire/hp_rules_dialog.h"
#include "widgets/buttons.h"
#include "widgets/date_field.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/line_field.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

namespace {

using namespace hp_window_texts;

QLabel* valueLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(160);
    return label;
}

QString baht(Satang amount)
{
    return AmountText(ToBaht(amount));
}

// The payment table with what each instalment has received, for the grid.
Rows tableRows(const HpStanding& standing)
{
    QSqlRecord layout;
    for (const char* column : {"inst_no", "due", "amount", "principal", "interest", "vat", "total", "balance", "paid"})
        layout.append(QSqlField(QString::fromLatin1(column)));
    QVariantList cells;
    for (qsizetype i = 0; i < standing.table.size(); ++i) {
        const HpInstalment& row = standing.table.at(i);
        cells << row.number << ThaiDateText(row.due) << ToBaht(row.amount) << ToBaht(row.principal)
              << ToBaht(row.interest) << ToBaht(row.vat) << ToBaht(row.total()) << ToBaht(row.balanceAfter)
              << ToBaht(standing.paid.value(i));
    }
    return Rows::fromCells(layout, std::move(cells));
}

GridColumns tableColumns()
{
    const QString money = QStringLiteral("##,###,##0.00");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{QStringLiteral("งวด"), QStringLiteral("inst_no"), QStringLiteral("#,##0"), right, 4},
            {QStringLiteral("ครบกำหนด"), QStringLiteral("due"), {}, Qt::AlignLeft | Qt::AlignVCenter, 10},
            {QStringLiteral("ค่างวด"), QStringLiteral("amount"), money, right, 11},
            {QStringLiteral("เงินต้น"), QStringLiteral("principal"), money, right, 11},
            {QStringLiteral("ดอกเบี้ย"), QStringLiteral("interest"), money, right, 10},
            {QStringLiteral("ภาษีมูลค่าเพิ่ม"), QStringLiteral("vat"), money, right, 10},
            {QStringLiteral("รวม"), QStringLiteral("total"), money, right, 11},
            {QStringLiteral("คงเหลือ"), QStringLiteral("balance"), money, right, 12},
            {QStringLiteral("ชำระแล้ว"), QStringLiteral("paid"), money, right, 11}};
}

} // namespace

THirePurchase::THirePurchase(QWidget* parent) : ChildWindow(parent)
{
    setObjectName(QStringLiteral("THirePurchase"));
    setWindowTitle(kTitle);
    build();
}

THirePurchase* THirePurchase::fromSale(const QString& saleNumber, QWidget* parent)
{
    auto* window = new THirePurchase(parent);
    window->saleNumber_ = saleNumber;
    return window;
}

void THirePurchase::build()
{
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("เลขที่สัญญา"), this));
    number_ = MakeLineField(QStringLiteral("contractNumber"), this, 11);
    top->addWidget(number_);
    open_ = MakeButton(QStringLiteral("เปิดสัญญา"), QStringLiteral("openContract"), this);
    add_ = MakeButton(QStringLiteral("สัญญาใหม่"), QStringLiteral("newContract"), this);
    top->addWidget(open_);
    top->addWidget(add_);
    state_ = valueLabel(QStringLiteral("state"), this);
    top->addWidget(state_, 1);
    layout->addLayout(top);

    auto* contract = new QGroupBox(QStringLiteral("สัญญาเช่าซื้อ"), this);
    auto* grid = new QGridLayout(contract);
    int row = 0;
    const auto field = [&](const QString& caption, QWidget* widget, int column, QWidget* beside = nullptr) {
        grid->addWidget(new QLabel(caption, contract), row, column);
        grid->addWidget(widget, row, column + 1);
        if (beside)
            grid->addWidget(beside, row, column + 2);
    };
    hirer_ = MakeLineField(QStringLiteral("hirer"), contract, 5);
    hirerName_ = valueLabel(QStringLiteral("hirerName"), contract);
    field(QStringLiteral("ผู้เช่าซื้อ"), hirer_, 0, hirerName_);
    guarantor_ = MakeLineField(QStringLiteral("guarantor"), contract, 5);
    guarantorName_ = valueLabel(QStringLiteral("guarantorName"), contract);
    field(QStringLiteral("ผู้ค้ำประกัน"), guarantor_, 3, guarantorName_);
    ++row;
    vehicle_ = MakeLineField(QStringLiteral("vehicle"), contract, 15);
    vehicleName_ = valueLabel(QStringLiteral("vehicleName"), contract);
    field(QStringLiteral("รถ"), vehicle_, 0, vehicleName_);
    kind_ = new QComboBox(contract);
    kind_->setObjectName(QStringLiteral("vehicleKind"));
    for (HpVehicleKind kind : {HpVehicleKind::UsedCar, HpVehicleKind::NewCar, HpVehicleKind::Motorcycle})
        kind_->addItem(HpVehicleKindText(kind));
    field(QStringLiteral("ประเภท"), kind_, 3);
    ++row;
    cashPrice_ = MakeLineField(QStringLiteral("cashPrice"), contract);
    down_ = MakeLineField(QStringLiteral("downPayment"), contract);
    field(QStringLiteral("ราคาเงินสด"), cashPrice_, 0);
    field(QStringLiteral("เงินดาวน์"), down_, 3);
    ++row;
    financed_ = valueLabel(QStringLiteral("financed"), contract);
    months_ = MakeLineField(QStringLiteral("months"), contract, 3);
    field(QStringLiteral("ยอดจัดเช่าซื้อ"), financed_, 0);
    field(QStringLiteral("จำนวนงวด (เดือน)"), months_, 3);
    ++row;
    rate_ = MakeLineField(QStringLiteral("rate"), contract);
    rateKind_ = new QComboBox(contract);
    rateKind_->setObjectName(QStringLiteral("rateKind"));
    rateKind_->addItems({QStringLiteral("อัตราดอกเบี้ยคงที่ (Flat) % ต่อปี"),
                         QStringLiteral("อัตราดอกเบี้ยที่แท้จริง (Effective) % ต่อปี")});
    field(QStringLiteral("อัตราดอกเบี้ย"), rate_, 0, rateKind_);
    ++row;
    date_ = new DateField(QStringLiteral("วันที่ทำสัญญา"), contract);
    date_->setObjectName(QStringLiteral("contractDate"));
    firstDue_ = new DateField(QStringLiteral("วันครบกำหนดงวดแรก"), contract);
    firstDue_->setObjectName(QStringLiteral("firstDue"));
    field(QStringLiteral("วันที่ทำสัญญา"), date_, 0);
    field(QStringLiteral("งวดแรกครบกำหนด"), firstDue_, 3);
    ++row;
    terms_ = valueLabel(QStringLiteral("terms"), contract);
    terms_->setWordWrap(true);
    grid->addWidget(terms_, row, 0, 1, 6);
    ++row;
    auto* contractButtons = new QHBoxLayout;
    save_ = MakeButton(QStringLiteral("บันทึกสัญญา"), QStringLiteral("saveContract"), contract);
    printContract_ = MakeButton(QStringLiteral("พิมพ์สัญญาและตารางผ่อน"), QStringLiteral("printContract"), contract);
    contractButtons->addWidget(save_);
    contractButtons->addWidget(printContract_);
    contractButtons->addStretch();
    grid->addLayout(contractButtons, row, 0, 1, 6);
    layout->addWidget(contract);

    model_ = new GridModel(tableColumns(), this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("paymentTable"));
    SetUpGrid(*table_, *model_);
    layout->addWidget(table_, 1);

    auto* payments = new QGroupBox(QStringLiteral("รับชำระค่างวด"), this);
    auto* pay = new QGridLayout(payments);
    pay->addWidget(new QLabel(QStringLiteral("ยอดรับชำระ"), payments), 0, 0);
    amount_ = MakeLineField(QStringLiteral("amount"), payments);
    pay->addWidget(amount_, 0, 1);
    method_ = new QComboBox(payments);
    method_->setObjectName(QStringLiteral("method"));
    for (HpPayMethod method : {HpPayMethod::Cash, HpPayMethod::Transfer, HpPayMethod::PromptPay})
        method_->addItem(HpPayMethodText(method));
    pay->addWidget(method_, 0, 2);
    pay_ = MakeButton(QStringLiteral("รับชำระ"), QStringLiteral("recordPayment"), payments);
    printReceipt_ = MakeButton(QStringLiteral("พิมพ์ใบเสร็จ"), QStringLiteral("printReceipt"), payments);
    pay->addWidget(pay_, 0, 3);
    pay->addWidget(printReceipt_, 0, 4);
    qr_ = new QLabel(payments);
    qr_->setObjectName(QStringLiteral("promptPayCode"));
    pay->addWidget(qr_, 0, 5, 2, 1);
    auto* actions = new QHBoxLayout;
    quote_ = MakeButton(QStringLiteral("ใบแจ้งยอดปิดบัญชี"), QStringLiteral("payoffQuote"), payments);
    payOff_ = MakeButton(QStringLiteral("ปิดบัญชีก่อนกำหนด / ไถ่ถอน"), QStringLiteral("payOff"), payments);
    notice_ = MakeButton(QStringLiteral("หนังสือบอกกล่าว"), QStringLiteral("notice"), payments);
    repossess_ = MakeButton(QStringLiteral("ยึดรถคืน"), QStringLiteral("repossess"), payments);
    sell_ = MakeButton(QStringLiteral("ขายรถที่ยึด"), QStringLiteral("sellVehicle"), payments);
    rulesButton_ = MakeButton(hp_rules_texts::kTitle, QStringLiteral("hpRules"), payments);
    rulesButton_->setEnabled(MayChangeHpRules());
    close_ = MakeButton(QStringLiteral("เลิก"), QStringLiteral("close"), payments);
    for (QPushButton* button : {quote_, payOff_, notice_, repossess_, sell_, rulesButton_, close_})
        actions->addWidget(button);
    pay->addLayout(actions, 1, 0, 1, 5);
    layout->addWidget(payments);

    connect(rulesButton_, &QPushButton::clicked, this, [this] { changeRules(); });
    connect(open_, &QPushButton::clicked, this, [this] { openContract(number_->text().trimmed()); });
    connect(number_, &QLineEdit::returnPressed, this, [this] { openContract(number_->text().trimmed()); });
    connect(add_, &QPushButton::clicked, this, [this] { newContract(); });
    connect(hirer_, &QLineEdit::editingFinished, this, [this] { partyEntered(hirer_, hirerName_); });
    connect(guarantor_, &QLineEdit::editingFinished, this, [this] { partyEntered(guarantor_, guarantorName_); });
    connect(vehicle_, &QLineEdit::editingFinished, this, [this] { vehicleEntered(); });
    for (QLineEdit* edit : {cashPrice_, down_, months_, rate_})
        connect(edit, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(firstDue_, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    connect(rateKind_, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    connect(save_, &QPushButton::clicked, this, [this] { runCommand([this] { saveContract(); }); });
    connect(printContract_, &QPushButton::clicked, this, [this] {
        runCommand([this] { printDocument(LayOutHpContract(connection(), shown_->number)); });
    });
    connect(amount_, &QLineEdit::textChanged, this, [this] { updateQr(); });
    connect(method_, &QComboBox::currentIndexChanged, this, [this] { updateQr(); });
    connect(pay_, &QPushButton::clicked, this, [this] { runCommand([this] { recordPayment(); }); });
    connect(printReceipt_, &QPushButton::clicked, this,
            [this] { runCommand([this] { printDocument(LayOutHpReceipt(connection(), lastReceipt_)); }); });
    connect(quote_, &QPushButton::clicked, this, [this] {
        runCommand([this] { printDocument(LayOutHpPayoffQuote(connection(), shown_->number, Clock::today())); });
    });
    connect(payOff_, &QPushButton::clicked, this, [this] { runCommand([this] { payOff(); }); });
    connect(notice_, &QPushButton::clicked, this, [this] { runCommand([this] { this->notice(); }); });
    connect(repossess_, &QPushButton::clicked, this, [this] { runCommand([this] { repossess(); }); });
    connect(sell_, &QPushButton::clicked, this, [this] { runCommand([this] { sellVehicle(); }); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

void THirePurchase::firstActivation()
{
    runCommand([this] {
        rules_ = ReadHpRules(connection());
        vatRate_ = HpVatRate(connection());
        newContract();
        if (!saleNumber_.isEmpty())
            takeSale(saleNumber_);
    });
}

void THirePurchase::setEditing(bool editing)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{hirer_, guarantor_, vehicle_, kind_, cashPrice_, down_,
                                                           months_, rate_, rateKind_, date_, firstDue_})
        widget->setEnabled(editing);
    save_->setEnabled(editing);
    printContract_->setEnabled(!editing && shown_);
    const bool active = shown_ && standing_ && shown_->event == HpEvent::None && standing_->owedTotal > 0;
    const bool repossessed = shown_ && shown_->event == HpEvent::Repossessed;
    for (QWidget* widget : std::initializer_list<QWidget*>{amount_, method_, pay_})
        widget->setEnabled(!editing && active);
    quote_->setEnabled(!editing && (active || repossessed));
    payOff_->setEnabled(!editing && (active || repossessed));
    notice_->setEnabled(!editing && shown_ && (standing_->state == HpState::Missed || shown_->noticeDate.isValid()));
    repossess_->setEnabled(!editing && active && shown_->noticeDate.isValid());
    sell_->setEnabled(!editing && repossessed);
    printReceipt_->setEnabled(!editing && !lastReceipt_.isEmpty());
}

void THirePurchase::newContract()
{
    shown_.reset();
    standing_.reset();
    lastReceipt_.clear();
    number_->clear();
    for (QLineEdit* edit : {hirer_, guarantor_, vehicle_, cashPrice_, down_, amount_})
        edit->clear();
    for (QLabel* label : {hirerName_, guarantorName_, vehicleName_, state_})
        label->clear();
    months_->setText(QStringLiteral("48"));
    rate_->clear();
    rateKind_->setCurrentIndex(0);
    const QDate today = Clock::today();
    date_->setText(ThaiDateText(today));
    firstDue_->setText(ThaiDateText(today.addMonths(1)));
    model_->clear();
    qr_->clear();
    setEditing(true);
    recompute();
}

void THirePurchase::takeSale(const QString& saleNumber)
{
    const Rows sale = Sql(connection())
                          .add(QStringLiteral(" select h.cust_no, h.sum_total, l.pro_no from invoice h "
                                              " join invoice1 l on l.inv_no = h.inv_no "
                                              " where h.inv_no = :no order by l.auto "))
                          .bind(QStringLiteral("no"), saleNumber)
                          .open();
    if (sale.isEmpty()) {
        dialogs().information(kNoSale.arg(saleNumber));
        return;
    }
    hirer_->setText(sale.text(0, QStringLiteral("cust_no")));
    partyEntered(hirer_, hirerName_);
    vehicle_->setText(sale.text(0, QStringLiteral("pro_no")));
    vehicleEntered();
    cashPrice_->setText(RoundedDecimalText(sale.number(0, QStringLiteral("sum_total")), 2));
}

void THirePurchase::partyEntered(QLineEdit* code, QLabel* name)
{
    name->clear();
    if (code->text().trimmed().isEmpty())
        return;
    runCommand([&] {
        const Rows rows = Sql(connection())
                              .add(QStringLiteral(" select cust_name from customer where cust_no = :code "))
                              .bind(QStringLiteral("code"), code->text().trimmed())
                              .open();
        if (rows.isEmpty()) {
            dialogs().information(kNoPartyCode);
            code->clear();
        } else {
            name->setText(rows.text(0, QStringLiteral("cust_name")));
        }
    });
}

void THirePurchase::vehicleEntered()
{
    vehicleName_->clear();
    if (vehicle_->text().trimmed().isEmpty())
        return;
    runCommand([this] {
        const Rows rows = Sql(connection())
                              .add(QStringLiteral(" select pro_name from project where pro_no = :code "))
                              .bind(QStringLiteral("code"), vehicle_->text().trimmed())
                              .open();
        if (rows.isEmpty()) {
            dialogs().information(kNoVehicleCode);
            vehicle_->clear();
        } else {
            vehicleName_->setText(rows.text(0, QStringLiteral("pro_name")));
        }
    });
}

std::optional<HpContract> THirePurchase::typed(bool tell)
{
    // Each figure within what a contract can hold, so that no conversion below can overflow.
    const auto number = [&](QLineEdit* edit, const QString& caption, double highest) -> std::optional<double> {
        auto value = ReadNumber(edit->text().isEmpty() ? QStringLiteral("0") : edit->text());
        if (value && (*value < 0 || *value > highest))
            value.reset();
        if (!value && tell) {
            dialogs().information(kBadNumber.arg(caption, AmountText(highest)));
            edit->setFocus();
        }
        return value;
    };
    const auto cash = number(cashPrice_, QStringLiteral("ราคาเงินสด"), kHighestAmount);
    const auto down = cash ? number(down_, QStringLiteral("เงินดาวน์"), kHighestAmount) : std::nullopt;
    const auto months = down ? number(months_, QStringLiteral("จำนวนงวด"), 120) : std::nullopt;
    const auto rate = months ? number(rate_, QStringLiteral("อัตราดอกเบี้ย"), 100) : std::nullopt;
    if (!rate)
        return std::nullopt;
    const auto date = ThaiDateFromText(date_->dateText());
    const auto firstDue = ThaiDateFromText(firstDue_->dateText());
    if (!date || !firstDue) {
        if (tell)
            dialogs().information(BadDateMessage(!date ? date_->caption() : firstDue_->caption()));
        return std::nullopt;
    }
    HpContract contract;
    contract.date = *date;
    contract.saleNumber = saleNumber_;
    contract.hirerCode = hirer_->text().trimmed();
    contract.hirerName = hirerName_->text();
    contract.guarantorCode = guarantor_->text().trimmed();
    contract.guarantorName = guarantorName_->text();
    contract.vehicleCode = vehicle_->text().trimmed();
    contract.vehicleName = vehicleName_->text();
    contract.kind = HpVehicleKind(kind_->currentIndex());
    contract.cashPrice = ToSatang(*cash);
    contract.downPayment = ToSatang(*down);
    return WithTerms(contract, *rate, rateKind_->currentIndex() == 0, int(*months), *firstDue, vatRate_);
}

void THirePurchase::recompute()
{
    if (shown_)
        return;
    const std::optional<HpContract> contract = typed(false);
    if (!contract || contract->terms.months <= 0 || contract->terms.financed <= 0) {
        financed_->clear();
        terms_->clear();
        model_->clear();
        return;
    }
    const HpTerms& terms = contract->terms;
    financed_->setText(baht(terms.financed));
    const QList<HpInstalment> table = PaymentTable(terms);
    QString text = QStringLiteral("ค่างวด %1 บาท + ภาษีมูลค่าเพิ่ม %2 บาท  อัตราคงที่ %3 %  อัตราที่แท้จริง %4 % ต่อปี")
                       .arg(baht(terms.instalment), baht(table.isEmpty() ? 0 : table.first().vat),
                            QString::number(terms.flatRate, 'f', 2), QString::number(terms.effectiveRate, 'f', 2));
    if (const auto refusal = HpRateRefusal(terms.effectiveRate, contract->kind, rules_))
        text += QStringLiteral("\n") + *refusal;
    terms_->setText(text);
    HpStanding preview;
    preview.table = table;
    model_->setRows(tableRows(preview));
}

void THirePurchase::saveContract()
{
    const std::optional<HpContract> contract = typed(true);
    if (!contract)
        return;
    const HpSaved saved = SaveHpContract(connection(), *contract, rules_);
    if (saved.number.isEmpty()) {
        if (!saved.refusal.isEmpty())
            dialogs().information(saved.refusal);
        return;
    }
    dialogs().information(kSaved.arg(saved.number));
    openContract(saved.number);
}

void THirePurchase::openContract(QString number)
{
    runCommand([&] {
        std::optional<HpContract> contract = LoadHpContract(connection(), number);
        if (!contract) {
            dialogs().information(hp_texts::kNoContract.arg(number));
            return;
        }
        shown_ = contract;
        lastReceipt_ = Sql(connection())
                           .add(QStringLiteral(" select max(rcpt_no) as last from hp_rcpt where hp_no = :no "))
                           .bind(QStringLiteral("no"), number)
                           .open()
                           .text(0, QStringLiteral("last"));
        number_->setText(contract->number);
        hirer_->setText(contract->hirerCode);
        hirerName_->setText(contract->hirerName);
        guarantor_->setText(contract->guarantorCode);
        guarantorName_->setText(contract->guarantorName);
        vehicle_->setText(contract->vehicleCode);
        vehicleName_->setText(contract->vehicleName);
        kind_->setCurrentIndex(int(contract->kind));
        cashPrice_->setText(RoundedDecimalText(ToBaht(contract->cashPrice), 2));
        down_->setText(RoundedDecimalText(ToBaht(contract->downPayment), 2));
        months_->setText(QString::number(contract->terms.months));
        rateKind_->setCurrentIndex(contract->quotedFlat ? 0 : 1);
        rate_->setText(QString::number(contract->quotedFlat ? contract->terms.flatRate : contract->terms.effectiveRate));
        date_->setText(ThaiDateText(contract->date));
        firstDue_->setText(ThaiDateText(contract->terms.firstDue));
        financed_->setText(baht(contract->terms.financed));
        terms_->setText(QStringLiteral("ค่างวด %1 บาท  อัตราคงที่ %2 %  อัตราที่แท้จริง %3 % ต่อปี  ภาษีมูลค่าเพิ่ม %4 %")
                            .arg(baht(contract->terms.instalment), QString::number(contract->terms.flatRate, 'f', 2),
                                 QString::number(contract->terms.effectiveRate, 'f', 2),
                                 QString::number(contract->terms.vatRate, 'f', 0)));
        showStanding();
    });
}

void THirePurchase::showStanding()
{
    standing_ = StandingOn(connection(), *shown_, Clock::today(), rules_);
    model_->setRows(tableRows(*standing_));
    QString text = HpStateText(standing_->state);
    if (standing_->missed > 0)
        text += QStringLiteral("  ค้าง %1 งวด %2 วัน ยอดค้าง %3 บาท เบี้ยปรับ %4 บาท")
                    .arg(standing_->missed)
                    .arg(standing_->daysOverdue)
                    .arg(baht(standing_->overdue), baht(standing_->lateCharges));
    if (standing_->sellFrom.isValid())
        text += QStringLiteral("  ขายรถได้ตั้งแต่ ") + ThaiDateText(standing_->sellFrom);
    state_->setText(text);
    // The amount proposed brings the contract up to date: what is overdue with its late charge, or
    // else the next instalment.
    Satang due = standing_->overdue + standing_->lateCharges;
    if (due == 0 && standing_->oldestUnpaid > 0) {
        const qsizetype next = standing_->oldestUnpaid - 1;
        due = standing_->table.at(next).total() - standing_->paid.at(next);
    }
    amount_->setText(RoundedDecimalText(ToBaht(due), 2));
    setEditing(false);
    updateQr();
}

void THirePurchase::updateQr()
{
    qr_->clear();
    if (HpPayMethod(method_->currentIndex()) != HpPayMethod::PromptPay || !shown_)
        return;
    const auto amount = ReadNumber(amount_->text());
    QString id;
    runCommand([&] { id = ReadPromptPayId(connection()); });
    if (!amount || *amount <= 0 || *amount > kHighestAmount || id.isEmpty())
        return;
    const QImage code = QrCodeImage(PromptPayPayload(id, *amount));
    qr_->setPixmap(QPixmap::fromImage(code.scaled(code.size() * 3)));
}

void THirePurchase::recordPayment()
{
    const auto amount = ReadNumber(amount_->text());
    if (!amount || *amount <= 0 || *amount > kHighestAmount) {
        dialogs().information(kBadNumber.arg(QStringLiteral("ยอดรับชำระ"), AmountText(kHighestAmount)));
        return;
    }
    const auto result = RecordHpPayment(connection(), shown_->number, ToSatang(*amount),
                                        HpPayMethod(method_->currentIndex()), Clock::today(), standing_->paidTotal, rules_);
    if (const QString* refusal = std::get_if<QString>(&result)) {
        dialogs().information(*refusal);
        openContract(shown_->number);
        return;
    }
    lastReceipt_ = std::get<HpReceipt>(result).number;
    openContract(shown_->number);
    printDocument(LayOutHpReceipt(connection(), lastReceipt_));
}

void THirePurchase::payOff()
{
    const HpPayoff payoff = PayoffOn(standing_->table, standing_->paid, Clock::today(), shown_->terms.vatRate, rules_);
    if (!dialogs().question(kPayOffAsk.arg(shown_->number, baht(payoff.total + standing_->lateCharges))))
        return;
    const auto result = PayOffHpContract(connection(), shown_->number, HpPayMethod(method_->currentIndex()),
                                         Clock::today(), standing_->paidTotal, rules_);
    if (const QString* refusal = std::get_if<QString>(&result)) {
        dialogs().information(*refusal);
        openContract(shown_->number);
        return;
    }
    lastReceipt_ = std::get<HpReceipt>(result).number;
    openContract(shown_->number);
    printDocument(LayOutHpReceipt(connection(), lastReceipt_));
}

void THirePurchase::printDocument(const std::optional<LaidOutDocument>& document)
{
    if (document)
        output().deliver(*document, OutputMode::Preview, QString());
}

void THirePurchase::notice()
{
    if (const auto refusal = RecordHpNotice(connection(), shown_->number, Clock::today(), rules_)) {
        dialogs().information(*refusal);
        return;
    }
    openContract(shown_->number);
    printDocument(LayOutHpNotice(connection(), shown_->number));
}

void THirePurchase::repossess()
{
    if (dialogs().question(kRepossessAsk.arg(shown_->number)))
        afterChange(RecordHpRepossession(connection(), shown_->number, Clock::today(), rules_));
}

void THirePurchase::sellVehicle()
{
    if (dialogs().question(kSellAsk.arg(shown_->number)))
        afterChange(RecordHpSale(connection(), shown_->number, Clock::today(), rules_));
}

void THirePurchase::afterChange(const std::optional<QString>& refusal)
{
    if (refusal)
        dialogs().information(*refusal);
    openContract(shown_->number);
}

void THirePurchase::changeRules()
{
    HpRulesDialog dialog(rules_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const HpRules rules = std::get<HpRules>(dialog.typed());
    runCommand([&] {
        Transaction transaction(connection());
        WriteHpRules(connection(), rules);
        transaction.commit();
        rules_ = rules;
        recompute();
    });
}

} // namespace vt
