#include "app/system_setting_window.h"

#include "app/backup_settings_box.h"
#include "billing/promptpay.h"
#include "data/company_settings.h"
#include "data/database_failure.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "widgets/window_placement.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace vt {

namespace texts = system_setting_texts;

namespace {

// A text field of the window and the column it shows and writes.
struct FieldDef
{
    const char* name;
    const char* label;
    QString CompanySettings::*text; // null for the margins, which are numbers
    int width;
    // Only these become editable by "แก้ไข"; the others can be typed into in either mode.
    bool editModeOnly;
    const char* hint = nullptr;
    double CompanySettings::*margin = nullptr;
};

const char* const kHead1Hint = "ภาษีมูลค่าเพิ่มต้องเป็นใบกำกับภาษี  /  ใบเช่า";
const char* const kHead2Hint =
    "หัวใบสำคัญคืน  (เฉพาะภาษีเหมาจ่ายเท่านั้น )  ภาษีมูลค่าเพิ่ม โปรแกรมจะกำหนดให้เป็นใบลดหนี้โดยอัตโนมัติ";
const char* const kHead3Hint = "ภาษีมูลค่าเพิ่มต้องเป็นใบกำกับภาษี ";

using S = CompanySettings;

const FieldDef kCompanyFields[] = {
    {"of_name", "ชื่อสถานประกอบการ", &S::name, 80, true},
    {"of_taxid", "เลขประจำตัวผู้เสียภาษี", &S::taxId, 13, true},
    {"of_add1", "ที่อยู่", &S::address1, 80, true},
    {"of_add2", "", &S::address2, 80, true},
    {"of_add4", "จังหวัด", &S::province, 80, true},
    {"of_zip", "รหัสไปรษณีย์", &S::postcode, 5, true},
    {"of_tel", "โทร.", &S::phone, 25, true},
    {"of_fax", "Fax", &S::fax, 25, true},
};

const FieldDef kPrefixFields[] = {
    {"rent_prefix1", "ใบเช่า", &S::rentalPrefix, 4, true},
    {"rent_prefix2", "ใบคืน", &S::returnPrefix, 4, true},
    {"rent_prefix5", "ใบปรับ", &S::finePrefix, 4, false},
    {"rent_prefix3", "นำเข้าพาหนะ", &S::vehiclePurchasePrefix, 4, true},
    {"rent_prefix4", "จำหน่ายพาหนะ", &S::vehicleSalePrefix, 4, true},
    {"sevr_prefix3", "นำเข้าอะไหล่", &S::partsPurchasePrefix, 4, false},
    {"sevr_prefix9", "ซ่อม", &S::repairPrefix, 4, false},
};

const FieldDef kHeadingFields[] = {
    {"head1", "หัวใบสำคัญเช่า", &S::rentalHeading, 80, true, kHead1Hint},
    {"foot1", "หมายเหตุใบสำคัญเช่า", &S::rentalRemark, 80, true},
    {"head2", "หัวใบสำคัญคืน  (เฉพาะภาษีเหมาจ่าย )  ", &S::returnHeading, 80, true, kHead2Hint},
    {"foot2", "หมายเหตุใบสำคัญคืน ", &S::returnRemark, 80, true},
    {"head3", "หัวใบสำคัญค่าปรับ  ", &S::fineHeading, 80, false, kHead3Hint},
    {"foot3", "หมายเหตุใบสำคัญค่าปรับ  ", &S::fineRemark, 80, false},
};

const FieldDef kMarginFields[] = {
    {"prn_top", "กั้นบน", nullptr, 5, false, nullptr, &S::marginTop},
    {"prn_left", "กั้นซ้าย", nullptr, 5, false, nullptr, &S::marginLeft},
};

// An option group: the settings field it is shown from, and every field its choice is written to
// (some choices are kept once for trading and once for rentals).
struct OptionDef
{
    const char* name;
    const char* title;
    QStringList options;
    std::function<int(const CompanySettings&)> shown;
    std::function<void(CompanySettings&, int)> choose;
};

// A group shown from and written to the fields given.
template <typename Value, typename... More>
OptionDef optionGroup(const char* name, const char* title, QStringList options, Value S::*shownFrom,
                      More S::*... alsoWritten)
{
    return {name, title, std::move(options), [shownFrom](const S& s) { return int(s.*shownFrom); },
            [shownFrom, alsoWritten...](S& s, int position) {
                s.*shownFrom = Value(position);
                ((s.*alsoWritten = More(position)), ...);
            }};
}

const QStringList kPaper = {QStringLiteral("กระดาษสั้น "), QStringLiteral("กระดาษยาว")};
const QStringList kPreview = {QStringLiteral("แสดงก่อนพิมพ์"), QStringLiteral("พิมพ์เลย")};

const QList<OptionDef>& optionDefs()
{
    static const QList<OptionDef> defs = {
        optionGroup("business", " ประเภทธุรกิจ ",
                    {QStringLiteral("VDO VCD DVD"), QStringLiteral("หนังสือ"), QStringLiteral("อื่นๆ")},
                    &S::business),
        optionGroup("line3", " แบบใบสำคัญเช่า /  ปรับ   ", kPaper, &S::rentalPaper),
        optionGroup("line4", " แบบใบสำคัญคืน (เช่า)", kPaper, &S::returnPaper),
        optionGroup("line5", " แบบใบสำคัญจำหน่าย  ", kPaper + QStringList{QStringLiteral("\rกระดาษยาว")},
                    &S::salesLayout, &S::rentalCopyOfSalesLayout),
        optionGroup("line8", "  รูปแบบบัตร  ",
                    {QStringLiteral("แบบที่ 1"), QStringLiteral("แบบที่ 2"), QStringLiteral("แบบที่ 3"),
                     QStringLiteral("แบบที่ 4"), QStringLiteral("แบบที่ 5")},
                    &S::cardLayout),
        optionGroup("logo", " โลโก้ ", {QStringLiteral("ไม่มี"), QStringLiteral("มีโลโก้")}, &S::tradeLogo,
                    &S::rentalLogo),
        optionGroup("have_vat", "  ระบบภาษี  ", {QStringLiteral("เหมาจ่าย"), QStringLiteral("มูลค่าเพิ่ม")},
                    &S::taxSystem),
        optionGroup("type_vat", "  วิธีคิดภาษี  ", {QStringLiteral("Ext VAT"), QStringLiteral("Inc VAT")},
                    &S::vatType),
        optionGroup("line1", "  รูปแบบการพิมพ์  ", {QStringLiteral("บนฟอร์ม"), QStringLiteral("กระดาษเปล่า")},
                    &S::rentalPrintStyle, &S::tradePrintStyle),
        optionGroup("view1_rent", "การพิมพ์ใบเช่า - คืน  ", kPreview, &S::rentalPreview),
        {"view1_trade", "  การพิมพ์ซื้อ - ขาย ", kPreview,
         [](const S& s) { return int(s.tradePreview.value_or(PrintPreview::PreviewFirst)); },
         [](S& s, int position) {
             s.tradePreview = PrintPreview(position);
             s.rentalCopyOfTradePreview = PrintPreview(position);
         }},
        optionGroup("skin_rent", " รูปแบบ Skin  ",
                    {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, &S::skin),
        optionGroup("cash_drawer", "  ใช้ลิ้นชักเก็บเงินหรือไม่  ", {QStringLiteral("ไม่ใช้"), QStringLiteral("ใช้")},
                    &S::cashDrawerInUse),
        {"com_port",
         " Port ลิ้นชักเก็บเงิน ",
         {QStringLiteral("COM1"), QStringLiteral("COM2")},
         [](const S& s) { return int(s.cashDrawerPort.value_or(CashDrawerPort::Com1)); },
         [](S& s, int position) { s.cashDrawerPort = CashDrawerPort(position); }},
    };
    return defs;
}

template <typename Fn> void forEachField(Fn&& fn)
{
    for (const FieldDef& def : kCompanyFields)
        fn(def);
    for (const FieldDef& def : kPrefixFields)
        fn(def);
    for (const FieldDef& def : kHeadingFields)
        fn(def);
    for (const FieldDef& def : kMarginFields)
        fn(def);
}

} // namespace

TSystemSetting::TSystemSetting(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(texts::kCaption);
    buildControls();
    // Until the settings are loaded there is nothing to edit or save.
    for (QPushButton* button : {toolbar_->edit, toolbar_->refresh, toolbar_->cancel, toolbar_->save})
        button->setEnabled(false);
    for (QLineEdit* field : std::as_const(fields_))
        field->setReadOnly(true);
}

void TSystemSetting::buildControls()
{
    RecordToolbar::Setup setup;
    setup.add.caption.clear();
    setup.remove.caption.clear();
    setup.navigation.clear();
    setup.edit.name = QStringLiteral("edit");
    setup.refresh.name = QStringLiteral("refresh");
    setup.cancel.name = QStringLiteral("cancel");
    setup.save.name = QStringLiteral("save");
    setup.close.name = QStringLiteral("close");
    toolbar_ = new RecordToolbar(setup, this);
    // The options reach below a 1366×768 screen: the page scrolls under a fixed toolbar.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(toolbar_);
    outer->addWidget(scroll, 1);
    auto* page = new QVBoxLayout(content);

    auto addField = [this](QFormLayout* form, const FieldDef& def) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromUtf8(def.name));
        field->setMaxLength(def.width);
        if (def.hint)
            field->setToolTip(QString::fromUtf8(def.hint));
        else if (def.width == 4)
            field->setToolTip(texts::kPrefixHint);
        if (def.width <= 13)
            field->setMaximumWidth(def.width <= 5 ? 70 : 140);
        form->addRow(QString::fromUtf8(def.label), field);
        fields_.insert(field->objectName(), field);
    };
    auto formBox = [this](const QString& title = QString()) {
        auto* box = new QGroupBox(title, this);
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        return std::pair{box, form};
    };

    auto* top = new QHBoxLayout;
    auto [company, companyForm] = formBox();
    for (const FieldDef& def : kCompanyFields) {
        addField(companyForm, def);
        // The branch stands beside the tax number, as the tax invoices print them.
        if (def.text == &S::taxId) {
            branch_ = new TaxBranchField(this);
            companyForm->addRow(tax_identity_texts::kBranchCaption, branch_);
        }
    }
    promptPay_ = new QLineEdit(this);
    promptPay_->setObjectName(QStringLiteral("promptpay_id"));
    promptPay_->setMaxLength(17);
    promptPay_->setMaximumWidth(140);
    promptPay_->setToolTip(promptpay_texts::kBadId);
    companyForm->addRow(QStringLiteral("พร้อมเพย์ (PromptPay)"), promptPay_);
    top->addWidget(company, 3);
    auto [prefixes, prefixForm] = formBox();
    for (const FieldDef& def : kPrefixFields)
        addField(prefixForm, def);
    top->addWidget(prefixes, 1);
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("logo_picture"));
    logo_->setFixedSize(130, 130);
    logo_->setAlignment(Qt::AlignCenter);
    logo_->setFrameShape(QFrame::StyledPanel);
    top->addWidget(logo_, 0, Qt::AlignTop);
    page->addLayout(top);

    auto [headings, headingForm] = formBox();
    for (const FieldDef& def : kHeadingFields)
        addField(headingForm, def);
    page->addWidget(headings);

    auto* options = new QGridLayout;
    int index = 0;
    for (const OptionDef& def : optionDefs()) {
        auto* box = new QGroupBox(QString::fromUtf8(def.title), this);
        box->setObjectName(QString::fromUtf8(def.name));
        auto* layout = new QVBoxLayout(box);
        auto* group = new QButtonGroup(box);
        for (int position = 0; position < def.options.size(); ++position) {
            auto* button = new QRadioButton(def.options.at(position), box);
            group->addButton(button, position);
            layout->addWidget(button);
        }
        layout->addStretch();
        groups_.insert(box->objectName(), group);
        options->addWidget(box, index / 5, index % 5);
        ++index;
    }
    auto [margins, marginForm] = formBox(QStringLiteral("  ตั้งระยะการพิมพ์  "));
    for (const FieldDef& def : kMarginFields)
        addField(marginForm, def);
    options->addWidget(margins, index / 5, index % 5);
    page->addLayout(options);
    page->addWidget(new BackupSettingsBox(this));

    // As large as the whole page; the workspace cuts it to the screen and the page scrolls.
    const QSize whole = content->sizeHint();
    resize(whole.width() + scroll->verticalScrollBar()->sizeHint().width() + 24,
           whole.height() + toolbar_->sizeHint().height() + 24);

    connect(toolbar_->edit, &QPushButton::clicked, this, &TSystemSetting::Edit);
    connect(toolbar_->refresh, &QPushButton::clicked, this, &TSystemSetting::Refresh);
    connect(toolbar_->cancel, &QPushButton::clicked, this, &TSystemSetting::Cancel);
    connect(toolbar_->save, &QPushButton::clicked, this, &TSystemSetting::Save);
    connect(toolbar_->close, &QPushButton::clicked, this, &QWidget::close);
}

void TSystemSetting::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (placed_ || !sub || !sub->mdiArea())
        return;
    placed_ = true;
    // After the workspace has placed it by its own rule.
    QTimer::singleShot(0, this, [this] { MoveChildWindow(this, QPoint(25, 5)); });
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (active == sub && !loaded_)
            runCommand([this] { load(); });
    });
}

bool TSystemSetting::event(QEvent* event)
{
    // Outside the main window (a window of its own) activation arrives as a plain event.
    if (event->type() == QEvent::WindowActivate && isWindow() && !loaded_ && activationTried_)
        runCommand([this] { load(); });
    return ChildWindow::event(event);
}

void TSystemSetting::firstActivation()
{
    activationTried_ = true;
    load();
}

void TSystemSetting::load()
{
    const QString path = connection().settings().DataFolder + QStringLiteral("logo.bmp");
    const QImage picture(path);
    if (picture.isNull()) {
        dialogs().error(QFile::exists(path) ? QStringLiteral("ไม่สามารถอ่านแฟ้ม %1").arg(path)
                                            : texts::kLogoMissing.arg(path));
        return;
    }
    logo_->setPixmap(QPixmap::fromImage(
        picture.scaled(logo_->size() - QSize(6, 6), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    setEditMode(false);
    readTables();
    showTexts();
    setOptionGroups();
    loaded_ = true;
}

void TSystemSetting::readTables()
{
    settings_ = ReadCompanySettings(connection());
    promptPayId_ = ReadPromptPayId(connection());
}

void TSystemSetting::showTexts()
{
    forEachField([&](const FieldDef& def) {
        QLineEdit* field = fields_.value(QString::fromUtf8(def.name));
        // Margins are numbers, shown as decimal text.
        field->setText(def.margin ? QString::number(settings_.*def.margin) : settings_.*def.text);
        field->setCursorPosition(0);
    });
    branch_->setBranch(settings_.branch);
    promptPay_->setText(promptPayId_);
}

void TSystemSetting::setOptionGroups()
{
    for (const OptionDef& def : optionDefs()) {
        int position = def.shown(settings_);
        // A value no option stands for shows as the first option, like an empty one.
        if (position < 0 || position >= def.options.size())
            position = 0;
        groups_.value(QString::fromUtf8(def.name))->button(position)->setChecked(true);
    }
}

void TSystemSetting::setEditMode(bool editing)
{
    toolbar_->setMode(editing ? EditMode::Edit : EditMode::Normal);
    forEachField([&](const FieldDef& def) {
        fields_.value(QString::fromUtf8(def.name))->setReadOnly(def.editModeOnly && !editing);
    });
    branch_->setEditable(editing);
    promptPay_->setReadOnly(!editing);
}

void TSystemSetting::Edit()
{
    runCommand([this] {
        readTables();
        setOptionGroups();
        fields_.value(QStringLiteral("of_name"))->setFocus();
        setEditMode(true);
        ofNo_ = settings_.rowKey;
    });
}

void TSystemSetting::Refresh()
{
    runCommand([this] {
        readTables();
        setOptionGroups();
    });
}

void TSystemSetting::Cancel()
{
    // What was typed stays on screen; nothing is written.
    setOptionGroups();
    setEditMode(false);
}

QString TSystemSetting::checkInput(CompanySettings& edited) const
{
    auto text = [this](const FieldDef& def) { return fields_.value(QString::fromUtf8(def.name))->text(); };
    // A prefix of fewer than 4 characters gives document heads that never match earlier numbers.
    for (const FieldDef& def : kPrefixFields)
        if (text(def).size() != 4)
            return texts::kPrefixTooShort.arg(QString::fromUtf8(def.label));
    for (const FieldDef& def : kMarginFields) {
        bool ok = false;
        const double value = text(def).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return texts::kMarginNotNumber.arg(QString::fromUtf8(def.label), text(def));
    }
    // The seller's number and branch print on every tax invoice; a wrong one makes them worthless.
    const TaxIdentityInput tax{fields_.value(QStringLiteral("of_taxid"))->text(), branch_->headOfficeChosen(),
                               branch_->typedNumber()};
    if (const auto refusal = CheckTaxIdentity(tax))
        return refusal->message;
    if (const auto refusal = PromptPayIdRefusal(promptPay_->text()))
        return *refusal;
    forEachField([&](const FieldDef& def) {
        if (def.margin)
            edited.*def.margin = text(def).toDouble();
        else
            edited.*def.text = text(def);
    });
    const TaxIdentity identity = TaxIdentityFromInput(tax);
    edited.taxId = identity.taxId;
    edited.branch = identity.branch;
    for (const OptionDef& def : optionDefs())
        def.choose(edited, std::max(0, groups_.value(QString::fromUtf8(def.name))->checkedId()));
    edited.email.clear(); // written empty on every save
    edited.rowKey = ofNo_;
    return {};
}

void TSystemSetting::Save()
{
    if (mode() != EditMode::Edit)
        return;
    CompanySettings edited = settings_;
    // Refused input keeps the window in edit mode, so only the one field needs correcting.
    if (const QString refusal = checkInput(edited); !refusal.isEmpty()) {
        dialogs().warning(refusal);
        return;
    }
    bool saved = false;
    try {
        Transaction transaction(connection());
        WriteCompanySettings(connection(), edited);
        WritePromptPayId(connection(), promptPay_->text());
        transaction.commit();
        saved = true;
    } catch (const DbError& error) {
        dialogs().error(FailureText(error, texts::kCannotSave));
    }
    runCommand([&] {
        readTables();
        if (saved)
            showTexts();
    });
    setOptionGroups();
    setEditMode(false);
}

void TSystemSetting::closeEvent(QCloseEvent* event)
{
    dialogs().information(texts::kRestart);
    ChildWindow::closeEvent(event);
}

} // namespace vt
