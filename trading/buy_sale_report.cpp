#include "trading/buy_sale_report.h"

#include "data/clock.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "trading/trade_arithmetic.h"

#include <QSqlField>
#include <QSqlRecord>

namespace vt {

namespace {

// The columns read, in the order the rows keep them; the three amounts follow.
const QStringList kReadColumns = {
    QStringLiteral("inv_no"),   QStringLiteral("inv_date"), QStringLiteral("cust_disc"),
    QStringLiteral("auto"),     QStringLiteral("pro_no"),   QStringLiteral("pro_name"),
    QStringLiteral("pro_qty"),  QStringLiteral("discount"), QStringLiteral("price"),
    QStringLiteral("tax_rate"),
};
const QStringList kAmountColumns = {QStringLiteral("total_price"), QStringLiteral("total_rate_vat"),
                                    QStringLiteral("total_vat")};

const QString kPurchasesTitle = QStringLiteral("รายการซื้อ-นำเข้า");
const QString kSalesTitle = QStringLiteral("รายการขาย-จำหน่าย");

Sql documentLines(Connection& connection, BuySaleSide side, const QString& fromDate, const QString& toDate)
{
    Sql sql(connection);
    sql.add(BuySaleStatement(side))
        .bind(QStringLiteral("mBegin"), DateKey(fromDate))
        .bind(QStringLiteral("mEnd"), DateKey(toDate));
    return sql;
}

// The company's TYPE_VAT as stored; a value that names no option leaves the VAT lines' amounts empty.
QString storedTypeVat(Connection& connection)
{
    return Sql(connection)
        .add(QStringLiteral(" select type_vat from velmosys"))
        .open()
        .text(0, QStringLiteral("type_vat"));
}

QSqlRecord resultLayout()
{
    QSqlRecord layout;
    for (const QString& column : kReadColumns + kAmountColumns) {
        const bool text = column == QLatin1String("inv_no") || column == QLatin1String("inv_date") ||
                          column == QLatin1String("pro_no") || column == QLatin1String("pro_name");
        layout.append(QSqlField(column, QMetaType(text ? QMetaType::QString : QMetaType::Double)));
    }
    return layout;
}

} // namespace

QString BuySaleStatement(BuySaleSide side)
{
    const bool sales = side == BuySaleSide::Sales;
    const QString header = sales ? QStringLiteral("invoice") : QStringLiteral("order0");
    const QString lines = sales ? QStringLiteral("invoice1") : QStringLiteral("order1");
    // The range is on the header's date key, which its index seeks; the order follows that index.
    const QString dateKey = DateKeyExpression(header + QStringLiteral(".inv_date"));
    return QStringLiteral(" select %1.inv_no, %1.inv_date, %1.cust_disc, %2.auto, %2.pro_no, %2.pro_name, "
                          " %2.pro_qty, %2.discount, %2.price, %2.tax_rate "
                          " from %1, %2 where %1.inv_no = %2.inv_no "
                          " and %3 between :mBegin and :mEnd "
                          " order by %3, %1.inv_no, %2.auto ")
        .arg(header, lines, dateKey);
}

namespace {

// The lines read, whole documents of them, with their three amounts; `read` holds kReadColumns in
// that order, and each row is moved on with its amounts.
Rows withAmounts(QVariantList read, const QString& typeVat)
{
    const qsizetype width = kReadColumns.size();
    const qsizetype rowCount = read.size() / width;
    const qsizetype number = kReadColumns.indexOf(QStringLiteral("inv_no")),
                    documentDiscount = kReadColumns.indexOf(QStringLiteral("cust_disc")),
                    price = kReadColumns.indexOf(QStringLiteral("price")),
                    taxRate = kReadColumns.indexOf(QStringLiteral("tax_rate"));
    auto cell = [&](qsizetype row, qsizetype column) -> const QVariant& {
        return read.at(row * width + column);
    };
    QVariantList cells;
    cells.reserve(rowCount * (width + kAmountColumns.size()));
    for (qsizetype first = 0; first < rowCount;) {
        const QString document = cell(first, number).toString();
        qsizetype end = first + 1;
        while (end < rowCount && cell(end, number).toString() == document)
            ++end;
        const QString kind = document.mid(4, 1);
        const bool withVat = kind == QLatin1String("2") || kind == QLatin1String("4");
        const double discount = cell(first, documentDiscount).toDouble();
        QList<double> amounts;
        double documentAmount = 0;
        for (qsizetype row = first; row < end; ++row) {
            amounts.append(cell(row, price).toDouble());
            documentAmount += amounts.last();
        }
        // The document's net after its discount, shared over its lines to the satang so that the
        // lines' nets as printed add up to the document's.
        const QList<qint64> nets =
            withVat ? QList<qint64>() : DocumentShares(documentAmount - discount, amounts);

        for (qsizetype row = first; row < end; ++row) {
            const double p = cell(row, price).toDouble();
            const double r = cell(row, taxRate).toDouble();
            QVariant before, vat, net;
            if (!withVat) {
                before = p;
                vat = 0.0;
                net = double(nets.at(row - first)) / 10000;
            } else if (typeVat == QLatin1String("0")) {
                before = p;
                vat = p * r / 100;
                net = p + p * r / 100;
            } else if (typeVat == QLatin1String("1")) {
                const double tax = p - p / ((r + 100) / 100);
                before = p - tax;
                vat = tax;
                net = p;
            }
            for (qsizetype column = row * width; column < (row + 1) * width; ++column)
                cells.append(std::move(read[column]));
            cells << before << vat << net;
        }
        first = end;
    }
    return Rows::fromCells(resultLayout(), std::move(cells));
}

} // namespace

Rows BuySaleLines(Connection& connection, BuySaleSide side, const QString& fromDate, const QString& toDate)
{
    const QString typeVat = storedTypeVat(connection);
    return withAmounts(documentLines(connection, side, fromDate, toDate).open().takeCells(), typeVat);
}

void BuySaleLineBlocks(Connection& connection, BuySaleSide side, const QString& fromDate,
                       const QString& toDate, const std::function<bool(Rows&& block)>& take)
{
    const QString typeVat = storedTypeVat(connection);
    // A document's lines share one block: its net is shared over them.
    documentLines(connection, side, fromDate, toDate)
        .openInBlocks(kReportBlockRows, QStringLiteral("inv_no"),
                      [&](Rows&& block) { return take(withAmounts(std::move(block).takeCells(), typeVat)); });
}

const ReportDefinition& BuySaleReport()
{
    static const ReportDefinition report = [] {
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        const QString amount = QStringLiteral("###,###,##0.00");
        const QString printed = QStringLiteral("##,###,##0.00");
        auto today = [] { return ThaiDateText(Clock::today()); };

        ReportDefinition definition;
        definition.name = QStringLiteral("Trbuy_sale");
        definition.title = kPurchasesTitle;
        definition.titleFor = [](const ReportValues& values) {
            return values.value(QStringLiteral("kind")) == QLatin1String("1") ? kSalesTitle : kPurchasesTitle;
        };
        definition.parameters = {
            {QStringLiteral("from"), QStringLiteral("ตั้งแต่วันที่"), ReportParameter::Kind::Date, {}, today},
            {QStringLiteral("to"), QStringLiteral("ถึงวันที่"), ReportParameter::Kind::Date, {}, today},
            {QStringLiteral("kind"),
             QStringLiteral("ประเภท"),
             ReportParameter::Kind::Choice,
             {QStringLiteral("0"), QStringLiteral("1")},
             {},
             true},
        };
        definition.query = [](Connection& connection, const ReportValues& values) {
            const BuySaleSide side = values.value(QStringLiteral("kind")) == QLatin1String("1")
                                         ? BuySaleSide::Sales
                                         : BuySaleSide::Purchases;
            return BuySaleLines(connection, side, values.value(QStringLiteral("from")),
                                values.value(QStringLiteral("to")));
        };
        definition.queryBlocks = [](Connection& connection, const ReportValues& values,
                                    const std::function<bool(Rows && block)>& take) {
            const BuySaleSide side = values.value(QStringLiteral("kind")) == QLatin1String("1")
                                         ? BuySaleSide::Sales
                                         : BuySaleSide::Purchases;
            BuySaleLineBlocks(connection, side, values.value(QStringLiteral("from")),
                              values.value(QStringLiteral("to")), take);
        };
        definition.columns = {
            {QStringLiteral("เลขใบสำคัญ"), QStringLiteral("inv_no"), {}, left, 11},
            {QStringLiteral("วันที่"), QStringLiteral("inv_date"), {}, left, 10},
            {QStringLiteral("เลขทะเบียน"), QStringLiteral("pro_no"), {}, left, 15},
            {QStringLiteral("รายการพาหนะ"), QStringLiteral("pro_name"), {}, left, 30},
            {QStringLiteral("จำนวน"), QStringLiteral("pro_qty"), QStringLiteral("#,##0.00"), right, 8},
            {QStringLiteral("ลด%"), QStringLiteral("discount"), QStringLiteral("##0.00"), right, 6},
            {QStringLiteral("ก่อนภาษี"), QStringLiteral("total_price"), amount, right, 14},
            {QStringLiteral("มูลค่าภาษี"), QStringLiteral("total_rate_vat"), amount, right, 14},
            {QStringLiteral("รวมสุทธิ"), QStringLiteral("total_vat"), amount, right, 14},
        };
        definition.printedColumns = GridColumns{
            {QStringLiteral("เลขใบสำคัญ"), QStringLiteral("inv_no"), {}, left, 11},
            {QStringLiteral("วันที่"), QStringLiteral("inv_date"), {}, left, 10},
            {QStringLiteral("รายการ"), QStringLiteral("pro_name"), {}, left},
            {QStringLiteral("จำนวน"), QStringLiteral("pro_qty"), printed, right, 6},
            {QStringLiteral("ลด %"), QStringLiteral("discount"), printed, right, 6},
            {QStringLiteral("รวม"), QStringLiteral("total_price"), printed, right, 13},
            {QStringLiteral("ภาษี"), QStringLiteral("total_rate_vat"), printed, right, 12},
            {QStringLiteral("รวมสุทธิ"), QStringLiteral("total_vat"), printed, right, 13},
        };
        definition.summed = kAmountColumns;
        definition.group = ReportGroup{QStringLiteral("inv_no"),
                                       QStringLiteral("รวม "),
                                       {},
                                       {QStringLiteral("inv_no"), QStringLiteral("inv_date")}};
        definition.printedAt = true;
        definition.runCaption = QStringLiteral("&ประมวลผล");
        definition.closeCaption = QStringLiteral("เ&ลิก");
        definition.buttons = {
            {QStringLiteral("reportButton"), QStringLiteral("รายงาน"), OutputMode::Preview,
             ReportStyle::Detailed},
            {QStringLiteral("summaryButton"), QStringLiteral("รายงานสรุป"), OutputMode::Preview,
             ReportStyle::Summary},
        };
        definition.buttonsNeedRows = true;
        // Sums of total_price, total_rate_vat and total_vat, in that order.
        definition.windowTotals = {
            {QStringLiteral("totalAmount"), QStringLiteral("รวม"),
             [](const QList<double>& sums) { return sums.at(2) - sums.at(1); }},
            {QStringLiteral("totalTax"), QStringLiteral("ภาษี"),
             [](const QList<double>& sums) { return sums.at(1); }},
            {QStringLiteral("totalNet"), QStringLiteral("รวมสุทธิ"),
             [](const QList<double>& sums) { return sums.at(2); }},
        };
        return definition;
    }();
    return report;
}

} // namespace vt
