#include "report/render.h"
#include "report/report_layout.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;

namespace {

// pdftotext drops or reorders some stacked Thai marks when it reads text back, so texts are
// compared on their base letters; how the marks are drawn is checked on the rendered page.
QString baseLetters(QString text)
{
    text.replace(QChar(0x0E33), QStringLiteral("\u0E32"));
    text.remove(QRegularExpression(QStringLiteral("[\\x{0E31}\\x{0E34}-\\x{0E3A}\\x{0E47}-\\x{0E4E}\\s]")));
    return text;
}

QString pdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

ReportLayout listing(int rows)
{
    ReportLayout report(QStringLiteral("ทดสอบ"), paper::kHalfLetter, QMarginsF(10, 10, 10, 10));
    report.pageHeader.setHeight(15);
    report.pageHeader.text(0, 0, 100, 8, QStringLiteral("รายงานทดสอบ"), {14, true});
    report.columnHeader.setHeight(6);
    report.columnHeader.text(0, 0, 40, 6, QStringLiteral("ลำดับ"));
    report.pageFooter.setHeight(6);
    report.pageFooter.text(0, 0, 60, 6, QStringLiteral("หน้า {page} / {pages}"));
    for (int i = 1; i <= rows; ++i) {
        Band row(5);
        row.text(0, 0, 40, 5, QString::number(i));
        report.addDetail(row);
    }
    report.summary.setHeight(8);
    report.summary.text(0, 0, 60, 8, QStringLiteral("รวม %1 รายการ").arg(rows));
    return report;
}

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detailsFlowOntoNewPages()
    {
        // 139.7 high, margins 10, header 15 + 6, footer 6: 92.7 mm of rows, 18 rows of 5 mm a page.
        const LaidOutDocument document = listing(40).layout();
        QCOMPARE(document.pages.size(), 3);
        QCOMPARE(document.pages[0].texts().first(), QStringLiteral("รายงานทดสอบ"));
        QVERIFY(document.pages[0].find(QStringLiteral("18")));
        QVERIFY(!document.pages[0].find(QStringLiteral("19")));
        QVERIFY(document.pages[1].find(QStringLiteral("19")));
        QVERIFY(document.pages[1].find(QStringLiteral("ลำดับ")));
        QVERIFY(document.pages[2].find(QStringLiteral("รวม 40 รายการ")));
        QVERIFY(document.pages[1].find(QStringLiteral("หน้า 2 / 3")));
        // Footers sit at the bottom margin whatever the page holds.
        QCOMPARE(document.pages[2].find(QStringLiteral("หน้า 3 / 3"))->rect.top(), 139.7 - 10 - 6);
        const PageItem* first = document.pages[0].find(QStringLiteral("1"));
        QCOMPARE(first->rect.topLeft(), QPointF(10, 31));
    }

    void summaryMovesToANewPageWhenFull()
    {
        const LaidOutDocument document = listing(18).layout();
        QCOMPARE(document.pages.size(), 2);
        QVERIFY(document.pages[1].find(QStringLiteral("รวม 18 รายการ")));
    }

    void emptyReportHasOnePage()
    {
        const LaidOutDocument document = listing(0).layout();
        QCOMPARE(document.pages.size(), 1);
        QVERIFY(document.pages[0].find(QStringLiteral("รวม 0 รายการ")));
    }

    // Thai with its tone marks survives into the PDF, on the paper size asked for.
    void pdfCarriesThaiText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        ReportLayout report = listing(3);
        Band words(8);
        words.text(0, 0, 150, 8, QStringLiteral("<หนึ่งแสนเจ็ดพันบาทถ้วน> ผู้รับเงิน"));
        report.addDetail(words);
        QCOMPARE(WritePdf(report.layout(), path), std::nullopt);
        const QString text = baseLetters(pdfText(path));
        for (const QString& expected :
             {QStringLiteral("รายงานทดสอบ"), QStringLiteral("<หนึ่งแสนเจ็ดพันบาทถ้วน>ผู้รับเงิน"),
              QStringLiteral("หน้า 1 / 1"), QStringLiteral("ลำดับ")})
            QVERIFY2(text.contains(baseLetters(expected)),
                     qPrintable(expected + QStringLiteral(" in ") + text));
        if (qEnvironmentVariableIsSet("VT_KEEP_PDF"))
            QFile::copy(path, qEnvironmentVariable("VT_KEEP_PDF"));

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        info.waitForFinished(30000);
        const QString details = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(details.contains(QStringLiteral("612 x 396 pts")), qPrintable(details)); // half letter
    }

    void unwritablePdfIsReported()
    {
        const auto error = WritePdf(listing(1).layout(), QStringLiteral("/nonexistent/folder/x.pdf"));
        QVERIFY(error);
        QVERIFY(error->contains(QStringLiteral("/nonexistent/folder/x.pdf")));
    }
};

QTEST_MAIN(TestReportLayout)
#include "tst_report_layout.moc"
