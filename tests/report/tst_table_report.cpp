#include "data/connection.h"
#include "data/decimal_text.h"
#include "data/sql.h"
#include "report/render.h"
#include "report/table_report.h"
#include "support/pdf_text.h"
#include "support/test_database.h"

#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;

namespace {

// Rows 1…`count`: three to a document ("D1", "D2", …), amount ten times the row number.
Rows documentLines(Connection& connection, int count)
{
    return Sql(connection)
        .add(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < :count)"))
        .add(QStringLiteral("select cast(i as varchar(10)) as no,"))
        .add(QStringLiteral("  'D' || cast((i - 1) / 3 + 1 as varchar(10)) as doc,"))
        .add(QStringLiteral("  cast(i * 10 as double precision) as amount from n order by i"))
        .bind(QStringLiteral(":count"), count)
        .open();
}

ReportDefinition documentReport()
{
    ReportDefinition report;
    report.name = QStringLiteral("lines");
    report.title = QStringLiteral("รายการเอกสาร");
    report.columns = {
        {QStringLiteral("ลำดับ"), QStringLiteral("no"), {}, Qt::AlignLeft | Qt::AlignVCenter, 8},
        {QStringLiteral("เอกสาร"), QStringLiteral("doc"), {}, Qt::AlignLeft | Qt::AlignVCenter, 12},
        {QStringLiteral("จำนวนเงิน"), QStringLiteral("amount"), QStringLiteral("##,###,##0.00"),
         Qt::AlignRight | Qt::AlignVCenter, 16},
    };
    report.summed = {QStringLiteral("amount")};
    report.group = ReportGroup{QStringLiteral("doc"), QStringLiteral("รวมเอกสาร"), {QStringLiteral("doc")}};
    report.pageTotalCaption = QStringLiteral("ยอดสะสม");
    return report;
}

// The texts of the row that holds `caption`, after it, left to right.
QStringList rowAfter(const LaidOutPage& page, const PageItem* caption)
{
    QStringList texts;
    QList<const PageItem*> row;
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text && qAbs(item.rect.top() - caption->rect.top()) < 0.5 &&
            item.rect.left() > caption->rect.left())
            row.append(&item);
    std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
    for (const PageItem* item : row)
        texts.append(item->text);
    return texts;
}

// Sum of the amounts of the detail rows printed on the page, read back from their texts.
double printedAmounts(const LaidOutPage& page, int rows)
{
    double sum = 0;
    for (int i = 1; i <= rows; ++i)
        if (page.find(QString::number(i)))
            sum += i * 10;
    return sum;
}

// Hands on another document's pages and notes, as each page is taken, how many page items the
// process holds.
class WatchedPages : public PageSource
{
public:
    explicit WatchedPages(std::shared_ptr<const PageSource> pages) : pages_(std::move(pages)) {}
    int makePages(const std::function<bool(LaidOutPage& page)>& take) const override
    {
        return pages_->makePages([&](LaidOutPage& page) {
            peakItems = std::max(peakItems, LiveItemCount::live());
            largestPage = std::max(largestPage, page.items.size());
            return take(page);
        });
    }
    mutable qsizetype peakItems = 0;
    mutable qsizetype largestPage = 0;

private:
    std::shared_ptr<const PageSource> pages_;
};

// The amounts of the detail lines a page prints: ten times each running number in the first column.
double printedAmounts(const LaidOutPage& page)
{
    double sum = 0;
    for (const PageItem& item : page.items) {
        bool number = false;
        const int row = item.text.toInt(&number);
        if (item.kind == PageItem::Kind::Text && number && qAbs(item.rect.left() - 11) < 0.01)
            sum += row * 10;
    }
    return sum;
}

} // namespace

class TestTableReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupFootersEndTotalsAndRunningPageTotals_data() { test::addEngineRows(); }
    void groupFootersEndTotalsAndRunningPageTotals()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection(database.settings());
        const Rows rows = documentLines(connection, 61);
        const LaidOutDocument document = LayOutReport(documentReport(), rows);
        QCOMPARE(document.pages.size(), 3);
        const LaidOutPage& first = document.pages.first();
        const LaidOutPage& last = document.pages.last();

        // A footer follows every change of document, with the document and its sum.
        const QStringList start = first.texts().mid(4, 12);
        QCOMPARE(start, (QStringList{u"1"_s, u"D1"_s, u"10.00"_s, u"2"_s, u"D1"_s, u"20.00"_s, u"3"_s,
                                     u"D1"_s, u"30.00"_s, u"รวมเอกสาร"_s, u"D1"_s, u"60.00"_s}));
        // The last document has one line; its footer comes before the report-end total.
        const QStringList end = last.texts();
        const qsizetype at = end.indexOf(QStringLiteral("61"));
        QVERIFY(at > 0);
        QCOMPARE(end.mid(at, 8), (QStringList{u"61"_s, u"D21"_s, u"610.00"_s, u"รวมเอกสาร"_s, u"D21"_s,
                                              u"610.00"_s, u"รวมทั้งสิ้น"_s, u"18,910.00"_s}));

        // Every page footer carries the sum of the lines printed up to the end of its page.
        double running = 0;
        for (const LaidOutPage& page : document.pages) {
            running += printedAmounts(page, 61);
            QCOMPARE(rowAfter(page, page.find(QStringLiteral("ยอดสะสม"))), QStringList{AmountText(running)});
        }
        QCOMPARE(running, 18910.0);
        QVERIFY(first.find(QStringLiteral("หน้า 1")));
        // The footer sits at the foot of the page, under every line.
        const PageItem* footer = first.find(QStringLiteral("ยอดสะสม"));
        QVERIFY(footer->rect.top() >= first.find(QStringLiteral("27"))->rect.bottom());
    }

    void noRowsStillPrintsHeadingsAndZeroTotals_data() { test::addEngineRows(); }
    void noRowsStillPrintsHeadingsAndZeroTotals()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection(database.settings());
        ReportDefinition report = documentReport();
        Rows none = Sql(connection).add(QStringLiteral("select * from customer")).open();
        const LaidOutDocument document = LayOutReport(report, none);
        QCOMPARE(document.pages.size(), 1);
        QCOMPARE(document.pages[0].texts(),
                 (QStringList{u"รายการเอกสาร"_s, u"ลำดับ"_s, u"เอกสาร"_s, u"จำนวนเงิน"_s, u"รวมทั้งสิ้น"_s,
                              u"0.00"_s, u"ยอดสะสม"_s, u"0.00"_s, u"หน้า 1"_s}));
    }

    // A long report is made and written one page at a time: the items alive while its PDF is written
    // stay within a page or two's whatever the page count, and the page count, page numbers and
    // running totals still come out right.
    void longReportIsWrittenOnePageAtATime()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        Connection connection(database.settings());
        ReportDefinition report = documentReport();
        report.pageFooter = QStringLiteral("หน้า {page} / {pages}");
        const Rows rows = documentLines(connection, 1500);
        const double total = 10.0 * 1500 * 1501 / 2;

        LaidOutDocument document = ReportDocument(report, rows);
        QVERIFY(document.source);
        QVERIFY(document.pages.isEmpty());
        const int pages = document.pageCount();
        QVERIFY2(pages > 40, qPrintable(QString::number(pages)));

        // Page numbers, the page count and the running totals, as the pages come.
        int number = 0;
        double running = 0;
        document.forEachPage([&](const LaidOutPage& page) {
            ++number;
            running += printedAmounts(page);
            if (!page.find(QStringLiteral("หน้า %1 / %2").arg(number).arg(pages)) ||
                rowAfter(page, page.find(QStringLiteral("ยอดสะสม"))) != QStringList{AmountText(running)}) {
                qWarning() << "page" << number << page.texts();
                return false;
            }
            return true;
        });
        QCOMPARE(number, pages);
        QCOMPARE(running, total);

        // Written to a PDF, with the items alive counted at every page.
        const qsizetype before = LiveItemCount::live();
        auto watched = std::make_shared<WatchedPages>(document.source);
        document.source = watched;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        QCOMPARE(WritePdf(document, path), std::nullopt);
        QVERIFY(watched->largestPage > 0);
        QVERIFY2(watched->peakItems - before <= 2 * watched->largestPage,
                 qPrintable(QStringLiteral("%1 items alive beyond the %2 held before; a page has up to %3")
                                .arg(watched->peakItems - before)
                                .arg(before)
                                .arg(watched->largestPage)));
        const QString text = test::PdfText(path);
        QCOMPARE(text.count(QLatin1Char('\f')), pages);
        QVERIFY(text.contains(QStringLiteral("หน้า %1 / %1").arg(pages)));
        QVERIFY(text.contains(AmountText(total)));
    }
};

QTEST_MAIN(TestTableReport)
#include "tst_table_report.moc"
