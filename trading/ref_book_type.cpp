/*
 * Maintains the vehicle type table one record at a time, with code and name fields above a grid of
 * every type. reload fills list_ in code order and resets current_, the index into it. showRow
 * copies a row into the fields and selects it in the grid, so reload must come first, as in
 * firstActivation. save inserts, or updates the row whose type_auto identity was remembered by
 * edit, then reloads and shows a row again.
 */
#include "trading/ref_book_type.h"

#include "data/dialogs.h"
#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "trading/record_grid.h"
#include "widgets/record_toolbar.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vt {

namespace texts = ref_book_type_texts;

TRef_Book_Type::TRef_Book_Type(QWidget* parent)
    : ChildWindow(parent), toolbar_(new RecordToolbar), code_(new QLineEdit), name_(new QLineEdit),
      grid_(new RecordGrid({QStringLiteral("type_no"), QStringLiteral("type_name")},
                           {QStringLiteral("รหัส"), QStringLiteral("ชื่อ")}))
{
    setWindowTitle(texts::kCaption);
    code_->setObjectName(QStringLiteral("type_no"));
    code_->setMaxLength(2);
    code_->setMaximumWidth(60);
    name_->setObjectName(QStringLiteral("type_name"));
    name_->setMaxLength(50);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("รหัสประเภท"), code_);
    fields->addRow(QStringLiteral("ชื่อประเภทพาหนะ"), name_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar_);
    layout->addLayout(fields);
    layout->addWidget(grid_, 1);
    code_->installEventFilter(this);
    name_->installEventFilter(this);

    // Turns a member handler into a slot that runs it inside runCommand, so every toolbar action
    // except close goes through the same wrapper.
    auto command = [this](void (TRef_Book_Type::*handler)()) {
        return [this, handler] { runCommand([&] { (this->*handler)(); }); };
    };
    connect(toolbar_->add, &QPushButton::clicked, this, command(&TRef_Book_Type::add));
    connect(toolbar_->edit, &QPushButton::clicked, this, command(&TRef_Book_Type::edit));
    connect(toolbar_->remove, &QPushButton::clicked, this, command(&TRef_Book_Type::remove));
    connect(toolbar_->refresh, &QPushButton::clicked, this, command(&TRef_Book_Type::refresh));
    connect(toolbar_->cancel, &QPushButton::clicked, this, command(&TRef_Book_Type::cancel));
    connect(toolbar_->save, &QPushButton::clicked, this, command(&TRef_Book_Type::save));
    connect(toolbar_->close, &QPushButton::clicked, this, &QWidget::close);
    connect(toolbar_->first, &QToolButton::clicked, this, [this] { showRow(0); });
    connect(toolbar_->prior, &QToolButton::clicked, this, [this] { showRow(qMax(current_ - 1, 0)); });
    // Moving past the end is left to showRow's clamp: with five rows and the fifth shown, next
    // asks for row 5 and stays on row 4.
    connect(toolbar_->next, &QToolButton::clicked, this, [this] { showRow(current_ + 1); });
    connect(toolbar_->last, &QToolButton::clicked, this, [this] { showRow(int(list_.size()) - 1); });
    connect(grid_, &RecordGrid::currentRowChanged, this, [this](int row) {
        // showRow selects the row in the grid, which emits this signal again. The row != current_
        // test stops that echo, and the browsing test keeps the grid from changing the record
        // while editing.
        if (toolbar_->browsing() && row >= 0 && row != current_)
            showRow(row);
    });
}

void TRef_Book_Type::firstActivation()
{
    setMode(EditMode::Normal);
    reload();
    showRow(int(list_.size()) - 1);
}

void TRef_Book_Type::reload()
{
    // current_ is reset because the old index may point at another row, or past the end, of the
    // new list. setRows reads every row, so selectRow can reach any of them at once.
    list_ = Sql(connection()).add(QStringLiteral("select * from type order by type_no")).open();
    current_ = -1;
    grid_->setRows(list_);
}

void TRef_Book_Type::showRow(int row)
{
    if (list_.isEmpty()) {
        current_ = -1;
        code_->clear();
        name_->clear();
        return;
    }
    // qBound keeps the index inside the list: asking for row 7 of three rows shows row 2, and row
    // -1 shows row 0. The empty case has to be handled above, because with no rows the upper bound
    // would be -1.
    current_ = qBound(0, row, int(list_.size()) - 1);
    code_->setText(list_.text(current_, QStringLiteral("type_no")));
    name_->setText(list_.text(current_, QStringLiteral("type_name")));
    grid_->selectRow(current_);
}

void TRef_Book_Type::setMode(EditMode mode)
{
    toolbar_->setMode(mode);
    const bool editing = !toolbar_->browsing();
    code_->setReadOnly(!editing);
    name_->setReadOnly(!editing);
    // The grid is disabled while editing, so a click cannot move to another record under unsaved
    // texts.
    grid_->setEnabled(!editing);
}

void TRef_Book_Type::add()
{
    setMode(EditMode::Add);
    code_->clear();
    name_->clear();
    code_->setFocus();
}

void TRef_Book_Type::edit()
{
    if (current_ < 0)
        return;
    rememberedRow_ = current_;
    // The row index and identity are taken before the mode changes; save returns to the index, and
    // write's update uses the identity.
    rememberedAuto_ = list_.value(current_, QStringLiteral("type_auto"));
    setMode(EditMode::Edit);
    code_->setFocus();
}

void TRef_Book_Type::cancel()
{
    setMode(EditMode::Normal);
    dialogs().information(texts::kCancelled);
    // After cancel the fields show the last type in code order, not the one being edited, and
    // showRow puts its stored texts back over what was typed.
    showRow(int(list_.size()) - 1);
}

void TRef_Book_Type::save()
{
    if (code_->text().trimmed().isEmpty()) {
        dialogs().warning(texts::kNoCode);
        code_->setFocus();
        return;
    }
    if (!write())
        return;
    const bool added = toolbar_->mode() == EditMode::Add;
    setMode(EditMode::Normal);
    reload();
    // An added type is looked for as the last row in code order. An edited one goes back to its
    // remembered index, which showRow clamps if the list has shrunk.
    showRow(added ? int(list_.size()) - 1 : rememberedRow_);
}

// False leaves the window in its mode with the texts as typed.
bool TRef_Book_Type::write()
{
    const QString name = name_->text().isNull() ? QStringLiteral("") : name_->text();
    bool written = false;
    bool duplicate = false;
    // The lambda reports through the written and duplicate flags, which are read once
    // RetryOnLockConflict returns.
    const std::optional<ConflictOutcome> outcome = RetryOnLockConflict(RecordOperation::Post, [&] {
        try {
            if (toolbar_->mode() == EditMode::Add) {
                Sql(connection())
                    .add(QStringLiteral(
                        "insert into Type (Type_no,Type_name ) values (:pType_no,:pType_name )"))
                    .bind(QStringLiteral("pType_no"), code_->text())
                    .bind(QStringLiteral("pType_name"), name)
                    .exec();
                written = true;
                return;
            }
            written = Sql(connection())
                          .add(QStringLiteral("update Type set Type_no=:pType_no, Type_name=:pType_name "))
                          .add(QStringLiteral("where Type_Auto =:pType_Auto"))
                          .bind(QStringLiteral("pType_no"), code_->text())
                          .bind(QStringLiteral("pType_name"), name)
                          .bind(QStringLiteral("pType_Auto"), rememberedAuto_)
                          .exec() > 0;
            // No row updated means no row had the remembered identity, so the type is reported as
            // gone, named by its typed code and name.
            if (!written)
                dialogs().warning(NamedRefusal(lock_texts::kDeletedByOther, code_->text(), name));
        } catch (const DbError& error) {
            if (!error.isUniqueViolation())
                throw;
            duplicate = true;
        }
    });
    if (duplicate) {
        dialogs().warning(texts::kDuplicate);
        code_->setFocus();
        return false;
    }
    return !outcome && written;
}

void TRef_Book_Type::remove()
{
    if (current_ < 0 || !dialogs().question(texts::kDeleteQuestion))
        return;
    const QVariant identity = list_.value(current_, QStringLiteral("type_auto"));
    const std::optional<ConflictOutcome> outcome = RetryOnLockConflict(RecordOperation::Delete, [&] {
        Sql(connection())
            .add(QStringLiteral("delete from Type where Type_Auto =:pType_Auto"))
            .bind(QStringLiteral("pType_Auto"), identity)
            .exec();
    });
    // An aborted delete leaves the list and fields as they were; otherwise the list is reloaded
    // and the last type shown.
    if (outcome == ConflictOutcome::Abort)
        return;
    reload();
    showRow(int(list_.size()) - 1);
}

void TRef_Book_Type::refresh()
{
    // The index is kept across reload and clamped by showRow, so when the last row has gone the
    // new last row is shown.
    const int row = current_;
    reload();
    showRow(row);
}

void TRef_Book_Type::codeEntered()
{
    if (toolbar_->mode() == EditMode::Add) {
        // In add mode every stored code is compared with the typed code as an exact string; a
        // match keeps focus on the code.
        const Rows codes =
            Sql(connection()).add(QStringLiteral("select Type_no from  Type  order by Type_no")).open();
        for (qsizetype row = 0; row < codes.size(); ++row) {
            if (codes.text(row, QStringLiteral("type_no")) == code_->text()) {
                dialogs().warning(texts::kDuplicate);
                code_->setFocus();
                return;
            }
        }
    }
    name_->setFocus();
}

bool TRef_Book_Type::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Enter in the code runs the duplicate check, while Enter in the name only moves focus to
        // save and does not save. Returning true keeps the key from reaching the field.
        if (IsEnterKey(event)) {
            if (watched == code_)
                runCommand([&] { codeEntered(); });
            else
                toolbar_->save->setFocus();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace vt
