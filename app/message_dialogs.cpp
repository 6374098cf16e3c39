#include "app/message_dialogs.h"

#include "data/tovifunc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <memory>

namespace vt {

namespace {

// The file list's modification times as the program writes dates everywhere else: day, month and
// Buddhist year, then the time. Qt's list writes them in the desktop's language and calendar.
class ThaiFileTimes : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    static constexpr int kModifiedColumn = 3;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == kModifiedColumn)
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QDateTime modified = files->lastModified(mapToSource(index));
                if (modified.isValid())
                    return QString(ThaiDateText(modified.date()) + QLatin1Char(' ') +
                                   modified.toString(QStringLiteral("HH:mm")));
            }
        return QIdentityProxyModel::data(index, role);
    }
};

// The window the user works in: the one holding the focus, else this program's active window,
// else its main window or any other it shows (the database tool has no main window). A box
// without a parent opens wherever the system puts it, perhaps over another copy of the program:
// when this copy is not the active one, its box still opens over its own window.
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
    for (QWidget* window : windows)
        if (window->isVisible() && window->isWindow() && !window->windowFlags().testFlag(Qt::Popup))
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
    // Between two boxes of one command the focus may not be back yet: the workspace's active child
    // is still the window the command came from.
    if (!child && working)
        if (auto* area = working->window()->findChild<QMdiArea*>())
            child = area->activeSubWindow();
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
    // A short message would make the box narrower than its title; a spacer across the box keeps
    // the title whole (QMessageBox sizes itself and ignores a minimum width).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int titleWidth = box.fontMetrics().horizontalAdvance(kTitle) + 160;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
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

std::optional<QString> MessageDialogs::password(const QString& title, const QString& prompt)
{
    QInputDialog dialog(parentWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("ตกลง"));
    dialog.setCancelButtonText(QStringLiteral("ยกเลิก"));
    centreOnWorkingWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> MessageDialogs::input(const QString& title, const QString& prompt,
                                             const QString& defaultText)
{
    QInputDialog dialog(parentWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("ตกลง"));
    dialog.setCancelButtonText(QStringLiteral("ยกเลิก"));
    centreOnWorkingWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void UseThaiFileDialog(QFileDialog& dialog, const QString& lookIn, const QString& fileName,
                       const QString& fileType, const QString& accept)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, lookIn);
    dialog.setLabelText(QFileDialog::FileName, fileName);
    dialog.setLabelText(QFileDialog::FileType, fileType);
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("ยกเลิก"));
    dialog.setProxyModel(new ThaiFileTimes(&dialog));
    // The time column as wide as a whole date and time, which Qt's own width cuts short.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const int wanted = list->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00")) +
                           4 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list);
        if (list->header()->sectionSize(ThaiFileTimes::kModifiedColumn) < wanted)
            list->header()->resizeSection(ThaiFileTimes::kModifiedColumn, wanted);
    }
    // The places beside the list wide enough for their Thai names ("เครื่องนี้").
    if (auto* places = dialog.findChild<QSplitter*>(QStringLiteral("splitter")); places && places->count() == 2) {
        const int wanted = places->fontMetrics().horizontalAdvance(QStringLiteral("เครื่องนี้")) + 56;
        const QList<int> sizes = places->sizes();
        if (sizes.value(0) < wanted)
            places->setSizes({wanted, std::max(sizes.value(1) - (wanted - sizes.value(0)), 200)});
    }
}

QFileDialog* MakeSaveDialog(QWidget* parent, const QString& title, const QString& suggestedName,
                            const QString& filter)
{
    auto* dialog = new QFileDialog(parent, title, QString(), filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    UseThaiFileDialog(*dialog, QStringLiteral("บันทึกใน"), QStringLiteral("ชื่อแฟ้ม"), QStringLiteral("ชนิดแฟ้ม"),
                      QStringLiteral("บันทึก"));
    const QFileInfo suggested(suggestedName);
    if (!suggested.path().isEmpty() && suggested.path() != QLatin1String("."))
        dialog->setDirectory(suggested.path());
    dialog->selectFile(suggested.fileName());
    // The type shown is the one the proposed name has, not simply the first of the list.
    const QString pattern = QStringLiteral("*.") + suggested.suffix().toLower();
    for (const QString& type : dialog->nameFilters())
        if (!suggested.suffix().isEmpty() && type.contains(pattern, Qt::CaseInsensitive)) {
            dialog->selectNameFilter(type);
            break;
        }
    dialog->selectFile(suggested.fileName());
    return dialog;
}

std::optional<QString> MessageDialogs::saveFileName(const QString& title, const QString& suggestedName,
                                                    const QString& filter)
{
    std::unique_ptr<QFileDialog> dialog(MakeSaveDialog(parentWindow(), title, suggestedName, filter));
    centreOnWorkingWindow(dialog.get());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().first();
}

std::optional<QString> MessageDialogs::openFileName(const QString& title, const QString& filter)
{
    QFileDialog dialog(parentWindow(), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    UseThaiFileDialog(dialog, QStringLiteral("ค้นหาใน"), QStringLiteral("ชื่อแฟ้ม"), QStringLiteral("ชนิดแฟ้ม"),
                      QStringLiteral("เปิด"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace vt
