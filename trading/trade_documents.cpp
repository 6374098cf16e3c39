#include "trading/trade_documents.h"

#include "data/clock.h"
#include "data/sql.h"
#include "data/tovifunc.h"

namespace vt {

TradeTables VehicleTradeTables(TradeKind kind)
{
    if (isSale(kind))
        return {QStringLiteral("invoice"), QStringLiteral("invoice1"), QStringLiteral("customer"),
                QStringLiteral("rent_sys"), QStringLiteral("prefix4")};
    return {QStringLiteral("order0"), QStringLiteral("order1"), QStringLiteral("supply"),
            QStringLiteral("rent_sys"), QStringLiteral("prefix3")};
}

TradeTables PartsPurchaseTables()
{
    return {QStringLiteral("ordersv"), QStringLiteral("ordersv1"), QStringLiteral("supply"),
            QStringLiteral("sevrsys"), QStringLiteral("prefix3")};
}

namespace {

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

DocumentTotals totalsOf(Connection& connection, const TradeDocumentSpec& spec, const QString& number,
                        double discount)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select pro_qty, unit_price, discount, tax_rate from %1 ")
                                   .arg(spec.tables.lines))
                          .add(QStringLiteral(" where inv_no =:m_inv_no order by auto "))
                          .bind(QStringLiteral("m_inv_no"), number)
                          .open();
    QList<StoredLine> lines;
    for (const QSqlRecord& row : rows.records())
        lines.append({row.value(0).toDouble(), row.value(1).toDouble(), row.value(2).toDouble(),
                      row.value(3).toDouble()});
    return DocumentTotalsFor(lines, spec.kind, spec.typeVat, discount);
}

double storedDiscount(Connection& connection, const TradeDocumentSpec& spec, const QString& number)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select discount from %1 where inv_no =:m_inv_no ").arg(spec.tables.header))
            .bind(QStringLiteral("m_inv_no"), number)
            .open();
    return rows.isEmpty() ? 0.0 : rows.number(0, QStringLiteral("discount"));
}

void updateHeaderTotals(Connection& connection, const TradeDocumentSpec& spec, const QString& number)
{
    const DocumentTotals totals =
        totalsOf(connection, spec, number, storedDiscount(connection, spec, number));
    Sql(connection)
        .add(QStringLiteral(" update %1 ").arg(spec.tables.header))
        .add(QStringLiteral(" set total=:ptotal,discount=:pdiscount,tax=:ptax,sum_total=:psum_total "))
        .add(QStringLiteral(" where inv_no =:pinv_no "))
        .bind(QStringLiteral("ptotal"), totals.total)
        .bind(QStringLiteral("pdiscount"), totals.discount)
        .bind(QStringLiteral("ptax"), totals.tax)
        .bind(QStringLiteral("psum_total"), totals.sumTotal)
        .bind(QStringLiteral("pinv_no"), number)
        .exec();
}

void bindHeader(Sql& statement, const TradeDocumentSpec& spec, const TradeHeader& header,
                const QString& number, const DocumentTotals& totals)
{
    statement.bind(QStringLiteral("pinv_no"), number)
        .bind(QStringLiteral("pp_bill"), BillingKey(header.dueDate, number, header.partyCode))
        .bind(QStringLiteral("pinv_type"), kindDigit(spec.kind))
        .bind(QStringLiteral("pinv_date"), header.date)
        .bind(QStringLiteral("pcust_no"), header.partyCode)
        .bind(QStringLiteral("pcust_name"), header.partyName)
        .bind(QStringLiteral("pcust_card"), header.partyCard)
        .bind(QStringLiteral("pcust_birth"), header.partyBirth)
        .bind(QStringLiteral("psale_no"), header.staffCode)
        .bind(QStringLiteral("psale_name"), header.staffName)
        .bind(QStringLiteral("pref_order"), header.reference)
        .bind(QStringLiteral("ptax_rate"), hasVat(spec.kind) ? kVatRate : 0.0)
        .bind(QStringLiteral("ptotal"), totals.total)
        .bind(QStringLiteral("ptax"), totals.tax)
        .bind(QStringLiteral("psum_total"), totals.sumTotal)
        .bind(QStringLiteral("pdue_date"), header.dueDate)
        .bind(QStringLiteral("pfg_bill"), 0)
        .bind(QStringLiteral("pfg_ok"), header.creditTerm == kCashTerm ? 1 : 0)
        .bind(QStringLiteral("pcust_cre"), header.creditTerm)
        .bind(QStringLiteral("pcust_disc"), hasVat(spec.kind) ? 0.0 : header.documentDiscount)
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

} // namespace

std::optional<QString> SaveTradeHeader(Connection& connection, const TradeDocumentSpec& spec,
                                       const TradeHeader& header)
{
    const double discount = hasVat(spec.kind) ? 0.0 : header.documentDiscount;
    QStringList columns = kHeaderColumns.split(QStringLiteral(", "));
    QStringList parameters;
    for (const QString& column : columns)
        parameters.append(QStringLiteral(":p") + column);

    if (header.number.isEmpty()) {
        const DocumentTotals totals = DocumentTotalsFor({}, spec.kind, spec.typeVat, discount);
        return SaveWithNewNumber(connection, spec.series(), [&](const QString& number) {
            Sql statement(connection);
            statement.add(QStringLiteral(" insert into %1 ").arg(spec.tables.header))
                .add(QStringLiteral(" (%1) ").arg(kHeaderColumns))
                .add(QStringLiteral(" values (%1) ").arg(parameters.join(QLatin1Char(','))));
            bindHeader(statement, spec, header, number, totals);
            statement.exec();
        });
    }

    const DocumentTotals totals = totalsOf(connection, spec, header.number, discount);
    QStringList assignments;
    for (const QString& column : columns)
        assignments.append(column + QStringLiteral("=:p") + column);
    Sql statement(connection);
    statement.add(QStringLiteral(" update %1 set ").arg(spec.tables.header))
        .add(assignments.join(QLatin1Char(',')))
        .add(QStringLiteral(" where inv_no =:pinv_no "));
    bindHeader(statement, spec, header, header.number, totals);
    if (statement.exec() == 0)
        throw DbError(DbErrorKind::DeletedByOtherUser, QStringLiteral("ไม่พบข้อมูล"));
    return header.number;
}

void WriteTradeLine(Connection& connection, const TradeDocumentSpec& spec, const QString& documentNumber,
                    const QString& documentDate, const TradeLine& line)
{
    const LineAmounts amounts =
        LineAmountsFor(line.quantity, line.unitPrice, line.discountPercent, spec.kind, spec.typeVat);
    const bool vehicle = !line.productCode.isEmpty();
    Transaction transaction(connection);
    Sql statement(connection);
    if (line.autoId) {
        statement.add(QStringLiteral(" update %1 set ").arg(spec.tables.lines))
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
        statement.add(QStringLiteral(" insert into %1 ").arg(spec.tables.lines))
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
        .bind(QStringLiteral("pwarn_date"), ThaiDateText(Clock::today()))
        .bind(QStringLiteral("pdiscount"), line.discountPercent)
        .bind(QStringLiteral("pv_status"), vehicle ? line.vatStatus : QString())
        .bind(QStringLiteral("pprice"), amounts.price)
        .bind(QStringLiteral("ps_price"), 0.0)
        .bind(QStringLiteral("pfg_bill"), 0)
        .bind(QStringLiteral("pp_bill"), QString())
        .bind(QStringLiteral("ptax_rate"), kVatRate)
        .bind(QStringLiteral("ptax"), amounts.tax)
        .bind(QStringLiteral("ptotal"), amounts.total)
        .bind(QStringLiteral("pcut_stock"), vehicle ? line.cutStock : QString())
        .bind(QStringLiteral("pstk_post"), vehicle ? spec.stockPost() : kNoStock);
    if (statement.exec() == 0)
        throw DbError(DbErrorKind::DeletedByOtherUser, QStringLiteral("ไม่พบข้อมูล"));
    updateHeaderTotals(connection, spec, documentNumber);
    transaction.commit();
}

void DeleteTradeLine(Connection& connection, const TradeDocumentSpec& spec, const QString& documentNumber,
                     int autoId)
{
    Transaction transaction(connection);
    Sql(connection)
        .add(QStringLiteral(" delete from %1 where auto =:q_inv_id ").arg(spec.tables.lines))
        .bind(QStringLiteral("q_inv_id"), autoId)
        .exec();
    updateHeaderTotals(connection, spec, documentNumber);
    transaction.commit();
}

DocumentTotals StoredDocumentTotals(Connection& connection, const TradeDocumentSpec& spec,
                                    const QString& documentNumber)
{
    return totalsOf(connection, spec, documentNumber, storedDiscount(connection, spec, documentNumber));
}

QStringList TradeDocumentNumbers(Connection& connection, const TradeDocumentSpec& spec)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select inv_no from %1 ").arg(spec.tables.header))
                          .add(QStringLiteral(" where substr(inv_no, 1, 5) =:mprefix order by inv_no "))
                          .bind(QStringLiteral("mprefix"), spec.head())
                          .open();
    QStringList numbers;
    for (const QSqlRecord& row : rows.records())
        numbers.append(row.value(0).toString());
    return numbers;
}

QSqlRecord ReadTradeHeader(Connection& connection, const TradeDocumentSpec& spec,
                           const QString& documentNumber)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select * from %1 where inv_no =:p_inv_no ").arg(spec.tables.header))
            .bind(QStringLiteral("p_inv_no"), documentNumber)
            .open();
    return rows.isEmpty() ? QSqlRecord() : rows.at(0);
}

QList<QSqlRecord> ReadTradeLines(Connection& connection, const TradeDocumentSpec& spec,
                                 const QString& documentNumber)
{
    return Sql(connection)
        .add(
            QStringLiteral(" select * from %1 where inv_no =:m_inv_no order by auto ").arg(spec.tables.lines))
        .bind(QStringLiteral("m_inv_no"), documentNumber)
        .open()
        .records();
}

DeleteOutcome DeleteTradeDocument(Connection& connection, const TradeDocumentSpec& spec,
                                  const QString& documentNumber)
{
    // The check and the delete stand or fall together.
    Transaction transaction(connection);
    const Rows lines =
        Sql(connection)
            .add(QStringLiteral(" select count(*) as line_count from %1 ").arg(spec.tables.lines))
            .add(QStringLiteral(" where inv_no =:m_inv_no "))
            .bind(QStringLiteral("m_inv_no"), documentNumber)
            .open();
    if (lines.number(0, QStringLiteral("line_count")) > 0)
        return DeleteOutcome::HasLines;
    Sql(connection)
        .add(QStringLiteral(" delete from %1 where inv_no =:d_inv_no ").arg(spec.tables.header))
        .bind(QStringLiteral("d_inv_no"), documentNumber)
        .exec();
    transaction.commit();
    return DeleteOutcome::Deleted;
}

} // namespace vt
