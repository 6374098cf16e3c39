// Run with the screen at 150 % (QT_SCALE_FACTOR, set by the build for this program): what the program
// draws itself is drawn at that density, not stretched from 100 % pixels.
#include "report/preview_window.h"
#include "report/report_layout.h"
#include "widgets/drawn_picture.h"

#include <QLabel>
#include <QPainter>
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
};

QTEST_MAIN(TestScreenScaling)
#include "tst_screen_scaling.moc"
