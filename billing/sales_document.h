#pragma once

#include "data/company_settings.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

namespace vt {

class Connection;

// Everything a printed sale shows, read in one go.
struct SalesDocument
{
    QSqlRecord header; // empty when the number has no header row
    QList<QSqlRecord> lines;
    QSqlRecord customer;
    TaxIdentity buyer; // the customer's tax number and branch, empty for a private buyer
    CompanySettings company;
    QString dataFolder;
};

SalesDocument LoadSalesDocument(Connection& connection, const QString& number);

struct SalesAmounts
{
    double sum = 0;
    double discount = 0;
    double afterDiscount = 0;
    double vat = 0;
    double grandTotal = 0;
};

// documentKind 1 = sale without VAT, 2 = with VAT; the same arithmetic as the document totals.
SalesAmounts SalesAmountsFor(const SalesDocument& document, int documentKind);

// The layouts a sale can be printed in, chosen by velmosys.LINE5.
enum class SalesLayout
{
    DO8,
    DO9,
    DO9s,
    DO2,
    DO1
};
std::optional<SalesLayout> SalesLayoutForSetting(const QString& line5);
std::optional<SalesLayout> SalesLayoutForSetting(int line5);
QString SalesLayoutName(SalesLayout layout);

} // namespace vt
