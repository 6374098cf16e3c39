#pragma once

#include "data/numbering.h"
#include "data/sql.h"
#include "data/tax_document.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <optional>

namespace vt {

class Connection;

// Credit and debit notes of sales (ใบลดหนี้, ใบเพิ่มหนี้): a sale's tax invoice, once issued, is
// corrected only by a note that names it. A note states the value the invoice now stands at, the
// value it should have, the difference and its VAT. Amounts are whole satang.
enum class NoteKind
{
    Credit,
    Debit
};
QString NoteKindCode(NoteKind kind); // "C", "D" as stored in tax_note.note_kind
QString NoteTitle(NoteKind kind);    // "ใบลดหนี้", "ใบเพิ่มหนี้"

qint64 ToSatang(double baht);
inline double SatangToBaht(qint64 satang)
{
    return double(satang) / 100;
}

struct NoteAmounts
{
    qint64 original = 0;   // the invoice's value before VAT as it stands (earlier notes applied)
    qint64 correct = 0;    // what it should be
    qint64 difference = 0; // always positive: the kind says which way
    qint64 vat = 0;        // of the difference, rounded to the satang, halves away from zero
    qint64 total = 0;      // difference and VAT
};
NoteAmounts NoteAmountsFor(qint64 original, qint64 correct, double taxRate);
// Why these values make no note of the kind (a credit note must lower the value, not below zero;
// a debit note must raise it); empty when they do.
QString NoteAmountRefusal(NoteKind kind, qint64 original, qint64 correct);

// The reasons offered, the last being "อื่น ๆ" (free text).
QStringList NoteReasons(NoteKind kind);
inline const QString kOtherReason = QStringLiteral("อื่น ๆ");

// A sale as a note must name it.
struct NotedInvoice
{
    QString number;
    QString date;
    QString partyCode;
    QString partyName;
    double taxRate = 0;  // 7 for a tax invoice, 0 for a sale without VAT
    qint64 issued = 0;   // the value before VAT as issued
    qint64 standing = 0; // issued, with every earlier note applied
    bool cancelled = false;
    // Vehicle lines still out of stock: what a credit note can take back (auto, pro_no, pro_name).
    QList<QSqlRecord> returnable;
};
std::optional<NotedInvoice> ReadNotedInvoice(Connection& connection, const QString& number);

struct NoteRequest
{
    NoteKind kind = NoteKind::Credit;
    QString invoice;
    QString date; // Thai date text
    QString reason;
    QString reasonCode;  // position in NoteReasons, from "0"
    qint64 standing = 0; // the invoice's standing value the user saw; the save refuses when it moved
    qint64 correct = 0;
    std::optional<int> returnedLine; // a credit note's vehicle line taken back into stock
    QString user;
};

// The series a note is numbered in: its kind's prefix and the invoice's kind digit.
NumberSeries NoteSeries(Connection& connection, NoteKind kind, const QString& invoice);

struct NoteSaveResult
{
    std::optional<QString> number; // set when saved
    QString refusal;               // why not, when the user has not been told already
};
// Saves a note under a fresh number in one transaction under the invoice's lock, everything checked
// again there (the invoice still there and not cancelled, its standing value unchanged, the amounts,
// the returned line still out); a returned vehicle's line stops posting stock, which brings it back.
// Nothing changes when refused. Throws DbError on an engine failure.
NoteSaveResult SaveSaleNote(Connection& connection, const NoteRequest& request);

QSqlRecord ReadSaleNote(Connection& connection, const QString& number);
// Notes whose number, invoice number or customer name contains `text`, newest first.
Rows FindSaleNotes(Connection& connection, const QString& text);
// The VAT notes dated in the period, as the sales tax report lists them: a credit note below zero.
TaxDocuments NoteTaxDocuments(Connection& connection, const QDate& from, const QDate& to);

namespace note_texts {
inline const QString kInvoiceMissing = QStringLiteral("ไม่พบใบกำกับภาษีเลขที่ %1 ... ยังไม่ได้บันทึกข้อมูล");
inline const QString kInvoiceCancelled =
    QStringLiteral("ใบกำกับภาษี %1 ถูกยกเลิกแล้ว ... ออกใบลดหนี้ / ใบเพิ่มหนี้ ไม่ได้");
inline const QString kStandingChanged =
    QStringLiteral("มูลค่าของใบกำกับภาษี %1 เปลี่ยนไปแล้ว (มีใบลดหนี้ / ใบเพิ่มหนี้ ใบอื่นบันทึกก่อน) "
                   "... ตรวจสอบมูลค่าเดิมแล้วบันทึกใหม่");
inline const QString kCreditNotLower = QStringLiteral("ใบลดหนี้ : มูลค่าที่ถูกต้องต้องน้อยกว่ามูลค่าเดิม");
inline const QString kCreditBelowZero =
    QStringLiteral("ใบลดหนี้ลดได้ไม่เกินมูลค่าตามใบกำกับภาษีเดิม ... มูลค่าที่ถูกต้องต้องไม่ต่ำกว่า 0");
inline const QString kDebitNotHigher = QStringLiteral("ใบเพิ่มหนี้ : มูลค่าที่ถูกต้องต้องมากกว่ามูลค่าเดิม");
inline const QString kNoReason = QStringLiteral("ต้องระบุเหตุที่ออกใบลดหนี้ / ใบเพิ่มหนี้");
inline const QString kReturnNotCredit = QStringLiteral("รับคืนรถได้เฉพาะใบลดหนี้");
inline const QString kReturnGone =
    QStringLiteral("รายการรถที่จะรับคืนไม่อยู่ในใบกำกับภาษีนี้ หรือรับคืนไปแล้ว ... ยังไม่ได้บันทึกข้อมูล");
} // namespace note_texts

} // namespace vt
