#include "trading/trade_documents.h"

#include "data/clock.h"
#include "data/dialogs.h"
#include "data/document_write.h"
#include "data/lock_conflicts.h"
#include "data/process_state.h"
#include "data/sql.h"
#include "data/table_statements.h"
#include "data/tovifunc.h"
#include "service/parts_stock.h"
#include "trading/sale_cancellation.h"
#include "trading/vehicle_queries.h"

namespace vt {

namespace {

TradeItems vehicles()
{
    TradeItems items;
    items.table = QStringLiteral("project");
    items.available = [](Connection& c, const QString& code) { return AvailableQuantity(c, code); };
    items.picture = QStringLiteral("business.jpg");
    return items;
}

} // namespace

TradeTables VehicleTradeTables(TradeKind kind)
{
    if (IsSale(kind))
        return {QStringLiteral("invoice"),  QStringLiteral("invoice1"), QStringLiteral("customer"),
                QStringLiteral("rent_sys"), QStringLiteral("prefix4"),  vehicles()};
    return {QStringLiteral("order0"),   QStringLiteral("order1"),  QStringLiteral("supply"),
            QStringLiteral("rent_sys"), QStringLiteral("prefix3"), vehicles()};
}

TradeTables PartsPurchaseTables()
{
    TradeTables tables{QStringLiteral("ordersv"), QStringLiteral("ordersv1"), QStringLiteral("supply"),
                       QStringLiteral("sevrsys"), QStringLiteral("prefix3"),  {}};
    // Filled in place: copying a just-built std::function trips a false warning of GCC's optimiser.
    TradeItems& parts = tables.items;
    parts.table = QStringLiteral("product");
    parts.available = [](Connection& c, const QString& code) { return PartStockOnHand(c, code); };
    parts.everyItemCounted = true;
    parts.ownTaxRate = true;
    parts.warrantyDate = true;
    parts.purchaseTitleFlat = QStringLiteral(" นำเข้าอะไหล่โดยภาษีเหมาจ่าย.. ");
    parts.purchaseTitleVat = QStringLiteral(" นำเข้าอะไหล่โดยภาษีมูลค่าเพิ่ม.. ");
    parts.picture = QStringLiteral("service2.jpg");
    return tables;
}

std::optional<QSqlRecord> FindTradeItem(Connection& connection, const TradeItems& items, const QString& code)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral("Select * from %1 where Pro_No =:m_Pro_No").arg(items.table))
                          .bind(QStringLiteral("m_Pro_No"), code)
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.at(0);
}

std::optional<QSqlRecord> FindTradeItemByNamePrefix(Connection& connection, const TradeItems& items,
                                                    const QString& prefix)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral("Select * from %1 where Pro_Name like :m_Pro_No order by pro_no")
                     .arg(items.table))
            .bind(QStringLiteral("m_Pro_No"), QString(prefix + QLatin1Char('%')))
            .open();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.at(0);
}

KeyedOrder TradeItemOrder(const TradeItems& items)
{
    return {items.table, QStringLiteral("pro_no")};
}

namespace {

// Columns of a header the trading windows set from their fields.
const QStringList kEditedHeaderColumns{
    QStringLiteral("inv_date"),  QStringLiteral("due_date"),  QStringLiteral("cust_no"),
    QStringLiteral("cust_name"), QStringLiteral("cust_card"), QStringLiteral("cust_birth"),
    QStringLiteral("sale_no"),   QStringLiteral("sale_name"), QStringLiteral("ref_order"),
    QStringLiteral("cust_cre"),  QStringLiteral("cust_disc")};

// Columns of a header the trading windows never set: written back as they were read.
const QStringList kCarriedColumns{
    QStringLiteral("of_no"),     QStringLiteral("ret_no"),   QStringLiteral("ref_bill"),
    QStringLiteral("warn_date"), QStringLiteral("ret_date"), QStringLiteral("get_bill"),
    QStringLiteral("get_money"), QStringLiteral("fg_money"), QStringLiteral("money_ok"),
    QStringLiteral("earn"),      QStringLiteral("id_code1"), QStringLiteral("id_code2"),
    QStringLiteral("id_code3"),  QStringLiteral("id_code4"), QStringLiteral("fp"),
    QStringLiteral("fg_end"),    QStringLiteral("fg_bye"),   QStringLiteral("inv_time")};

QVariant carried(const QSqlRecord& stored, const QString& column)
{
    const QVariant value = stored.value(column);
    if (value.isValid() && !value.isNull())
        return value;
    return column == QLatin1String("fg_money") || column == QLatin1String("earn") ? QVariant(0)
                                                                                  : QVariant(QString());
}

DocumentTotals totalsOf(Connection& connection, const TradeDocumentSetup& setup, const QString& number,
                        double discount)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select pro_qty, unit_price, discount, tax_rate from %1 ")
                                   .arg(setup.tables.lines))
                          .add(QStringLiteral(" where inv_no =:m_inv_no order by auto "))
                          .bind(QStringLiteral("m_inv_no"), number)
                          .open();
    QList<StoredLine> lines;
    for (qsizetype row = 0; row < rows.size(); ++row)
        lines.append(
            {rows.number(row, QStringLiteral("pro_qty")), rows.number(row, QStringLiteral("unit_price")),
             rows.number(row, QStringLiteral("discount")), rows.number(row, QStringLiteral("tax_rate"))});
    return DocumentTotalsFor(lines, setup.kind, setup.typeVat, discount);
}

double storedDiscount(Connection& connection, const TradeDocumentSetup& setup, const QString& number)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select discount from %1 where inv_no =:m_inv_no ").arg(setup.tables.header))
            .bind(QStringLiteral("m_inv_no"), number)
            .open();
    return rows.isEmpty() ? 0.0 : rows.number(0, QStringLiteral("discount"));
}

// Inside a DocumentWriteGuard of the document, so that the lines summed are all its lines.
void updateHeaderTotals(Connection& connection, const TradeDocumentSetup& setup, const QString& number)
{
    const DocumentTotals totals =
        totalsOf(connection, setup, number, storedDiscount(connection, setup, number));
    const int touched =
        Sql(connection)
            .add(QStringLiteral(" update %1 ").arg(setup.tables.header))
            .add(QStringLiteral(" set total=:ptotal,discount=:pdiscount,tax=:ptax,sum_total=:psum_total "))
            .add(QStringLiteral(" where inv_no =:pinv_no "))
            .bind(QStringLiteral("ptotal"), totals.total)
            .bind(QStringLiteral("pdiscount"), totals.discount)
            .bind(QStringLiteral("ptax"), totals.tax)
            .bind(QStringLiteral("psum_total"), totals.sumTotal)
            .bind(QStringLiteral("pinv_no"), number)
            .exec();
    DocumentWriteGuard::requireRow(touched, number);
}

RowKey headerRow(const TradeDocumentSetup& setup, const QString& number)
{
    return {setup.tables.header, QStringLiteral("inv_no"), number};
}

// Read under the document's lock: a bill saved as received covers the document as it was, so it
// stays as it is until the bill's status is changed back.
bool isSettledThroughBill(Connection& connection, const TradeDocumentSetup& setup, const QString& number)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select fg_money from %1 where inv_no =:m_inv_no ").arg(setup.tables.header))
            .bind(QStringLiteral("m_inv_no"), number)
            .open();
    return !rows.isEmpty() && rows.number(0, QStringLiteral("fg_money")) == 1;
}

// Read under the document's lock: a cancelled tax document stays as it was issued.
bool isCancelled(Connection& connection, const TradeDocumentSetup& setup, const QString& number)
{
    return setup.tables.header == QLatin1String("invoice") &&
           ReadCancellation(connection, setup.tables.header, number).has_value();
}

// What the line does to the stock of the vehicles it names, counted from the line as stored now
// (read under the document's lock) to the line as it will be: a sale takes, a purchase gives.
QList<StockClaim> stockClaims(Connection& connection, const TradeDocumentSetup& setup, const QString& number,
                              const TradeLine& line)
{
    const double direction = IsSale(setup.kind) ? -1.0 : 1.0;
    const TradeItems& items = setup.tables.items;
    const auto claim = [&](const QString& code, double quantity) {
        return StockClaim{{items.table, QStringLiteral("pro_no"), code},
                          direction * quantity,
                          [code, available = items.available](Connection& c) { return available(c, code); }};
    };
    QList<StockClaim> claims;
    if (items.counts(line.productCode, line.cutStock))
        claims.append(claim(line.productCode, line.quantity));
    if (line.autoId) {
        const Rows stored = Sql(connection)
                                .add(QStringLiteral(" select pro_no, pro_qty, cut_stock, stk_post from %1 ")
                                         .arg(setup.tables.lines))
                                .add(QStringLiteral(" where auto =:pauto and inv_no =:pinv_no "))
                                .bind(QStringLiteral("pauto"), *line.autoId)
                                .bind(QStringLiteral("pinv_no"), number)
                                .open();
        DocumentWriteGuard::requireRow(int(stored.size()), number);
        if (items.counts(stored.text(0, QStringLiteral("pro_no")),
                         stored.text(0, QStringLiteral("cut_stock"))) &&
            stored.number(0, QStringLiteral("stk_post")) != kNoStock)
            claims.append(claim(stored.text(0, QStringLiteral("pro_no")),
                                -stored.number(0, QStringLiteral("pro_qty"))));
    }
    return claims;
}

void bindHeader(Sql& statement, const TradeDocumentSetup& setup, const TradeHeader& header,
                const QString& number, const DocumentTotals& totals)
{
    statement.bind(QStringLiteral("pinv_no"), number)
        .bind(QStringLiteral("pp_bill"), BillingKey(header.dueDate, number, header.partyCode))
        .bind(QStringLiteral("pinv_type"), KindDigit(setup.kind))
        .bind(QStringLiteral("pinv_date"), header.date)
        .bind(QStringLiteral("pcust_no"), header.partyCode)
        .bind(QStringLiteral("pcust_name"), header.partyName)
        .bind(QStringLiteral("pcust_card"), header.partyCard)
        .bind(QStringLiteral("pcust_birth"), header.partyBirth)
        .bind(QStringLiteral("psale_no"), header.staffCode)
        .bind(QStringLiteral("psale_name"), header.staffName)
        .bind(QStringLiteral("pref_order"), header.reference)
        .bind(QStringLiteral("ptax_rate"), HasVat(setup.kind) ? kVatRate : 0.0)
        .bind(QStringLiteral("ptotal"), totals.total)
        .bind(QStringLiteral("ptax"), totals.tax)
        .bind(QStringLiteral("psum_total"), totals.sumTotal)
        .bind(QStringLiteral("pdue_date"), header.dueDate)
        .bind(QStringLiteral("pfg_bill"), 0)
        .bind(QStringLiteral("pfg_ok"), header.creditTerm == kCashTerm ? 1 : 0)
        .bind(QStringLiteral("pcust_cre"), header.creditTerm)
        .bind(QStringLiteral("pcust_disc"), HasVat(setup.kind) ? 0.0 : header.documentDiscount)
        .bind(QStringLiteral("pdiscount"), totals.discount);
    for (const QString& column : kCarriedColumns)
        statement.bind(QLatin1Char('p') + column, carried(header.stored, column));
}

const QString kHeaderColumns = QStringLiteral(
    "inv_no, of_no, ret_no, ref_bill, p_bill, inv_type, inv_date, warn_date, ret_date, cust_no, cust_name, "
    "cust_card, cust_birth, sale_no, sale_name, ref_order, tax_rate, total, tax, sum_total, due_date, "
    "get_bill, "
    "fg_bill, get_money, fg_money, money_ok, fg_ok, cust_cre, cust_disc, earn, discount, id_code2, id_code3, "
    "id_code4, id_code1, fp, fg_end, fg_bye, inv_time");

// Why the document cannot name `replaced` as the one it replaces; empty when it can. Only a
// cancelled VAT sale is replaced, and a cancellation is never undone, so a check before the write
// stays true.
QString replacementRefusal(Connection& connection, const QString& replaced)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select inv_type from invoice where inv_no =:n "))
                          .bind(QStringLiteral("n"), replaced)
                          .open();
    if (rows.isEmpty() || rows.text(0, QStringLiteral("inv_type")) != KindDigit(TradeKind::SaleVat))
        return cancel_texts::kReplacedMissing.arg(replaced);
    if (!ReadCancellation(connection, QStringLiteral("invoice"), replaced))
        return cancel_texts::kReplacedNotCancelled.arg(replaced);
    return {};
}

bool replacementChanges(Connection& connection, const TradeDocumentSetup& setup, const TradeHeader& header)
{
    if (setup.kind != TradeKind::SaleVat)
        return false;
    const QString before = header.number.isEmpty()
                               ? QString()
                               : ReadReplacedDocument(connection, setup.tables.header, header.number);
    return header.replaces.trimmed() != before;
}

} // namespace

std::optional<QString> SaveTradeHeader(Connection& connection, const TradeDocumentSetup& setup,
                                       const TradeHeader& header)
{
    const double discount = HasVat(setup.kind) ? 0.0 : header.documentDiscount;
    QStringList columns = kHeaderColumns.split(QStringLiteral(", "));
    QStringList parameters;
    for (const QString& column : columns)
        parameters.append(QStringLiteral(":p") + column);

    const QString replaces = header.replaces.trimmed();
    const bool newReplacement = replacementChanges(connection, setup, header);
    if (newReplacement && !replaces.isEmpty()) {
        if (const QString refusal = replacementRefusal(connection, replaces); !refusal.isEmpty()) {
            dialogs().information(refusal);
            return std::nullopt;
        }
    }
    if (header.number.isEmpty()) {
        const DocumentTotals totals = DocumentTotalsFor({}, setup.kind, setup.typeVat, discount);
        return SaveWithNewNumber(connection, setup.series(), [&](const QString& number) {
            Sql statement(connection);
            statement.add(QStringLiteral(" insert into %1 ").arg(setup.tables.header))
                .add(QStringLiteral(" (%1) ").arg(kHeaderColumns))
                .add(QStringLiteral(" values (%1) ").arg(parameters.join(QLatin1Char(','))));
            bindHeader(statement, setup, header, number, totals);
            statement.exec();
            if (newReplacement)
                WriteReplacedDocument(connection, setup.tables.header, number, replaces);
        });
    }

    // The totals are summed under the document's lock, so a line written meanwhile is in them.
    DocumentWriteGuard guard(connection, headerRow(setup, header.number));
    if (isSettledThroughBill(connection, setup, header.number)) {
        dialogs().information(trade_document_texts::kSettledBill);
        return std::nullopt;
    }
    if (isCancelled(connection, setup, header.number)) {
        dialogs().information(cancel_texts::kCancelledDocument);
        return std::nullopt;
    }
    const DocumentTotals totals = totalsOf(connection, setup, header.number, discount);
    QStringList assignments;
    for (const QString& column : columns)
        assignments.append(column + QStringLiteral("=:p") + column);
    // The header as it was read when editing began must still be there: a party, staff or billing
    // flag changed meanwhile by another workstation is not written over unseen.
    ColumnValues read;
    for (const QString& column : kEditedHeaderColumns + kCarriedColumns)
        read.append({column, QVariant()});
    Sql statement(connection);
    statement.add(QStringLiteral(" update %1 set ").arg(setup.tables.header))
        .add(assignments.join(QLatin1Char(',')));
    AddWhere(statement, setup.tables.header,
             KeyAndReadValues({{QStringLiteral("inv_no"), header.number}}, read, header.stored));
    bindHeader(statement, setup, header, header.number, totals);
    // The row is there (the guard holds it), so no row touched means it was changed.
    if (statement.exec() == 0)
        throw DbError(DbErrorKind::ChangedByOtherUser, lock_texts::kChangedByOther);
    if (newReplacement)
        WriteReplacedDocument(connection, setup.tables.header, header.number, replaces);
    guard.commit();
    return header.number;
}

LineWriteOutcome WriteTradeLine(Connection& connection, const TradeDocumentSetup& setup,
                                const QString& documentNumber, const QString& documentDate,
                                const TradeLine& line)
{
    const LineAmounts amounts =
        LineAmountsFor(line.quantity, line.unitPrice, line.discountPercent, setup.kind, setup.typeVat);
    const bool vehicle = !line.productCode.isEmpty();
    DocumentWriteGuard guard(connection, headerRow(setup, documentNumber));
    if (isSettledThroughBill(connection, setup, documentNumber))
        return LineWriteOutcome::SettledBill;
    if (isCancelled(connection, setup, documentNumber))
        return LineWriteOutcome::Cancelled;
    if (!guard.claim(stockClaims(connection, setup, documentNumber, line)))
        return LineWriteOutcome::NotEnoughStock;
    Sql statement(connection);
    if (line.autoId) {
        statement.add(QStringLiteral(" update %1 set ").arg(setup.tables.lines))
            .add(QStringLiteral(
                " pro_no=:ppro_no,pro_name=:ppro_name,attrib=:pattrib,attrib2=:pattrib2,pro_qty=:ppro_qty, "))
            .add(QStringLiteral(
                " pro_unit=:ppro_unit,unit_price=:punit_price,warn_date=:pwarn_date,discount=:pdiscount, "))
            .add(QStringLiteral(
                " v_status=:pv_status,price=:pprice,s_price=:ps_price,fg_bill=:pfg_bill,p_bill=:pp_bill, "))
            .add(QStringLiteral(
                " tax_rate=:ptax_rate,tax=:ptax,total=:ptotal,cut_stock=:pcut_stock,stk_post=:pstk_post "))
            .add(QStringLiteral(" where auto =:pauto and inv_no =:pinv_no "))
            .bind(QStringLiteral("pauto"), *line.autoId);
    } else {
        statement.add(QStringLiteral(" insert into %1 ").arg(setup.tables.lines))
            .add(QStringLiteral(
                " (inv_no,inv_date,pro_no,pro_name,attrib,attrib2,pro_qty,pro_unit,unit_price,earn, "))
            .add(QStringLiteral(" warn_date,discount,v_status,price,s_price,fg_bill,p_bill,tax_rate,tax,"
                                "total,cut_stock,stk_post) "))
            .add(QStringLiteral(
                " values (:pinv_no,:pinv_date,:ppro_no,:ppro_name,:pattrib,:pattrib2,:ppro_qty,:ppro_unit, "))
            .add(QStringLiteral(
                " :punit_price,:pearn,:pwarn_date,:pdiscount,:pv_status,:pprice,:ps_price,:pfg_bill, "))
            .add(QStringLiteral(" :pp_bill,:ptax_rate,:ptax,:ptotal,:pcut_stock,:pstk_post) "))
            .bind(QStringLiteral("pinv_date"), documentDate)
            .bind(QStringLiteral("pearn"), 1.0);
    }
    statement.bind(QStringLiteral("pinv_no"), documentNumber)
        .bind(QStringLiteral("ppro_no"), line.productCode)
        .bind(QStringLiteral("ppro_name"), line.productName)
        .bind(QStringLiteral("pattrib"), line.contractReference)
        .bind(QStringLiteral("pattrib2"), line.secondDescription)
        .bind(QStringLiteral("ppro_qty"), line.quantity)
        .bind(QStringLiteral("ppro_unit"), line.unit)
        .bind(QStringLiteral("punit_price"), line.unitPrice)
        .bind(QStringLiteral("pwarn_date"),
              setup.tables.items.warrantyDate
                  ? WarrantyEndDate(ThaiDateText(Clock::today()), line.warrantyTerm)
                  : ThaiDateText(Clock::today()))
        .bind(QStringLiteral("pdiscount"), line.discountPercent)
        .bind(QStringLiteral("pv_status"), vehicle ? line.vatStatus : QString())
        .bind(QStringLiteral("pprice"), amounts.price)
        .bind(QStringLiteral("ps_price"), 0.0)
        .bind(QStringLiteral("pfg_bill"), 0)
        .bind(QStringLiteral("pp_bill"), QString())
        .bind(QStringLiteral("ptax_rate"), setup.tables.items.lineTaxRate(line.taxRate))
        .bind(QStringLiteral("ptax"), amounts.tax)
        .bind(QStringLiteral("ptotal"), amounts.total)
        .bind(QStringLiteral("pcut_stock"), vehicle ? line.cutStock : QString())
        .bind(QStringLiteral("pstk_post"), vehicle ? setup.stockPost() : kNoStock);
    DocumentWriteGuard::requireRow(statement.exec(), documentNumber);
    updateHeaderTotals(connection, setup, documentNumber);
    guard.commit();
    return LineWriteOutcome::Written;
}

LineWriteOutcome DeleteTradeLine(Connection& connection, const TradeDocumentSetup& setup,
                                 const QString& documentNumber, int autoId)
{
    DocumentWriteGuard guard(connection, headerRow(setup, documentNumber));
    if (isSettledThroughBill(connection, setup, documentNumber))
        return LineWriteOutcome::SettledBill;
    if (isCancelled(connection, setup, documentNumber))
        return LineWriteOutcome::Cancelled;
    // A deleted line is the stored line changed to nothing: a purchase line gives back what it
    // brought into stock, which may since have been sold, rented or drawn.
    TradeLine gone;
    gone.autoId = autoId;
    if (!guard.claim(stockClaims(connection, setup, documentNumber, gone)))
        return LineWriteOutcome::NotEnoughStock;
    DocumentWriteGuard::requireRow(
        Sql(connection)
            .add(QStringLiteral(" delete from %1 where auto =:q_inv_id and inv_no =:q_inv_no ")
                     .arg(setup.tables.lines))
            .bind(QStringLiteral("q_inv_id"), autoId)
            .bind(QStringLiteral("q_inv_no"), documentNumber)
            .exec(),
        documentNumber);
    updateHeaderTotals(connection, setup, documentNumber);
    guard.commit();
    return LineWriteOutcome::Written;
}

DocumentTotals StoredDocumentTotals(Connection& connection, const TradeDocumentSetup& setup,
                                    const QString& documentNumber)
{
    return totalsOf(connection, setup, documentNumber, storedDiscount(connection, setup, documentNumber));
}

QStringList TradeDocumentNumbers(Connection& connection, const TradeDocumentSetup& setup)
{
    Sql statement(connection);
    statement.add(QStringLiteral(" select inv_no from %1 where ").arg(setup.tables.header));
    AddSeriesCondition(statement, setup.series());
    const Rows rows = statement.add(QStringLiteral(" order by inv_no ")).open();
    QStringList numbers;
    for (qsizetype row = 0; row < rows.size(); ++row)
        numbers.append(rows.text(row, QStringLiteral("inv_no")));
    return numbers;
}

KeyedOrder TradeDocumentOrder(const TradeDocumentSetup& setup)
{
    return {setup.tables.header, QStringLiteral("inv_no"),
            [series = setup.series()](Sql& statement) { AddSeriesCondition(statement, series); }};
}

Rows TradeDocumentNumberPage(Connection& connection, const TradeDocumentSetup& setup, qsizetype offset,
                             qsizetype count, qsizetype total)
{
    return TradeDocumentOrder(setup).page(connection, QStringLiteral("inv_no"), offset, count, total);
}

qsizetype TradeDocumentNumberRow(Connection& connection, const TradeDocumentSetup& setup,
                                 const QString& number)
{
    const KeyedOrder order = TradeDocumentOrder(setup);
    return order.contains(connection, number) ? order.position(connection, number) : -1;
}

QSqlRecord ReadTradeHeader(Connection& connection, const TradeDocumentSetup& setup,
                           const QString& documentNumber)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select * from %1 where inv_no =:p_inv_no ").arg(setup.tables.header))
            .bind(QStringLiteral("p_inv_no"), documentNumber)
            .open();
    return rows.isEmpty() ? QSqlRecord() : rows.at(0);
}

QList<QSqlRecord> ReadTradeLines(Connection& connection, const TradeDocumentSetup& setup,
                                 const QString& documentNumber)
{
    return Sql(connection)
        .add(QStringLiteral(" select * from %1 where inv_no =:m_inv_no order by auto ")
                 .arg(setup.tables.lines))
        .bind(QStringLiteral("m_inv_no"), documentNumber)
        .open()
        .records();
}

DeleteOutcome DeleteTradeDocument(Connection& connection, const TradeDocumentSetup& setup,
                                  const QString& documentNumber)
{
    // The check and the delete stand or fall together; a line being written meanwhile holds the
    // document's lock, so it is counted.
    std::optional<DocumentWriteGuard> guard;
    try {
        guard.emplace(connection, headerRow(setup, documentNumber));
    } catch (const DbError& error) {
        if (error.kind() != DbErrorKind::DeletedByOtherUser)
            throw;
        return DeleteOutcome::Deleted; // another workstation did it already
    }
    if (isSettledThroughBill(connection, setup, documentNumber))
        return DeleteOutcome::SettledBill;
    if (isCancelled(connection, setup, documentNumber))
        return DeleteOutcome::Cancelled;
    // An issued tax invoice is cancelled rather than deleted, unless the company lets its
    // administrators delete.
    if (setup.kind == TradeKind::SaleVat &&
        !MayDeleteTaxDocuments(connection, processState().Login.UserLevel))
        return DeleteOutcome::TaxDocument;
    const Rows lines =
        Sql(connection)
            .add(QStringLiteral(" select count(*) as line_count from %1 ").arg(setup.tables.lines))
            .add(QStringLiteral(" where inv_no =:m_inv_no "))
            .bind(QStringLiteral("m_inv_no"), documentNumber)
            .open();
    if (lines.number(0, QStringLiteral("line_count")) > 0)
        return DeleteOutcome::HasLines;
    Sql(connection)
        .add(QStringLiteral(" delete from %1 where inv_no =:d_inv_no ").arg(setup.tables.header))
        .bind(QStringLiteral("d_inv_no"), documentNumber)
        .exec();
    guard->commit();
    return DeleteOutcome::Deleted;
}

} // namespace vt
