/*
 * Builds the button row of a one-record window and keeps which buttons work in the current mode.
 * The constructor lays out the lamp and buttons from left to right, then starts in browsing.
 * setMode stores the mode string that browsing() reads, and switches the buttons and the lamp
 * colour together. insertButton places a window's own buttons ahead of cancel.
 */
#include "trading/record_toolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vt {

namespace {

// Auto-default is turned off so that, inside a dialog, Enter pressed in a field does not click
// whichever button last had focus.
QPushButton* button(const QString& caption, const char* name)
{
    auto* result = new QPushButton(caption);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoDefault(false);
    return result;
}

} // namespace

RecordToolbar::RecordToolbar(const Captions& captions, QWidget* parent)
    : QWidget(parent), add(button(captions.add, "addButton")), edit(button(captions.edit, "editButton")),
      remove(button(captions.remove, "deleteButton")),
      refresh(button(QStringLiteral("Refresh"), "refreshButton")),
      first(button(QStringLiteral("|<"), "firstButton")), prior(button(QStringLiteral("<"), "priorButton")),
      next(button(QStringLiteral(">"), "nextButton")), last(button(QStringLiteral(">|"), "lastButton")),
      cancel(button(captions.cancel, "cancelButton")), save(button(captions.save, "saveButton")),
      close(button(captions.close, "closeButton")), layout_(new QHBoxLayout(this)), lamp_(new QLabel)
{
    layout_->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* navigator : {first, prior, next, last})
        navigator->setFixedWidth(32);
    lamp_->setObjectName(QStringLiteral("modeLamp"));
    lamp_->setFixedSize(16, 16);
    for (QWidget* widget : std::initializer_list<QWidget*>{lamp_, add, edit, remove, refresh, first, prior,
                                                           next, last, cancel, save, close})
        layout_->addWidget(widget);
    layout_->addStretch(1);
    // Starting in browsing leaves cancel and save disabled until a window switches the mode.
    setMode(kNormal);
}

void RecordToolbar::setMode(const QString& mode)
{
    mode_ = mode;
    const bool normal = browsing();
    // Close is off while adding or editing, so the only ways out the toolbar offers are cancel and
    // save.
    for (QPushButton* browse : {add, edit, remove, refresh, first, prior, next, last, close})
        browse->setEnabled(normal);
    cancel->setEnabled(!normal);
    save->setEnabled(!normal);
    // Yellow browsing, blue adding, green editing.
    const char* colour = normal ? "#f0d000" : mode == kAdd ? "#2060e0" : "#20b040";
    lamp_->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #404040; border-radius: 8px;")
                             .arg(QLatin1String(colour)));
    lamp_->setToolTip(mode);
}

void RecordToolbar::insertButton(QPushButton* extra)
{
    extra->setAutoDefault(false);
    // Inserting at cancel's current index keeps the order of the calls: inserting a picture button
    // and then a catalog button gives picture, catalog, cancel.
    layout_->insertWidget(layout_->indexOf(cancel), extra);
}

} // namespace vt
