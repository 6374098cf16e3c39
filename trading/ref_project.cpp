/*
 * Shows and edits the vehicle registry one vehicle at a time: a form page, with search, type,
 * caretaker and picture pages stacked behind it. current_ holds the shown vehicle's code.
 * Navigation asks VehicleOrder for a code relative to it, and showVehicle loads that vehicle into
 * the form along with its caretaker name, quantity, expiry lamps and picture. edit remembers the
 * code and the shown record; writeVehicle checks the typed texts before inserting or updating, and
 * a change by another user leads to offerCurrentVehicle. The side pages hand their choice back to
 * the form and show it again.
 */
#include "trading/ref_project.h"

#include "data/clock.h"
#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "data/tovifunc.h"
#include "trading/record_grid.h"
#include "trading/status_lamps.h"
#include "trading/vehicle_form.h"
#include "trading/vehicle_pages.h"
#include "trading/vehicle_picture.h"
#include "trading/vehicle_queries.h"
#include "trading/vehicle_record.h"
#include "widgets/record_toolbar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vt {

namespace texts = ref_project_texts;

namespace {

const QString kCode = QStringLiteral("pro_no");
const QString kCaretaker = QStringLiteral("pro_cust");

// Turns a number column into the caption named in the not-a-number warning; a column without a
// caption is named as it stands.
QString numberCaption(const QString& column)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("pro_bprice"), QStringLiteral("ราคาซื้อ")},
        {QStringLiteral("pro_sprice"), QStringLiteral("ราคาขาย")},
        {QStringLiteral("pro_rprice"), QStringLiteral("ราคาเช่ารายวัน")},
        {QStringLiteral("pro_rprice2"), QStringLiteral("ราคาเช่าเหมา")},
        {QStringLiteral("earn"), QStringLiteral("มัดจำ")},
        {QStringLiteral("fine_c"), QStringLiteral("อัตราค่าปรับ")},
        {QStringLiteral("rent_d"), QStringLiteral("จำนวนวันที่ให้เช่า")}};
    return captions.value(column, column);
}

QPushButton* extraButton(const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

RecordToolbar::Setup toolbarSetup()
{
    RecordToolbar::Setup setup;
    setup.add.caption = QStringLiteral("เพิ่ม");
    setup.edit.caption = QStringLiteral("แก้ไข");
    setup.remove.caption = QStringLiteral("ลบ");
    setup.cancel.caption = QStringLiteral("ยกเลิก");
    setup.save.caption = QStringLiteral("บันทึก");
    setup.close.caption = QStringLiteral("เลิก");
    return setup;
}

} // namespace

TRef_Project::TRef_Project(QWidget* parent)
    : ChildWindow(parent), form_(new VehicleForm), toolbar_(new RecordToolbar(toolbarSetup())),
      pictureButton_(extraButton(QStringLiteral("รูป"), "pictureButton")),
      catalogButton_(extraButton(QStringLiteral("Catalog"), "catalogButton")), pages_(new QStackedWidget),
      search_(new VehicleSearchPage), types_(new TypePickerPage), caretakers_(new CaretakerPickerPage),
      pictures_(new PicturePage)
{
    setWindowTitle(texts::kCaption);
    // Both extra buttons land before cancel, in this order: picture, then catalog.
    toolbar_->insertButton(pictureButton_);
    toolbar_->insertButton(catalogButton_);
    catalogButton_->hide();
    // The form is added first, so the stack shows it before any page is chosen.
    for (QWidget* page : std::initializer_list<QWidget*>{form_, search_, types_, caretakers_, pictures_})
        pages_->addWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addWidget(pages_, 1);

    connectToolbar();
    connectPages();
}

void TRef_Project::connectToolbar()
{
    auto command = [this](void (TRef_Project::*handler)()) {
        return [this, handler] { runCommand([&] { (this->*handler)(); }); };
    };
    connect(toolbar_->add, &QPushButton::clicked, this, command(&TRef_Project::add));
    connect(toolbar_->edit, &QPushButton::clicked, this, command(&TRef_Project::edit));
    connect(toolbar_->remove, &QPushButton::clicked, this, command(&TRef_Project::remove));
    connect(toolbar_->refresh, &QPushButton::clicked, this, command(&TRef_Project::refresh));
    connect(toolbar_->cancel, &QPushButton::clicked, this, command(&TRef_Project::cancel));
    connect(toolbar_->save, &QPushButton::clicked, this, command(&TRef_Project::save));
    connect(toolbar_->close, &QPushButton::clicked, this, &QWidget::close);
    // Past either end a move stays on the first or last vehicle.
    connect(toolbar_->first, &QToolButton::clicked, this,
            [this] { runCommand([&] { showVehicle(VehicleOrder().first(connection())); }); });
    connect(toolbar_->prior, &QToolButton::clicked, this, [this] {
        runCommand([&] {
            const auto prior = VehicleOrder().before(connection(), current_);
            showVehicle(prior ? prior : VehicleOrder().first(connection()));
        });
    });
    connect(toolbar_->next, &QToolButton::clicked, this, [this] {
        runCommand([&] {
            const auto next = VehicleOrder().after(connection(), current_);
            showVehicle(next ? next : VehicleOrder().last(connection()));
        });
    });
    connect(toolbar_->last, &QToolButton::clicked, this,
            [this] { runCommand([&] { showVehicle(VehicleOrder().last(connection())); }); });

    // Enter in a form field arrives with that field's column name, which enterPressed uses to pick
    // the next step.
    connect(form_, &VehicleForm::enterPressed, this,
            [this](const QString& column) { runCommand([&] { enterPressed(column); }); });
    connect(form_, &VehicleForm::codeLeft, this, [this] { runCommand([&] { codeLeft(); }); });
}

// The search, pickers and picture pages open over the form and come back to it.
void TRef_Project::connectPages()
{
    connect(form_->searchButton(), &QPushButton::clicked, this, [this] {
        runCommand([&] {
            showPage(search_);
            // The search starts from the shown vehicle's code.
            search_->start(connection(), current_);
        });
    });
    connect(search_, &VehicleSearchPage::accepted, this, [this] {
        // The form is shown again before the lookup, and outside it. An empty search choice goes
        // to the first vehicle; any other code goes to the vehicle nearest it.
        showPage(form_);
        runCommand([&] {
            const QString code = search_->currentCode();
            showVehicle(code.isEmpty() ? VehicleOrder().first(connection())
                                       : VehicleOrder().nearest(connection(), code));
        });
    });

    connect(form_->typeButton(), &QPushButton::clicked, this, [this] {
        runCommand([&] {
            // The type list is read afresh each time the picker opens.
            types_->setTypes(Sql(connection()).add(QStringLiteral("select * from type")).open());
            showPage(types_);
        });
    });
    connect(types_, &TypePickerPage::chosen, this, [this](const QString& typeName) {
        // An empty type list chooses nothing and leaves the typed type alone.
        if (!typeName.isNull())
            form_->setText(QStringLiteral("pro_type"), typeName);
        showPage(form_);
        // Focus returns to the type field whether or not a type was chosen.
        form_->field(QStringLiteral("pro_type"))->setFocus();
    });

    connect(form_->caretakerButton(), &QPushButton::clicked, this, [this] {
        runCommand([&] {
            caretakers_->setRows(
                Sql(connection()).add(QStringLiteral("select cust_no, cust_name  from  car_man")).open(), 0);
            showPage(caretakers_);
            caretakers_->searchText()->setFocus();
        });
    });
    connect(caretakers_, &CaretakerPickerPage::accepted, this, [this] {
        const int row = caretakers_->currentRow();
        // With no caretaker row current, both the caretaker code and its shown name are left as
        // they were.
        if (row >= 0) {
            form_->setText(kCaretaker, caretakers_->grid()->text(row, QStringLiteral("cust_no")));
            form_->setCaretakerName(caretakers_->grid()->text(row, QStringLiteral("cust_name")));
        }
        showPage(form_);
        form_->field(kCaretaker)->setFocus();
    });

    connect(pictureButton_, &QPushButton::clicked, this, [this] {
        // The picture page lists the data folder named in the connection's settings.
        pictures_->showFolder(connection().settings().DataFolder);
        showPage(pictures_);
    });
    connect(pictures_, &PicturePage::chosen, this, [this](const QString& fileName, const QImage& image) {
        // The chosen file name goes into the picture field, and its image is shown at once.
        form_->setText(QStringLiteral("pro_pict"), fileName);
        form_->showPicture(image, true);
        showPage(form_);
    });
    connect(pictures_, &PicturePage::cancelled, this, [this] { showPage(form_); });
}

QWidget* TRef_Project::currentPage() const
{
    return pages_->currentWidget();
}

EditMode TRef_Project::mode() const
{
    return toolbar_->mode();
}

void TRef_Project::firstActivation()
{
    // Browsing mode is set before a vehicle is shown, so the form opens with its fields not
    // editable.
    form_->clear();
    catalogButton_->hide();
    setMode(EditMode::Normal);
    showPage(form_);
    showVehicle(VehicleOrder().first(connection()));
}

void TRef_Project::showVehicle(const std::optional<QString>& wanted)
{
    // An empty request and a code that is no longer found are handled the same way: current_ is
    // cleared, the form is emptied and the placeholder picture is shown.
    const auto found = wanted ? FindVehicle(connection(), *wanted) : std::nullopt;
    if (!found) {
        current_.clear();
        form_->clear();
        showPicture(QString());
        return;
    }
    const QSqlRecord& vehicle = *found;
    // The shown record is kept so that edit can hand the update the vehicle as it was when editing
    // began.
    shownRecord_ = vehicle;
    current_ = vehicle.value(kCode).toString();
    const QString& code = current_;
    form_->showRecord(vehicle);
    // Besides the record's own columns, the caretaker name and quantity on hand are read
    // separately. The registration and insurance lamps are judged from the record's end dates
    // against today's date.
    form_->setCaretakerName(CaretakerName(connection(), vehicle.value(kCaretaker).toString()));
    form_->setQuantity(QuantityOnHand(connection(), code),
                       vehicle.value(QStringLiteral("pro_unit")).toString());
    const ExpiryStatus registration =
        ExpiryStatusOn(vehicle.value(QStringLiteral("license_end")).toString(), Clock::today());
    form_->registrationStatus()->showStatus(registration, RegistrationStatusText(registration));
    const ExpiryStatus insurance =
        ExpiryStatusOn(vehicle.value(QStringLiteral("warn_end")).toString(), Clock::today());
    form_->insuranceStatus()->showStatus(insurance, InsuranceStatusText(insurance));
    showPicture(vehicle.value(QStringLiteral("pro_pict")).toString());
}

void TRef_Project::showPicture(const QString& pictureCode)
{
    const QString folder = connection().settings().DataFolder;
    const auto placeholder = [&] {
        const auto file = VehiclePictureFile(folder, kPlaceholderPicture);
        // A missing placeholder file gives a null image.
        return file ? QImage(*file) : QImage();
    };
    // A vehicle without a picture code simply shows the placeholder; only a named picture that
    // cannot be loaded is reported.
    if (pictureCode.isEmpty()) {
        form_->showPicture(placeholder(), true);
        return;
    }
    const auto file = VehiclePictureFile(folder, pictureCode);
    const QImage image = file ? QImage(*file) : QImage();
    // A named picture whose file is not found or does not load falls back to the placeholder. That
    // fallback is shown with false, where a loaded picture gets true.
    if (image.isNull())
        form_->showPicture(placeholder(), false);
    else
        form_->showPicture(image, true);
}

void TRef_Project::setMode(EditMode mode)
{
    toolbar_->setMode(mode);
    const bool editing = !toolbar_->browsing();
    // The code is the key of the update: while editing it stays as it was.
    form_->setEditable(editing, mode == EditMode::Add);
    pictureButton_->setEnabled(editing);
    form_->typeButton()->setEnabled(editing);
    form_->caretakerButton()->setEnabled(editing);
    // Search is off while editing, because accepting a search would show another vehicle over the
    // typed texts.
    form_->searchButton()->setEnabled(!editing);
}

void TRef_Project::showPage(QWidget* page)
{
    pages_->setCurrentWidget(page);
}

void TRef_Project::add()
{
    setMode(EditMode::Add);
    form_->clear();
    // A new vehicle starts with the placeholder picture code in its picture field.
    form_->setText(QStringLiteral("pro_pict"), kPlaceholderPicture);
    showPicture(kPlaceholderPicture);
    form_->field(kCode)->setFocus();
}

void TRef_Project::edit()
{
    if (current_.isEmpty())
        return;
    // The code is taken as shown in the form; writeVehicle updates the vehicle stored under it,
    // and the code field stays fixed while editing.
    editedCode_ = form_->text(kCode);
    // The shown record is copied here so it stays as it was when editing began, unless
    // offerCurrentVehicle replaces it.
    editedRecord_ = shownRecord_;
    setMode(EditMode::Edit);
    form_->field(QStringLiteral("pro_name"))->setFocus();
}

void TRef_Project::cancel()
{
    setMode(EditMode::Normal);
    showPage(form_);
    // In add mode current_ still holds the vehicle shown before adding, so cancel goes back to the
    // vehicle nearest that code.
    showVehicle(VehicleOrder().nearest(connection(), current_));
}

void TRef_Project::save()
{
    if (!writeVehicle())
        return;
    // Read before setMode, which turns the mode to normal.
    const bool added = mode() == EditMode::Add;
    setMode(EditMode::Normal);
    showPage(form_);
    // An added vehicle is looked for as the last one in order; an edited one is found by its
    // unchanged code.
    showVehicle(added ? VehicleOrder().last(connection())
                      : VehicleOrder().nearest(connection(), editedCode_));
}

// Checks what was typed and writes it; false leaves the window in its mode with the texts as typed.
bool TRef_Project::writeVehicle()
{
    // The checks run in order: code present, then dates, then numbers. The first one that fails
    // stops the save before anything is written.
    if (form_->text(kCode).trimmed().isEmpty()) {
        dialogs().warning(texts::kNoCode);
        form_->field(kCode)->setFocus();
        return false;
    }
    if (!form_->checkDates())
        return false;
    const auto row = VehicleRowFromTexts(form_->typedTexts());
    // A bad number carries its column, which names the field in the warning and receives focus.
    if (const auto* bad = std::get_if<BadNumber>(&row)) {
        dialogs().warning(texts::kNotANumber.arg(numberCaption(bad->column)));
        form_->field(bad->column)->setFocus();
        return false;
    }
    const VehicleRow& values = std::get<VehicleRow>(row);
    try {
        if (mode() == EditMode::Add) {
            InsertVehicle(connection(), values);
        } else if (UpdateVehicle(connection(), editedCode_, values, editedRecord_) == 0) {
            // No vehicle updated under the edited code means it is no longer stored, so it is
            // reported as deleted meanwhile.
            dialogs().warning(NamedRefusal(texts::kDeletedMeanwhile, editedCode_));
            return false;
        }
    } catch (const DbError& error) {
        // A change by another user is answered by offering the stored vehicle, and the save stops
        // either way.
        if (error.kind() == DbErrorKind::ChangedByOtherUser) {
            offerCurrentVehicle();
            return false;
        }
        // A unique violation means the code is already in use at write time; any other database
        // error goes on up.
        if (!error.isUniqueViolation())
            throw;
        dialogs().warning(texts::kCodeTakenOnSave);
        form_->field(kCode)->setFocus();
        return false;
    }
    return true;
}

void TRef_Project::offerCurrentVehicle()
{
    std::optional<QSqlRecord> current;
    // The vehicle is read again inside runCommand; if runCommand reports failure, nothing is
    // offered.
    if (!runCommand([&] { current = FindVehicle(connection(), editedCode_); }))
        return;
    if (!current) {
        dialogs().warning(NamedRefusal(texts::kDeletedMeanwhile, editedCode_));
        return;
    }
    ColumnValues typed;
    QHash<QString, QString> captions;
    const QHash<QString, QString> texts = form_->typedTexts();
    // The typed texts are listed in RegistryColumns order with their form captions, so the
    // differences can be shown column by column.
    for (const QString& column : RegistryColumns()) {
        typed.append({column, texts.value(column)});
        captions.insert(column, VehicleForm::captionOf(column));
    }
    // When the stored vehicle is accepted, it becomes the record that the next save hands to the
    // update.
    if (OfferCurrentRecord(CurrentDifferences(typed, *current, captions)))
        editedRecord_ = *current;
}

void TRef_Project::remove()
{
    if (current_.isEmpty() || !dialogs().question(texts::kDeleteQuestion))
        return;
    // The code is read from the form, which in browsing shows the current vehicle.
    const QString code = form_->text(kCode);
    DeleteVehicle(connection(), code);
    // The vehicle after it takes its place, or the last when it was the last.
    showVehicle(VehicleOrder().nearest(connection(), code));
}

void TRef_Project::refresh()
{
    // A vehicle removed meanwhile gives way to the first.
    showVehicle(!current_.isEmpty() && VehicleOrder().contains(connection(), current_)
                    ? std::optional<QString>(current_)
                    : VehicleOrder().first(connection()));
}

void TRef_Project::enterPressed(const QString& column)
{
    // In add mode, Enter on a taken code stops here, with focus kept on the code.
    if (column == kCode && mode() == EditMode::Add && codeIsTaken())
        return;
    // Enter on the caretaker code looks up its name at once, before any save.
    if (column == kCaretaker)
        form_->setCaretakerName(CaretakerName(connection(), form_->text(kCaretaker)));
    if (QWidget* next = form_->fieldAfter(column))
        next->setFocus();
    else
        toolbar_->save->setFocus();
}

// checkingCode_ is set while codeIsTaken's warning is up and focus returns to the code. A focus
// loss caused by that warning therefore does not raise a second warning.
void TRef_Project::codeLeft()
{
    // Cancel must stay reachable with a taken code still typed.
    if (mode() != EditMode::Add || checkingCode_ || toolbar_->focusMovingToAbandon())
        return;
    codeIsTaken();
}

// True only when the typed code already exists; the warning is then shown and focus returns to the
// code field.
bool TRef_Project::codeIsTaken()
{
    if (!VehicleCodeExists(connection(), form_->text(kCode)))
        return false;
    checkingCode_ = true;
    dialogs().warning(texts::kCodeExists);
    form_->field(kCode)->setFocus();
    checkingCode_ = false;
    return true;
}

} // namespace vt
