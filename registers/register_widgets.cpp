#include "registers/register_widgets.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

namespace vt {

QString modeText(RegisterMode mode)
{
    switch (mode) {
    case RegisterMode::Normal:
        return QStringLiteral("normal");
    case RegisterMode::Add:
        return QStringLiteral("add");
    case RegisterMode::Edit:
        return QStringLiteral("edit");
    }
    return {};
}

ModeLamp::ModeLamp(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("modeLamp"));
    setFixedSize(18, 18);
    setMode(RegisterMode::Normal);
}

void ModeLamp::setMode(RegisterMode mode)
{
    const char* colour = mode == RegisterMode::Normal ? "#f2d21b"
                         : mode == RegisterMode::Add  ? "#2f6fdb"
                                                      : "#2ea84a";
    setStyleSheet(QStringLiteral("border-radius: 9px; border: 1px solid #555; background: %1;")
                      .arg(QString::fromLatin1(colour)));
    setToolTip(modeText(mode));
}

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("navigator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    const struct
    {
        const char* text;
        const char* name;
        void (RecordNavigator::*signal)();
    } buttons[] = {{"|◀", "firstButton", &RecordNavigator::first},
                   {"◀", "priorButton", &RecordNavigator::prior},
                   {"▶", "nextButton", &RecordNavigator::next},
                   {"▶|", "lastButton", &RecordNavigator::last}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(b.text));
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, b.signal);
        layout->addWidget(button);
    }
}

QPushButton* makeButton(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

void closeChildWindow(QWidget* window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

} // namespace vt
