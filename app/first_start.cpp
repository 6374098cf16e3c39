#include "app/first_start.h"

#include "app/data_folder_choice.h"
#include "app/message_dialogs.h"
#include "data/dialogs.h"
#include "data/new_database.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

TFirstStart::TFirstStart(const QString& appPathFolder, QWidget* parent)
    : QDialog(parent), appPathFolder_(appPathFolder)
{
    setWindowTitle(first_start_texts::kCaption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(first_start_texts::kExplain, this));

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("โฟลเดอร์ข้อมูล"), this));
    folder_ = new QLineEdit(DefaultDataFolder(), this);
    folder_->setObjectName(QStringLiteral("edFolder"));
    folder_->setMinimumWidth(360);
    row->addWidget(folder_, 1);
    auto* browse = new QPushButton(QStringLiteral("เลือก..."), this);
    browse->setObjectName(QStringLiteral("btBrowse"));
    row->addWidget(browse);
    layout->addLayout(row);

    outcome_ = new QLabel(this);
    outcome_->setObjectName(QStringLiteral("lbOutcome"));
    outcome_->setWordWrap(true);
    layout->addWidget(outcome_);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("เริ่มใช้งาน"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btStart"));
    auto* quit = buttons->addButton(QStringLiteral("ออกจากโปรแกรม"), QDialogButtonBox::RejectRole);
    quit->setObjectName(QStringLiteral("btQuit"));
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &TFirstStart::chooseFolder);
    connect(folder_, &QLineEdit::textChanged, this, &TFirstStart::showWhatHappens);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFirstStart::start);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    showWhatHappens();
}

QString TFirstStart::dataFolder() const
{
    return NormalisedDataFolder(folder_->text());
}

void TFirstStart::chooseFolder()
{
    QFileDialog dialog(this, QStringLiteral("เลือกโฟลเดอร์ข้อมูล"), folder_->text());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    UseThaiFileDialog(dialog, QStringLiteral("มองหาใน"), QStringLiteral("โฟลเดอร์"), QStringLiteral("ชนิด"),
                      QStringLiteral("เลือก"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        folder_->setText(NormalisedDataFolder(dialog.selectedFiles().first()));
}

void TFirstStart::showWhatHappens()
{
    const bool named = !folder_->text().trimmed().isEmpty();
    outcome_->setText(!named                                 ? new_database_texts::kNoFolder
                      : FolderHoldsDatabase(folder_->text()) ? first_start_texts::kHasDatabase
                                                             : first_start_texts::kWillCreate);
}

void TFirstStart::start()
{
    if (const auto error = StartWithDataFolder(folder_->text(), appPathFolder_)) {
        dialogs().error(*error);
        return;
    }
    accept();
}

} // namespace vt
