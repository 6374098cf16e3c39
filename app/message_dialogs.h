#pragma once

#include "data/dialogs.h"

class QFileDialog;
class QWidget;

namespace vt {

// Qt's own file dialog rather than the desktop's, with Thai labels, so that it speaks Thai whatever the
// desktop speaks; the cancel button says "ยกเลิก".
void UseThaiFileDialog(QFileDialog& dialog, const QString& lookIn, const QString& fileName,
                       const QString& fileType, const QString& accept);

// The dialog that asks where to save a file: Qt's own, so that it speaks Thai whatever the desktop
// speaks, with the file type that goes with the name proposed chosen.
QFileDialog* MakeSaveDialog(QWidget* parent, const QString& title, const QString& suggestedName,
                            const QString& filter);

// The real message boxes, parented to this program's working window and centred on the child window
// the command came from, never over another copy of the program.
class MessageDialogs : public Dialogs
{
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    bool warningQuestion(const QString& text) override;
    std::optional<QString> password(const QString& title, const QString& prompt) override;
    std::optional<QString> input(const QString& title, const QString& prompt,
                                 const QString& defaultText) override;
    std::optional<QString> saveFileName(const QString& title, const QString& suggestedName,
                                        const QString& filter) override;
    std::optional<QString> openFileName(const QString& title, const QString& filter) override;
};

} // namespace vt
