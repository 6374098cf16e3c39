#include "trading/sale_cancellation.h"

#include "data/document_write.h"
#include "data/sql.h"
#include "trading/trade_arithmetic.h"

namespace vt {

namespace {

const QString kSaleTable = QStringLiteral("invoice");
const QString kDeleteOption = QStringLiteral("delete_tax_docs");

Rows statusRow(Connection& connection, const QString& table, const QString& number)
{
    return Sql(connection)
        .add(QStringLiteral(" select cancel_date, cancel_reason, cancel_user, replaces from tax_doc_status "))
        .add(QStringLiteral(" where doc_table =:doc_table and doc_no =:doc_no "))
        .bind(QStringLiteral("doc_table"), table)
        .bind(QStringLiteral("doc_no"), number)
        .open();
}

// Writes the row's columns, making the row where the document has none yet.
void writeStatus(Connection& connection, const QString& table, const QString& number,
                 const QList<std::pair<QString, QVariant>>& values)
{
    Sql update(connection);
    QStringList assignments;
    for (const auto& [column, value] : values) {
        assignments.append(column + QStringLiteral("=:p") + column);
        update.bind(QLatin1Char('p') + column, value);
    }
    update.add(QStringLiteral(" update tax_doc_status set %1 ").arg(assignments.join(QLatin1Char(','))))
        .add(QStringLiteral(" where doc_table =:doc_table and doc_no =:doc_no "))
        .bind(QStringLiteral("doc_table"), table)
        .bind(QStringLiteral("doc_no"), number);
    if (update.exec() > 0)
        return;
    QList<std::pair<QString, QVariant>> row{{QStringLiteral("doc_table"), table},
                                            {QStringLiteral("doc_no"), number}};
    row += values;
    Sql::insert(connection, QStringLiteral("tax_doc_status"), row);
}

} // namespace

std::optional<TaxCancellation> ReadCancellation(Connection& connection, const QString& table,
                                                const QString& number)
{
    const Rows rows = statusRow(connection, table, number);
    if (rows.isEmpty() || rows.text(0, QStringLiteral("cancel_date")).trimmed().isEmpty())
        return std::nullopt;
    return TaxCancellation{rows.text(0, QStringLiteral("cancel_date")),
                           rows.text(0, QStringLiteral("cancel_reason")),
                           rows.text(0, QStringLiteral("cancel_user"))};
}

QString ReadReplacedDocument(Connection& connection, const QString& table, const QString& number)
{
    const Rows rows = statusRow(connection, table, number);
    return rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("replaces")).trimmed();
}

void WriteReplacedDocument(Connection& connection, const QString& table, const QString& number,
                           const QString& replaced)
{
    Transaction transaction(connection);
    writeStatus(connection, table, number, {{QStringLiteral("replaces"), replaced.trimmed()}});
    transaction.commit();
}

void MarkCancelled(Connection& connection, const QString& table, const QString& number, const QString& date,
                   const QString& reason, const QString& user)
{
    writeStatus(connection, table, number,
                {{QStringLiteral("cancel_date"), date},
                 {QStringLiteral("cancel_reason"), reason.trimmed().left(100)},
                 {QStringLiteral("cancel_user"), user.left(16)}});
}

bool IsTaxSaleNumber(const QString& number)
{
    return number.mid(4, 1) == KindDigit(TradeKind::SaleVat);
}

CancelOutcome CancelTaxSale(Connection& connection, const QString& number, const QString& date,
                            const QString& reason, const QString& user)
{
    if (!IsTaxSaleNumber(number))
        return CancelOutcome::NotTaxDocument;
    DocumentWriteGuard guard(connection, RowKey{kSaleTable, QStringLiteral("inv_no"), number});
    const Rows header = Sql(connection)
                            .add(QStringLiteral(" select inv_type, fg_money from invoice where inv_no =:n "))
                            .bind(QStringLiteral("n"), number)
                            .open();
    DocumentWriteGuard::requireRow(int(header.size()), number);
    if (header.text(0, QStringLiteral("inv_type")) != KindDigit(TradeKind::SaleVat))
        return CancelOutcome::NotTaxDocument;
    if (ReadCancellation(connection, kSaleTable, number))
        return CancelOutcome::AlreadyCancelled;
    if (header.number(0, QStringLiteral("fg_money")) == 1)
        return CancelOutcome::SettledBill;
    const Rows notes =
        Sql(connection)
            .add(QStringLiteral(" select count(*) as note_count from tax_note where inv_no =:n "))
            .bind(QStringLiteral("n"), number)
            .open();
    if (notes.number(0, QStringLiteral("note_count")) > 0)
        return CancelOutcome::HasNotes;
    // The lines stay as issued; only their stock posting ends, so every stock sum has the vehicles back.
    Sql(connection)
        .add(QStringLiteral(" update invoice1 set stk_post = 0 where inv_no =:n "))
        .bind(QStringLiteral("n"), number)
        .exec();
    // Billed to nobody: the billing lists pass over documents already in a bill (FG_BILL 1).
    Sql(connection)
        .add(QStringLiteral(" update invoice set fg_bill = 1 where inv_no =:n "))
        .bind(QStringLiteral("n"), number)
        .exec();
    MarkCancelled(connection, kSaleTable, number, date, reason, user);
    guard.commit();
    return CancelOutcome::Cancelled;
}

bool TaxDocumentDeleteAllowed(Connection& connection)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select opt_value from company_options where opt_name =:name "))
            .bind(QStringLiteral("name"), kDeleteOption)
            .open();
    return !rows.isEmpty() && rows.text(0, QStringLiteral("opt_value")).trimmed() == QLatin1String("1");
}

void SetTaxDocumentDeleteAllowed(Connection& connection, bool allowed)
{
    Transaction transaction(connection);
    Sql(connection)
        .add(QStringLiteral(" delete from company_options where opt_name =:name "))
        .bind(QStringLiteral("name"), kDeleteOption)
        .exec();
    if (allowed)
        Sql::insert(connection, QStringLiteral("company_options"),
                    {{QStringLiteral("opt_name"), kDeleteOption},
                     {QStringLiteral("opt_value"), QStringLiteral("1")}});
    transaction.commit();
}

bool MayDeleteTaxDocuments(Connection& connection, int userLevel)
{
    return userLevel == 1 && TaxDocumentDeleteAllowed(connection);
}

} // namespace vt
