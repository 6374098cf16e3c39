#pragma once

#include <QHash>
#include <QImage>
#include <QSqlRecord>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vt {

class DateField;
class StatusLamps;

// The registry's main page: every field of a vehicle with its caption, the pickers' "?" buttons,
// the caretaker's name, the quantity on hand, both status lamps and the photograph. It shows and
// returns texts; what they mean is the window's business.
class VehicleForm : public QWidget
{
    Q_OBJECT

public:
    explicit VehicleForm(QWidget* parent = nullptr);

    // Texts of every field from a `project` row.
    void showRecord(const QSqlRecord& record);
    // Every field emptied; the price and rate fields and the quantity show "0".
    void clear();
    void setEditable(bool editable, bool codeEditable);

    QString text(const QString& column) const;
    void setText(const QString& column, const QString& text);
    // Texts of every field that is written, by column.
    QHash<QString, QString> typedTexts() const;
    // Every typed date whole and real; otherwise the user is told which one, and false.
    bool checkDates();
    QWidget* field(const QString& column) const;
    // The caption the field of this column goes by; empty for a column without one.
    static QString captionOf(const QString& column);
    // The field after this one in Enter order; nullptr after the last.
    QWidget* fieldAfter(const QString& column) const;

    void setCaretakerName(const QString& name);
    QString caretakerName() const;
    void setQuantity(double quantity, const QString& unit);
    QString quantityText() const;
    StatusLamps* registrationStatus() const { return registration_; }
    StatusLamps* insuranceStatus() const { return insurance_; }
    // `found` false shows the placeholder with the not-found caption.
    void showPicture(const QImage& image, bool found);
    QString pictureCaption() const;
    QImage picture() const { return picture_; }

    QPushButton* searchButton() const { return searchButton_; }
    QPushButton* typeButton() const { return typeButton_; }
    QPushButton* caretakerButton() const { return caretakerButton_; }

Q_SIGNALS:
    // Enter was pressed in the field of this column.
    void enterPressed(const QString& column);
    // The focus left the code field for another field of the program.
    void codeLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildField(const QString& column, const QString& caption = {});
    static QString lineText(const QLineEdit* line);
    void updatePictureBox();

    QHash<QString, QLineEdit*> lines_;
    QList<DateField*> dates_;
    QPlainTextEdit* damage_ = nullptr;
    QStringList enterOrder_;
    QLineEdit* caretakerName_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* pictureCaption_ = nullptr;
    QLabel* pictureBox_ = nullptr;
    QImage picture_;
    StatusLamps* registration_ = nullptr;
    StatusLamps* insurance_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* typeButton_ = nullptr;
    QPushButton* caretakerButton_ = nullptr;
};

namespace vehicle_form_texts {
inline const QString kPictureCaption = QStringLiteral("รหัสรูป");
inline const QString kPictureNotFound = QStringLiteral("ไม่พบรูป ...");
inline const QString kRegistrationIdle = QStringLiteral("อายุทะเบียน");
inline const QString kInsuranceIdle = QStringLiteral("อายุประกันภัย");
inline const QString kQuantityHint = QStringLiteral("จำนวนนี้จะเกิดจาก รายการที่นำเข้า หรือ จำหน่าย ");
} // namespace vehicle_form_texts

} // namespace vt
