#include "app/database_chooser.h"

#include "app/data_folder_choice.h"
#include "data/dialogs.h"
#include "widgets/window_placement.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vt {

TChooseDatabase::TChooseDatabase(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(chooser_texts::kCaption);
    auto* layout = new QVBoxLayout(this);
    folder_ = new QPlainTextEdit(this);
    folder_->setObjectName(QStringLiteral("mmFolder"));
    folder_->setMinimumWidth(360);
    folder_->setMaximumHeight(70);
    auto* useDefault = new QPushButton(QStringLiteral("ใช้ค่า Default"), this);
    useDefault->setObjectName(QStringLiteral("btDefault"));
    auto* test = new QPushButton(QStringLiteral("ทดสอบการติดต่อ"), this);
    test->setObjectName(QStringLiteral("btTest"));
    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("lbResult"));
    QFont large = result_->font();
    large.setPointSizeF(large.pointSizeF() * 1.8);
    large.setBold(true);
    result_->setFont(large);
    result_->setAlignment(Qt::AlignCenter);
    result_->hide();
    auto* save = new QPushButton(QStringLiteral("บันทึกเข้าระบบ"), this);
    save->setObjectName(QStringLiteral("btSave"));

    layout->addWidget(folder_);
    layout->addWidget(useDefault);
    layout->addWidget(test);
    layout->addWidget(result_);
    layout->addWidget(save);

    connect(useDefault, &QPushButton::clicked, this, &TChooseDatabase::useDefault);
    connect(test, &QPushButton::clicked, this, &TChooseDatabase::testConnection);
    connect(save, &QPushButton::clicked, this, &TChooseDatabase::saveChoice);
}

void TChooseDatabase::firstActivation()
{
    CentreChildWindow(this);
    // The data folder keeps a copy of its own path; the folder in use stands in when it has none.
    const QString dataFolder = connectionSettings().DataFolder;
    folder_->setPlainText(DataFolderCopyText(dataFolder).value_or(dataFolder));
}

void TChooseDatabase::useDefault()
{
    folder_->setPlainText(DefaultDataFolder());
}

void TChooseDatabase::testConnection()
{
    const QString folderText = folder_->toPlainText();
    runCommand([&] {
        const bool answers = DatabaseAnswers(connection(), folderText);
        result_->setText(answers ? chooser_texts::kConnected : chooser_texts::kNotConnected);
        result_->show();
        FitChildWindow(this);
        if (!answers)
            return;
        // Windows opened from now on use this database; those open already keep theirs.
        ConnectionSettings settings = connectionSettings();
        const ConnectionSettings chosen = ConnectionSettings::forDataFolder(folderText);
        settings.DataFolder = chosen.DataFolder;
        settings.DatabaseFile = chosen.DatabaseFile;
        connectionSettings() = settings;
        Q_EMIT dataFolderChosen(settings.DataFolder);
    });
}

void TChooseDatabase::saveChoice()
{
    if (const auto error = SaveDataFolderChoice(AppPathFolder(), folder_->toPlainText())) {
        dialogs().error(*error);
        return;
    }
    close();
}

} // namespace vt
