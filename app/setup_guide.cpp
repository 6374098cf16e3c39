#include "app/setup_guide.h"

#include "app/logo_chooser.h"
#include "app/settings_fields.h"
#include "billing/promptpay.h"
#include "data/database_failure.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "data/tax_identity.h"
#include "data/users.h"
#include "widgets/tax_identity_fields.h"
#include "widgets/window_placement.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace vt {

namespace texts = setup_guide_texts;

namespace {

const QStringList kAddressFields{QStringLiteral("of_add1"), QStringLiteral("of_add2"),
                                 QStringLiteral("of_add4"), QStringLiteral("of_zip"),
                                 QStringLiteral("of_tel"),  QStringLiteral("of_fax")};

QLabel* explanationLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// The first users: a manager who may do everything but keep users, a clerk at the counter.
struct FirstUser
{
    const char* title;
    const char* prefix; // of the fields' object names
    int level;
};
const FirstUser kFirstUsers[] = {{"ผู้จัดการ (ระดับ 2)", "manager", 2}, {"พนักงานหน้าร้าน (ระดับ 5)", "clerk", 5}};

} // namespace

TSetupGuide::TSetupGuide(QWidget* parent)
    : ChildWindow(parent), stack_(new QStackedWidget(this)), step_(new QLabel(this)),
      back_(new QPushButton(QStringLiteral("< ย้อนกลับ"), this)),
      skip_(new QPushButton(QStringLiteral("ข้าม"), this)),
      saveNext_(new QPushButton(QStringLiteral("บันทึก แล้วไปต่อ >"), this)),
      close_(new QPushButton(QStringLiteral("ปิด"), this))
{
    setWindowTitle(texts::kCaption);
    step_->setObjectName(QStringLiteral("step"));
    QFont stepFont = step_->font();
    stepFont.setBold(true);
    stepFont.setPointSizeF(stepFont.pointSizeF() * 1.2);
    step_->setFont(stepFont);
    stack_->setObjectName(QStringLiteral("pages"));
    back_->setObjectName(QStringLiteral("back"));
    skip_->setObjectName(QStringLiteral("skip"));
    saveNext_->setObjectName(QStringLiteral("saveNext"));
    close_->setObjectName(QStringLiteral("close"));
    saveNext_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addStretch(1);
    buttons->addWidget(skip_);
    buttons->addWidget(saveNext_);
    buttons->addSpacing(16);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(step_);
    layout->addWidget(stack_, 1);
    layout->addLayout(buttons);

    buildPages();
    connect(back_, &QPushButton::clicked, this, &TSetupGuide::back);
    connect(skip_, &QPushButton::clicked, this, &TSetupGuide::skip);
    connect(saveNext_, &QPushButton::clicked, this, &TSetupGuide::saveAndNext);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
    resize(640, 460);
    showPage(0);
}

void TSetupGuide::addPage(const QString& title, const QString& explanation, QWidget* body,
                          std::function<QString(CompanySettings&)> read, std::function<void()> writeMore,
                          bool writesSettings)
{
    auto* widget = new QWidget(stack_);
    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(explanationLabel(explanation, widget));
    layout->addSpacing(8);
    layout->addWidget(body);
    layout->addStretch(1);
    Page page;
    page.title = title;
    page.widget = widget;
    page.read = std::move(read);
    page.writeMore = std::move(writeMore);
    page.writesSettings = writesSettings;
    stack_->addWidget(widget);
    pages_.append(std::move(page));
}

QWidget* TSetupGuide::fieldsPage(const QStringList& fieldNames, const QStringList& optionNames)
{
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (const QString& name : fieldNames) {
        const SettingsFieldDef& def = SettingsFieldNamed(name);
        QLineEdit* field = MakeSettingsField(def, body);
        form->addRow(def.caption(), field);
        fields_.insert(name, field);
    }
    if (!optionNames.isEmpty()) {
        auto* row = new QHBoxLayout;
        for (const QString& name : optionNames) {
            QButtonGroup* group = nullptr;
            row->addWidget(MakeSettingsOptionGroup(SettingsOptionNamed(name), body, group));
            groups_.insert(name, group);
        }
        row->addStretch(1);
        form->addRow(row);
    }
    return body;
}

QString TSetupGuide::readFields(const QStringList& fieldNames, CompanySettings& edited) const
{
    for (const QString& name : fieldNames) {
        const SettingsFieldDef& def = SettingsFieldNamed(name);
        const QString typed = fields_.value(name)->text();
        if (const QString refusal = def.refusal(typed); !refusal.isEmpty())
            return refusal;
        def.store(typed, edited);
    }
    return {};
}

void TSetupGuide::readOptions(const QStringList& optionNames, CompanySettings& edited) const
{
    for (const QString& name : optionNames)
        SettingsOptionNamed(name).choose(edited, std::max(0, groups_.value(name)->checkedId()));
}

void TSetupGuide::buildPages()
{
    const QStringList name{QStringLiteral("of_name")};
    addPage(QStringLiteral("ชื่อสถานประกอบการ"),
            QStringLiteral("ชื่อที่พิมพ์บนหัวเอกสารทุกใบ เช่น ใบกำกับภาษี ใบเสร็จรับเงิน สัญญาเช่า"), fieldsPage(name, {}),
            [this, name](CompanySettings& edited) {
                if (fields_.value(name.first())->text().trimmed().isEmpty())
                    return texts::kNameRequired;
                return readFields(name, edited);
            });

    addPage(QStringLiteral("ที่อยู่"), QStringLiteral("ที่อยู่และเบอร์โทรศัพท์ที่พิมพ์ใต้ชื่อบนเอกสาร"),
            fieldsPage(kAddressFields, {}),
            [this](CompanySettings& edited) { return readFields(kAddressFields, edited); });

    {
        const QStringList taxId{QStringLiteral("of_taxid")};
        QWidget* body = fieldsPage(taxId, {});
        branch_ = new TaxBranchField(body);
        qobject_cast<QFormLayout*>(body->layout())->addRow(tax_identity_texts::kBranchCaption, branch_);
        addPage(QStringLiteral("เลขประจำตัวผู้เสียภาษี"),
                QStringLiteral("เลขประจำตัวผู้เสียภาษี 13 หลัก และสำนักงานใหญ่หรือสาขาที่ออกใบกำกับภาษี "
                               "(ยังไม่จดทะเบียน เว้นว่างไว้ได้)"),
                body, [this, taxId](CompanySettings& edited) {
                    // The seller's number and branch print on every tax invoice.
                    const TaxIdentityInput tax{fields_.value(taxId.first())->text(),
                                               branch_->headOfficeChosen(), branch_->typedNumber()};
                    if (const auto refusal = CheckTaxIdentity(tax))
                        return refusal->message;
                    const TaxIdentity identity = TaxIdentityFromInput(tax);
                    edited.taxId = identity.taxId;
                    edited.branch = identity.branch;
                    return QString();
                });
    }

    const QStringList vat{QStringLiteral("have_vat"), QStringLiteral("type_vat")};
    addPage(QStringLiteral("ภาษีมูลค่าเพิ่ม"),
            QStringLiteral("จดทะเบียนภาษีมูลค่าเพิ่มแล้วเลือก \"มูลค่าเพิ่ม\" และเลือกว่าราคาที่ตั้งไว้"
                           "ยังไม่รวมภาษี (Ext VAT) หรือรวมภาษีแล้ว (Inc VAT)"),
            fieldsPage({}, vat), [this, vat](CompanySettings& edited) {
                readOptions(vat, edited);
                return QString();
            });

    {
        const QStringList logoOption{QStringLiteral("logo")};
        QWidget* body = fieldsPage({}, logoOption);
        logo_ = new LogoChooser(body);
        qobject_cast<QFormLayout*>(body->layout())->insertRow(0, logo_);
        connect(logo_, &LogoChooser::chosen, this,
                [this] { groups_.value(QStringLiteral("logo"))->button(1)->setChecked(true); });
        addPage(QStringLiteral("โลโก้"),
                QStringLiteral("เลือกรูปโลโก้จากแฟ้ม (BMP, PNG, JPG) โปรแกรมจะเก็บสำเนาไว้ในโฟลเดอร์ข้อมูล "
                               "กรอบด้านล่างแสดงโลโก้ตามที่จะพิมพ์บนเอกสาร"),
                body, [this, logoOption](CompanySettings& edited) {
                    readOptions(logoOption, edited);
                    return QString();
                });
    }

    QStringList prefixes;
    for (const SettingsFieldDef& def : PrefixFieldDefs())
        prefixes.append(QString::fromUtf8(def.name));
    addPage(QStringLiteral("คำนำหน้าเลขที่ใบสำคัญ"),
            QStringLiteral("ตัวเลขหรือตัวหนังสือ 4 หลักหน้าเลขที่เอกสารแต่ละชนิด ค่าที่แสดงอยู่ใช้ได้ทันที "
                           "ควรตั้งก่อนออกเอกสารใบแรก"),
            fieldsPage(prefixes, {}),
            [this, prefixes](CompanySettings& edited) { return readFields(prefixes, edited); });

    {
        auto* body = new QWidget(this);
        auto* form = new QFormLayout(body);
        promptPay_ = new QLineEdit(body);
        promptPay_->setObjectName(QStringLiteral("promptpay_id"));
        promptPay_->setMaxLength(17);
        promptPay_->setMaximumWidth(160);
        promptPay_->setToolTip(promptpay_texts::kBadId);
        form->addRow(QStringLiteral("พร้อมเพย์ (PromptPay)"), promptPay_);
        addPage(
            QStringLiteral("พร้อมเพย์"),
            QStringLiteral("เบอร์โทรศัพท์มือถือ หรือเลขประจำตัวผู้เสียภาษี ที่ลูกค้าโอนเงินเข้า "
                           "พิมพ์เป็น QR บนใบแจ้งหนี้และใบเสร็จ (เว้นว่างถ้าไม่รับพร้อมเพย์)"),
            body,
            [this](CompanySettings&) { return PromptPayIdRefusal(promptPay_->text()).value_or(QString()); },
            [this] { WritePromptPayId(connection(), promptPay_->text()); }, false);
    }

    {
        auto* body = new QWidget(this);
        auto* layout = new QHBoxLayout(body);
        for (const FirstUser& user : kFirstUsers) {
            auto* box = new QGroupBox(QString::fromUtf8(user.title), body);
            box->setObjectName(QString::fromUtf8(user.prefix));
            auto* form = new QFormLayout(box);
            QList<QLineEdit*> fields;
            for (const char* caption : {"ชื่อ - สกุล", "ชื่อเข้าระบบ", "รหัสผ่าน", "รหัสผ่าน (อีกครั้ง)"}) {
                auto* field = new QLineEdit(box);
                field->setObjectName(QString::fromUtf8(user.prefix) + QString::number(fields.size()));
                if (fields.size() >= 2)
                    field->setEchoMode(QLineEdit::Password);
                form->addRow(QString::fromUtf8(caption), field);
                fields.append(field);
            }
            layout->addWidget(box);
            users_.append(fields);
        }
        addPage(
            QStringLiteral("ผู้ใช้งาน"),
            QStringLiteral("ผู้ใช้คนแรกของร้าน: ผู้จัดการ และพนักงานหน้าร้าน รหัสผ่านอย่างน้อย %1 ตัวอักษร "
                           "เว้นว่างไว้ได้ และเพิ่มภายหลังได้ที่หน้าต่างเข้าสู่ระบบ")
                .arg(kMinimumPasswordLength),
            body,
            [this](CompanySettings&) {
                for (qsizetype i = 0; i < users_.size(); ++i) {
                    const QList<QLineEdit*>& f = users_.at(i);
                    const bool anything =
                        std::any_of(f.cbegin(), f.cend(), [](QLineEdit* e) { return !e->text().isEmpty(); });
                    if (!anything)
                        continue;
                    if (f.at(0)->text().trimmed().isEmpty() || f.at(1)->text().trimmed().isEmpty())
                        return texts::kUserIncomplete.arg(
                            QString::fromUtf8(kFirstUsers[i].title).section(QLatin1Char(' '), 0, 0));
                    const auto problem = CheckNewPassword(f.at(2)->text(), f.at(3)->text());
                    if (problem != NewPasswordProblem::None)
                        return NewPasswordProblemText(problem);
                }
                return QString();
            },
            [this] {
                for (qsizetype i = 0; i < users_.size(); ++i) {
                    const QList<QLineEdit*>& f = users_.at(i);
                    if (f.at(1)->text().trimmed().isEmpty())
                        continue;
                    UserChange user;
                    user.Name = f.at(0)->text().trimmed();
                    user.UserName = f.at(1)->text().trimmed();
                    user.Password = f.at(2)->text();
                    user.Repeat = f.at(3)->text();
                    user.Level = kFirstUsers[i].level;
                    SaveUser(connection(), QString(), user);
                }
            },
            false);
    }
}

void TSetupGuide::firstActivation()
{
    settings_ = ReadCompanySettings(connection());
    promptPay_->setText(ReadPromptPayId(connection()));
    logo_->showLogo(connection().settings().DataFolder);
    showSettings();
    // In the middle of the workspace, over the login window it follows.
    QTimer::singleShot(0, this, [this] { CentreChildWindow(this); });
}

void TSetupGuide::showSettings()
{
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        it.value()->setText(SettingsFieldNamed(it.key()).shown(settings_));
    for (auto it = groups_.cbegin(); it != groups_.cend(); ++it)
        ShowSettingsOption(SettingsOptionNamed(it.key()), it.value(), settings_);
    branch_->setBranch(settings_.branch);
}

int TSetupGuide::currentPage() const
{
    return stack_->currentIndex();
}

void TSetupGuide::showPage(int page)
{
    stack_->setCurrentIndex(page);
    step_->setText(texts::kStep.arg(page + 1).arg(pageCount()).arg(pages_.at(page).title));
    back_->setEnabled(page > 0);
    saveNext_->setText(page + 1 < pageCount() ? QStringLiteral("บันทึก แล้วไปต่อ >")
                                              : QStringLiteral("บันทึก แล้วเสร็จสิ้น"));
    if (QWidget* first = pages_.at(page).widget->findChild<QLineEdit*>())
        first->setFocus();
}

void TSetupGuide::leavePage(int next)
{
    if (next >= pageCount())
        close();
    else
        showPage(next);
}

void TSetupGuide::back()
{
    if (currentPage() > 0)
        showPage(currentPage() - 1);
}

void TSetupGuide::skip()
{
    leavePage(currentPage() + 1);
}

void TSetupGuide::saveAndNext()
{
    const Page& page = pages_.at(currentPage());
    CompanySettings edited = settings_;
    if (const QString refusal = page.read(edited); !refusal.isEmpty()) {
        dialogs().warning(refusal);
        return;
    }
    bool saved = false;
    runCommand([&] {
        try {
            Transaction transaction(connection());
            if (page.writesSettings)
                WriteCompanySettings(connection(), edited);
            if (page.writeMore)
                page.writeMore();
            transaction.commit();
            saved = true;
        } catch (const DbError& error) {
            if (error.kind() == DbErrorKind::ChangedByOtherUser) {
                // What was typed stays; saving again writes it over what is stored now.
                settings_ = ReadCompanySettings(connection());
                dialogs().warning(texts::kChangedMeanwhile);
            } else if (error.isUniqueViolation()) {
                QStringList names;
                for (const QList<QLineEdit*>& fields : std::as_const(users_))
                    if (!fields.at(1)->text().trimmed().isEmpty())
                        names.append(fields.at(1)->text().trimmed());
                dialogs().warning(texts::kUserTaken.arg(names.join(QStringLiteral(" / "))));
            } else {
                dialogs().error(FailureText(error, texts::kCannotSave));
            }
        }
        if (saved)
            settings_ = ReadCompanySettings(connection());
    });
    if (saved)
        leavePage(currentPage() + 1);
}

} // namespace vt
