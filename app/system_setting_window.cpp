#include "app/system_setting_window.h"

#include "data/dialogs.h"
#include "data/settings_tables.h"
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

namespace vt {

namespace texts = system_setting_texts;

namespace {

// A text field of the window and the column it shows and writes.
struct FieldDef
{
    const char* name;
    const char* label;
    SettingsTable table;
    const char* column;
    int width;
    // Only these become editable by "แก้ไข"; the others can be typed into in either mode.
    bool editModeOnly;
    const char* hint = nullptr;
};

const char* const kHead1Hint = "ภาษีมูลค่าเพิ่มต้องเป็นใบกำกับภาษี  /  ใบเช่า";
const char* const kHead2Hint =
    "หัวใบสำคัญคืน  (เฉพาะภาษีเหมาจ่ายเท่านั้น )  ภาษีมูลค่าเพิ่ม โปรแกรมจะกำหนดให้เป็นใบลดหนี้โดยอัตโนมัติ";
const char* const kHead3Hint = "ภาษีมูลค่าเพิ่มต้องเป็นใบกำกับภาษี ";

using T = SettingsTable;

const FieldDef kCompanyFields[] = {
    {"of_name", "ชื่อสถานประกอบการ", T::Velmosys, "of_name", 80, true},
    {"of_taxid", "เลขประจำตัวผู้เสียภาษี", T::Velmosys, "of_taxid", 13, true},
    {"of_add1", "ที่อยู่", T::Velmosys, "of_add1", 80, true},
    {"of_add2", "", T::Velmosys, "of_add2", 80, true},
    {"of_add4", "จังหวัด", T::Velmosys, "of_add4", 80, true},
    {"of_zip", "รหัสไปรษณีย์", T::Velmosys, "of_zip", 5, true},
    {"of_tel", "โทร.", T::Velmosys, "of_tel", 25, true},
    {"of_fax", "Fax", T::Velmosys, "of_fax", 25, true},
};

const FieldDef kPrefixFields[] = {
    {"rent_prefix1", "ใบเช่า", T::RentSys, "prefix1", 4, true},
    {"rent_prefix2", "ใบคืน", T::RentSys, "prefix2", 4, true},
    {"rent_prefix5", "ใบปรับ", T::RentSys, "prefix5", 4, false},
    {"rent_prefix3", "นำเข้าพาหนะ", T::RentSys, "prefix3", 4, true},
    {"rent_prefix4", "จำหน่ายพาหนะ", T::RentSys, "prefix4", 4, true},
    {"sevr_prefix3", "นำเข้าอะไหล่", T::SevrSys, "prefix3", 4, false},
    {"sevr_prefix9", "ซ่อม", T::SevrSys, "prefix9", 4, false},
};

const FieldDef kHeadingFields[] = {
    {"head1", "หัวใบสำคัญเช่า", T::RentSys, "head1", 80, true, kHead1Hint},
    {"foot1", "หมายเหตุใบสำคัญเช่า", T::RentSys, "foot1", 80, true},
    {"head2", "หัวใบสำคัญคืน  (เฉพาะภาษีเหมาจ่าย )  ", T::RentSys, "head2", 80, true, kHead2Hint},
    {"foot2", "หมายเหตุใบสำคัญคืน ", T::RentSys, "foot2", 80, true},
    {"head3", "หัวใบสำคัญค่าปรับ  ", T::RentSys, "head3", 80, false, kHead3Hint},
    {"foot3", "หมายเหตุใบสำคัญค่าปรับ  ", T::RentSys, "foot3", 80, false},
};

const FieldDef kMarginFields[] = {
    {"prn_top", "กั้นบน", T::Velmosys, "prn_top", 5, false},
    {"prn_left", "กั้นซ้าย", T::Velmosys, "prn_left", 5, false},
};

// An option group and the column it is shown from; the value is the position of the chosen option.
struct OptionDef
{
    const char* name;
    const char* title;
    QStringList options;
    SettingsTable table;
    const char* column;
};

const QStringList kPaper = {QStringLiteral("กระดาษสั้น "), QStringLiteral("กระดาษยาว")};
const QStringList kPreview = {QStringLiteral("แสดงก่อนพิมพ์"), QStringLiteral("พิมพ์เลย")};

const QList<OptionDef>& optionDefs()
{
    static const QList<OptionDef> defs = {
        {"business",
         " ประเภทธุรกิจ ",
         {QStringLiteral("VDO VCD DVD"), QStringLiteral("หนังสือ"), QStringLiteral("อื่นๆ")},
         T::RentSys,
         "business"},
        {"line3", " แบบใบสำคัญเช่า /  ปรับ   ", kPaper, T::RentSys, "line3"},
        {"line4", " แบบใบสำคัญคืน (เช่า)", kPaper, T::RentSys, "line4"},
        {"line5", " แบบใบสำคัญจำหน่าย  ", kPaper + QStringList{QStringLiteral("\rกระดาษยาว")}, T::Velmosys,
         "line5"},
        {"line8",
         "  รูปแบบบัตร  ",
         {QStringLiteral("แบบที่ 1"), QStringLiteral("แบบที่ 2"), QStringLiteral("แบบที่ 3"),
          QStringLiteral("แบบที่ 4"), QStringLiteral("แบบที่ 5")},
         T::RentSys,
         "line8"},
        {"logo", " โลโก้ ", {QStringLiteral("ไม่มี"), QStringLiteral("มีโลโก้")}, T::Velmosys, "line4"},
        {"have_vat",
         "  ระบบภาษี  ",
         {QStringLiteral("เหมาจ่าย"), QStringLiteral("มูลค่าเพิ่ม")},
         T::Velmosys,
         "have_vat"},
        {"type_vat",
         "  วิธีคิดภาษี  ",
         {QStringLiteral("Ext VAT"), QStringLiteral("Inc VAT")},
         T::Velmosys,
         "type_vat"},
        {"line1",
         "  รูปแบบการพิมพ์  ",
         {QStringLiteral("บนฟอร์ม"), QStringLiteral("กระดาษเปล่า")},
         T::RentSys,
         "line1"},
        {"view1_rent", "การพิมพ์ใบเช่า - คืน  ", kPreview, T::RentSys, "view1"},
        {"view1_trade", "  การพิมพ์ซื้อ - ขาย ", kPreview, T::Velmosys, "view1"},
        {"skin_rent",
         " รูปแบบ Skin  ",
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
         T::RentSys,
         "skin_rent"},
        {"cash_drawer",
         "  ใช้ลิ้นชักเก็บเงินหรือไม่  ",
         {QStringLiteral("ไม่ใช้"), QStringLiteral("ใช้")},
         T::RentSys,
         "cash_drawer"},
        {"com_port",
         " Port ลิ้นชักเก็บเงิน ",
         {QStringLiteral("COM1"), QStringLiteral("COM2")},
         T::RentSys,
         "com_port"},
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
    for (const FieldDef& def : kCompanyFields)
        addField(companyForm, def);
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
    velmosys_ = ReadSettings(connection(), SettingsTable::Velmosys);
    rentSys_ = ReadSettings(connection(), SettingsTable::RentSys);
    sevrSys_ = ReadSettings(connection(), SettingsTable::SevrSys);
    const Rows company =
        Sql(connection()).add(QStringLiteral(" select of_name,of_add1, of_taxid from velmosys ")).open();
    if (!company.isEmpty())
        for (const QString& column :
             {QStringLiteral("of_name"), QStringLiteral("of_add1"), QStringLiteral("of_taxid")})
            velmosys_.setValue(column, company.value(0, column));
}

void TSystemSetting::showTexts()
{
    auto record = [this](SettingsTable table) -> const QSqlRecord& {
        return table == T::Velmosys ? velmosys_ : table == T::RentSys ? rentSys_ : sevrSys_;
    };
    forEachField([&](const FieldDef& def) {
        const QVariant value = record(def.table).value(QString::fromUtf8(def.column));
        QLineEdit* field = fields_.value(QString::fromUtf8(def.name));
        // Margins are numbers, shown as decimal text.
        field->setText(std::string_view(def.column).starts_with("prn_") ? QString::number(value.toDouble())
                                                                        : value.toString());
        field->setCursorPosition(0);
    });
}

void TSystemSetting::setOptionGroups()
{
    for (const OptionDef& def : optionDefs()) {
        const QSqlRecord& row = def.table == T::Velmosys  ? velmosys_
                                : def.table == T::RentSys ? rentSys_
                                                          : sevrSys_;
        bool ok = false;
        int position = OptionValue(row, QString::fromUtf8(def.column)).toInt(&ok);
        // A value no option stands for shows as the first option, like an empty one.
        if (!ok || position < 0 || position >= def.options.size())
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
}

void TSystemSetting::Edit()
{
    runCommand([this] {
        readTables();
        setOptionGroups();
        fields_.value(QStringLiteral("of_name"))->setFocus();
        setEditMode(true);
        ofNo_ = velmosys_.value(QStringLiteral("of_no")).toString();
    });
}

void TSystemSetting::Refresh()
{
    runCommand([this] {
        rentSys_ = ReadSettings(connection(), SettingsTable::RentSys);
        setOptionGroups();
    });
}

void TSystemSetting::Cancel()
{
    // What was typed stays on screen; nothing is written.
    setOptionGroups();
    setEditMode(false);
}

QString TSystemSetting::text(const QString& field) const
{
    return fields_.value(field)->text();
}

QString TSystemSetting::option(const QString& group) const
{
    return QString::number(std::max(0, groups_.value(group)->checkedId()));
}

QString TSystemSetting::checkInput(double& top, double& left) const
{
    // A prefix of fewer than 4 characters gives document heads that never match earlier numbers.
    for (const FieldDef& def : kPrefixFields)
        if (text(QString::fromUtf8(def.name)).size() != 4)
            return texts::kPrefixTooShort.arg(QString::fromUtf8(def.label));
    for (const FieldDef& def : kMarginFields) {
        bool ok = false;
        const double value = text(QString::fromUtf8(def.name)).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return texts::kMarginNotNumber.arg(QString::fromUtf8(def.label),
                                               text(QString::fromUtf8(def.name)));
        (std::string_view(def.name) == "prn_top" ? top : left) = value;
    }
    return {};
}

void TSystemSetting::writeSettings(double top, double left)
{
    // All three rows or none: half-saved settings would mix old and new prefixes and options.
    Transaction transaction(connection());
    const int trading =
        Sql(connection())
            .add(QStringLiteral(" update velmosys "))
            .add(QStringLiteral(" set "))
            .add(QStringLiteral(" Of_Name=:pOf_Name,Of_add1=:pOf_add1, "))
            .add(QStringLiteral(" Of_add2=:pOf_add2,Of_add4=:pOf_add4, "))
            .add(QStringLiteral(" Of_Zip=:pOf_Zip,Of_tel=:pOf_tel,Of_fax=:pOf_fax, "))
            .add(QStringLiteral(
                " Of_Email=:pOf_Email,Of_Taxid=:pOf_Taxid,Type_Vat=:pType_Vat,Have_Vat=:pHave_Vat, "))
            .add(QStringLiteral(" Line1=:pLine1,Line4=:pLine4,Line5=:pLine5, View1=:pView1, "))
            .add(QStringLiteral(" prn_top=:pprn_top,prn_left=:pprn_left "))
            .add(QStringLiteral(" where Of_No =:pof_no "))
            .bind(QStringLiteral("pOf_Name"), text(QStringLiteral("of_name")))
            .bind(QStringLiteral("pOf_add1"), text(QStringLiteral("of_add1")))
            .bind(QStringLiteral("pOf_add2"), text(QStringLiteral("of_add2")))
            .bind(QStringLiteral("pOf_add4"), text(QStringLiteral("of_add4")))
            .bind(QStringLiteral("pOf_Zip"), text(QStringLiteral("of_zip")))
            .bind(QStringLiteral("pOf_tel"), text(QStringLiteral("of_tel")))
            .bind(QStringLiteral("pOf_fax"), text(QStringLiteral("of_fax")))
            .bind(QStringLiteral("pOf_Email"), QString(QLatin1String("")))
            .bind(QStringLiteral("pOf_Taxid"), text(QStringLiteral("of_taxid")))
            .bind(QStringLiteral("pType_Vat"), option(QStringLiteral("type_vat")))
            .bind(QStringLiteral("pHave_Vat"), option(QStringLiteral("have_vat")))
            .bind(QStringLiteral("pLine1"), option(QStringLiteral("line1")))
            .bind(QStringLiteral("pLine4"), option(QStringLiteral("logo")))
            .bind(QStringLiteral("pLine5"), option(QStringLiteral("line5")))
            .bind(QStringLiteral("pView1"), option(QStringLiteral("view1_trade")))
            .bind(QStringLiteral("pprn_top"), top)
            .bind(QStringLiteral("pprn_left"), left)
            .bind(QStringLiteral("pof_no"), ofNo_)
            .exec();
    const int rental =
        Sql(connection())
            .add(QStringLiteral(" update rent_sys "))
            .add(QStringLiteral(" set "))
            .add(QStringLiteral(" Line1=:pLine1,Line2=:pLine2, "))
            .add(QStringLiteral(" Line3=:pLine3,Line4=:pLine4,Line8=:pLine8,Business=:pBusiness, "))
            .add(QStringLiteral(" View1=:pView1,View2=:pView2, "))
            .add(QStringLiteral(" Skin_Rent=:pSkin_Rent, "))
            .add(QStringLiteral(" Cash_Drawer=:pCash_Drawer, "))
            .add(QStringLiteral(" Com_Port=:pCom_Port, "))
            .add(QStringLiteral(" Prefix1=:pPrefix1,Prefix2=:pPrefix2, "))
            .add(QStringLiteral(" Prefix3=:pPrefix3,Prefix4=:pPrefix4, "))
            .add(QStringLiteral(" Prefix5=:pPrefix5, "))
            .add(QStringLiteral(" Head1=:pHead1,Foot1=:pFoot1, "))
            .add(QStringLiteral(" Head2=:pHead2,Foot2=:pFoot2, "))
            .add(QStringLiteral(" Head3=:pHead3,Foot3=:pFoot3, "))
            .add(QStringLiteral(" Paper_Sale=:pPaper_Sale "))
            .add(QStringLiteral(" where Of_No =:pof_no "))
            .bind(QStringLiteral("pLine1"), option(QStringLiteral("line1")))
            .bind(QStringLiteral("pLine2"), option(QStringLiteral("logo")))
            .bind(QStringLiteral("pLine3"), option(QStringLiteral("line3")))
            .bind(QStringLiteral("pLine4"), option(QStringLiteral("line4")))
            .bind(QStringLiteral("pLine8"), option(QStringLiteral("line8")))
            .bind(QStringLiteral("pBusiness"), option(QStringLiteral("business")))
            .bind(QStringLiteral("pView1"), option(QStringLiteral("view1_rent")))
            .bind(QStringLiteral("pView2"), option(QStringLiteral("view1_trade")))
            .bind(QStringLiteral("pSkin_Rent"), option(QStringLiteral("skin_rent")))
            .bind(QStringLiteral("pCash_Drawer"), option(QStringLiteral("cash_drawer")))
            .bind(QStringLiteral("pCom_Port"), option(QStringLiteral("com_port")))
            .bind(QStringLiteral("pPrefix1"), text(QStringLiteral("rent_prefix1")))
            .bind(QStringLiteral("pPrefix2"), text(QStringLiteral("rent_prefix2")))
            .bind(QStringLiteral("pPrefix3"), text(QStringLiteral("rent_prefix3")))
            .bind(QStringLiteral("pPrefix4"), text(QStringLiteral("rent_prefix4")))
            .bind(QStringLiteral("pPrefix5"), text(QStringLiteral("rent_prefix5")))
            .bind(QStringLiteral("pHead1"), text(QStringLiteral("head1")))
            .bind(QStringLiteral("pFoot1"), text(QStringLiteral("foot1")))
            .bind(QStringLiteral("pHead2"), text(QStringLiteral("head2")))
            .bind(QStringLiteral("pFoot2"), text(QStringLiteral("foot2")))
            .bind(QStringLiteral("pHead3"), text(QStringLiteral("head3")))
            .bind(QStringLiteral("pFoot3"), text(QStringLiteral("foot3")))
            .bind(QStringLiteral("pPaper_Sale"), option(QStringLiteral("line5")))
            .bind(QStringLiteral("pof_no"), ofNo_)
            .exec();
    const int service = Sql(connection())
                            .add(QStringLiteral(" update sevrsys "))
                            .add(QStringLiteral(" set "))
                            .add(QStringLiteral(" prefix3=:pprefix3, prefix9=:pprefix9 "))
                            .add(QStringLiteral(" where Of_No =:pof_no "))
                            .bind(QStringLiteral("pprefix3"), text(QStringLiteral("sevr_prefix3")))
                            .bind(QStringLiteral("pprefix9"), text(QStringLiteral("sevr_prefix9")))
                            .bind(QStringLiteral("pof_no"), ofNo_)
                            .exec();
    // A row that does not carry the common row key would silently keep its old values.
    if (trading != 1 || rental != 1 || service != 1)
        throw DbError(DbErrorKind::Other, texts::kCannotSave);
    transaction.commit();
}

void TSystemSetting::Save()
{
    if (mode() != EditMode::Edit)
        return;
    double top = 0;
    double left = 0;
    // Refused input keeps the window in edit mode, so only the one field needs correcting.
    if (const QString refusal = checkInput(top, left); !refusal.isEmpty()) {
        dialogs().warning(refusal);
        return;
    }
    bool saved = false;
    try {
        writeSettings(top, left);
        saved = true;
    } catch (const DbError&) {
        dialogs().error(texts::kCannotSave);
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
