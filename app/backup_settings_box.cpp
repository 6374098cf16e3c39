#include "app/backup_settings_box.h"

#include "data/backup.h"
#include "data/connection_settings.h"
#include "data/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace vt {

namespace texts = backup_settings_texts;

BackupSettingsBox::BackupSettingsBox(QWidget* parent) : QGroupBox(texts::kTitle, parent)
{
    setObjectName(QStringLiteral("automatic_backups"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("เก็บไว้ที่"), this), 0, 0);
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("backup_folder"));
    folder_->setPlaceholderText(QStringLiteral("โฟลเดอร์ backup ข้างฐานข้อมูล"));
    grid->addWidget(folder_, 0, 1);
    auto* choose = new QPushButton(QStringLiteral("เลือก..."), this);
    choose->setObjectName(QStringLiteral("backup_choose"));
    grid->addWidget(choose, 0, 2);
    auto* counts = new QHBoxLayout;
    const auto count = [&](const QString& caption, const QString& name) {
        counts->addWidget(new QLabel(caption, this));
        auto* box = new QSpinBox(this);
        box->setObjectName(name);
        box->setRange(0, 99);
        counts->addWidget(box);
        return box;
    };
    daily_ = count(QStringLiteral("เก็บรายวัน"), QStringLiteral("backup_daily"));
    weekly_ = count(QStringLiteral("รายสัปดาห์"), QStringLiteral("backup_weekly"));
    monthly_ = count(QStringLiteral("รายเดือน"), QStringLiteral("backup_monthly"));
    counts->addStretch();
    grid->addLayout(counts, 1, 0, 1, 2);
    auto* saveButton = new QPushButton(QStringLiteral("บันทึก"), this);
    saveButton->setObjectName(QStringLiteral("backup_save"));
    grid->addWidget(saveButton, 1, 2);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("backup_note"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #a04000"));
    grid->addWidget(note_, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(choose, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(
            this, QStringLiteral("เลือกโฟลเดอร์เก็บข้อมูลสำรอง"), folder_->text());
        if (!chosen.isEmpty())
            folder_->setText(QDir::toNativeSeparators(chosen));
    });
    connect(saveButton, &QPushButton::clicked, this, &BackupSettingsBox::save);
    load();
}

void BackupSettingsBox::load()
{
    const BackupPolicy policy = ReadBackupPolicy(connectionSettings().DataFolder);
    folder_->setText(policy.folder);
    daily_->setValue(policy.daily);
    weekly_->setValue(policy.weekly);
    monthly_->setValue(policy.monthly);
    showNote();
}

void BackupSettingsBox::save()
{
    const QString dataFolder = connectionSettings().DataFolder;
    const BackupPolicy policy{folder_->text().trimmed(), daily_->value(), weekly_->value(),
                              monthly_->value()};
    if (const auto refusal = BackupFolderRefusal(dataFolder, AutomaticBackupFolder(dataFolder, policy))) {
        dialogs().warning(*refusal);
        return;
    }
    try {
        WriteBackupPolicy(dataFolder, policy);
    } catch (const BackupError& error) {
        dialogs().error(error.text());
        return;
    }
    showNote();
    dialogs().information(texts::kSaved);
}

void BackupSettingsBox::showNote()
{
    const QString dataFolder = connectionSettings().DataFolder;
    note_->setText(dataFolder.isEmpty() ? QString()
                                        : BackupPolicyNote(dataFolder, ReadBackupPolicy(dataFolder)));
}

} // namespace vt
