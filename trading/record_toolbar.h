#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QHBoxLayout;

namespace vt {

// The row of buttons of a one-record-at-a-time window, with the mode lamp, and the rule of which
// of them work in which mode.
class RecordToolbar : public QWidget
{
    Q_OBJECT

public:
    struct Captions
    {
        QString add = QStringLiteral("เ&พิ่ม");
        QString edit = QStringLiteral("แ&ก้ไข");
        QString remove = QStringLiteral("ล&บ");
        QString cancel = QStringLiteral("&ยกเลิก");
        QString save = QStringLiteral("บัน&ทึก");
        QString close = QStringLiteral("เ&ลิก");
    };

    explicit RecordToolbar(const Captions& captions, QWidget* parent = nullptr);

    // "normal": browsing buttons and navigation; "add" or "edit": cancel and save only.
    void setMode(const QString& mode);
    const QString& mode() const { return mode_; }
    bool browsing() const { return mode_ == kNormal; }
    // Puts a window's own button just before cancel.
    void insertButton(QPushButton* button);

    QPushButton* add;
    QPushButton* edit;
    QPushButton* remove;
    QPushButton* refresh;
    QPushButton* first;
    QPushButton* prior;
    QPushButton* next;
    QPushButton* last;
    QPushButton* cancel;
    QPushButton* save;
    QPushButton* close;

    static inline const QString kNormal = QStringLiteral("normal");
    static inline const QString kAdd = QStringLiteral("add");
    static inline const QString kEdit = QStringLiteral("edit");

private:
    QHBoxLayout* layout_;
    QLabel* lamp_;
    QString mode_;
};

} // namespace vt
