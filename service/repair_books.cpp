#include "service/repair_books.h"

#include "data/sql.h"
#include "data/tovifunc.h"

namespace vt {

namespace {

// The quantity of the job's vehicle that lines of `lines` (joined to `headers`) with this stock
// code moved on or before (`before` false) or strictly before the job's received date.
QString movedQuantity(const QString& job, const QString& headers, const QString& lines,
                      const QString& stockPost, bool before)
{
    return QStringLiteral(" (select coalesce(sum(l.pro_qty), 0) from %2 h, %3 l "
                          " where h.inv_no = l.inv_no and l.pro_no = %1.ser_no1 and l.stk_post = %4 "
                          " and %5 %6 %7) ")
        .arg(job, headers, lines, stockPost, DateKeyExpression(QStringLiteral("h.inv_date")),
             before ? QStringLiteral("<") : QStringLiteral("<="),
             DateKeyExpression(job + QStringLiteral(".serv_date")));
}

} // namespace

QString RepairOnOwnVehicleCondition(const QString& job)
{
    // A vehicle sold on the day it is received for repair is still the lot's that day.
    return movedQuantity(job, QStringLiteral("order0"), QStringLiteral("order1"), QStringLiteral("2"),
                         false) +
           QStringLiteral(" > ") +
           movedQuantity(job, QStringLiteral("invoice"), QStringLiteral("invoice1"), QStringLiteral("1"),
                         true);
}

QString RepairAmountExpression(const QString& job)
{
    return QStringLiteral(" (%1.total - %1.stax) ").arg(job);
}

TaxDocuments RepairTaxDocuments(Connection& connection, const QDate& from, const QDate& to)
{
    const QString returned = DateKeyExpression(QStringLiteral("s.recv_date"));
    const Rows jobs =
        Sql(connection)
            .add(QStringLiteral(" select s.serv_no, s.recv_date, s.cust_name, s.stax, %1 as amount, ")
                     .arg(RepairAmountExpression(QStringLiteral("s"))))
            .add(QStringLiteral(" t.tax_id, t.branch, x.cancel_date from service s "))
            .add(QStringLiteral(
                " left join customer c on c.cust_no = s.cust_no and c.cust_name = s.cust_name "))
            .add(QStringLiteral(" left join customer_tax t on t.cust_no = c.cust_no "))
            .add(QStringLiteral(
                " left join tax_doc_status x on x.doc_table = 'service' and x.doc_no = s.serv_no "))
            .add(QStringLiteral(" where substr(s.serv_no, 5, 1) = '2' "))
            .add(QStringLiteral(" and %1 between :mBegin and :mEnd ").arg(returned))
            .add(QStringLiteral(" and not (%1) ").arg(RepairOnOwnVehicleCondition(QStringLiteral("s"))))
            .add(QStringLiteral(" order by %1, s.serv_no ").arg(returned))
            .bind(QStringLiteral("mBegin"), DateKey(ThaiDateText(from)))
            .bind(QStringLiteral("mEnd"), DateKey(ThaiDateText(to)))
            .open();
    TaxDocuments documents;
    for (qsizetype i = 0; i < jobs.size(); ++i) {
        TaxDocument document;
        document.date = TaxDocumentDate(jobs.text(i, QStringLiteral("recv_date")));
        document.number = jobs.text(i, QStringLiteral("serv_no"));
        document.party = jobs.text(i, QStringLiteral("cust_name"));
        document.identity = {jobs.text(i, QStringLiteral("tax_id")).trimmed(),
                             jobs.text(i, QStringLiteral("branch")).trimmed()};
        document.cancelled = !jobs.text(i, QStringLiteral("cancel_date")).trimmed().isEmpty();
        document.value = document.cancelled ? 0.0 : jobs.number(i, QStringLiteral("amount"));
        document.vat = document.cancelled ? 0.0 : jobs.number(i, QStringLiteral("stax"));
        documents.append(document);
    }
    return documents;
}

} // namespace vt
