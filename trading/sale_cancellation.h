#pragma once

#include <QString>
#include <optional>

namespace vt {

class Connection;

// A tax document once issued keeps its number for good: it is cancelled, never removed, so the
// series shows no gap the Revenue Department would ask about. The mark sits beside the document
// (tax_doc_status), keyed by its table and number.
struct TaxCancellation
{
    QString date; // Thai date text
    QString reason;
    QString user; // login name
};

// The cancellation of the document, when it is cancelled.
std::optional<TaxCancellation> ReadCancellation(Connection& connection, const QString& table,
                                                const QString& number);
// The earlier document this one replaces; empty when it names none.
QString ReadReplacedDocument(Connection& connection, const QString& table, const QString& number);
// Names the earlier document of the same table this one replaces (empty: none). Throws DbError.
void WriteReplacedDocument(Connection& connection, const QString& table, const QString& number,
                           const QString& replaced);

// Records the cancellation, inside the caller's transaction under the document's lock.
void MarkCancelled(Connection& connection, const QString& table, const QString& number, const QString& date,
                   const QString& reason, const QString& user);

// Whether a sale of this number is a tax document (a sale with VAT, kind 2).
bool IsTaxSaleNumber(const QString& number);

enum class CancelOutcome
{
    Cancelled,
    AlreadyCancelled,
    NotTaxDocument,
    HasNotes,   // a credit or debit note names it: it is corrected by notes from then on
    SettledBill // its bill was saved as received
};

// Cancels a VAT sale in one transaction under the document's lock, every check read again there:
// the document keeps its number and lines, its lines post no stock from then on (the vehicles are
// back in stock), it goes into no bill, and the date, reason and user are recorded.
// DeletedByOtherUser when it is gone.
CancelOutcome CancelTaxSale(Connection& connection, const QString& number, const QString& date,
                            const QString& reason, const QString& user);

// Whether the clerk may delete a tax document at all: only a level-1 user, and only where the
// company allows it (company_options "delete_tax_docs" = "1"). Otherwise it is cancelled.
bool MayDeleteTaxDocuments(Connection& connection, int userLevel);
bool TaxDocumentDeleteAllowed(Connection& connection);
void SetTaxDocumentDeleteAllowed(Connection& connection, bool allowed);

namespace cancel_texts {
inline const QString kCancel = QStringLiteral("ยกเลิก");
inline const QString kReasonTitle = QStringLiteral("ยกเลิกใบกำกับภาษี");
inline const QString kReasonPrompt = QStringLiteral("สาเหตุที่ยกเลิก (เลขที่ใบสำคัญยังคงอยู่ในระบบ ไม่ถูกลบ)");
inline const QString kReasonMissing = QStringLiteral("ต้องระบุสาเหตุที่ยกเลิก ... ยังไม่ได้ยกเลิกใบสำคัญ");
inline const QString kConfirm = QStringLiteral("ยืนยันการยกเลิกใบกำกับภาษี %1 หรือไม่ ?\n"
                                               "ใบสำคัญจะคงเลขที่และรายการไว้ พิมพ์คำว่า \"ยกเลิก\" กำกับ "
                                               "และรถในรายการจะกลับเข้าสต็อก");
inline const QString kConfirmJob = QStringLiteral("ยืนยันการยกเลิกใบสำคัญซ่อม %1 หรือไม่ ?\n"
                                                  "ใบสำคัญจะคงเลขที่และรายการไว้ พิมพ์คำว่า \"ยกเลิก\" กำกับ "
                                                  "และอะไหล่ที่เบิกจะกลับเข้าสต็อก");
inline const QString kAlreadyCancelled = QStringLiteral("ใบสำคัญ %1 ถูกยกเลิกไปแล้ว");
inline const QString kNotTaxDocument = QStringLiteral("ใบสำคัญ %1 ไม่ใช่ใบกำกับภาษี ... ลบได้ตามปกติ");
inline const QString kHasNotes =
    QStringLiteral("ใบกำกับภาษี %1 มีใบลดหนี้ / ใบเพิ่มหนี้ อ้างถึงแล้ว ... ยกเลิกหรือแก้ไขไม่ได้ "
                   "ให้แก้ไขด้วยใบลดหนี้ / ใบเพิ่มหนี้");
inline const QString kCancelledDocument =
    QStringLiteral("ใบสำคัญนี้ถูกยกเลิกแล้ว ... แก้ไขหรือลบไม่ได้  ยังไม่ได้บันทึกข้อมูล");
inline const QString kDeleteRefused =
    QStringLiteral("ใบกำกับภาษีลบไม่ได้ เพื่อไม่ให้เลขที่ใบสำคัญขาดหาย ... ให้ใช้ \"ยกเลิก\" แทน");
inline const QString kReplacedMissing =
    QStringLiteral("ไม่พบใบกำกับภาษีเลขที่ %1 ที่ระบุว่าออกแทน ... ยังไม่ได้บันทึกข้อมูล");
inline const QString kReplacedNotCancelled =
    QStringLiteral("ใบกำกับภาษี %1 ยังไม่ได้ยกเลิก ... ใบที่ออกแทนต้องอ้างถึงใบที่ยกเลิกแล้ว  ยังไม่ได้บันทึกข้อมูล");
inline const QString kReplacesCaption = QStringLiteral("ออกแทนใบกำกับภาษีเลขที่");
inline const QString kCancelledLabel = QStringLiteral("ยกเลิก %1 โดย %2 : %3");
} // namespace cancel_texts

} // namespace vt
