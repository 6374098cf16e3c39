#include "app/backup_settings_box.h"
#include "app/system_setting_window.h"
#include "data/backup.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QLabel>
#include <QSpinBox>
#include <QtTest>

using namespace vt;
using test::ScriptedDialogs;

class TestBackupSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The settings window's own group: a folder and the counts kept, saved on their own; a folder
    // among the data folder's files is refused; the note says when the folder shares the data
    // folder's disk, or pg_dump is missing on a server database.
    void automaticBackupsInTheSettings()
    {
        VT_TEST_DATABASE(db, Engine::SQLite);
        ScriptedDialogs dialogs;
        QPointer<TSystemSetting> window = new TSystemSetting;
        window->show();
        auto* box = window->findChild<BackupSettingsBox*>();
        QVERIFY(box);
        QCOMPARE(test::control<QSpinBox>(box, "backup_daily")->value(), 7);
        QCOMPARE(test::control<QSpinBox>(box, "backup_weekly")->value(), 4);
        QCOMPARE(test::control<QSpinBox>(box, "backup_monthly")->value(), 12);
        // backup/ beside the database is on the data folder's disk.
        QCOMPARE(test::control<QLabel>(box, "backup_note")->text(), backup_texts::kSameDisk);

        test::lineEdit(box, "backup_folder")->setText(db.folder() + QStringLiteral("picture"));
        test::click(box, "backup_save");
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Warning).size(), 1);
        QVERIFY(!QFileInfo::exists(db.folder() + QLatin1String(kBackupSettingsFileName)));

        dialogs.clear();
        QTemporaryDir usb;
        test::lineEdit(box, "backup_folder")->setText(usb.path());
        test::control<QSpinBox>(box, "backup_daily")->setValue(3);
        test::control<QSpinBox>(box, "backup_monthly")->setValue(0);
        test::click(box, "backup_save");
        QCOMPARE(dialogs.texts(), QStringList{backup_settings_texts::kSaved});
        const BackupPolicy saved = ReadBackupPolicy(db.folder());
        QCOMPARE(saved.folder, usb.path());
        QCOMPARE(saved.daily, 3);
        QCOMPARE(saved.weekly, 4);
        QCOMPARE(saved.monthly, 0);
        if (qEnvironmentVariableIsSet("VT_SCREENSHOTS"))
            window->grab().save(qEnvironmentVariable("VT_SCREENSHOTS") +
                                QStringLiteral("/backup-settings.png"));
        window->close();
    }
};

QTEST_MAIN(TestBackupSettings)
#include "tst_backup_settings.moc"
