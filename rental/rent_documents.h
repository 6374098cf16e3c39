#pragma once

#include "data/company_settings.h"
#include "rental/rent_records.h"

#include <QList>
#include <QString>
#include <optional>

namespace vt {

class Connection;

// Which of a rental's three numbers a document is printed by.
enum class RentDocumentKind
{
    Rental, // V_BILL, button "ใบเช่า"
    Return, // R_BILL, button "ใบคืน"
    Fine    // F_BILL, button "ใบปรับ"
};

// The seven printed forms of the rental side.
enum class RentLayout
{
    Rent1,       // rental document, short
    Rent3,       // rental agreement, full page
    Rent2,       // return document, short
    ReturnNoVat, // return document, full page, flat-rate tax
    Rent4,       // return credit note, full page, VAT
    Fine1,       // fine document, short
    Fine3        // fine document, full page
};
inline const QList<RentLayout> kRentLayouts{RentLayout::Rent1,       RentLayout::Rent3, RentLayout::Rent2,
                                            RentLayout::ReturnNoVat, RentLayout::Rent4, RentLayout::Fine1,
                                            RentLayout::Fine3};

QString RentLayoutName(RentLayout layout); // "TPrnRent1" …
std::optional<RentLayout> RentLayoutNamed(const QString& name);
RentDocumentKind RentLayoutKind(RentLayout layout);
bool IsShortRentLayout(RentLayout layout);

// The form the settings choose: LINE3 for rentals and fines, LINE4 and the tax system for returns.
RentLayout RentLayoutFor(RentDocumentKind kind, const CompanySettings& company);

// Everything a rental document prints, read in one go.
struct RentDocument
{
    RentDocumentKind kind = RentDocumentKind::Rental;
    QString number;
    std::optional<RentRow> row; // none when the number names no rental
    // Over every row carrying the return number (one in practice).
    double deposit = 0; // sum of EARN
    double fine = 0;    // sum of FINE_BATH
    QString damage;     // the vehicle's DAMAGE from the registry
    CompanySettings company;
    QString dataFolder;
};

// The rental, return or fine of that number. An empty number names no rental, so a return
// document is never made from every rental still out.
RentDocument LoadRentDocument(Connection& connection, RentDocumentKind kind, const QString& number);

// The contract's figures from the row under the tax system in force now.
RentFigures RentDocumentFigures(const RentDocument& document);

// The fine with its VAT: the fine is the net amount, VAT added or extracted as for a rental.
RentFigures FineFigures(double fine, const CompanySettings& company);

// What is left between the deposit and the fine at the return.
struct ReturnBalance
{
    enum class Way
    {
        Refund,  // the fine is below the deposit: D − F goes back to the renter
        Payable, // the fine is above it: F − D is still to pay
        Even
    };
    Way way = Way::Even;
    double amount = 0; // never negative
};
ReturnBalance ReturnBalanceOf(double deposit, double fine);

// The deposit as the rental document charged it: under VAT with its VAT, as the credit note gives
// it back.
double DepositCharged(double deposit, const CompanySettings& company);
// The balance of a return between the deposit as charged and the fine as its fine document charges
// it (with its VAT), so that the return and the fine papers agree to the satang.
ReturnBalance ReturnBalanceFor(const RentDocument& document);

// The credit note that gives back the deposit with its VAT.
struct CreditNoteFigures
{
    double original = 0;   // (1) total before VAT of the rental with its deposit
    double correct = 0;    // (2) the charge alone, before VAT
    double difference = 0; // (3) = (1) − (2)
    double vat = 0;        // (4) = (3) × 7 %
    double total = 0;      // (5) = (3) + (4)
};
CreditNoteFigures CreditNoteFiguresFor(const RentRow& row, const CompanySettings& company);

} // namespace vt
