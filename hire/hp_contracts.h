#pragma once

#include "hire/hp_arithmetic.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace vt {

class Connection;

// What happened to a contract beyond its payments, as stored (hp_state).
enum class HpEvent
{
    None,
    Repossessed,
    BoughtBack,
    Sold,
    PaidOff
};

// A contract's state on a day: the event when there was one, else what its payments say.
enum class HpState
{
    Current,
    Overdue,
    Missed, // the rules' number of consecutive instalments unpaid: the contract may be ended
    Repossessed,
    BoughtBack,
    Sold,
    Closed
};
QString HpStateText(HpState state);

enum class HpPayMethod
{
    Cash,
    Transfer,
    PromptPay
};
QString HpPayMethodText(HpPayMethod method);

struct HpContract
{
    QString number; // empty until saved
    QDate date;
    QString saleNumber; // the sale document it came from, when it did
    QString hirerCode;
    QString hirerName;
    QString guarantorCode;
    QString guarantorName;
    QString vehicleCode;
    QString vehicleName;
    HpVehicleKind kind = HpVehicleKind::UsedCar;
    Satang cashPrice = 0;
    Satang downPayment = 0;
    bool quotedFlat = true; // the rate was given as flat; both are always kept
    HpTerms terms;
    HpEvent event = HpEvent::None;
    QDate eventDate;
    QDate noticeDate; // the notice letter's date, once printed
};

// The contract's terms worked out from what the user typed: the rate as flat or effective.
HpContract WithTerms(HpContract contract, double rate, bool rateIsFlat, int months, const QDate& firstDue,
                     double vatRate);

// Why the contract cannot be saved, in Thai; nullopt when it can.
std::optional<QString> HpContractRefusal(const HpContract& contract, const HpRules& rules);

// The settings of hire purchase (company_options); defaults where none is stored. Throws DbError.
HpRules ReadHpRules(Connection& connection);
void WriteHpRules(Connection& connection, const HpRules& rules);

// VAT on instalments at the company's VAT rate when it is registered for VAT, else none.
double HpVatRate(Connection& connection);

// A save's outcome: the new number, or the refusal in Thai with nothing written (empty when the
// user has already been told, as when no number could be drawn).
struct HpSaved
{
    QString number;
    QString refusal;
};
// Saves a new contract with its payment table under a fresh number, checking it again first,
// under the vehicle's lock. Throws DbError.
HpSaved SaveHpContract(Connection& connection, const HpContract& contract, const HpRules& rules);
std::optional<HpContract> LoadHpContract(Connection& connection, const QString& number);

struct HpStanding
{
    QList<HpInstalment> table;
    QList<Satang> paid; // VAT included, per instalment
    QList<QDate> lateTo;
    HpState state = HpState::Current;
    int missed = 0;           // instalments due by the day and not fully paid
    int daysOverdue = 0;      // since the oldest of them fell due
    Satang overdue = 0;       // their unpaid part, VAT included
    Satang lateCharges = 0;   // accrued on them to the day
    Satang principalLeft = 0; // principal of the instalments not fully paid
    Satang paidTotal = 0;     // received so far on the table, VAT included
    Satang owedTotal = 0;     // still to pay on the table, VAT included
    int oldestUnpaid = 0;     // its number, 0 when all are paid
    QDate sellFrom;           // after a notice: the first day the vehicle may be sold
};
HpStanding StandingOn(Connection& connection, const HpContract& contract, const QDate& day, const HpRules& rules);

struct HpReceiptLine
{
    int instalment = 0;
    Satang amount = 0; // VAT included
    Satang lateFee = 0;
    Satang vat = 0;
};
struct HpReceipt
{
    QString number;
    QString contract;
    QDate date;
    HpPayMethod method = HpPayMethod::Cash;
    Satang amount = 0; // on the instalments, VAT included
    Satang lateFee = 0;
    Satang discount = 0; // early pay-off
    Satang vat = 0;
    Satang total = 0;
    bool taxInvoice = false;
    QList<HpReceiptLine> lines;
};

// Records `amount` received on `day`: late charges of the instalments it reaches first, then the
// instalments from the oldest unpaid on. `paidSeen` is what the contract had received when the
// user looked: when another workstation recorded a payment meanwhile, nothing is written and the
// refusal says so. Returns the receipt or the refusal in Thai. Throws DbError.
std::variant<HpReceipt, QString> RecordHpPayment(Connection& connection, const QString& contract, Satang amount,
                                                 HpPayMethod method, const QDate& day, Satang paidSeen,
                                                 const HpRules& rules);
// Closes the contract on `day` with the early pay-off amount (the hirer buying the vehicle back
// after repossession does the same). Refusals as RecordHpPayment.
std::variant<HpReceipt, QString> PayOffHpContract(Connection& connection, const QString& contract,
                                                  HpPayMethod method, const QDate& day, Satang paidSeen,
                                                  const HpRules& rules);
std::optional<HpReceipt> LoadHpReceipt(Connection& connection, const QString& number);

// The notice letter's date is kept from its first printing; the vehicle may be sold from that day
// plus the notice days. Refused unless the instalments missed reach the rules' number.
std::optional<QString> RecordHpNotice(Connection& connection, const QString& contract, const QDate& day,
                                      const HpRules& rules);
// Repossession after a notice; sale of the repossessed vehicle only from the notice's sell-from day.
std::optional<QString> RecordHpRepossession(Connection& connection, const QString& contract, const QDate& day,
                                            const HpRules& rules);
std::optional<QString> RecordHpSale(Connection& connection, const QString& contract, const QDate& day,
                                    const HpRules& rules);

namespace hp_texts {
inline const QString kChangedMeanwhile =
    QStringLiteral("สัญญานี้มีการรับชำระจากเครื่องอื่นแล้ว ข้อมูลจะถูกปรับปรุงให้เป็นปัจจุบัน ยังไม่ได้บันทึกการรับชำระ");
inline const QString kNoContract = QStringLiteral("ไม่พบสัญญาเช่าซื้อเลขที่ %1");
inline const QString kNotActive = QStringLiteral("สัญญา %1 อยู่ในสถานะ %2 รับชำระค่างวดไม่ได้");
inline const QString kAmountNotPositive = QStringLiteral("ยอดรับชำระต้องมากกว่าศูนย์");
inline const QString kAmountTooLarge =
    QStringLiteral("ยอดรับชำระ %1 บาท เกินยอดค้างชำระทั้งสัญญา %2 บาท  หากต้องการปิดบัญชีให้ใช้ ปิดบัญชีก่อนกำหนด");
inline const QString kNotEnoughMissed =
    QStringLiteral("สัญญา %1 ค้างชำระ %2 งวด ยังไม่ครบ %3 งวดติดต่อกัน จึงยังบอกเลิกสัญญาไม่ได้");
inline const QString kNoNotice = QStringLiteral("สัญญา %1 ยังไม่ได้พิมพ์หนังสือบอกกล่าว ยังยึดรถไม่ได้");
inline const QString kNotRepossessed = QStringLiteral("สัญญา %1 ยังไม่ได้ยึดรถ จึงขายรถไม่ได้");
inline const QString kTooEarlyToSell =
    QStringLiteral("ขายรถที่ยึดคืนได้ตั้งแต่วันที่ %1 (ครบ %2 วันนับจากหนังสือบอกกล่าว) ยังไม่ได้บันทึก");
} // namespace hp_texts

} // namespace vt
