#include "widgets/record_toolbar.h"

#include "widgets/buttons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace vt {

RecordToolbar::RecordToolbar(const Setup& setup, QWidget* parent)
    : QWidget(parent), buttonsTakeFocus_(setup.buttonsTakeFocus), add(button(setup.add)),
      edit(button(setup.edit)), remove(button(setup.remove)), refresh(button(setup.refresh)),
      navigator(new QWidget(this)), cancel(button(setup.cancel)), save(button(setup.save)),
      lamp(new ModeLamp(this)), close(button(setup.close)), layout_(new QHBoxLayout(this))
{
    navigator->setObjectName(QStringLiteral("navigator"));
    auto* moves = new QHBoxLayout(navigator);
    moves->setContentsMargins(0, 0, 0, 0);
    moves->setSpacing(1);
    const char* const arrows[] = {"|◀", "◀", "▶", "▶|"};
    QToolButton** targets[] = {&first, &prior, &next, &last};
    for (qsizetype i = 0; i < setup.navigation.size() && i < 4; ++i) {
        auto* move = new QToolButton(navigator);
        move->setText(QString::fromUtf8(arrows[i]));
        move->setObjectName(setup.navigation.at(i));
        move->setAutoRaise(true);
        if (!buttonsTakeFocus_)
            move->setFocusPolicy(Qt::NoFocus);
        moves->addWidget(move);
        *targets[i] = move;
    }
    if (setup.navigation.isEmpty())
        navigator->hide();
    lamp->setObjectName(setup.lamp);

    layout_->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{add, edit, remove, refresh, navigator, cancel, save})
        layout_->addWidget(widget);
    layout_->addStretch(1);
    layout_->addWidget(lamp);
    layout_->addWidget(close);
    browseControls_ = {add, edit, remove, refresh, navigator, close};
    setMode(EditMode::Normal);
}

QPushButton* RecordToolbar::button(const Button& setup)
{
    QPushButton* result = MakeButton(setup.caption, setup.name, this);
    if (!buttonsTakeFocus_)
        result->setFocusPolicy(Qt::NoFocus);
    // A button the window does not have is never shown; keeping it spares every window a null check.
    if (setup.caption.isEmpty())
        result->hide();
    return result;
}

void RecordToolbar::setMode(EditMode mode)
{
    mode_ = mode;
    const bool normal = browsing();
    for (QWidget* control : std::as_const(browseControls_))
        control->setEnabled(normal);
    cancel->setEnabled(!normal);
    save->setEnabled(!normal);
    lamp->setMode(mode);
}

void RecordToolbar::addBrowseButton(QPushButton* extra, QWidget* before)
{
    extra->setParent(this);
    extra->setAutoDefault(false);
    if (!buttonsTakeFocus_)
        extra->setFocusPolicy(Qt::NoFocus);
    layout_->insertWidget(layout_->indexOf(before ? before : refresh), extra);
    browseControls_.append(extra);
    extra->setEnabled(browsing());
}

void RecordToolbar::insertButton(QPushButton* extra, QWidget* before)
{
    extra->setParent(this);
    extra->setAutoDefault(false);
    if (!buttonsTakeFocus_)
        extra->setFocusPolicy(Qt::NoFocus);
    layout_->insertWidget(layout_->indexOf(before ? before : cancel), extra);
}

bool RecordToolbar::focusMovingToAbandon() const
{
    // Qt names the new focus widget before it tells the old one it lost the focus.
    QWidget* focus = QApplication::focusWidget();
    return focus == cancel || focus == close;
}

} // namespace vt
