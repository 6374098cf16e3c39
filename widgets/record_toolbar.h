#pragma once

#include "widgets/mode_lamp.h"

#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;

namespace vt {

struct RecordToolbarButton
{
    QString caption; // empty: the window has no such button
    QString name;
};
struct RecordToolbarSetup
{
    RecordToolbarButton add{QStringLiteral("เ&พิ่ม"), QStringLiteral("addButton")};
    RecordToolbarButton edit{QStringLiteral("แ&ก้ไข"), QStringLiteral("editButton")};
    RecordToolbarButton remove{QStringLiteral("ล&บ"), QStringLiteral("deleteButton")};
    RecordToolbarButton refresh{QStringLiteral("Refresh"), QStringLiteral("refreshButton")};
    RecordToolbarButton cancel{QStringLiteral("&ยกเลิก"), QStringLiteral("cancelButton")};
    RecordToolbarButton save{QStringLiteral("บัน&ทึก"), QStringLiteral("saveButton")};
    RecordToolbarButton close{QStringLiteral("เ&ลิก"), QStringLiteral("closeButton")};
    // first, prior, next, last; empty: no navigation
    QStringList navigation{QStringLiteral("firstButton"), QStringLiteral("priorButton"),
                           QStringLiteral("nextButton"), QStringLiteral("lastButton")};
    QString lamp = QStringLiteral("modeLamp");
    // Windows worked mostly by mouse keep the focus in their fields.
    bool buttonsTakeFocus = true;
};

// The row of buttons of a one-record-at-a-time window, with navigation and the mode lamp, and the
// rule of which of them work in which mode. Windows differ only in captions and names; a window
// without a button (no add, no navigation) leaves its caption empty.
class RecordToolbar : public QWidget
{
    Q_OBJECT

    bool buttonsTakeFocus_;

public:
    using Button = RecordToolbarButton;
    using Setup = RecordToolbarSetup;

    explicit RecordToolbar(const Setup& setup = {}, QWidget* parent = nullptr);

    // Normal: the browsing buttons and navigation; add or edit: cancel and save only.
    void setMode(EditMode mode);
    EditMode mode() const { return mode_; }
    bool browsing() const { return mode_ == EditMode::Normal; }

    // A window's own browsing button (search, say), enabled with the browsing buttons; put just
    // before refresh, or before `before`.
    void addBrowseButton(QPushButton* button, QWidget* before = nullptr);
    // A window's own button put just before cancel, or before `before`; its state is the window's.
    void insertButton(QPushButton* button, QWidget* before = nullptr);

    // True while the focus is moving onto cancel or close: a field's leaving check must not stop
    // the user abandoning the record.
    bool focusMovingToAbandon() const;

    QPushButton* const add;
    QPushButton* const edit;
    QPushButton* const remove;
    QPushButton* const refresh;
    QWidget* const navigator;
    QToolButton* first = nullptr;
    QToolButton* prior = nullptr;
    QToolButton* next = nullptr;
    QToolButton* last = nullptr;
    QPushButton* const cancel;
    QPushButton* const save;
    ModeLamp* const lamp;
    QPushButton* const close;

private:
    QPushButton* button(const Button& setup);

    QHBoxLayout* layout_;
    QList<QWidget*> browseControls_;
    EditMode mode_ = EditMode::Normal;
};

} // namespace vt
