#include "large_database.h"

#include "raw_engine.h"
#include "rental_timings.h"
#include "service_timings.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace vt::bench {

namespace {

QString beDate(const QDate& date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year() + 543);
}

QString code5(int n)
{
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

QString vehicleCode(int n)
{
    static const QStringList letters = QStringLiteral("กข กค ขก ฒค นข กท ษก งฉ").split(u' ');
    return QStringLiteral("%1%2-%3")
        .arg(n / 80000 + 1)
        .arg(letters.at(n % letters.size()))
        .arg(n, 5, 10, QLatin1Char('0'));
}

void fillDocuments(RawEngine& engine, const LargeDatabaseSize& size, const QString& header,
                   const QString& lines, const QString& prefix, const QString& kinds, double stockPost)
{
    const QDate first(2016, 1, 1);
    int document = 0;
    engine.bulkInsert(
        header,
        QStringLiteral("inv_no p_bill inv_type inv_date cust_no cust_name total discount tax sum_total "
                       "due_date fg_ok cust_cre")
            .split(u' '),
        [&](QStringList& row) {
            if (document >= size.documentsPerSide)
                return false;
            const QString kind = kinds.at(document % kinds.size());
            const int running = document / int(kinds.size()) + 1;
            const QString date = beDate(first.addDays(document * 3650LL / size.documentsPerSide));
            const QString party = code5(document % size.parties + 1);
            const double amount = 250000.0 + (document % 97) * 1000.0;
            row = QStringList{prefix + kind + QStringLiteral("%1").arg(running, 6, 10, QLatin1Char('0')),
                              QStringLiteral("0") + date.mid(8, 2) + date.mid(3, 2) + kind + party,
                              kind,
                              date,
                              party,
                              QStringLiteral("ลูกค้า ") + party,
                              QString::number(amount),
                              QStringLiteral("0"),
                              QStringLiteral("0"),
                              QString::number(amount),
                              date,
                              QStringLiteral("1"),
                              QStringLiteral("สด")};
            ++document;
            return true;
        });
    int line = 0;
    const int lineCount = size.documentsPerSide * size.linesPerDocument;
    engine.bulkInsert(
        lines,
        QStringLiteral("inv_no inv_date pro_no pro_name pro_qty pro_unit unit_price earn discount price "
                       "tax_rate tax total cut_stock stk_post")
            .split(u' '),
        [&](QStringList& row) {
            if (line >= lineCount)
                return false;
            const int doc = line / size.linesPerDocument;
            const QString kind = kinds.at(doc % kinds.size());
            const int running = doc / int(kinds.size()) + 1;
            // In 64 bits: above about 1.35 times the base size the product passes the int range.
            const int vehicle = int(qint64(line) * 7919 % size.vehicles);
            const double price = 125000.0 + (line % 89) * 500.0;
            row = QStringList{prefix + kind + QStringLiteral("%1").arg(running, 6, 10, QLatin1Char('0')),
                              beDate(first.addDays(doc * 3650LL / size.documentsPerSide)),
                              vehicleCode(vehicle),
                              QStringLiteral("รถยนต์ ") + QString::number(vehicle),
                              QStringLiteral("1"),
                              QStringLiteral("คัน"),
                              QString::number(price),
                              QStringLiteral("1"),
                              QStringLiteral("0"),
                              QString::number(price),
                              QStringLiteral("7"),
                              QStringLiteral("0"),
                              QString::number(price),
                              QStringLiteral("1"),
                              QString::number(stockPost)};
            ++line;
            return true;
        });
}

} // namespace

LargeDatabaseSize LargeDatabaseSize::scaled(double factor)
{
    LargeDatabaseSize size;
    const auto times = [factor](int n) { return std::max(1, int(std::lround(n * factor))); };
    size.vehicles = times(size.vehicles);
    size.documentsPerSide = times(size.documentsPerSide);
    size.parties = times(size.parties);
    size.rentals = times(size.rentals);
    return size;
}

void FillLargeDatabase(const QString& dataFolder, const LargeDatabaseSize& size)
{
    auto engine = RawEngine::open(dataFolder);
    int vehicle = 0;
    engine->bulkInsert(
        QStringLiteral("project"),
        QStringLiteral("pro_no pro_name pro_pict pro_type pro_brand pro_unit pro_total pro_bprice "
                       "pro_sprice cut_stock")
            .split(u' '),
        [&](QStringList& row) {
            if (vehicle >= size.vehicles)
                return false;
            row = QStringList{vehicleCode(vehicle),       QStringLiteral("รถยนต์ ") + QString::number(vehicle),
                              QStringLiteral("temp.jpg"), QStringLiteral("รถเก๋ง"),
                              QStringLiteral("Toyota"),   QStringLiteral("คัน"),
                              QStringLiteral("0"),        QStringLiteral("300000"),
                              QStringLiteral("350000"),   QStringLiteral("1")};
            ++vehicle;
            return true;
        });
    int party = 0;
    for (const QString& table : {QStringLiteral("customer"), QStringLiteral("supply")}) {
        party = 0;
        engine->bulkInsert(
            table, QStringLiteral("cust_no cust_name cust_cre").split(u' '), [&](QStringList& row) {
                if (party >= size.parties)
                    return false;
                row = QStringList{code5(party + 1), QStringLiteral("คู่ค้า ") + QString::number(party + 1),
                                  QStringLiteral("สด")};
                ++party;
                return true;
            });
    }
    fillDocuments(*engine, size, QStringLiteral("order0"), QStringLiteral("order1"), QStringLiteral("BUYV"),
                  QStringLiteral("34"), 2.0);
    fillDocuments(*engine, size, QStringLiteral("invoice"), QStringLiteral("invoice1"),
                  QStringLiteral("SLRX"), QStringLiteral("12"), 1.0);
    // Every bill of the documents saved as paid in cash, as the billing window saves it.
    for (const QString& table : {QStringLiteral("invoice"), QStringLiteral("order0")})
        engine->execute(
            QStringLiteral(
                "insert into pbill (p_bill, p_date, p_count, p_sumtotal, cust_no, cust_name, "
                "due_date, f_money, m_price, m_date, f_cheque, c_price, c_date, bank, branch, "
                "che_no, che_ok) "
                "select p_bill, max(due_date), count(*), sum(sum_total), cust_no, max(cust_name), "
                "max(due_date), 1, sum(sum_total), max(due_date), 0, 0, '  /  /    ', '', '', '', 0 "
                "from %1 group by p_bill, cust_no")
                .arg(table));
    FillLargeRepairs(*engine, size);
    FillLargeRentals(*engine, size);
    engine->execute(QStringLiteral("analyze"));
}

QString LargeDateText(const QDate& date)
{
    return beDate(date);
}

QDate LargeSpreadDay(qint64 n, qint64 count)
{
    return QDate(2016, 1, 1).addDays(n * 3650 / std::max<qint64>(count, 1));
}

QString LargeVehicleCode(int n)
{
    return vehicleCode(n);
}

} // namespace vt::bench
