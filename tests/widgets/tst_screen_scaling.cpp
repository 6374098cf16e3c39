// Run with the screen at 150 % (QT_SCALE_FACTOR, set by the build for this program): what the program
// draws itself is drawn at that density, not stretched from 100 % pixels.
#include "report/preview_window.h"
#include "report/report_layout.h"
#include "widgets/drawn_picture.h"
#include "widgets/report_chart.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QtTest>

using namespace vt;

class TestScreenScaling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theScreenIsAtOneAndAHalf() { QCOMPARE(qApp->devicePixelRatio(), 1.5); }

    void thePreviewDrawsThePageAtTheScreensDensity()
    {
        ReportLayout report(QStringLiteral("ใบส่งของ"), paper::kA4, QMarginsF(10, 10, 10, 10));
        Band band(20);
        band.text(0, 0, 100, 8, QStringLiteral("ชื่อลูกค้า"));
        report.addDetail(band);
        TReportPreview preview(report.layout());
        preview.show();
        const QPixmap page = preview.findChild<QLabel*>(QStringLiteral("pagePicture"))->pixmap();
        QCOMPARE(page.devicePixelRatio(), 1.5);
        // A4 at 96 dots per inch is 794 logical pixels wide: 1,191 real ones, not 794 stretched.
        QCOMPARE(qRound(page.deviceIndependentSize().width()), 794);
        QCOMPARE(page.width(), 1191);
    }

    void drawnPicturesCarryTheirDensity()
    {
        const DrawPicture dot = [](QPainter& painter) { painter.drawEllipse(QRectF(1, 1, 8, 8)); };
        const QPixmap pixmap = DrawnPixmap(QSize(10, 10), dot);
        QCOMPARE(pixmap.devicePixelRatio(), 1.5);
        QCOMPARE(pixmap.size(), QSize(15, 15));
        const QIcon icon = DrawnIcon(QSize(10, 10), dot);
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(10, 10), QSize(20, 20), QSize(30, 30)}));
    }

    // A chart gives each category's caption the room it needs, however few the bars: on one line,
    // on two, or upright; the axis never cuts one short.
    void chartCaptionsAreWhole_data()
    {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<int>("width");
        const QStringList codes{QStringLiteral("3กข-1234"), QStringLiteral("4ขค-5678"), QStringLiteral("5คง-9012")};
        const QStringList months{QStringLiteral("ต.ค. 2569"), QStringLiteral("พ.ย. 2569"), QStringLiteral("ธ.ค. 2569")};
        QStringList manyCodes;
        for (int i = 0; i < 10; ++i)
            manyCodes.append(QStringLiteral("%1กข-12%2").arg(i + 1).arg(i, 2, 10, QLatin1Char('0')));
        QTest::newRow("three codes, narrow") << codes << 260;
        QTest::newRow("three codes, wide") << codes << 700;
        QTest::newRow("three months, narrow") << months << 240;
        QTest::newRow("ten codes") << manyCodes << 600;
    }

    void chartCaptionsAreWhole()
    {
        QFETCH(QStringList, categories);
        QFETCH(int, width);
        ReportChart chart;
        chart.kind = ReportChart::Kind::Bar;
        chart.title = QStringLiteral("จำนวนครั้งที่เช่า ตามพาหนะ");
        ReportChartData data;
        data.categories = categories;
        data.series = {{QStringLiteral("รวมจำนวนครั้งที่เช่า"), QList<double>(categories.size(), 3.0)}};
        QChartView view(NewReportChart(chart, data));
        view.resize(width, 320);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(50);
        if (qEnvironmentVariableIsSet("VT_SCREENSHOT_DIR"))
            view.grab().save(QStringLiteral("%1/chart-%2.png")
                                 .arg(qEnvironmentVariable("VT_SCREENSHOT_DIR"), QString::fromLatin1(QTest::currentDataTag())));
        QStringList shown;
        for (QGraphicsItem* item : view.scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                shown.append(text->toPlainText().remove(QRegularExpression(QStringLiteral("\\s"))));
        for (const QString& category : categories)
            QVERIFY2(shown.contains(QString(category).remove(QLatin1Char(' '))),
                     qPrintable(category + QStringLiteral(" / ") + shown.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestScreenScaling)
#include "tst_screen_scaling.moc"
