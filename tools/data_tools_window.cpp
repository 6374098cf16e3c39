#include "tools/data_tools_window.h"

#include "data/backup.h"
#include "data/clock.h"
#include "data/database_maintenance.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "data/sqlite_journal.h"
#include "data/tovifunc.h"
#include "data/users.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace vt {

namespace texts = data_tools_texts;

namespace {

TDataTools::FolderChooser& folderChooser()
{
    static TDataTools::FolderChooser chooser = [](QWidget* parent) {
        return QFileDialog::getExistingDirectory(parent, texts::kChooseFolder);
    };
    return chooser;
}

TDataTools::BackupChooser& backupChooser()
{
    static TDataTools::BackupChooser chooser = [](QWidget* parent, const QString& startFolder) {
        return QFileDialog::getExistingDirectory(parent, texts::kChooseBackup, startFolder);
    };
    return chooser;
}

// integrity_check can list up to a hundred lines; the first few say enough.
QString firstLines(const QStringList& lines)
{
    constexpr int kShown = 10;
    QString text = lines.mid(0, kShown).join(QLatin1Char('\n'));
    if (lines.size() > kShown)
        text += QStringLiteral("\n... และอีก %1 รายการ").arg(lines.size() - kShown);
    return text;
}

} // namespace

TDataTools::TDataTools(Operations operations, QWidget* parent) : ChildWindow(parent)
{
    const bool backups = operations == Operations::Backup;
    setWindowTitle(backups ? texts::kBackupCaption : texts::kCaption);
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto addOperation = [&](const QString& caption, const QString& note, const QString& name) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setMinimumWidth(110);
        grid->addWidget(button, row, 0);
        grid->addWidget(new QLabel(note, this), row++, 1, 1, 2);
        return button;
    };
    if (!backups) {
        compact_ = addOperation(QStringLiteral("Compact"), QStringLiteral("สำหรับแก้ไขฐานข้อมูลที่มีขนาดโตผิดปกติ"),
                                QStringLiteral("compact"));
        repair_ = addOperation(QStringLiteral("Repair"),
                               QStringLiteral("สำหรับแก้ไขฐานข้อมูลที่มีปัญหา Index ไม่สามารถค้นหาข้อมูลได้"),
                               QStringLiteral("repair"));
    } else {
        backup_ = addOperation(QStringLiteral("สำรองข้อมูล"),
                               QStringLiteral("เก็บสำเนาฐานข้อมูล รูปภาพ และโลโก้ไว้ในโฟลเดอร์อื่น (ทำได้ขณะมีผู้ใช้งาน)"),
                               QStringLiteral("backup"));
        restore_ = addOperation(QStringLiteral("กู้คืนข้อมูล"),
                                QStringLiteral("นำข้อมูลสำรองกลับมาใช้แทนข้อมูลปัจจุบัน (ต้องปิดโปรแกรมเครื่องอื่นก่อน)"),
                                QStringLiteral("restore"));
        // Backup and restore copy every record, so they are for an administrator; repair and
        // compact show nothing.
        grid->addWidget(new QLabel(texts::kAdministrator, this), row, 0);
        adminName_ = new QLineEdit(this);
        adminName_->setObjectName(QStringLiteral("admin_name"));
        adminName_->setPlaceholderText(QStringLiteral("User Name"));
        grid->addWidget(adminName_, row, 1);
        adminPassword_ = new QLineEdit(this);
        adminPassword_->setObjectName(QStringLiteral("admin_password"));
        adminPassword_->setPlaceholderText(QStringLiteral("Password"));
        adminPassword_->setEchoMode(QLineEdit::Password);
        grid->addWidget(adminPassword_, row++, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("สถานประกอบการ"), this), row, 0);
    company_ = new QLineEdit(this);
    company_->setObjectName(QStringLiteral("of_name"));
    company_->setReadOnly(true);
    grid->addWidget(company_, row++, 1, 1, 2);
    auto* close = new QPushButton(QStringLiteral("เลิก"), this);
    close->setObjectName(QStringLiteral("close"));
    grid->addWidget(close, row, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    if (backups) {
        connect(backup_, &QPushButton::clicked, this, &TDataTools::Backup);
        connect(restore_, &QPushButton::clicked, this, &TDataTools::Restore);
        connect(adminName_, &QLineEdit::returnPressed, adminPassword_, qOverload<>(&QWidget::setFocus));
        connect(adminPassword_, &QLineEdit::returnPressed, backup_, &QPushButton::click);
    } else {
        connect(compact_, &QPushButton::clicked, this, &TDataTools::Compact);
        connect(repair_, &QPushButton::clicked, this, &TDataTools::Repair);
    }
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void TDataTools::setFolderChooser(FolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}

void TDataTools::setBackupChooser(BackupChooser chooser)
{
    backupChooser() = std::move(chooser);
}

void TDataTools::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (placed_ || !sub || !sub->mdiArea())
        return;
    placed_ = true;
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->show();
    QTimer::singleShot(0, sub, [sub] {
        sub->adjustSize();
        sub->move(sub->mdiArea()->viewport()->rect().center() - sub->rect().center());
    });
}

void TDataTools::firstActivation()
{
    connection().configure(connectionSettings());
    auto* journal = new QLabel(JournalModeText(connectionSettings()), this);
    journal->setObjectName(QStringLiteral("journal_mode"));
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(journal, grid->rowCount(), 0, 1, 3);
}

std::optional<ConnectionSettings> TDataTools::pointAtDataFolder(bool open)
{
    QString error;
    const std::optional<QString> folder =
        ReadAppPathText(connectionSettings().DataFolder + QLatin1String(kAppPathFileName), &error);
    if (!folder) {
        dialogs().error(error);
        return std::nullopt;
    }
    // Taken as it is, like the program's own app_path.txt; it stays in force for the rest of the run.
    connectionSettings().DatabaseFile = *folder + QLatin1String(kDatabaseFileName);
    const ConnectionSettings settings = connectionSettings();
    connection().configure(settings);
    if (open)
        connection().database();
    return settings;
}

void TDataTools::setOperationsEnabled(bool enabled)
{
    for (QPushButton* button : {compact_, repair_, backup_, restore_})
        if (button)
            button->setEnabled(enabled);
}

void TDataTools::showCompanyName()
{
    runCommand([this] {
        const Rows rows = Sql(connection()).add(QStringLiteral("Select of_name from velmosys")).open();
        company_->setText(rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("of_name")));
    });
}

void TDataTools::Repair()
{
    std::optional<ConnectionSettings> settings;
    if (!runCommand([&] { settings = pointAtDataFolder(); }) || !settings)
        return;
    setOperationsEnabled(false);
    connection().close();
    QString failure;
    RepairReport report;
    try {
        report = RepairDatabase(*settings);
        if (!report.remaining.isEmpty())
            failure = texts::kStillDamaged.arg(firstLines(report.remaining));
    } catch (const DbError& error) {
        failure = error.engineText();
    }
    if (!failure.isEmpty()) {
        dialogs().error(failure);
        dialogs().information(failure);
    } else {
        if (!report.found.isEmpty())
            dialogs().information(texts::kFoundAndRepaired.arg(firstLines(report.found)));
        dialogs().information(texts::kDone);
    }
    setOperationsEnabled(true);
    showCompanyName();
}

void TDataTools::Compact()
{
    std::optional<ConnectionSettings> settings;
    if (!runCommand([&] { settings = pointAtDataFolder(); }) || !settings)
        return;
    setOperationsEnabled(false);
    connection().close();
    try {
        CompactDatabase(*settings);
        dialogs().information(texts::kDone);
        setOperationsEnabled(true);
    } catch (const DbError& error) {
        // The buttons stay off until the window is opened again.
        dialogs().information(error.engineText());
        dialogs().error(error.engineText());
    }
    showCompanyName();
}

std::optional<ConnectionSettings> TDataTools::administratorSignedIn()
{
    const auto settings = pointAtDataFolder();
    if (!settings)
        return std::nullopt;
    const LoginCheck check = CheckLogin(connection(), adminName_->text(), adminPassword_->text());
    adminPassword_->clear();
    if (check.result != LoginResult::LoggedIn || check.level != 1) {
        dialogs().warning(texts::kBackupNeedsAdministrator);
        adminName_->setFocus();
        return std::nullopt;
    }
    return settings;
}

void TDataTools::Backup()
{
    runCommand([this] {
        const auto settings = administratorSignedIn();
        if (!settings)
            return;
        const QString folder = folderChooser()(this);
        if (folder.isEmpty())
            return;
        connection().close();
        try {
            const BackupSummary made = MakeBackup(*settings, folder, Clock::now());
            QString text = texts::kBackedUp.arg(made.path).arg(made.documents);
            if (OnSameDisk(folder, settings->DataFolder))
                text += QStringLiteral("\n\n") + backup_texts::kSameDisk;
            dialogs().information(text);
        } catch (const BackupError& error) {
            dialogs().error(error.text());
        }
    });
}

void TDataTools::Restore()
{
    runCommand([this] {
        const auto settings = administratorSignedIn();
        if (!settings)
            return;
        const QString chosen = backupChooser()(
            this, AutomaticBackupFolder(settings->DataFolder, ReadBackupPolicy(settings->DataFolder)));
        if (chosen.isEmpty())
            return;
        connection().close();
        try {
            const BackupSummary backup = ReadBackup(chosen);
            if (!dialogs().question(texts::kRestoreQuestion.arg(ThaiMomentText(backup.madeAt))
                                        .arg(backup.documents)
                                        .arg(backup.path)))
                return;
            setOperationsEnabled(false);
            const BackupSummary keptAside = RestoreBackup(*settings, chosen, Clock::now());
            dialogs().information(texts::kRestored.arg(keptAside.path));
        } catch (const BackupError& error) {
            dialogs().error(error.text());
        }
        setOperationsEnabled(true);
        showCompanyName();
    });
}

} // namespace vt
