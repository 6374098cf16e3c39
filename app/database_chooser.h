#pragma once

#include "widgets/child_window.h"

class QLabel;
class QPlainTextEdit;

namespace vt {

// Points the program at another data folder: test it, use it for the windows opened from now on,
// and keep it for later starts.
class TChooseDatabase : public ChildWindow
{
    Q_OBJECT

public:
    explicit TChooseDatabase(QWidget* parent = nullptr);

Q_SIGNALS:
    // The windows opened from now on use this data folder.
    void dataFolderChosen(const QString& dataFolder);

protected:
    void firstActivation() override;

private:
    void useDefault();
    void testConnection();
    void saveChoice();

    QPlainTextEdit* folder_ = nullptr;
    QLabel* result_ = nullptr;
};

namespace chooser_texts {
inline const QString kCaption = QStringLiteral("Vanta_Database");
inline const QString kConnected = QStringLiteral("ติดต่อได้ ...");
inline const QString kNotConnected = QStringLiteral("ติดต่อไม่ได้ ...");
} // namespace chooser_texts

} // namespace vt
