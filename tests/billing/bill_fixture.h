#pragma once

#include "data/connection.h"
#include "data/sql.h"

namespace vt::test {

using namespace Qt::StringLiterals;

struct Document
{
    QString number;
    QString dueDate;
    QString party;
    double total;
    int fgOk = 0;
    int fgBill = 0;
};

// A document as the buy/sell window saves it: the billing key from its due date, kind and party.
inline void addDocument(Connection& c, const QString& table, const Document& d)
{
    const QString bill = u"0"_s + d.dueDate.mid(8, 2) + d.dueDate.mid(3, 2) + d.number.mid(4, 1) + d.party;
    Sql::insert(c, table,
                {{u"inv_no"_s, d.number},
                 {u"inv_date"_s, u"01/01/2549"_s},
                 {u"due_date"_s, d.dueDate},
                 {u"cust_no"_s, d.party},
                 {u"cust_name"_s, QString(u"ลูกค้า "_s + d.party)},
                 {u"sum_total"_s, d.total},
                 {u"p_bill"_s, bill},
                 {u"fg_ok"_s, d.fgOk},
                 {u"fg_bill"_s, d.fgBill}});
}

// Sales of customer C0001, series 1: two due in April 2549 (one bill), one due in May; a
// tax-invoice sale; a sale due across the year end.
inline void addSales(Connection& c)
{
    for (const Document& d : {
             Document{u"SLRX1000001"_s, u"10/04/2549"_s, u"C0001"_s, 1000.10},
             Document{u"SLRX1000002"_s, u"25/04/2549"_s, u"C0001"_s, 2000.2},
             Document{u"SLRX1000003"_s, u"02/05/2549"_s, u"C0001"_s, 500},
             Document{u"SLRX1000004"_s, u"12/04/2549"_s, u"C0002"_s, 300.0001},
             Document{u"SLRX2000001"_s, u"15/04/2549"_s, u"C0001"_s, 7000},
             Document{u"SLRX1000005"_s, u"28/12/2548"_s, u"C0003"_s, 100},
             Document{u"SLRX1000006"_s, u"05/01/2549"_s, u"C0003"_s, 200},
         })
        addDocument(c, u"invoice"_s, d);
}

// The money status of every document of the table, in number order.
inline QList<int> statuses(Connection& c, const QString& table)
{
    const Rows rows = Sql(c).add(u"select fg_ok from "_s + table + u" order by inv_no"_s).open();
    QList<int> result;
    for (qsizetype row = 0; row < rows.size(); ++row)
        result.append(rows.value(row, u"fg_ok"_s).toInt());
    return result;
}

} // namespace vt::test
