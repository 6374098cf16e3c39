#include "report/preview_window.h"
#include "report/report_layout.h"
#include "report/window_output.h"
#include "support/scripted_dialogs.h"
#include "support/window_driving.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;
using test::ScriptedDialogs;

namespace {

LaidOutDocument threePages()
{
    ReportLayout report(QStringLiteral("ใบส่งของ"), paper::kA4, QMarginsF(10, 10, 10, 10));
    for (int i = 0; i < 3; ++i) {
        Band page(270);
        page.text(0, 0, 100, 8, QStringLiteral("หน้าที่ %1").arg(i + 1));
        report.addDetail(page);
    }
    return report.layout();
}

} // namespace

class TestPreviewWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void navigatesZoomsAndSaves()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        TReportPreview preview(threePages());
        preview.show();
        QCOMPARE(preview.currentPage(), 0);
        test::click(&preview, "nextPage");
        test::click(&preview, "nextPage");
        test::click(&preview, "nextPage");
        QCOMPARE(preview.currentPage(), 2);
        test::click(&preview, "firstPage");
        test::click(&preview, "previousPage");
        QCOMPARE(preview.currentPage(), 0);
        test::click(&preview, "lastPage");
        QCOMPARE(preview.currentPage(), 2);
        test::click(&preview, "zoomIn");
        QVERIFY(preview.zoom() > 1.0);

        const QString path = dir.filePath(QStringLiteral("saved.pdf"));
        dialogs.answerFileName(path);
        test::click(&preview, "savePdf");
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        QVERIFY(info.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+3"))));
        // The clerk is told where the file went.
        QCOMPARE(dialogs.texts().last(), kPdfSaved.arg(QDir::toNativeSeparators(path)));

        // Cancelling the file box writes nothing and says nothing.
        dialogs.clear();
        test::click(&preview, "savePdf");
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList());
    }

    void outputGoesWhereAsked()
    {
        ScriptedDialogs dialogs;
        QList<QWidget*> shown;
        WindowOutput out([&](QWidget* window) { shown.append(window); });
        out.deliver(threePages(), OutputMode::Preview, QString());
        QCOMPARE(shown.size(), 1);
        QVERIFY(qobject_cast<TReportPreview*>(shown.first()));
        delete shown.first();

        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a printer; printing at once is only checked where there is none");
        out.deliver(threePages(), OutputMode::Print, QString());
        QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Error), QStringList{kNoPrinter});
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "tst_preview_window.moc"
