#pragma once

#include <QString>
#include <optional>

namespace vt {

// The Revenue Department numbers a VAT-registered business's places with five digits: "00000" is
// the head office, any other number a branch.
inline const QString kHeadOfficeBranch = QStringLiteral("00000");

// A taxpayer as a full tax invoice must name the seller and a registered buyer: the 13-digit
// identification number and the head office or branch the invoice is issued from or to.
struct TaxIdentity
{
    QString taxId; // empty for a buyer without one (a private person)
    QString branch = kHeadOfficeBranch;

    bool hasTaxId() const { return !taxId.isEmpty(); }
    bool isHeadOffice() const { return branch.isEmpty() || branch == kHeadOfficeBranch; }
    // "สำนักงานใหญ่" or "สาขาที่ 00001", as the invoice prints it.
    QString branchText() const;
    // The tax-number line of a document: the number followed by the head office or branch; empty
    // without a number.
    QString documentLine() const;
    // Nothing worth keeping: no number and the head office.
    bool isEmpty() const { return !hasTaxId() && isHeadOffice(); }

    friend bool operator==(const TaxIdentity&, const TaxIdentity&) = default;
};

// Thirteen digits whose last is the check digit of the first twelve: each digit times 13 down to 2,
// summed, modulo 11, subtracted from 11, modulo 10.
bool IsValidTaxId(const QString& taxId);

// What the user typed and chose in the tax-number and branch fields.
struct TaxIdentityInput
{
    QString taxId;
    bool headOffice = true;
    QString branchNumber; // read only when a branch is chosen
};

// The identity as typed: surrounding blanks dropped, the head office stored as "00000".
TaxIdentity TaxIdentityFromInput(const TaxIdentityInput& input);

enum class TaxIdentityField
{
    TaxId,
    Branch
};

struct TaxIdentityRefusal
{
    TaxIdentityField field;
    QString message;
};

// Why the input cannot be saved, naming the field; nullopt when it can. An empty number is
// allowed (a private buyer); a chosen branch is five digits other than the head office's "00000".
std::optional<TaxIdentityRefusal> CheckTaxIdentity(const TaxIdentityInput& input);

namespace tax_identity_texts {
inline const QString kTaxIdCaption = QStringLiteral("เลขประจำตัวผู้เสียภาษี");
inline const QString kBranchCaption = QStringLiteral("สำนักงานใหญ่ / สาขาที่");
inline const QString kHeadOffice = QStringLiteral("สำนักงานใหญ่");
inline const QString kBranch = QStringLiteral("สาขาที่");
inline const QString kBadTaxId =
    QStringLiteral("ข้อมูล เลขประจำตัวผู้เสียภาษี ไม่ถูกต้อง ... ต้องเป็นตัวเลข 13 หลัก และหลักสุดท้ายต้องตรงกับเลขตรวจสอบ");
inline const QString kBadBranch =
    QStringLiteral("ข้อมูล สาขาที่ ไม่ถูกต้อง ... ต้องเป็นตัวเลข 5 หลัก ตั้งแต่ 00001 (สำนักงานใหญ่ให้เลือก สำนักงานใหญ่)");
} // namespace tax_identity_texts

} // namespace vt
