#include "app/message_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace vt {

namespace {

QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

const QString kTitle = QStringLiteral("Vanta Tiltra 3.0");

} // namespace

void MessageDialogs::information(const QString& text)
{
    QMessageBox::information(parentWindow(), kTitle, text);
}

void MessageDialogs::warning(const QString& text)
{
    QMessageBox::warning(parentWindow(), kTitle, text);
}

void MessageDialogs::error(const QString& text)
{
    QMessageBox::critical(parentWindow(), kTitle, text);
}

bool MessageDialogs::question(const QString& text)
{
    return QMessageBox::question(parentWindow(), kTitle, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool MessageDialogs::warningQuestion(const QString& text)
{
    return QMessageBox::warning(parentWindow(), kTitle, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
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
