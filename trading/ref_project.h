#pragma once

#include "data/sql.h"
#include "widgets/child_window.h"
#include "widgets/record_toolbar.h"

#include <QSqlRecord>
#include <optional>

class QPushButton;
class QStackedWidget;

namespace vt {

class CaretakerPickerPage;
class PicturePage;
class TypePickerPage;
class VehicleForm;
class VehicleSearchPage;

// The vehicle registry: one vehicle at a time in code order, with its photograph, its registration
// and insurance status and the quantity on hand computed from the documents.
class TRef_Project : public ChildWindow
{
    Q_OBJECT

public:
    explicit TRef_Project(QWidget* parent = nullptr);

    VehicleForm* form() const { return form_; }
    RecordToolbar* toolbar() const { return toolbar_; }
    QPushButton* pictureButton() const { return pictureButton_; }
    VehicleSearchPage* searchPage() const { return search_; }
    TypePickerPage* typePage() const { return types_; }
    CaretakerPickerPage* caretakerPage() const { return caretakers_; }
    PicturePage* picturePage() const { return pictures_; }
    QWidget* currentPage() const;
    // "normal", "add" or "edit".
    EditMode mode() const;

protected:
    void firstActivation() override;

private:
    void connectToolbar();
    void connectPages();
    // Shows the vehicle with this code; none (an empty form) when there is no such vehicle.
    void showVehicle(const std::optional<QString>& wanted);
    void showPicture(const QString& pictureCode);
    void setMode(EditMode mode);
    void showPage(QWidget* page);

    void add();
    void edit();
    void cancel();
    void save();
    bool writeVehicle();
    void offerCurrentVehicle();
    void remove();
    void refresh();
    void enterPressed(const QString& column);
    void codeLeft();
    bool codeIsTaken();

    VehicleForm* form_;
    RecordToolbar* toolbar_;
    QPushButton* pictureButton_;
    QPushButton* catalogButton_;
    QStackedWidget* pages_;
    VehicleSearchPage* search_;
    TypePickerPage* types_;
    CaretakerPickerPage* caretakers_;
    PicturePage* pictures_;

    // The code of the vehicle shown; empty when none. Moves are queries from it, so no list of
    // every vehicle is held.
    QString current_;
    QString editedCode_;
    QSqlRecord shownRecord_;
    QSqlRecord editedRecord_; // as it was read when editing began
    bool checkingCode_ = false;
};

namespace ref_project_texts {
inline const QString kCaption = QStringLiteral("ทะเบียนพาหนะ");
inline const QString kCodeExists = QStringLiteral("มีรหัสนี้อยู่แล้ว...");
inline const QString kCodeTakenOnSave = QStringLiteral("มีรหัสนี้อยู่แล้ว... ยังไม่ได้บันทึกข้อมูล");
inline const QString kNoCode = QStringLiteral("ไม่มีข้อมูลรหัส ... ");
inline const QString kDeleteQuestion = QStringLiteral("ต้องการลบข้อมูลนี้ ?");
// "%1" is the field's caption.
inline const QString kNotANumber = QStringLiteral("\"%1\" ต้องเป็นตัวเลข ... ยังไม่ได้บันทึกข้อมูล");
inline const QString kDeletedMeanwhile = QStringLiteral("ข้อมูลถูกลบโดยผู้ใช้คนอื่น ... ยังไม่ได้บันทึกข้อมูล");
} // namespace ref_project_texts

} // namespace vt
