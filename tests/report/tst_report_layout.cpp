#include "report/render.h"
#include "report/report_layout.h"
#include "support/pdf_text.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;

Q_DECLARE_METATYPE(vt::TextStyle)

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

    // What a PDF's text layer gives back is what was printed, tone marks and the vowels above and
    // below included, however the caption is set.
    void pdfTextReadsBackAsPrinted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextStyle>("style");
        const TextStyle plain;
        TextStyle bold;
        bold.bold = true;
        bold.pointSize = 14;
        TextStyle right;
        right.alignment = Qt::AlignRight | Qt::AlignVCenter;
        TextStyle wrapped;
        wrapped.wrap = true;
        QTest::newRow("tone mark over an upper vowel") << QStringLiteral("ชื่อลูกค้า") << plain;
        QTest::newRow("tone mark over a lower vowel") << QStringLiteral("ที่อยู่ ปู่ ญี่ปุ่น") << plain;
        QTest::newRow("sara am under a tone mark") << QStringLiteral("น้ำมันเชื้อเพลิง ค่าน้ำ") << plain;
        QTest::newRow("bold heading") << QStringLiteral("ใบกำกับภาษี/ใบเสร็จรับเงิน") << bold;
        QTest::newRow("right-aligned caption") << QStringLiteral("เลขประจำตัวผู้เสียภาษี") << right;
        QTest::newRow("marks placed, digits from another font")
            << QStringLiteral("รถยนต์ 491476 ผู้ขาย") << plain;
        QTest::newRow("amount in words") << QStringLiteral("<สองพันห้าร้อยสิบสี่บาทห้าสิบสตางค์>") << plain;
        QTest::newRow("wrapped over lines")
            << QStringLiteral("ผู้ซื้อได้ตรวจรับสินค้าถูกต้องเรียบร้อยแล้ว ที่อยู่ 99/9 ถนนพหลโยธิน แขวงลาดยาว "
                              "เขตจตุจักร กรุงเทพมหานคร")
            << wrapped;
    }

    void pdfTextReadsBackAsPrinted()
    {
        QFETCH(QString, text);
        QFETCH(TextStyle, style);
        ReportLayout report(QStringLiteral("ทดสอบ"), paper::kHalfLetter, QMarginsF(10, 10, 10, 10));
        Band band(20);
        band.text(0, 0, 60, 20, text, style);
        report.addDetail(band);
        const LaidOutDocument document = report.layout();
        QCOMPARE(test::TextsMissingFromPdf(document), QStringList());
        // Nothing beside it either: the text is there once, not once more from the glyphs drawn.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("caption.pdf"));
        QCOMPARE(WritePdf(document, path), std::nullopt);
        QCOMPARE(test::PdfText(path).remove(QRegularExpression(QStringLiteral("\\s+"))),
                 QString(text).remove(QLatin1Char(' ')));
    }

    // A wrapping text keeps its size while it fits, goes onto further lines in a tall field, is set
    // smaller in a low one, and in every case ends inside its field.
    void wrappingTextFitsItsField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("field"); // mm
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<int>("lines");
        const QString address =
            QStringLiteral("หมู่บ้านพฤกษาวิลล์ 88/123 หมู่ 7 ซอยลาดพร้าว 101 แยก 44 ถนนลาดพร้าว แขวงคลองจั่น เขตบางกะปิ "
                           "กรุงเทพมหานคร 10240 Tel. 02-258-9999 ต่อ 1234 Fax. 02-259-8888 ต่อ 55");
        QTest::newRow("fits") << QStringLiteral("คุณสมชาย ใจดี") << QSizeF(60, 5) << true << false << 1;
        QTest::newRow("long, low field") << QStringLiteral("บริษัท วันต้า ติลตร้า คาร์เซ็นเตอร์ จำกัด (สำนักงานใหญ่)")
                                         << QSizeF(60, 5) << true << true << 1;
        QTest::newRow("long, tall field") << address << QSizeF(100, 20) << true << false << 3;
        QTest::newRow("longer than the tall field") << address << QSizeF(60, 16) << true << true << 4;
        QTest::newRow("cut when not wrapping") << address << QSizeF(60, 16) << false << false << 1;
    }

    // An amount wider than its column is set smaller to fit, never cut at its first digits; one
    // that fits keeps its size.
    void figuresAreReadWhole_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("fits") << QStringLiteral("7,179,000.00") << false;
        QTest::newRow("wider than its column") << QStringLiteral("254,003,000.00") << true;
        QTest::newRow("far wider") << QStringLiteral("1,254,003,000,000.00") << true;
    }

    void figuresAreReadWhole()
    {
        QFETCH(QString, figure);
        QFETCH(bool, smaller);
        const double dotsPerMm = 300 / 25.4;
        PageItem item;
        item.rect = QRectF(10, 10, 24, 6); // a twelve-character amount column
        item.text = figure;
        item.style = {10, false, Qt::AlignRight | Qt::AlignVCenter};
        item.style.whole = true;
        QImage image(800, 300, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
        image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
        const QRectF rect(item.rect.topLeft() * dotsPerMm, item.rect.size() * dotsPerMm);

        const QFont font = TextItemFont(item, rect, &image);
        QCOMPARE(font.pointSizeF() < 10, smaller);
        const double needed = QFontMetricsF(font, &image).horizontalAdvance(figure);
        QVERIFY2(needed <= rect.width() + 0.5,
                 qPrintable(QStringLiteral("%1 > %2").arg(needed).arg(rect.width())));
    }

    void wrappingTextFitsItsField()
    {
        QFETCH(QString, text);
        QFETCH(QSizeF, field);
        QFETCH(bool, wrap);
        QFETCH(bool, smaller);
        QFETCH(int, lines);
        const double dotsPerMm = 300 / 25.4;
        PageItem item;
        item.rect = QRectF(QPointF(10, 10), field);
        item.text = text;
        item.style = {9.5, false, Qt::AlignLeft | Qt::AlignTop, wrap};
        QImage image(1000, 1000, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
        image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
        const QRectF rect(item.rect.topLeft() * dotsPerMm, item.rect.size() * dotsPerMm);

        const QFont font = TextItemFont(item, rect, &image);
        QCOMPARE(font.pointSizeF() < 9.5, smaller);
        const QFontMetricsF metrics(font, &image);
        const QRectF needed = metrics.boundingRect(rect, TextItemFlags(item), text);
        QCOMPARE(qRound(needed.height() / metrics.lineSpacing()), lines);
        if (wrap) {
            QVERIFY2(needed.width() <= rect.width() + 0.5, qPrintable(QString::number(needed.width())));
            if (lines > 1)
                QVERIFY(needed.height() <= rect.height() + 0.5);
        }

        // What is laid out is what is painted: ink below the first line only when the text wrapped.
        image.fill(Qt::white);
        LaidOutPage page;
        page.items.append(item);
        {
            QPainter painter(&image);
            RenderPage(painter, page, dotsPerMm);
        }
        bool inkBelowFirstLine = false;
        for (int y = qCeil(rect.top() + metrics.lineSpacing() * 1.2); y < rect.bottom(); ++y)
            for (int x = qFloor(rect.left()); x < rect.right(); ++x)
                inkBelowFirstLine = inkBelowFirstLine || image.pixelColor(x, y).lightness() < 128;
        QCOMPARE(inkBelowFirstLine, lines > 1);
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
