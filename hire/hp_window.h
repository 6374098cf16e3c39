#pragma once

#include "hire/hp_contracts.h"
#include "report/output.h"
#include "widgets/child_window.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vt {

class DateField;
class GridModel;

// The hire purchase window: a new contract typed (or taken from a sale), its payment table with
// both rates always shown, and on a saved contract its payments, receipts, early pay-off quote,
// notice letter, repossession and sale.
class THirePurchase : public ChildWindow
{
    Q_OBJECT

public:
    explicit THirePurchase(QWidget* parent = nullptr);
    // A new contract for the hirer, vehicle and price of a saved sale document.
    static THirePurchase* fromSale(const QString& saleNumber, QWidget* parent = nullptr);

    const std::optional<HpContract>& shown() const { return shown_; }
    void openContract(QString number);

protected:
    void firstActivation() override;

private:
    void build();
    void newContract();
    void takeSale(const QString& saleNumber);
    void partyEntered(QLineEdit* code, QLabel* name);
    void vehicleEntered();
    // The contract as typed, with its terms worked out; nullopt with the user told when a number is wrong.
    std::optional<HpContract> typed(bool tell);
    void recompute();
    void saveContract();
    void showStanding();
    void updateQr();
    void recordPayment();
    void payOff();
    void printDocument(const std::optional<LaidOutDocument>& document);
    void notice();
    void repossess();
    void sellVehicle();
    // Runs a state change and shows the contract again, or tells the refusal.
    void afterChange(const std::optional<QString>& refusal);
    void setEditing(bool editing);
    // The settings dialog, for an administrator; the new settings apply at once.
    void changeRules();

    HpRules rules_;
    double vatRate_ = 0;
    std::optional<HpContract> shown_;
    std::optional<HpStanding> standing_;
    QString lastReceipt_;
    QString saleNumber_;

    QLineEdit* number_;
    QPushButton* open_;
    QPushButton* add_;
    QLabel* state_;
    QLineEdit* hirer_;
    QLabel* hirerName_;
    QLineEdit* guarantor_;
    QLabel* guarantorName_;
    QLineEdit* vehicle_;
    QLabel* vehicleName_;
    QComboBox* kind_;
    QLineEdit* cashPrice_;
    QLineEdit* down_;
    QLabel* financed_;
    QLineEdit* months_;
    QLineEdit* rate_;
    QComboBox* rateKind_;
    DateField* date_;
    DateField* firstDue_;
    QLabel* terms_;
    QPushButton* save_;
    QPushButton* printContract_;
    GridModel* model_;
    QTableView* table_;
    QLineEdit* amount_;
    QComboBox* method_;
    QLabel* qr_;
    QPushButton* pay_;
    QPushButton* printReceipt_;
    QPushButton* quote_;
    QPushButton* payOff_;
    QPushButton* notice_;
    QPushButton* repossess_;
    QPushButton* sell_;
    QPushButton* rulesButton_;
    QPushButton* close_;
};

namespace hp_window_texts {
inline const QString kTitle = QStringLiteral("เช่าซื้อ (สัญญา / รับชำระค่างวด)");
inline const QString kBadNumber = QStringLiteral("%1 ต้องเป็นตัวเลข ตั้งแต่ 0 ถึง %2");
// The largest amount the documents can write in words.
inline constexpr double kHighestAmount = 999999999.99;
inline const QString kSaved = QStringLiteral("บันทึกสัญญาเช่าซื้อเลขที่ %1 แล้ว");
inline const QString kNoSale = QStringLiteral("ไม่พบใบขายเลขที่ %1 หรือใบขายนี้ยังไม่มีรายการรถ");
inline const QString kNoPartyCode = QStringLiteral("ไม่พบ รหัสลูกค้านี้..");
inline const QString kNoVehicleCode = QStringLiteral("ไม่พบรหัสรถนี้ในทะเบียนพาหนะ");
inline const QString kPayOffAsk = QStringLiteral("ปิดบัญชีสัญญา %1 ด้วยยอด %2 บาท ณ วันนี้ ?");
inline const QString kRepossessAsk = QStringLiteral("บันทึกการยึดรถคืนตามสัญญา %1 ?");
inline const QString kSellAsk = QStringLiteral("บันทึกการขายรถที่ยึดคืนตามสัญญา %1 ?");
} // namespace hp_window_texts

} // namespace vt
