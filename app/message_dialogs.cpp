#include "app/message_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>

namespace vt {

namespace {

// The window the user works in: the one holding the focus, else this program's active or first
// shown window. A box without a parent opens wherever the system puts it, perhaps over another
// copy of the program.
QWidget* workingWidget()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (window->isVisible() && qobject_cast<QMainWindow*>(window))
            return window;
    return nullptr;
}

QWidget* parentWindow()
{
    QWidget* working = workingWidget();
    return working ? working->window() : nullptr;
}

// Centred on the child window the command came from, not on the whole main window.
void centreOnWorkingWindow(QWidget* box)
{
    QWidget* working = workingWidget();
    QMdiSubWindow* child = nullptr;
    for (QWidget* w = working; w && !child; w = w->parentWidget())
        child = qobject_cast<QMdiSubWindow*>(w);
    if (!child)
        return;
    box->adjustSize();
    box->move(child->mapToGlobal(child->rect().center()) - box->rect().center());
}

const QString kTitle = QStringLiteral("Vanta Tiltra 3.0");

// Every box the program shows, with its buttons in Thai ("ใช่", "ไม่ใช่", "ตกลง", "ยกเลิก").
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, kTitle, text, buttons, parentWindow());
    const std::pair<QMessageBox::StandardButton, const char*> captions[] = {{QMessageBox::Yes, "ใช่"},
                                                                            {QMessageBox::No, "ไม่ใช่"},
                                                                            {QMessageBox::Ok, "ตกลง"},
                                                                            {QMessageBox::Cancel, "ยกเลิก"}};
    for (const auto& [which, caption] : captions)
        if (QAbstractButton* button = box.button(which))
            button->setText(QString::fromUtf8(caption));
    centreOnWorkingWindow(&box);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void MessageDialogs::information(const QString& text)
{
    showBox(QMessageBox::Information, text, QMessageBox::Ok);
}

void MessageDialogs::warning(const QString& text)
{
    showBox(QMessageBox::Warning, text, QMessageBox::Ok);
}

void MessageDialogs::error(const QString& text)
{
    showBox(QMessageBox::Critical, text, QMessageBox::Ok);
}

bool MessageDialogs::question(const QString& text)
{
    return showBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MessageDialogs::warningQuestion(const QString& text)
{
    return showBox(QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> MessageDialogs::input(const QString& title, const QString& prompt,
                                             const QString& defaultText)
{
    bool accepted = false;
    const QString text =
        QInputDialog::getText(parentWindow(), title, prompt, QLineEdit::Normal, defaultText, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

std::optional<QString> MessageDialogs::saveFileName(const QString& title, const QString& suggestedName,
                                                    const QString& filter)
{
    const QString path = QFileDialog::getSaveFileName(parentWindow(), title, suggestedName, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace vt
