#pragma once

#include "data/sql.h"
#include "widgets/child_window.h"
#include "widgets/record_toolbar.h"

class QLineEdit;

namespace vt {

class RecordGrid;

// The vehicle types the registry takes its type names from. Rows are addressed by their
// engine-given identity, so a type's code can be corrected in place.
class TRef_Book_Type : public ChildWindow
{
    Q_OBJECT

public:
    explicit TRef_Book_Type(QWidget* parent = nullptr);

    RecordToolbar* toolbar() const { return toolbar_; }
    QLineEdit* codeField() const { return code_; }
    QLineEdit* nameField() const { return name_; }
    RecordGrid* grid() const { return grid_; }
    int currentRow() const { return current_; }

protected:
    void firstActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void showRow(int row);
    void setMode(EditMode mode);
    void add();
    void edit();
    void cancel();
    void save();
    bool write();
    void remove();
    void refresh();
    void codeEntered();

    RecordToolbar* toolbar_;
    QLineEdit* code_;
    QLineEdit* name_;
    RecordGrid* grid_;
    Rows list_;
    int current_ = -1;
    int rememberedRow_ = -1;
    QVariant rememberedAuto_;
};

namespace ref_book_type_texts {
inline const QString kCaption = QStringLiteral("ประเภทพาหนะ");
inline const QString kDuplicate = QStringLiteral("รหัสข้อมูลซ้ำ ...");
inline const QString kNoCode = QStringLiteral("ไม่มีข้อมูลรหัส ... ");
inline const QString kCancelled = QStringLiteral("ข้อมูล ถูกยกเลิก... ");
inline const QString kDeleteQuestion = QStringLiteral("ต้องการลบข้อมูลนี้ ?");
} // namespace ref_book_type_texts

} // namespace vt
