#include "trading/tmobile.h"

#include "data/etax_command_hook.h"

#include "billing/sales_printing.h"
#include "data/clock.h"
#include "data/company_settings.h"
#include "data/conversion_error.h"
#include "data/database_failure.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "data/table_statements.h"
#include "data/tovifunc.h"
#include "trading/party_records.h"
#include "trading/trade_line_panel.h"
#include "trading/trade_main_page.h"
#include "trading/trade_party_page.h"
#include "trading/trade_search_page.h"
#include "trading/trade_texts.h"
#include "widgets/buttons.h"
#include "widgets/date_field.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vt {

namespace texts = trade_texts;

namespace {

QWidget* helpPage(QWidget* parent, QPushButton*& back)
{
    auto* page = new QWidget(parent);
    auto* text = new QLabel(
        QStringLiteral(
            "<h3>การใช้งาน</h3>"
            "<p>กด <b>เพิ่ม</b> เพื่อเริ่มใบสำคัญใหม่ เลือกลูกค้าหรือผู้ขาย กำหนดการชำระเงิน พนักงาน "
            "แล้วกด <b>บันทึก</b> ระบบจะออกเลขที่ใบสำคัญให้</p>"
            "<p>เมื่อบันทึกหัวใบสำคัญแล้ว ใช้ปุ่ม <b>เพิ่ม</b> <b>ลบ</b> <b>แก้ไข</b> ใต้รายการสินค้า เพื่อใส่รายการพาหนะ "
            "หรือรายการที่ไม่ตัด Stock (กด Enter ที่รหัสว่าง)</p>"
            "<p>ใบสำคัญที่ยังมีรายการอยู่ ลบไม่ได้ ต้องลบรายการออกก่อน</p>"),
        page);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    back = new QPushButton(QStringLiteral("กลับหน้าหลัก"), page);
    back->setObjectName(QStringLiteral("helpBack"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text, 1);
    layout->addWidget(back, 0, Qt::AlignLeft);
    return page;
}

} // namespace

Tmobile::Tmobile(int mode, QWidget* parent) : Tmobile(mode, Goods::Vehicles, parent) {}

Tmobile::Tmobile(int mode, Goods goods, QWidget* parent)
    : ChildWindow(parent), mode_(mode), goods_(goods),
      kind_(TradeWindowKindFor(TradeKindFor(mode == kTradeModeSell, QString()))),
      pages_(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("Tmobile"));
    pages_->setObjectName(QStringLiteral("pages"));
    linePanel_ = new TradeLinePanel(*this);
    main_ = new TradeMainPage(linePanel_, pages_);
    partyPage_ = new TradePartyPage(*this, pages_);
    searchPage_ = new TradeSearchPage(pages_);
    QPushButton* helpBack = nullptr;
    helpPage_ = helpPage(pages_, helpBack);
    for (QWidget* page : {static_cast<QWidget*>(main_), static_cast<QWidget*>(partyPage_),
                          static_cast<QWidget*>(searchPage_), helpPage_})
        pages_->addWidget(page);
    connect(helpBack, &QPushButton::clicked, this, [this] { pages_->setCurrentWidget(main_); });

    toolbar_ = buildToolbar();
    taxStatus_ = new QWidget(this);
    cancelMark_ = new QLabel(taxStatus_);
    cancelMark_->setObjectName(QStringLiteral("cancelMark"));
    cancelMark_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    replaces_ = new QLineEdit(taxStatus_);
    replaces_->setObjectName(QStringLiteral("replaces"));
    replaces_->setMaxLength(kDocumentNumberLength);
    replaces_->setMaximumWidth(140);
    auto* statusRow = new QHBoxLayout(taxStatus_);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(cancelMark_, 1);
    statusRow->addWidget(new QLabel(cancel_texts::kReplacesCaption, taxStatus_));
    statusRow->addWidget(replaces_);
    taxStatus_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addWidget(taxStatus_);
    layout->addWidget(pages_, 1);
    connectCommands();
    main_->setHeaderEditable(false);
    resize(1040, 700);
}

Tmobile::~Tmobile()
{
    releaseTradeFlag();
}

void Tmobile::closeEvent(QCloseEvent* event)
{
    ChildWindow::closeEvent(event);
    if (event->isAccepted())
        releaseTradeFlag();
}

void Tmobile::releaseTradeFlag()
{
    if (ownsTradeFlag_)
        processState().TradeWindowOpen = false;
    ownsTradeFlag_ = false;
}

RecordToolbar* Tmobile::buildToolbar()
{
    RecordToolbar::Setup setup;
    setup.add = {QStringLiteral("เพิ่ม"), QStringLiteral("add")};
    setup.edit = {QStringLiteral("แก้ไข"), QStringLiteral("edit")};
    setup.remove = {QStringLiteral("ลบ"), QStringLiteral("delete")};
    setup.refresh = {QStringLiteral("↻"), QStringLiteral("navRefresh")};
    setup.cancel = {QStringLiteral("ไม่บันทึก"), QStringLiteral("cancel")};
    setup.save = {QStringLiteral("บันทึก"), QStringLiteral("save")};
    setup.close = {QStringLiteral("เลิก"), QStringLiteral("close")};
    setup.navigation = {QStringLiteral("navFirst"), QStringLiteral("navPrior"), QStringLiteral("navNext"),
                        QStringLiteral("navLast")};
    setup.lamp = QStringLiteral("headerLamp");
    setup.buttonsTakeFocus = false;
    auto* bar = new RecordToolbar(setup, this);
    search_ = MakeButton(QStringLiteral("ค้นหา"), QStringLiteral("search"));
    bar->addBrowseButton(search_);
    cancelTax_ = MakeButton(cancel_texts::kCancel, QStringLiteral("cancelTaxDocument"));
    cancelTax_->hide();
    bar->addBrowseButton(cancelTax_);
    for (const char* name : {"print1", "print2", "print3"}) {
        prints_.append(MakeButton(QString(), QString::fromLatin1(name)));
        bar->insertButton(prints_.last());
    }
    eTax_ = MakeButton(QStringLiteral("e-Tax"), QStringLiteral("etax"));
    eTax_->setToolTip(QStringLiteral("เขียนใบกำกับภาษีเป็น XML ตามมาตรฐาน e-Tax Invoice (และ PDF/A-3)"));
    bar->insertButton(eTax_);
    // A vehicle sold on the lot's own hire purchase: its contract starts from this sale.
    hirePurchase_ = MakeButton(QStringLiteral("เช่าซื้อ"), QStringLiteral("hirePurchase"));
    bar->insertButton(hirePurchase_);
    return bar;
}

void Tmobile::connectCommands()
{
    auto command = [this](QAbstractButton* button, auto handler) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler] { runCommand([&] { (this->*handler)(); }); });
    };
    command(toolbar_->add, &Tmobile::newDocument);
    command(toolbar_->edit, &Tmobile::editDocument);
    command(toolbar_->remove, &Tmobile::deleteDocument);
    command(cancelTax_, &Tmobile::cancelTaxDocument);
    command(toolbar_->cancel, &Tmobile::abandonEdit);
    command(toolbar_->save, &Tmobile::saveDocument);
    command(main_->partyPage, &Tmobile::openPartyPage);
    command(main_->deleteLine, &Tmobile::deleteLine);
    connect(toolbar_->close, &QPushButton::clicked, this, &QWidget::close);
    connect(search_, &QPushButton::clicked, this, [this] {
        runCommand([&] {
            const qsizetype total = TradeDocumentOrder(setup_).count(connection());
            searchPage_->setNumbers(
                [this, total](qsizetype offset, qsizetype count) {
                    return TradeDocumentNumberPage(connection(), setup_, offset, count, total);
                },
                total, TradeDocumentNumberRow(connection(), setup_, shownNumber()));
        });
        pages_->setCurrentWidget(searchPage_);
    });
    connect(searchPage_, &TradeSearchPage::documentPicked, this, [this](const QString& number) {
        current_ = number;
        runCommand([&] { showCurrent(); });
    });
    connect(searchPage_, &TradeSearchPage::backToMain, this, [this] { pages_->setCurrentWidget(main_); });
    connect(main_->picture, &QPushButton::clicked, this, [this] { pages_->setCurrentWidget(helpPage_); });
    for (int copy = 1; copy <= 2; ++copy)
        connect(prints_.at(copy - 1), &QPushButton::clicked, this, [this, copy] { print(copy); });
    connect(eTax_, &QPushButton::clicked, this, &Tmobile::eTax);
    connect(hirePurchase_, &QPushButton::clicked, this, [this] { Q_EMIT hirePurchaseAsked(shownNumber()); });

    const QList<QAbstractButton*> moves{toolbar_->first, toolbar_->prior, toolbar_->next, toolbar_->last,
                                        toolbar_->refresh};
    for (int which = 0; which < moves.size(); ++which)
        connect(moves.at(which), &QAbstractButton::clicked, this, [this, which] { move(which); });

    connect(main_->partyCode, &QLineEdit::returnPressed, this,
            [this] { runCommand([&] { partyCodeEntered(); }); });
    connect(partyPage_, &TradePartyPage::partyChosen, this, [this](const QSqlRecord& party) {
        pages_->setCurrentWidget(main_);
        takeParty(party);
    });
    connect(partyPage_, &TradePartyPage::partyNotFound, this, [this] {
        pages_->setCurrentWidget(main_);
        party_.reset();
        main_->showParty(std::nullopt);
    });
    connect(partyPage_, &TradePartyPage::cancelled, this, [this] { pages_->setCurrentWidget(main_); });
    connect(main_->term, &QComboBox::currentIndexChanged, this, [this] { recomputeDueDate(); });
    connect(main_->term->lineEdit(), &QLineEdit::editingFinished, this, [this] { recomputeDueDate(); });
    connect(main_->staff, &QComboBox::currentIndexChanged, this, [this] { recomputeDueDate(); });
    connect(main_->date, &QLineEdit::editingFinished, this, [this] { recomputeDueDate(); });

    connect(main_->addLine, &QPushButton::clicked, this,
            [this] { runCommand([&] { startLine(EditMode::Add); }); });
    connect(main_->editLine, &QPushButton::clicked, this,
            [this] { runCommand([&] { startLine(EditMode::Edit); }); });
    connect(linePanel_, &TradeLinePanel::finished, this, [this](bool written) { lineFinished(written); });
}

// Navigator: first, prior, next, last, refresh. Past either end a move stays on the first or last
// number; prior and next step over numbers removed meanwhile, the current one included.
void Tmobile::move(int which)
{
    if (!listed_)
        return;
    runCommand([&] {
        Connection& c = connection();
        const KeyedOrder order = TradeDocumentOrder(setup_);
        std::optional<QString> to;
        switch (which) {
        case 0:
            to = order.first(c);
            break;
        case 1:
            to = order.before(c, current_);
            if (!to)
                to = order.first(c);
            break;
        case 2:
            to = order.after(c, current_);
            if (!to)
                to = order.last(c);
            break;
        case 3:
            to = order.last(c);
            break;
        default:
            reloadDocuments(shownNumber());
            return;
        }
        current_ = to.value_or(QString());
        showCurrent();
    });
}

void Tmobile::firstActivation()
{
    if (goods_ == Goods::Vehicles) {
        processState().TradeWindowOpen = true;
        ownsTradeFlag_ = true;
    }
    readSettings();
    loadLists();
    reloadDocuments(QString());
}

void Tmobile::readSettings()
{
    Connection& c = connection();
    const CompanySettings settings = ReadCompanySettings(c);
    const TradeKind kind = TradeKindFor(mode_ == kTradeModeSell, OptionCode(settings.taxSystem));
    kind_ = TradeWindowKindFor(kind);
    const TradeTables tables = goods_ == Goods::Parts ? PartsPurchaseTables() : VehicleTradeTables(kind);
    if (goods_ == Goods::Parts)
        kind_.titleWords = HasVat(kind) ? tables.items.purchaseTitleVat : tables.items.purchaseTitleFlat;
    setup_ = {kind, tables, settings.prefixIn(tables.prefixTable, tables.prefixColumn),
              OptionCode(settings.vatType)};

    const Rows scale = Sql(c).add(QStringLiteral(" select * from scale order by auto ")).open();
    tiers_.clear();
    for (int tier = 1; tier <= 5 && !scale.isEmpty(); ++tier)
        tiers_.append(scale.number(0, QStringLiteral("scale%1").arg(tier)));

    setWindowTitle(TradeWindowTitle(kind_, settings.name, settings.address1, settings.address2));
    main_->applyKind(kind_);
    linePanel_->configure(setup_, kind_, tiers_);
    partyPage_->setTable(tables.partyTable);
    // Only a VAT sale is a tax invoice.
    eTax_->setVisible(kind == TradeKind::SaleVat && InstalledETaxWindowCommand());
    hirePurchase_->setVisible(mode_ == kTradeModeSell && goods_ == Goods::Vehicles);
    for (qsizetype i = 0; i < prints_.size(); ++i) {
        prints_.at(i)->setVisible(i < kind_.printButtons.size());
        if (i < kind_.printButtons.size())
            prints_.at(i)->setText(kind_.printButtons.at(i));
    }
    const QString picture = QDir(connectionSettings().DataFolder).filePath(tables.items.picture);
    const QPixmap image(picture);
    if (!image.isNull()) {
        main_->picture->setIcon(image);
        main_->picture->setIconSize(image.size().scaled(140, 70, Qt::KeepAspectRatio));
    }
}

void Tmobile::loadLists()
{
    partyPage_->loadParties();
    const Rows staff =
        Sql(connection()).add(QStringLiteral(" select  sale_no , sale_name from sale ")).open();
    const QSignalBlocker quiet(main_->staff);
    main_->staff->clear();
    for (qsizetype row = 0; row < staff.size(); ++row)
        main_->staff->addItem(staff.text(row, QStringLiteral("sale_name")),
                              staff.text(row, QStringLiteral("sale_no")));
    main_->staff->setCurrentIndex(-1);
    noStaffRegistered_ = staff.isEmpty();
}

void Tmobile::reloadDocuments(const QString& moveTo)
{
    const KeyedOrder order = TradeDocumentOrder(setup_);
    current_ = order.last(connection()).value_or(QString());
    listed_ = !current_.isEmpty();
    if (!moveTo.isEmpty()) {
        if (order.contains(connection(), moveTo))
            current_ = moveTo;
        else
            dialogs().information(texts::kNotFound);
    }
    showCurrent();
}

QString Tmobile::shownNumber() const
{
    return shownHeader_.value(QStringLiteral("inv_no")).toString();
}

void Tmobile::showCurrent()
{
    showDocument(current_);
}

void Tmobile::showDocument(const QString& number)
{
    shownHeader_ = number.isEmpty() ? QSqlRecord() : ReadTradeHeader(connection(), setup_, number);
    shownLines_ = shownHeader_.isEmpty() ? QList<QSqlRecord>() : ReadTradeLines(connection(), setup_, number);
    auto text = [this](const char* column) {
        return shownHeader_.value(QString::fromLatin1(column)).toString();
    };
    auto amount = [this](const char* column) {
        return shownHeader_.value(QString::fromLatin1(column)).toDouble();
    };
    party_ = shownHeader_.isEmpty() ? std::nullopt
                                    : FindParty(connection(), setup_.tables.partyTable, text("cust_no"));

    const QSignalBlocker quietTerm(main_->term);
    const QSignalBlocker quietStaff(main_->staff);
    main_->clearHeader();
    main_->number->setText(text("inv_no"));
    main_->date->setText(text("inv_date"));
    main_->term->setEditText(text("cust_cre"));
    main_->dueDate->setText(text("due_date"));
    selectStaff(text("sale_no"), text("sale_name"));
    main_->discount->setText(shownHeader_.isEmpty() ? QString()
                                                    : QString::number(amount("discount"), 'g', 15));
    main_->reference->setText(text("ref_order"));
    main_->showParty(party_);
    main_->showLines(shownLines_);
    main_->showTotals({amount("total"), amount("discount"), amount("tax"), amount("sum_total")});
    processState().Print.DocumentNumber = text("inv_no");
    showTaxStatus();
    updateControls();
}

void Tmobile::showTaxStatus()
{
    const bool taxSale = goods_ == Goods::Vehicles && setup_.kind == TradeKind::SaleVat;
    taxStatus_->setVisible(taxSale);
    cancelTax_->setVisible(taxSale && mayChangeSaved());
    const QString number = shownNumber();
    cancelled_.reset();
    replaces_->clear();
    if (!taxSale || number.isEmpty()) {
        cancelMark_->clear();
        return;
    }
    cancelled_ = ReadCancellation(connection(), setup_.tables.header, number);
    cancelMark_->setText(
        cancelled_ ? cancel_texts::kCancelledLabel.arg(cancelled_->date, cancelled_->user, cancelled_->reason)
                   : QString());
    replaces_->setText(ReadReplacedDocument(connection(), setup_.tables.header, number));
}

void Tmobile::selectStaff(const QString& code, const QString& name)
{
    int index = main_->staff->findText(name);
    if (index < 0 && !name.isEmpty()) {
        // Staff since removed from the register still show on their documents.
        main_->staff->addItem(name, code);
        index = main_->staff->count() - 1;
    }
    main_->staff->setCurrentIndex(index);
}

void Tmobile::setHeaderState(EditMode state)
{
    state_ = state;
    toolbar_->setMode(state);
    main_->setHeaderEditable(state != EditMode::Normal);
    // A new document has no lines to show; an edited one keeps them in view.
    main_->setLinesVisible(state != EditMode::Add, state == EditMode::Normal);
    updateControls();
}

void Tmobile::updateControls()
{
    const bool normal = state_ == EditMode::Normal;
    const bool lineOpen = linePanel_->state() != EditMode::Normal;
    const bool toolbar = normal && !lineOpen;
    const bool listed = listed_;
    const bool shown = !shownHeader_.isEmpty();
    const bool mayChange = mayChangeSaved();

    toolbar_->setMode(state_);
    toolbar_->add->setEnabled(toolbar);
    toolbar_->edit->setVisible(mayChange);
    toolbar_->remove->setVisible(mayChange);
    const bool live = !cancelled_.has_value();
    toolbar_->edit->setEnabled(toolbar && listed && shown && live);
    toolbar_->remove->setEnabled(toolbar && listed && shown && live);
    cancelTax_->setEnabled(toolbar && listed && shown && live && mayChange);
    replaces_->setReadOnly(normal);
    search_->setEnabled(toolbar && listed);
    toolbar_->close->setEnabled(toolbar);
    toolbar_->refresh->setEnabled(toolbar && listed);
    toolbar_->navigator->setEnabled(toolbar && listed);
    for (qsizetype i = 0; i < prints_.size(); ++i)
        prints_.at(i)->setEnabled(toolbar && shown && i < 2);
    eTax_->setEnabled(toolbar && shown);
    const bool mayChangeLines = live && rights_.mayChange(shownNumber());
    hirePurchase_->setEnabled(toolbar && shown && live && !shownLines_.isEmpty());
    main_->addLine->setEnabled(toolbar && shown && mayChangeLines);
    main_->deleteLine->setEnabled(toolbar && shown && mayChangeLines && !shownLines_.isEmpty());
    main_->editLine->setEnabled(toolbar && shown && mayChangeLines && !shownLines_.isEmpty());
}

bool Tmobile::mayChangeSaved()
{
    return DocumentRights::mayChangeIssued();
}

void Tmobile::newDocument()
{
    setHeaderState(EditMode::Add);
    shownHeader_ = QSqlRecord();
    shownLines_.clear();
    party_.reset();
    {
        const QSignalBlocker quietTerm(main_->term);
        const QSignalBlocker quietStaff(main_->staff);
        main_->clearHeader();
    }
    main_->showTotals({});
    main_->date->setText(ThaiDateText(Clock::today()));
    main_->discount->setText(QStringLiteral("0"));
    cancelled_.reset();
    cancelMark_->clear();
    replaces_->clear();
    updateControls();
    openPartyPage();
}

void Tmobile::editDocument()
{
    if (shownHeader_.isEmpty() || !mayChangeSaved())
        return;
    setHeaderState(EditMode::Edit);
    main_->staff->setFocus();
}

void Tmobile::abandonEdit()
{
    pages_->setCurrentWidget(main_);
    setHeaderState(EditMode::Normal);
    reloadDocuments(QString());
}

bool Tmobile::checkBeforeSave()
{
    bool validDate = false;
    try {
        validDate = IsValidDayOfMonth(main_->date->text());
    } catch (const ConversionError&) {
    }
    if (!validDate) {
        dialogs().information(BadDateMessage(main_->date->caption()));
        main_->date->setFocus();
        return false;
    }
    const QString term = main_->term->currentText();
    if (term.isEmpty()) {
        dialogs().information(texts::kNoTerm);
        main_->term->setFocus();
        return false;
    }
    const bool staffOptional = !IsSale(kind_.kind) && noStaffRegistered_;
    if (main_->staff->currentText().isEmpty() && !staffOptional) {
        dialogs().information(texts::kNoStaff);
        main_->staff->setFocus();
        return false;
    }
    bool ok = true;
    if (!CreditTermCodes().contains(term)) {
        dialogs().information(texts::kUnknownTerm);
        main_->term->setFocus();
        ok = false;
    }
    if (!party_) {
        dialogs().information(texts::kNoParty);
        ok = false;
    }
    if (ok && kind_.documentDiscount && !CheckNumber(main_->discount->text())) {
        main_->discount->setFocus();
        ok = false;
    }
    return ok;
}

void Tmobile::saveDocument()
{
    // The checks point at fields of the main page.
    pages_->setCurrentWidget(main_);
    if (!checkBeforeSave())
        return;
    TradeHeader header;
    header.number = state_ == EditMode::Edit ? shownNumber() : QString();
    header.date = main_->date->text();
    header.creditTerm = main_->term->currentText();
    header.dueDate = DueDateForTerm(header.date, header.creditTerm);
    header.partyCode = party_->value(QStringLiteral("cust_no")).toString();
    header.partyName = party_->value(QStringLiteral("cust_name")).toString();
    header.partyCard = party_->value(QStringLiteral("cust_card")).toString();
    header.partyBirth = party_->value(QStringLiteral("cust_birth")).toString();
    header.staffCode = main_->staff->currentData().toString();
    header.staffName = main_->staff->currentText();
    header.reference = main_->reference->text();
    header.documentDiscount = kind_.documentDiscount ? NumberFromText(main_->discount->text()) : 0.0;
    if (state_ == EditMode::Edit)
        header.stored = shownHeader_;
    header.replaces = replaces_->text();

    std::optional<QString> saved;
    try {
        saved = SaveTradeHeader(connection(), setup_, header);
    } catch (const DbError& error) {
        if (error.kind() == DbErrorKind::ChangedByOtherUser) {
            offerCurrentHeader(header);
            return;
        }
        if (!error.isLock())
            throw;
        dialogs().information(texts::kLocked);
        return;
    }
    if (!saved)
        return; // numbering refused; still a new document
    if (state_ == EditMode::Add)
        rights_.madeHere(*saved);
    setHeaderState(EditMode::Normal);
    reloadDocuments(*saved);
}

void Tmobile::offerCurrentHeader(const TradeHeader& typed)
{
    const Rows rows =
        Sql(connection())
            .add(QStringLiteral(" select * from %1 where inv_no =:pinv_no ").arg(setup_.tables.header))
            .bind(QStringLiteral("pinv_no"), typed.number)
            .open();
    if (rows.isEmpty()) {
        dialogs().warning(NamedRefusal(lock_texts::kDeletedByOther, typed.number));
        return;
    }
    const QSqlRecord current = rows.at(0);
    const ColumnValues shown{
        {QStringLiteral("inv_date"), typed.date},       {QStringLiteral("cust_no"), typed.partyCode},
        {QStringLiteral("cust_name"), typed.partyName}, {QStringLiteral("sale_name"), typed.staffName},
        {QStringLiteral("ref_order"), typed.reference}, {QStringLiteral("cust_cre"), typed.creditTerm}};
    static const QHash<QString, QString> captions{{QStringLiteral("inv_date"), QStringLiteral("วันที่")},
                                                  {QStringLiteral("cust_no"), QStringLiteral("รหัส")},
                                                  {QStringLiteral("cust_name"), QStringLiteral("ชื่อ")},
                                                  {QStringLiteral("sale_name"), QStringLiteral("พนักงานขาย")},
                                                  {QStringLiteral("ref_order"), QStringLiteral("อ้างอิง")},
                                                  {QStringLiteral("cust_cre"), QStringLiteral("เครดิต")}};
    if (OfferCurrentRecord(CurrentDifferences(shown, current, captions)))
        shownHeader_ = current;
}

void Tmobile::deleteDocument()
{
    const QString number = shownNumber();
    if (number.isEmpty() || !mayChangeSaved())
        return;
    // Said before the gap warning: a tax invoice is not deleted at all.
    if (setup_.kind == TradeKind::SaleVat &&
        !MayDeleteTaxDocuments(connection(), processState().Login.UserLevel)) {
        dialogs().information(cancel_texts::kDeleteRefused);
        return;
    }
    if (!dialogs().question(texts::kDeleteQuestion))
        return;
    if (!ReadTradeLines(connection(), setup_, number).isEmpty()) {
        dialogs().information(texts::kHasLines);
        return;
    }
    if (!dialogs().question(texts::kDeleteConfirm))
        return;
    switch (DeleteTradeDocument(connection(), setup_, number)) {
    case DeleteOutcome::HasLines:
        dialogs().information(texts::kHasLines);
        return;
    case DeleteOutcome::SettledBill:
        dialogs().information(trade_document_texts::kSettledBill);
        return;
    case DeleteOutcome::Cancelled:
        dialogs().information(cancel_texts::kCancelledDocument);
        return;
    case DeleteOutcome::TaxDocument:
        dialogs().information(cancel_texts::kDeleteRefused);
        return;
    case DeleteOutcome::Deleted:
        break;
    }
    reloadDocuments(QString());
}

void Tmobile::cancelTaxDocument()
{
    const QString number = shownNumber();
    if (number.isEmpty() || cancelled_ || !mayChangeSaved())
        return;
    const std::optional<QString> reason =
        dialogs().input(cancel_texts::kReasonTitle, cancel_texts::kReasonPrompt, {});
    if (!reason)
        return;
    if (reason->trimmed().isEmpty()) {
        dialogs().information(cancel_texts::kReasonMissing);
        return;
    }
    if (!dialogs().question(cancel_texts::kConfirm.arg(number)))
        return;
    CancelOutcome outcome = CancelOutcome::Cancelled;
    try {
        outcome = CancelTaxSale(connection(), number, ThaiDateText(Clock::today()), *reason,
                                processState().Login.LoginName);
    } catch (const DbError& error) {
        if (!error.isLock())
            throw;
        dialogs().information(texts::kLocked);
        return;
    }
    switch (outcome) {
    case CancelOutcome::Cancelled:
        break;
    case CancelOutcome::AlreadyCancelled:
        dialogs().information(cancel_texts::kAlreadyCancelled.arg(number));
        break;
    case CancelOutcome::NotTaxDocument:
        dialogs().information(cancel_texts::kNotTaxDocument.arg(number));
        break;
    case CancelOutcome::HasNotes:
        dialogs().information(cancel_texts::kHasNotes.arg(number));
        break;
    case CancelOutcome::SettledBill:
        dialogs().information(trade_document_texts::kSettledBill);
        break;
    }
    showDocument(number);
}

void Tmobile::openPartyPage()
{
    partyPage_->start();
    pages_->setCurrentWidget(partyPage_);
}

void Tmobile::partyCodeEntered()
{
    if (state_ == EditMode::Normal)
        return;
    const QString code = main_->partyCode->text();
    if (code.isEmpty()) {
        openPartyPage();
        return;
    }
    if (code == QLatin1String("+")) {
        partyPage_->startNewParty();
        pages_->setCurrentWidget(partyPage_);
        return;
    }
    if (const auto party = FindParty(connection(), setup_.tables.partyTable, code)) {
        takeParty(*party);
        return;
    }
    dialogs().information(texts::kPartyNotFound);
    party_.reset();
    main_->showParty(std::nullopt);
}

void Tmobile::takeParty(const QSqlRecord& party)
{
    party_ = party;
    main_->showParty(party);
    {
        const QSignalBlocker quiet(main_->term);
        main_->term->setEditText(party.value(QStringLiteral("cust_cre")).toString());
    }
    const double discount =
        kind_.documentDiscount ? party.value(QStringLiteral("cust_disc")).toDouble() : 0.0;
    main_->discount->setText(QString::number(discount, 'g', 15));
    // An edited document keeps its own reference when its party is chosen again.
    main_->reference->setText(
        state_ == EditMode::Edit ? shownHeader_.value(QStringLiteral("ref_order")).toString() : QString());
    recomputeDueDate();
}

void Tmobile::recomputeDueDate()
{
    if (state_ == EditMode::Normal)
        return;
    QString due;
    try {
        due = DueDateForTerm(main_->date->text(), main_->term->currentText());
    } catch (const ConversionError&) {
    }
    main_->dueDate->setText(due);
}

void Tmobile::startLine(EditMode state)
{
    if (!rights_.mayChange(shownNumber()))
        return;
    const QString date = shownHeader_.value(QStringLiteral("inv_date")).toString();
    // Listed when a line starts rather than when the window opens: counting a long vehicle register
    // is work an opening need not do, and vehicles added meanwhile are listed too.
    linePanel_->loadVehicles();
    if (state == EditMode::Add) {
        linePanel_->startAdd(shownNumber(), date);
    } else {
        const int row = main_->currentLineRow();
        if (row < 0 || row >= shownLines_.size())
            return;
        linePanel_->startEdit(shownNumber(), date, shownLines_.at(row));
    }
    main_->lineLamp->setMode(state);
    main_->showLinePanel(true);
    updateControls();
}

void Tmobile::lineFinished(bool)
{
    main_->lineLamp->setMode(EditMode::Normal);
    main_->showLinePanel(false);
    // The totals and lines are read back as stored, written or not.
    runCommand([&] { showDocument(shownNumber()); });
}

void Tmobile::deleteLine()
{
    const int row = main_->currentLineRow();
    if (row < 0 || row >= shownLines_.size() || !rights_.mayChange(shownNumber()) ||
        !dialogs().question(texts::kDeleteLineQuestion))
        return;
    try {
        const QSqlRecord& line = shownLines_.at(row);
        const LineWriteOutcome outcome =
            DeleteTradeLine(connection(), setup_, shownNumber(), line.value(QStringLiteral("auto")).toInt());
        if (outcome == LineWriteOutcome::NotEnoughStock)
            dialogs().information(NamedRefusal(texts::kNotEnough,
                                               line.value(QStringLiteral("pro_no")).toString(),
                                               line.value(QStringLiteral("pro_name")).toString()));
        else if (outcome == LineWriteOutcome::SettledBill)
            dialogs().information(trade_document_texts::kSettledBill);
        else if (outcome == LineWriteOutcome::Cancelled)
            dialogs().information(cancel_texts::kCancelledDocument);
    } catch (const DbError& error) {
        // Rolled back; the lines shown again tell the user it is still there.
        if (const QString text = FailureText(error, QString()); !text.isEmpty())
            dialogs().error(text);
    }
    showDocument(shownNumber());
}

void Tmobile::eTax()
{
    if (const ETaxWindowCommand& command = InstalledETaxWindowCommand())
        runCommand([&] { command(connection(), shownNumber()); });
}

void Tmobile::print(int copyKind)
{
    runCommand([&] {
        processState().Print = {int(setup_.kind), copyKind, shownNumber()};
        PrintSale(connection(), processState().Print);
    });
}

} // namespace vt
