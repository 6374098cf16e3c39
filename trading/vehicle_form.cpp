#include "trading/vehicle_form.h"

#include "data/schema.h"
#include "trading/status_lamps.h"
#include "widgets/child_window.h"
#include "widgets/date_field.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vt {

namespace {

struct FieldDef
{
    const char* column;
    const char* caption;
};

// Screen order is Enter order: down the first group, then the second, then the third.
const QList<QList<FieldDef>> kGroups = {
    {{"pro_no", "รหัส"},
     {"pro_name", "ชื่อ"},
     {"license_beg", "วันจดทะเบียน"},
     {"license_end", "วันสิ้นอายุทะเบียน"},
     {"province", "จังหวัด"},
     {"pro_desp", "ลักษณะ"},
     {"pro_brand", "ยี่ห้อ"},
     {"pro_model", "แบบ"},
     {"pro_year", "รุ่นปี คศ"},
     {"pro_color", "สี"},
     {"pro_type", "ประเภท"},
     {"pro_group", "กลุ่ม"},
     {"pro_status", "สถานะ1=ดี 2=ชำรุด"},
     {"warn_end", "วันสิ้นสุดประกันภัย"}},
    {{"pro_sn", "เลขตัวรถ"},
     {"sn_point", "อยู่ที่"},
     {"engine_model", "ยี่ห้อเครื่อง"},
     {"engine_no", "เลขเครื่องยนต์"},
     {"engine_point", "อยู่ที่"},
     {"fuel_type", "เชื้อเพลิง"},
     {"gas_no", "เลขถังแก๊ส"},
     {"cylinder", "จำนวนสูบ"},
     {"cc", "ซีซี"},
     {"horse_power", "แรงม้า"},
     {"whell", "เพลา ล้อ ยาง"},
     {"weight", "น้ำหนักรถ"},
     {"weight_carry", "น้ำหนักบรรทุก"},
     {"weight_all", "น้ำหนักรวม"},
     {"seat", "ที่นั่ง"}},
    {{"pro_cust", "ผู้ดูแล"},
     {"pro_park", "ที่จอด"},
     {"option1", "OPTION"},
     {"pro_unit", "หน่วยนับ"},
     {"pro_bprice", "ราคาซื้อ"},
     {"pro_sprice", "ราคาขาย"},
     {"pro_rprice", "ราคาเช่ารายวัน"},
     {"pro_rprice2", "ราคาเช่าเหมา"},
     {"fine_c", "อัตราค่าปรับ"},
     {"earn", "มัดจำ"},
     {"damage", "ตำหนิ"},
     {"pro_pict", "รหัสรูป"}},
};

const QStringList kNumberColumns = {QStringLiteral("pro_bprice"), QStringLiteral("pro_sprice"),
                                    QStringLiteral("pro_rprice"), QStringLiteral("pro_rprice2"),
                                    QStringLiteral("earn"),       QStringLiteral("fine_c"),
                                    QStringLiteral("rent_d")};
const QStringList kDateColumns = {QStringLiteral("license_beg"), QStringLiteral("license_end"),
                                  QStringLiteral("warn_end")};
const QString kDamage = QStringLiteral("damage");
const QString kPicture = QStringLiteral("pro_pict");
constexpr QSize kPictureBox(260, 195);

QString recordText(const QSqlRecord& record, const QString& column)
{
    const QVariant value = record.value(column);
    // A number never written reads as 0, so that saving the vehicle again does not stumble on it.
    if (kNumberColumns.contains(column) && value.isNull())
        return QStringLiteral("0");
    return value.toString();
}

QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QWidget* row(std::initializer_list<QWidget*> widgets)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return box;
}

QPushButton* pickerButton(const QString& name)
{
    auto* button = new QPushButton(QStringLiteral("?"));
    button->setObjectName(name);
    button->setFixedWidth(28);
    return button;
}

} // namespace

VehicleForm::VehicleForm(QWidget* parent) : QWidget(parent)
{
    const TableDef* project = SchemaTable(QStringLiteral("project"));
    auto* layout = new QHBoxLayout(this);
    // The picture code's caption doubles as the not-found notice.
    pictureCaption_ = caption(vehicle_form_texts::kPictureCaption);
    pictureCaption_->setObjectName(QStringLiteral("pictureCaption"));

    for (const QList<FieldDef>& group : kGroups) {
        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(3);
        int line = 0;
        for (const FieldDef& def : group) {
            const QString column = QString::fromUtf8(def.column);
            QWidget* widget = buildField(column, QString::fromUtf8(def.caption));
            if (column != kDamage && !kDateColumns.contains(column))
                lines_[column]->setMaxLength(
                    project->column(column)->width > 0 ? project->column(column)->width : 32767);
            enterOrder_.append(column);
            if (column == QLatin1String("pro_no")) {
                searchButton_ = pickerButton(QStringLiteral("searchButton"));
                widget = row({widget, new QLabel(QStringLiteral("( เลขทะเบียน )")), searchButton_});
            } else if (column == QLatin1String("pro_type")) {
                typeButton_ = pickerButton(QStringLiteral("typeButton"));
                widget = row({widget, typeButton_});
            } else if (column == QLatin1String("pro_cust")) {
                caretakerButton_ = pickerButton(QStringLiteral("caretakerButton"));
                caretakerName_ = new QLineEdit;
                caretakerName_->setObjectName(QStringLiteral("caretakerName"));
                caretakerName_->setReadOnly(true);
                caretakerName_->setFocusPolicy(Qt::NoFocus);
                lines_[column]->setMaximumWidth(90);
                widget = row({widget, caretakerButton_, caretakerName_});
            }
            grid->addWidget(column == kPicture ? pictureCaption_ : caption(QString::fromUtf8(def.caption)),
                            line, 0);
            grid->addWidget(widget, line, 1);
            ++line;
        }
        grid->setRowStretch(line, 1);
        layout->addLayout(grid, 1);
    }

    // Rentable days have no field of their own; the value is kept through an edit. The hidden field
    // belongs to the form like every other, or it outlives it.
    QWidget* rentDays = buildField(QStringLiteral("rent_d"));
    rentDays->setParent(this);
    rentDays->hide();

    auto* side = new QVBoxLayout;
    pictureBox_ = new QLabel;
    pictureBox_->setObjectName(QStringLiteral("pictureBox"));
    pictureBox_->setFixedSize(kPictureBox);
    pictureBox_->setAlignment(Qt::AlignCenter);
    pictureBox_->setFrameShape(QFrame::StyledPanel);
    registration_ = new StatusLamps(vehicle_form_texts::kRegistrationIdle);
    registration_->setObjectName(QStringLiteral("registrationStatus"));
    insurance_ = new StatusLamps(vehicle_form_texts::kInsuranceIdle);
    insurance_->setObjectName(QStringLiteral("insuranceStatus"));
    quantity_ = new QLineEdit;
    quantity_->setObjectName(QStringLiteral("quantity"));
    quantity_->setReadOnly(true);
    quantity_->setFocusPolicy(Qt::NoFocus);
    quantity_->setAlignment(Qt::AlignRight);
    quantity_->setMaximumWidth(90);
    quantity_->setToolTip(vehicle_form_texts::kQuantityHint);
    unit_ = new QLabel;
    unit_->setObjectName(QStringLiteral("unit"));
    side->addWidget(pictureBox_);
    side->addWidget(registration_);
    side->addWidget(insurance_);
    auto* onHand = new QLabel(QStringLiteral("จำนวนที่มี"));
    onHand->setToolTip(vehicle_form_texts::kQuantityHint);
    side->addWidget(row({onHand, quantity_, unit_}));
    side->addStretch(1);
    layout->addLayout(side);

    clear();
}

QString VehicleForm::captionOf(const QString& column)
{
    for (const QList<FieldDef>& group : kGroups)
        for (const FieldDef& def : group)
            if (column == QLatin1String(def.column))
                return QString::fromUtf8(def.caption);
    return {};
}

QWidget* VehicleForm::buildField(const QString& column, const QString& caption)
{
    QWidget* widget = nullptr;
    if (column == kDamage) {
        damage_ = new QPlainTextEdit;
        damage_->setTabChangesFocus(true);
        damage_->setMaximumHeight(64);
        widget = damage_;
    } else {
        QLineEdit* line = nullptr;
        if (kDateColumns.contains(column)) {
            auto* date = new DateField(caption);
            dates_.append(date);
            line = date;
        } else {
            line = new QLineEdit;
        }
        if (kNumberColumns.contains(column))
            line->setAlignment(Qt::AlignRight);
        lines_.insert(column, line);
        widget = line;
    }
    widget->setObjectName(column);
    widget->installEventFilter(this);
    return widget;
}

void VehicleForm::showRecord(const QSqlRecord& record)
{
    for (auto it = lines_.cbegin(); it != lines_.cend(); ++it)
        it.value()->setText(recordText(record, it.key()));
    damage_->setPlainText(record.value(kDamage).toString());
}

void VehicleForm::clear()
{
    for (auto it = lines_.cbegin(); it != lines_.cend(); ++it)
        it.value()->setText(kNumberColumns.contains(it.key()) ? QStringLiteral("0") : QString());
    damage_->clear();
    caretakerName_->clear();
    setQuantity(0, QString());
    registration_->clear();
    insurance_->clear();
}

void VehicleForm::setEditable(bool editable, bool codeEditable)
{
    for (QLineEdit* line : std::as_const(lines_))
        line->setReadOnly(!editable);
    damage_->setReadOnly(!editable);
    lines_.value(QStringLiteral("pro_no"))->setReadOnly(!editable || !codeEditable);
}

QString VehicleForm::text(const QString& column) const
{
    if (column == kDamage)
        return damage_->toPlainText();
    return lineText(lines_.value(column));
}

QString VehicleForm::lineText(const QLineEdit* line)
{
    if (!line)
        return {};
    // A blank date is stored empty, as before dates were masked.
    if (const auto* date = qobject_cast<const DateField*>(line))
        return date->isBlank() ? QString() : date->dateText();
    return line->text();
}

bool VehicleForm::checkDates()
{
    for (DateField* date : std::as_const(dates_))
        if (!date->check())
            return false;
    return true;
}

void VehicleForm::setText(const QString& column, const QString& text)
{
    if (column == kDamage)
        damage_->setPlainText(text);
    else if (QLineEdit* line = lines_.value(column))
        line->setText(text);
}

QHash<QString, QString> VehicleForm::typedTexts() const
{
    QHash<QString, QString> texts;
    for (auto it = lines_.cbegin(); it != lines_.cend(); ++it)
        texts.insert(it.key(), lineText(it.value()));
    texts.insert(kDamage, damage_->toPlainText());
    return texts;
}

QWidget* VehicleForm::field(const QString& column) const
{
    if (column == kDamage)
        return damage_;
    return lines_.value(column);
}

QWidget* VehicleForm::fieldAfter(const QString& column) const
{
    const qsizetype at = enterOrder_.indexOf(column);
    if (at < 0 || at + 1 >= enterOrder_.size())
        return nullptr;
    return field(enterOrder_.at(at + 1));
}

void VehicleForm::setCaretakerName(const QString& name)
{
    caretakerName_->setText(name);
}

QString VehicleForm::caretakerName() const
{
    return caretakerName_->text();
}

void VehicleForm::setQuantity(double quantity, const QString& unit)
{
    quantity_->setText(QString::number(quantity, 'g', 15));
    unit_->setText(unit);
}

QString VehicleForm::quantityText() const
{
    return quantity_->text();
}

void VehicleForm::showPicture(const QImage& image, bool found)
{
    picture_ = image;
    pictureCaption_->setText(found ? vehicle_form_texts::kPictureCaption
                                   : vehicle_form_texts::kPictureNotFound);
    updatePictureBox();
}

QString VehicleForm::pictureCaption() const
{
    return pictureCaption_->text();
}

void VehicleForm::updatePictureBox()
{
    if (picture_.isNull()) {
        pictureBox_->clear();
        return;
    }
    const QSize inner = pictureBox_->contentsRect().size();
    pictureBox_->setPixmap(
        QPixmap::fromImage(picture_.scaled(inner, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void VehicleForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updatePictureBox();
}

bool VehicleForm::eventFilter(QObject* watched, QEvent* event)
{
    const QString column = watched->objectName();
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = IsEnterKey(event);
        // In the defects memo Shift+Enter still breaks the line.
        if (enter && !(watched == damage_ && key->modifiers().testFlag(Qt::ShiftModifier))) {
            Q_EMIT enterPressed(column);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && column == QLatin1String("pro_no")) {
        // A message box or menu taking the focus is not the user leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Q_EMIT codeLeft();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vt
