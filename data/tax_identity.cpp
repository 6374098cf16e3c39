#include "data/tax_identity.h"

namespace vt {

namespace texts = tax_identity_texts;

namespace {

// Only the digits 0–9: Thai and other digits are not how the Revenue Department writes numbers.
bool isDigits(const QString& text, qsizetype length)
{
    if (text.size() != length)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString TaxIdentity::branchText() const
{
    return isHeadOffice() ? texts::kHeadOffice : texts::kBranch + QLatin1Char(' ') + branch;
}

QString TaxIdentity::documentLine() const
{
    if (!hasTaxId())
        return {};
    return texts::kTaxIdCaption + QStringLiteral("  ") + taxId + QStringLiteral("  ") + branchText();
}

bool IsValidTaxId(const QString& taxId)
{
    if (!isDigits(taxId, 13))
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (taxId.at(i).unicode() - u'0') * (13 - i);
    return taxId.at(12).unicode() - u'0' == (11 - sum % 11) % 10;
}

TaxIdentity TaxIdentityFromInput(const TaxIdentityInput& input)
{
    return {input.taxId.trimmed(), input.headOffice ? kHeadOfficeBranch : input.branchNumber.trimmed()};
}

std::optional<TaxIdentityRefusal> CheckTaxIdentity(const TaxIdentityInput& input)
{
    const TaxIdentity identity = TaxIdentityFromInput(input);
    if (identity.hasTaxId() && !IsValidTaxId(identity.taxId))
        return TaxIdentityRefusal{TaxIdentityField::TaxId, texts::kBadTaxId};
    if (!input.headOffice && (!isDigits(identity.branch, 5) || identity.branch == kHeadOfficeBranch))
        return TaxIdentityRefusal{TaxIdentityField::Branch, texts::kBadBranch};
    return std::nullopt;
}

} // namespace vt
