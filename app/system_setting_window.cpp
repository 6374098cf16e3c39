#include "app/system_setting_window.h"

#include "app/backup_settings_box.h"
#include "app/calibration_forms.h"
#include "app/logo_chooser.h"
#include "app/settings_fields.h"
#include "billing/promptpay.h"
#include "data/company_settings.h"
#include "data/database_failure.h"
#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "report/calibration_page.h"
#include "report/printing.h"
#include "data/sql.h"
#include "trading/sale_cancellation.h"
#include "etax/etax_export.h"
#include "widgets/window_placement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPrinterInfo>
#include <QEvent>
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

using FieldDef = SettingsFieldDef;

template <typename Fn> void forEachField(Fn&& fn)
{
    for (const FieldDef& def : AllSettingsFieldDefs())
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
        QLineEdit* field = MakeSettingsField(def, this);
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
    for (const FieldDef& def : CompanyFieldDefs()) {
        addField(companyForm, def);
        // The branch stands beside the tax number, as the tax invoices print them.
        if (def.text == &CompanySettings::taxId) {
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
    deleteTaxDocuments_ = new QCheckBox(QStringLiteral("ผู้ดูแลระบบ (ระดับ 1) ลบใบกำกับภาษีได้ (ปกติใช้ \"ยกเลิก\")"), this);
    deleteTaxDocuments_->setObjectName(QStringLiteral("delete_tax_docs"));
    companyForm->addRow(QString(), deleteTaxDocuments_);
    certificate_ = new QLineEdit(this);
    certificate_->setObjectName(QStringLiteral("etax_certificate"));
    certificate_->setMaxLength(100);
    certificate_->setToolTip(QStringLiteral("แฟ้ม PKCS#12 (.p12) ที่ใช้ลงลายมือชื่อเอกสาร e-Tax; รหัสผ่านถามทุกครั้ง ไม่เก็บไว้"));
    companyForm->addRow(QStringLiteral("ใบรับรองสำหรับ e-Tax (.p12)"), certificate_);
    address_ = new StructuredAddressFields(this);
    companyForm->addRow(address_);
    top->addWidget(company, 3);
    auto [prefixes, prefixForm] = formBox();
    for (const FieldDef& def : PrefixFieldDefs())
        addField(prefixForm, def);
    top->addWidget(prefixes, 1);
    logo_ = new LogoChooser(this);
    top->addWidget(logo_, 0, Qt::AlignTop);
    // A logo chosen is one the owner wants printed.
    connect(logo_, &LogoChooser::chosen, this,
            [this] { groups_.value(QStringLiteral("logo"))->button(1)->setChecked(true); });
    page->addLayout(top);

    auto [headings, headingForm] = formBox();
    for (const FieldDef& def : HeadingFieldDefs())
        addField(headingForm, def);
    page->addWidget(headings);

    auto* options = new QGridLayout;
    int index = 0;
    for (const SettingsOptionDef& def : SettingsOptionDefs()) {
        QButtonGroup* group = nullptr;
        QGroupBox* box = MakeSettingsOptionGroup(def, this, group);
        groups_.insert(box->objectName(), group);
        options->addWidget(box, index / 5, index % 5);
        ++index;
    }
    auto [margins, marginForm] = formBox(QStringLiteral("  ตั้งระยะการพิมพ์  "));
    for (const FieldDef& def : MarginFieldDefs())
        addField(marginForm, def);
    options->addWidget(margins, index / 5, index % 5);
    page->addLayout(options);
    page->addWidget(printersBox());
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

QGroupBox* TSystemSetting::printersBox()
{
    auto* box = new QGroupBox(QStringLiteral("  เครื่องพิมพ์ของเครื่องนี้  "), this);
    box->setObjectName(QStringLiteral("printers"));
    auto* form = new QFormLayout(box);
    const QStringList available = QPrinterInfo::availablePrinterNames();
    for (PaperKind kind : kPaperKinds) {
        auto* printer = new QComboBox(box);
        printer->setObjectName(texts::PrinterFieldName(kind));
        printer->addItem(texts::kDefaultPrinter, QString());
        for (const QString& name : available)
            printer->addItem(name, name);
        // A printer chosen earlier and not installed now stays shown, so that nobody is surprised.
        const QString chosen = ChosenPrinter(kind);
        if (!chosen.isEmpty() && printer->findData(chosen) < 0)
            printer->addItem(chosen, chosen);
        printer->setCurrentIndex(std::max(0, printer->findData(chosen)));
        // Printers belong to this workstation, not to the shared settings rows: kept at once.
        connect(printer, &QComboBox::activated, this,
                [printer, kind] { SetChosenPrinter(kind, printer->currentData().toString()); });
        form->addRow(PaperKindCaption(kind), printer);
    }
    auto* calibration = new QHBoxLayout;
    calibrationForm_ = new QComboBox(box);
    calibrationForm_->setObjectName(QStringLiteral("calibrationForm"));
    for (const CalibrationForm& f : CalibrationForms())
        calibrationForm_->addItem(f.caption, f.name);
    auto* print = new QPushButton(texts::kCalibrationPrint, box);
    print->setObjectName(QStringLiteral("calibrationPrint"));
    print->setToolTip(QStringLiteral("พิมพ์ตารางมิลลิเมตรและกรอบตำแหน่งข้อมูลของแบบฟอร์ม ตามระยะกั้นที่ป้อนไว้ "
                                     "นำไปทาบกับแบบฟอร์มที่พิมพ์ไว้แล้วเพื่อปรับระยะกั้นบน / กั้นซ้าย"));
    connect(print, &QPushButton::clicked, this, &TSystemSetting::PrintCalibration);
    calibration->addWidget(calibrationForm_, 1);
    calibration->addWidget(print);
    form->addRow(QStringLiteral("แบบฟอร์ม"), calibration);
    return box;
}

void TSystemSetting::PrintCalibration()
{
    // The margins as typed, checked as a save checks them: a margin that is no number is never 0.
    CompanySettings typed = settings_;
    if (const QString refusal = checkInput(typed); !refusal.isEmpty()) {
        dialogs().warning(refusal);
        return;
    }
    const QString form = calibrationForm_->currentData().toString();
    runCommand([&] {
        const LaidOutDocument page = LayOutCalibrationPage(LayOutFormForCalibration(connection(), form, typed));
        output().deliver(page, OutputMode::Print, QString());
    });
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
    if (const QString refusal = logo_->showLogo(connection().settings().DataFolder); !refusal.isEmpty()) {
        dialogs().error(refusal);
        return;
    }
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
    deleteTaxDocumentsAllowed_ = TaxDocumentDeleteAllowed(connection());
    addressAsRead_ = ReadStructuredAddress(connection(), AddressOwner::Company, settings_.rowKey);
    certificateAsRead_ = ReadETaxCertificatePath(connection());
}

void TSystemSetting::showTexts()
{
    forEachField([&](const FieldDef& def) {
        QLineEdit* field = fields_.value(QString::fromUtf8(def.name));
        field->setText(def.shown(settings_));
        field->setCursorPosition(0);
    });
    branch_->setBranch(settings_.branch);
    promptPay_->setText(promptPayId_);
    deleteTaxDocuments_->setChecked(deleteTaxDocumentsAllowed_);
    address_->setAddress(addressAsRead_);
    certificate_->setText(certificateAsRead_);
}

void TSystemSetting::setOptionGroups()
{
    for (const SettingsOptionDef& def : SettingsOptionDefs())
        ShowSettingsOption(def, groups_.value(QString::fromUtf8(def.name)), settings_);
}

void TSystemSetting::setEditMode(bool editing)
{
    toolbar_->setMode(editing ? EditMode::Edit : EditMode::Normal);
    forEachField([&](const FieldDef& def) {
        fields_.value(QString::fromUtf8(def.name))->setReadOnly(def.editModeOnly && !editing);
    });
    branch_->setEditable(editing);
    promptPay_->setReadOnly(!editing);
    deleteTaxDocuments_->setEnabled(editing);
    address_->setEditable(editing);
    certificate_->setReadOnly(!editing);
    logo_->setEditable(editing);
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
    for (const FieldDef& def : AllSettingsFieldDefs())
        if (const QString refusal = def.refusal(text(def)); !refusal.isEmpty())
            return refusal;
    // The seller's number and branch print on every tax invoice; a wrong one makes them worthless.
    const TaxIdentityInput tax{fields_.value(QStringLiteral("of_taxid"))->text(), branch_->headOfficeChosen(),
                               branch_->typedNumber()};
    if (const auto refusal = CheckTaxIdentity(tax))
        return refusal->message;
    if (const auto refusal = PromptPayIdRefusal(promptPay_->text()))
        return *refusal;
    if (const QString refusal = CheckStructuredAddress(address_->address()); !refusal.isEmpty())
        return refusal;
    forEachField([&](const FieldDef& def) { def.store(text(def), edited); });
    const TaxIdentity identity = TaxIdentityFromInput(tax);
    edited.taxId = identity.taxId;
    edited.branch = identity.branch;
    for (const SettingsOptionDef& def : SettingsOptionDefs())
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
        SetTaxDocumentDeleteAllowed(connection(), deleteTaxDocuments_->isChecked());
        WriteStructuredAddress(connection(), AddressOwner::Company, edited.rowKey, QString(), address_->address());
        WriteETaxCertificatePath(connection(), certificate_->text());
        transaction.commit();
        saved = true;
    } catch (const DbError& error) {
        if (error.kind() == DbErrorKind::ChangedByOtherUser) {
            offerCurrentSettings(edited);
            return;
        }
        dialogs().error(FailureText(error, texts::kCannotSave));
    }
    const CompanySettings before = settings_;
    runCommand([&] {
        readTables();
        if (saved)
            showTexts();
    });
    setOptionGroups();
    setEditMode(false);
    if (saved)
        dialogs().information(SettingsNeedRestart(before, edited)
                                  ? texts::kSaved + QLatin1Char('\n') + texts::kRestart
                                  : texts::kSaved);
}

void TSystemSetting::offerCurrentSettings(const CompanySettings& typed)
{
    CompanySettings now;
    if (!runCommand([&] { now = ReadCompanySettings(connection()); }))
        return;
    QStringList differences;
    forEachField([&](const FieldDef& def) {
        if (def.shown(now) != def.shown(typed))
            differences.append(def.caption() + QStringLiteral(" : ") + def.shown(now));
    });
    if (now.branch != typed.branch)
        differences.append(tax_identity_texts::kBranchCaption + QStringLiteral(" : ") + now.branch);
    if (OfferCurrentRecord(differences))
        settings_ = now;
}

} // namespace vt
