#pragma once

#include "data/tax_identity.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace vt {

class Connection;

// The option columns of the settings rows hold the position of the chosen option ("0", "1", …);
// each enum lists its options in that order. A stored value that names no option reads as the
// first one, as an empty value does.
enum class TaxSystem
{
    FlatRate,
    ValueAdded
};
enum class VatType
{
    PricesExcludeVat,
    PricesIncludeVat
};
enum class PrintStyle
{
    OnForm,
    BlankPaper
};
enum class PaperSize
{
    Short,
    Long
};
enum class PrintPreview
{
    PreviewFirst,
    PrintAtOnce
};
enum class BusinessKind
{
    VideoDiscs,
    Books,
    Other
};
enum class CashDrawerPort
{
    Com1,
    Com2
};

// The three one-row settings tables (velmosys, rent_sys, sevrsys) as one typed value. Columns that
// the settings window writes twice (print style, logo, sales paper, trade preview) keep one field
// per table, because the trading side and the rental side each read their own.
struct CompanySettings
{
    QString rowKey; // OF_NO, shared by the three rows

    // Company particulars (velmosys).
    QString name;
    QString address1;
    QString address2;
    QString address3;
    QString province; // OF_ADD4
    QString postcode;
    QString address5;
    QString taxId;
    // Kept in company_tax beside the fixed settings rows: "00000" the head office, else the branch
    // number the company issues its tax invoices from.
    QString branch = kHeadOfficeBranch;
    QString phone;
    QString fax;
    QString email;
    QString pageHead; // OF_PHEAD
    QString state;

    // Trading documents (velmosys).
    PrintStyle tradePrintStyle = PrintStyle::OnForm;
    bool tradeLogo = false;
    // LINE5: the sales document layout. The settings window offers 0 short paper, 1 long paper and
    // 2 the second long-paper layout; printing knows further codes. -1 when it is not a number.
    int salesLayout = 0;
    // None when the stored value names no option: trading documents then print nothing.
    std::optional<PrintPreview> tradePreview = PrintPreview::PreviewFirst;
    double marginTop = 0; // millimetres
    double marginLeft = 0;
    // The rental forms' own margins (PRN_TOP, PRN_LEFT of rent_sys). None, or both 0 as older data
    // folders keep them: the forms take the trading margins.
    std::optional<double> rentalMarginTop;
    std::optional<double> rentalMarginLeft;
    bool rentalHasOwnMargins() const
    {
        return rentalMarginTop.value_or(0) != 0 || rentalMarginLeft.value_or(0) != 0;
    }
    double rentalTop() const { return rentalHasOwnMargins() ? rentalMarginTop.value_or(0) : marginTop; }
    double rentalLeft() const { return rentalHasOwnMargins() ? rentalMarginLeft.value_or(0) : marginLeft; }
    TaxSystem taxSystem = TaxSystem::FlatRate;
    VatType vatType = VatType::PricesExcludeVat;

    // Rental side and the vehicle trading prefixes (rent_sys).
    BusinessKind business = BusinessKind::VideoDiscs;
    QString businessName;
    QString rentalPrefix;          // PREFIX1
    QString returnPrefix;          // PREFIX2
    QString vehiclePurchasePrefix; // PREFIX3
    QString vehicleSalePrefix;     // PREFIX4
    QString finePrefix;            // PREFIX5
    QString creditNotePrefix;      // PREFIX6
    QString debitNotePrefix;       // PREFIX7
    PrintStyle rentalPrintStyle = PrintStyle::OnForm;
    bool rentalLogo = false;
    PaperSize rentalPaper = PaperSize::Short; // LINE3, rental and fine documents
    PaperSize returnPaper = PaperSize::Short; // LINE4
    QString rentalHeading;
    QString rentalRemark;
    QString returnHeading;
    QString returnRemark;
    QString fineHeading;
    QString fineRemark;
    PrintPreview rentalPreview = PrintPreview::PreviewFirst;
    PrintPreview rentalCopyOfTradePreview = PrintPreview::PreviewFirst; // VIEW2
    int rentalCopyOfSalesLayout = 0;                                    // PAPER_SALE
    int cardLayout = 0;                                                 // LINE8, layouts 1 … 5 as 0 … 4
    int skin = 0;                                                       // SKIN_RENT, skins 1 … 3 as 0 … 2
    bool cashDrawerInUse = false;
    // None when the stored value names no port: the drawer then keeps the port it used last.
    std::optional<CashDrawerPort> cashDrawerPort;

    // Service side (sevrsys).
    QString partsPurchasePrefix; // PREFIX3
    QString repairPrefix;        // PREFIX9
    double repairSheetMarginTop = 0;
    double repairSheetMarginLeft = 0;
    // BLANK: "0" prints the repair sheet on blank paper, any other value on a pre-printed form.
    bool repairSheetOnBlankPaper = true;
    // CATAGORY: the wording of the service side, "0" … "2" (see ServiceWording).
    QString serviceWording;
    // F_PER1: the repair window's tax system once it has printed a repair sheet.
    TaxSystem taxSystemAfterRepairSheet = TaxSystem::ValueAdded;

    // The rows as ReadCompanySettings found them (keyed by table name) and the branch it read: a save
    // carries them, and is refused when another workstation changed the settings since. Empty for a
    // value not read from the database, which is then written by its key alone.
    QHash<QString, QSqlRecord> rowsAsRead;
    std::optional<QString> branchAsRead;

    TaxIdentity taxIdentity() const { return {taxId.trimmed(), branch}; }

    // The prefix kept in the named settings table and column, for the document tables that name
    // their prefix that way. Empty for a column that holds no prefix.
    QString prefixIn(const QString& table, const QString& column) const;
};

// The stored text of an option ("0", "1", …), for the arithmetic that takes option values as text.
template <typename Option> QString OptionCode(Option option)
{
    return QString::number(int(option));
}

// Whether going from `before` to `after` changes what the program takes in only when it starts or
// when a window opens (the tax system and VAT method, the document prefixes, the business kind,
// the skin): the user is then asked to start the program again.
bool SettingsNeedRestart(const CompanySettings& before, const CompanySettings& after);

// Reads the three rows; a missing row leaves its fields at their defaults. Throws DbError.
CompanySettings ReadCompanySettings(Connection& connection);

// Writes the columns the settings window edits, in one transaction: one update per table, each
// keyed by `rowKey` and required to touch exactly that one row, so a row under another key
// leaves all three as they were; and the company's branch under the same key. When `settings` was
// read (rowsAsRead), each update also carries the values read, and a row or branch another
// workstation changed since throws ChangedByOtherUser with nothing written. Throws DbError.
void WriteCompanySettings(Connection& connection, const CompanySettings& settings);

} // namespace vt
