#include "rental/rent_tax_documents.h"

#include "data/company_settings.h"
#include "data/sql.h"
#include "rental/rent_documents.h"
#include "rental/rent_reports.h"

namespace vt {

namespace {

// The rows whose `number` column holds a number of the VAT series, dated in the period by `date`:
// the one statement each kind of rental document is found by.
Rows vatDocumentRows(Connection& connection, const QString& number, const QString& date, const QVariant& from,
                     const QVariant& to)
{
    // Only the three number columns and the two date columns of v_rent reach the text.
    Q_ASSERT(number == QLatin1String("v_bill") || number == QLatin1String("r_bill") ||
             number == QLatin1String("f_bill"));
    Q_ASSERT(date == QLatin1String("v_date") || date == QLatin1String("d_return"));
    return Sql(connection)
        .add(QStringLiteral(" select * from v_rent where substr(%1, 5, 1) = '2' ").arg(number))
        .add(QStringLiteral(" and %1 between :mBegin and :mEnd order by auto ").arg(date))
        .bind(QStringLiteral("mBegin"), from)
        .bind(QStringLiteral("mEnd"), to)
        .open();
}

TaxDocument documentOf(const RentRow& row, const QDate& date, const QString& number, double value, double vat)
{
    TaxDocument document;
    document.date = date;
    document.number = number;
    // Renters are not registered: a rental names no tax number.
    document.party = row.renterName;
    document.value = value;
    document.vat = vat;
    return document;
}

} // namespace

TaxDocuments RentalTaxDocuments(Connection& connection, const QDate& from, const QDate& to)
{
    // Every document found is of the VAT series, whatever the company's tax system is now.
    CompanySettings asVat = ReadCompanySettings(connection);
    asVat.taxSystem = TaxSystem::ValueAdded;
    const QString typeVat = OptionCode(asVat.vatType);
    TaxDocuments documents;

    const Rows rentals = vatDocumentRows(connection, QStringLiteral("v_bill"), QStringLiteral("v_date"),
                                         from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    for (qsizetype i = 0; i < rentals.size(); ++i) {
        const RentRow row = RentRowFrom(rentals, i);
        const RentFigures figures = row.figures(QStringLiteral("1"), typeVat);
        documents.append(documentOf(row, row.documentDate, row.rentalNumber, figures.total, figures.tax));
    }

    const RentPeriod period{from, to};
    const Rows returns = vatDocumentRows(connection, QStringLiteral("r_bill"), QStringLiteral("d_return"),
                                         RentPeriodStart(period), RentPeriodEnd(period));
    for (qsizetype i = 0; i < returns.size(); ++i) {
        const RentRow row = RentRowFrom(returns, i);
        if (row.deposit == 0)
            continue;
        const CreditNoteFigures credit = CreditNoteFiguresFor(row, asVat);
        documents.append(
            documentOf(row, row.returned.date(), row.returnNumber, -credit.difference, -credit.vat));
    }

    const Rows fines = vatDocumentRows(connection, QStringLiteral("f_bill"), QStringLiteral("d_return"),
                                       RentPeriodStart(period), RentPeriodEnd(period));
    for (qsizetype i = 0; i < fines.size(); ++i) {
        const RentRow row = RentRowFrom(fines, i);
        const RentFigures fine = FineFigures(row.fineAmount, asVat);
        documents.append(documentOf(row, row.returned.date(), row.fineNumber, fine.total, fine.tax));
    }
    return documents;
}

} // namespace vt
