#pragma once

#include "data/sql.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vt {

class Connection;

// Which side of billing: bills the lot sends its customers (sales in invoice), or bills its
// suppliers send the lot (vehicle purchases in order0, parts purchases in ordersv).
enum class BillSide
{
    Debtor,
    Creditor
};

// The money status FG_OK of a billed document, as the status choice offers it.
enum class MoneyStatus
{
    NotDealtWith = 0,
    Received = 1,
    Waiting = 2
};
QString MoneyStatusText(int status);

// The debtor list of a due-date period (Thai date texts, both ends included): one row per sale of
// the series digit ("1" delivery orders, "2" tax invoices) and money status, in customer order.
// Columns p_bill, cust_name, sum_total, inv_no, cust_no.
Rows DebtorBillList(Connection& connection, const QString& from, const QString& to, const QString& series,
                    int moneyStatus);
// The sales of one bill that fall due in the period, billed documents (FG_BILL 1) left out.
Rows DebtorBillDocuments(Connection& connection, const QString& bill, const QString& from, const QString& to);

// The creditor list of a due month ("04", "2549") and kind digit ("3" without VAT, "4" with VAT):
// one row per bill in bill order, columns p_bill, cust_no, cust_name (at most 50 characters) and
// s_total, the total of the bill's documents.
Rows CreditorBillList(Connection& connection, const QString& month, const QString& year, const QString& kind);
// The purchases of one bill, vehicles' then parts', billed documents (FG_BILL 1) left out.
Rows CreditorBillDocuments(Connection& connection, const QString& bill);

// Amounts added as whole ten-thousandths, each rounded to four decimals first.
double BillSum(const Rows& rows, const QString& column);

// The bill number as printed: 042041C0001 → 0-42-04-1-C0001.
QString BillNumberText(const QString& bill);
// The stored key of a bill number typed either way; nullopt when it is neither form.
std::optional<QString> StoredBillKey(const QString& text);

// "มกราคม" … "ธันวาคม" for "01" … "12"; anything else reads as December, as the reports always had it.
QString ThaiMonthName(const QString& month);
// "เดือน เมษายน พ.ศ. 2549" from a bill key's month and year.
QString BillMonthLine(const QString& bill);

// How a bill was paid: the payment panel's boxes, kept in one pbill row per bill key.
struct BillPayment
{
    double cash = 0;
    double cheque = 0;
    QString bank;
    QString branch;
    QString chequeNumber;
    QString payDate; // Thai date text, blank when not given

    bool isEmpty() const;
};
// The payment recorded for the bill; empty when there is none.
BillPayment ReadBillPayment(Connection& connection, const QString& bill);
// The day the bill was saved as received, when every one of `documents` (the bill's, as read) was
// settled through it; nullopt while any is not.
std::optional<QString> SettledBillDate(Connection& connection, const QString& bill, const Rows& documents);
// What is wrong with a payment as typed, in Thai; nullopt when it may be saved.
std::optional<QString> CheckBillPayment(const BillPayment& payment);

// Sets the money status of every document of one bill and records its payment, in one
// transaction under the documents' locks. Status "received" also sets FG_MONEY, which keeps the
// documents from being changed until the bill's status changes again. The documents are read again inside it
// (debtor side: those due in the period). Returns the numbers written. Throws DbError when the engine
// refuses; then nothing has changed.
QStringList SaveBillStatus(Connection& connection, BillSide side, const QString& bill, const QString& from,
                           const QString& to, int status, const BillPayment& payment);

namespace bill_texts {
inline const QString kCannotSave = QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ ");
inline const QString kNoDebtorBills = QStringLiteral("ไม่พบข้อมูลการวางบิลนี้..");
inline const QString kNoCreditorBills = QStringLiteral("ไม่พบข้อมูลการรับวางบิลนี้..");
inline const QString kNoDocuments = QStringLiteral("บิลนี้ไม่มีใบส่งของ ... ไม่ได้บันทึกสถานะ");
inline const QString kBadCash = QStringLiteral("จำนวนเงินสดไม่ถูกต้อง");
inline const QString kBadCheque = QStringLiteral("จำนวนเงินตามเช็คไม่ถูกต้อง");
inline const QString kChequeNumberTooLong = QStringLiteral("เลขที่เช็คยาวเกิน 7 ตัวอักษร");
inline const QString kBankTooLong = QStringLiteral("ชื่อธนาคารหรือสาขายาวเกิน 40 ตัวอักษร");
inline const QString kBadPayDate = QStringLiteral("วันที่สั่งจ่ายไม่ถูกต้อง");
} // namespace bill_texts

} // namespace vt
