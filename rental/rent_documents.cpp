#include "rental/rent_documents.h"

#include "data/connection.h"
#include "data/sql.h"

namespace vt {

QString RentLayoutName(RentLayout layout)
{
    switch (layout) {
    case RentLayout::Rent1:
        return QStringLiteral("TPrnRent1");
    case RentLayout::Rent3:
        return QStringLiteral("TPrnRent3");
    case RentLayout::Rent2:
        return QStringLiteral("TPrnRent2");
    case RentLayout::ReturnNoVat:
        return QStringLiteral("TPrnReturn_novat");
    case RentLayout::Rent4:
        return QStringLiteral("TPrnRent4");
    case RentLayout::Fine1:
        return QStringLiteral("TPrnFine1");
    case RentLayout::Fine3:
        return QStringLiteral("TPrnFine3");
    }
    return {};
}

std::optional<RentLayout> RentLayoutNamed(const QString& name)
{
    for (RentLayout layout : kRentLayouts)
        if (RentLayoutName(layout) == name)
            return layout;
    return std::nullopt;
}

RentDocumentKind RentLayoutKind(RentLayout layout)
{
    switch (layout) {
    case RentLayout::Rent1:
    case RentLayout::Rent3:
        return RentDocumentKind::Rental;
    case RentLayout::Rent2:
    case RentLayout::ReturnNoVat:
    case RentLayout::Rent4:
        return RentDocumentKind::Return;
    case RentLayout::Fine1:
    case RentLayout::Fine3:
        break;
    }
    return RentDocumentKind::Fine;
}

bool IsShortRentLayout(RentLayout layout)
{
    return layout == RentLayout::Rent1 || layout == RentLayout::Rent2 || layout == RentLayout::Fine1;
}

RentLayout RentLayoutFor(RentDocumentKind kind, const CompanySettings& company)
{
    switch (kind) {
    case RentDocumentKind::Rental:
        return company.rentalPaper == PaperSize::Short ? RentLayout::Rent1 : RentLayout::Rent3;
    case RentDocumentKind::Return:
        if (company.returnPaper == PaperSize::Short)
            return RentLayout::Rent2;
        return company.taxSystem == TaxSystem::ValueAdded ? RentLayout::Rent4 : RentLayout::ReturnNoVat;
    case RentDocumentKind::Fine:
        break;
    }
    return company.rentalPaper == PaperSize::Short ? RentLayout::Fine1 : RentLayout::Fine3;
}

RentDocument LoadRentDocument(Connection& connection, RentDocumentKind kind, const QString& number)
{
    RentDocument document;
    document.kind = kind;
    document.number = number;
    document.dataFolder = connection.settings().DataFolder;
    document.company = ReadCompanySettings(connection);
    if (number.trimmed().isEmpty())
        return document;
    // Each number's index holds only rows that have that number, so every lookup says it wants one.
    Sql statement(connection);
    switch (kind) {
    case RentDocumentKind::Rental:
        statement.add(QStringLiteral("select * from v_rent where v_bill =:r_bill and v_bill <> ''"))
            .bind(QStringLiteral("r_bill"), number);
        break;
    case RentDocumentKind::Return:
        statement.add(QStringLiteral("select * from v_rent where r_bill =:r_bill and r_bill <> ''"))
            .bind(QStringLiteral("r_bill"), number);
        break;
    case RentDocumentKind::Fine:
        statement.add(QStringLiteral("select * from v_rent where f_bill =:pf_bill and f_bill <> ''"))
            .bind(QStringLiteral("pf_bill"), number);
        break;
    }
    const Rows rows = statement.add(QStringLiteral(" order by auto ")).open();
    if (rows.isEmpty())
        return document;
    document.row = RentRowFrom(rows, 0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        document.deposit += rows.number(i, QStringLiteral("earn"));
        document.fine += rows.number(i, QStringLiteral("fine_bath"));
    }
    const Rows vehicle = Sql(connection)
                             .add(QStringLiteral("select damage from project where pro_no =:v_code"))
                             .bind(QStringLiteral("v_code"), document.row->vehicleCode)
                             .open();
    if (!vehicle.isEmpty())
        document.damage = vehicle.text(0, QStringLiteral("damage"));
    return document;
}

RentFigures RentDocumentFigures(const RentDocument& document)
{
    if (!document.row)
        return {};
    return document.row->figures(OptionCode(document.company.taxSystem),
                                 OptionCode(document.company.vatType));
}

RentFigures FineFigures(double fine, const CompanySettings& company)
{
    // A lump sum with no deposit leaves the fine itself as the net amount.
    return RentTotals(kLumpSum, fine, 0, 0, OptionCode(company.taxSystem), OptionCode(company.vatType));
}

ReturnBalance ReturnBalanceOf(double deposit, double fine)
{
    if (fine < deposit)
        return {ReturnBalance::Way::Refund, deposit - fine};
    if (fine > deposit)
        return {ReturnBalance::Way::Payable, fine - deposit};
    return {ReturnBalance::Way::Even, 0};
}

double DepositCharged(double deposit, const CompanySettings& company)
{
    return RentTotals(kLumpSum, 0, 0, deposit, OptionCode(company.taxSystem), OptionCode(company.vatType))
        .grandTotal;
}

ReturnBalance ReturnBalanceFor(const RentDocument& document)
{
    return ReturnBalanceOf(DepositCharged(document.deposit, document.company),
                           FineFigures(document.fine, document.company).grandTotal);
}

CreditNoteFigures CreditNoteFiguresFor(const RentRow& row, const CompanySettings& company)
{
    const QString typeVat = OptionCode(company.vatType);
    // The credit note is a VAT document: the rental is taken with VAT whatever the tax system says.
    const RentFigures rental = row.figures(QStringLiteral("1"), typeVat);
    CreditNoteFigures figures;
    figures.original = rental.total;
    figures.correct = rental.charge;
    if (typeVat == QLatin1String("1"))
        figures.correct -= rental.charge - rental.charge / ((kRentVatRate + 100) / 100);
    figures.difference = figures.original - figures.correct;
    figures.vat = figures.difference * kRentVatRate / 100;
    figures.total = figures.difference + figures.vat;
    return figures;
}

} // namespace vt
