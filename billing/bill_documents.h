#pragma once

#include "billing/bills.h"
#include "data/company_settings.h"
#include "data/tax_identity.h"
#include "report/output.h"

#include <QSqlRecord>

namespace vt {

// Everything the billing note and the receipt of one bill print, read in one go.
struct BillDocument
{
    QString bill;
    Rows documents; // the bill's documents, as the window shows them
    QSqlRecord customer;
    CompanySettings company;
    BillPayment payment;
    QString promptPayId; // empty when the company takes no PromptPay
    // A bill of tax invoices (series "2") names seller and buyer as a tax invoice does.
    bool taxInvoices = false;
    TaxIdentity buyer;
    // Every document received and the payment recorded: the receipt is dated and asks for no
    // payment.
    bool settled = false;
    QString settledDate; // the day the bill was saved as received
};

// The debtor bill with the documents due in the period (Thai dates; empty for the whole month of
// the key) and the customer of its first document.
BillDocument LoadBillDocument(Connection& connection, const QString& bill, const QString& from = {},
                              const QString& to = {});

enum class BillCopy
{
    BillingNote = 1, // "ใบวางบิล"
    Receipt = 2      // "ใบเสร็จรับเงิน"
};

// The billing note or the receipt of a bill, on Letter paper at the company's margins.
LaidOutDocument LayOutBillDocument(const BillDocument& document, BillCopy copy);

// The bill laid out for a PDF file, from its number in either form; nullopt when the number is no
// bill number or the bill has no documents.
std::optional<LaidOutDocument> LayOutBillForPdf(Connection& connection, const QString& number, BillCopy copy);

} // namespace vt
