// Printing through a real CUPS scheduler started by the test: a CUPS-PDF queue without unprintable
// margins and a PostScript laser with 4.23 mm ones. What comes out of each queue is read back with
// pdftotext and pdftoppm and set against the --print-pdf file of the same document.
#include "app/calibration_forms.h"
#include "billing/bill_documents.h"
#include "billing/sales_printing.h"
#include "data/company_settings.h"
#include "data/connection.h"
#include "data/sql.h"
#include "rental/rent_printing.h"
#include "report/calibration_page.h"
#include "report/printing.h"
#include "report/render.h"
#include "report/window_output.h"
#include "service/repair_sheet.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QDeadlineTimer>
#include <limits>
#include <QDir>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

using namespace vt;
using namespace Qt::StringLiterals;

namespace {

constexpr double kMmPerPoint = 25.4 / 72;
const QString kPdfQueue = u"vt-pdf"_s;
const QString kLaserQueue = u"vt-laser"_s;

struct Word
{
    QString text;
    QPointF topLeft; // mm from the paper's corner
    QPointF bottomRight;
};

QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of the first page and their boxes, as pdftotext -bbox reads them.
QList<Word> wordsOf(const QString& pdf)
{
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QList<Word> words;
    const QString html = runTool(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, pdf, u"-"_s});
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5).replace(u"&amp;"_s, u"&"_s),
                      QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * kMmPerPoint,
                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * kMmPerPoint});
    }
    return words;
}

constexpr double kDpi = 100;
constexpr double kMmPerDot = 25.4 / kDpi;

// The first page as grey dots, kDpi to the inch.
QImage rasterOf(const QString& pdf)
{
    QTemporaryDir dir;
    runTool(u"pdftoppm"_s, {u"-r"_s, QString::number(kDpi), u"-gray"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s,
                            u"-singlefile"_s, pdf, dir.filePath(u"page"_s)});
    return QImage(dir.filePath(u"page.pgm"_s)).convertToFormat(QImage::Format_Grayscale8);
}

// Where ink lies on the page, in mm: the outermost frame lines and texts.
QRectF inkOf(const QImage& image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x] < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRectF()
                     : QRectF(QPointF(left * kMmPerDot, top * kMmPerDot),
                              QPointF((right + 1) * kMmPerDot, (bottom + 1) * kMmPerDot));
}

QRectF inkOf(const QString& pdf)
{
    return inkOf(rasterOf(pdf));
}

// How far the ink of `area` (mm) of `from` stands moved on `to`: the offset near `expected` at which
// the two pictures agree best. The printed job's fonts pass through the print filters and lose
// their text, so an anchor is found by its picture, not by its letters.
QPointF movedBy(const QImage& from, const QImage& to, const QRectF& area, QPointF expected)
{
    const QRect dots = QRectF(area.topLeft() / kMmPerDot, area.size() / kMmPerDot).toAlignedRect().adjusted(-3, -3, 3, 3);
    const int ex = qRound(expected.x() / kMmPerDot), ey = qRound(expected.y() / kMmPerDot);
    const int reach = 10; // 2.5 mm either way
    long best = std::numeric_limits<long>::max();
    QPoint bestOffset;
    for (int dy = ey - reach; dy <= ey + reach; ++dy)
        for (int dx = ex - reach; dx <= ex + reach; ++dx) {
            long difference = 0;
            for (int y = dots.top(); y <= dots.bottom() && difference < best; ++y) {
                const int ty = y + dy;
                if (y < 0 || y >= from.height())
                    continue;
                const uchar* a = from.constScanLine(y);
                const uchar* b = ty >= 0 && ty < to.height() ? to.constScanLine(ty) : nullptr;
                for (int x = std::max(0, dots.left()); x <= std::min(from.width() - 1, dots.right()); ++x) {
                    const int tx = x + dx;
                    const int other = b && tx >= 0 && tx < to.width() ? b[tx] : 255;
                    difference += std::abs(int(a[x]) - other);
                }
            }
            if (difference < best) {
                best = difference;
                bestOffset = QPoint(dx, dy);
            }
        }
    return QPointF(bestOffset) * kMmPerDot;
}

QSizeF pageSizeOf(const QString& pdf)
{
    static const QRegularExpression size(uR"(Page size:\s+([\d.]+) x ([\d.]+) pts)"_s);
    const auto m = size.match(runTool(u"pdfinfo"_s, {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * kMmPerPoint : QSizeF();
}

// The figures and codes of a page that pdftotext reads as one word each and that appear once: the
// document number, the amounts, the dates; left, centred and right aligned alike.
QStringList anchorsOf(const QList<Word>& words)
{
    static const QRegularExpression figure(uR"(^[0-9A-Za-z][0-9A-Za-z,./-]*[0-9]$)"_s);
    QHash<QString, int> count;
    for (const Word& w : words)
        ++count[w.text];
    QStringList anchors;
    for (const Word& w : words)
        if (count.value(w.text) == 1 && figure.match(w.text).hasMatch())
            anchors.append(w.text);
    return anchors;
}

std::optional<Word> find(const QList<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return w;
    return std::nullopt;
}

QString rectText(const QRectF& r)
{
    return u"(%1, %2)-(%3, %4)"_s.arg(r.left(), 0, 'f', 2).arg(r.top(), 0, 'f', 2).arg(r.right(), 0, 'f', 2).arg(
        r.bottom(), 0, 'f', 2);
}

// Within half a millimetre, and the one dot by which a line's antialiased edge may fall either way.
bool closeRects(const QRectF& a, const QRectF& b, QPointF shift = {})
{
    const QRectF moved = a.translated(shift);
    const double within = 0.5 + kMmPerDot;
    return !a.isNull() && qAbs(moved.left() - b.left()) <= within && qAbs(moved.top() - b.top()) <= within &&
           qAbs(moved.right() - b.right()) <= within && qAbs(moved.bottom() - b.bottom()) <= within;
}

// The outermost lines of 20 mm or more, across and down: a form's frame.
QRectF frameOf(const QImage& image)
{
    const int longest = qRound(20 / kMmPerDot);
    const auto dark = [&image](int x, int y) { return image.constScanLine(y)[x] < 160; };
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = dark(x, y) ? run + 1 : 0;
            if (run == longest) {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
        }
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0, run = 0; y < image.height(); ++y) {
            run = dark(x, y) ? run + 1 : 0;
            if (run == longest) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
        }
    if (top < 0 || left < 0)
        return {};
    return QRectF(QPointF(left, top) * kMmPerDot, QPointF(right + 1, bottom + 1) * kMmPerDot);
}

// Every anchor of `expected` stands in `got` moved by `shift`, within half a millimetre, read by
// their words (both files written by the program).
QStringList misplaced(const QList<Word>& expected, const QList<Word>& got, QPointF shift = {})
{
    QStringList wrong;
    for (const QString& anchor : anchorsOf(expected)) {
        const Word e = *find(expected, anchor);
        const auto g = find(got, anchor);
        if (!g) {
            wrong.append(anchor + u" missing"_s);
            continue;
        }
        const QPointF d = g->topLeft - e.topLeft - shift;
        const QPointF d2 = g->bottomRight - e.bottomRight - shift;
        if (std::max({qAbs(d.x()), qAbs(d.y()), qAbs(d2.x()), qAbs(d2.y())}) > 0.5)
            wrong.append(u"%1 off by %2, %3 mm"_s.arg(anchor).arg(d.x(), 0, 'f', 2).arg(d.y(), 0, 'f', 2));
    }
    return wrong;
}

// The same for a printed job, its anchors found by their pictures; the frame's corners too.
QStringList misprinted(const QString& expectedPdf, const QString& printedPdf, QPointF shift = {})
{
    const QImage want = rasterOf(expectedPdf), got = rasterOf(printedPdf);
    const QList<Word> words = wordsOf(expectedPdf);
    QStringList wrong;
    const auto check = [&](const QString& name, const QRectF& area) {
        const QPointF d = movedBy(want, got, area, shift) - shift;
        if (std::max(qAbs(d.x()), qAbs(d.y())) > 0.5)
            wrong.append(u"%1 off by %2, %3 mm"_s.arg(name).arg(d.x(), 0, 'f', 2).arg(d.y(), 0, 'f', 2));
    };
    for (const QString& anchor : anchorsOf(words)) {
        const Word w = *find(words, anchor);
        check(anchor, QRectF(w.topLeft, w.bottomRight));
    }
    // The frame's corners: where its outermost long lines run.
    const QRectF wantFrame = frameOf(want), gotFrame = frameOf(got);
    if (wantFrame.isNull() != gotFrame.isNull() || (!wantFrame.isNull() && !closeRects(wantFrame, gotFrame, shift)))
        wrong.append(u"frame %1 printed %2"_s.arg(rectText(wantFrame), rectText(gotFrame)));
    return wrong;
}

QString homePdfFolder()
{
    // CUPS-PDF writes into PDF/ of the printing user's home as the password file names it.
    const passwd* user = getpwuid(getuid());
    return QString::fromLocal8Bit(user ? user->pw_dir : qgetenv("HOME")) + u"/PDF"_s;
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT

    QTemporaryDir cupsDir_{QDir::tempPath() + u"/vt-cups-XXXXXX"_s};
    QTemporaryDir work_;
    QString cupsServer_;
    std::unique_ptr<test::TestDatabase> db_;
    QStringList pdfSeen_;

    QString script() const { return QStringLiteral(VT_SOURCE_DIR "/scripts/cups-test-server"); }
    QString laserFile() const { return cupsDir_.filePath(u"laser.ps"_s); }

    QStringList pdfFolderFiles() const
    {
        return QDir(homePdfFolder()).entryList({u"*.pdf"_s}, QDir::Files, QDir::Name);
    }

    // Waits for the queue to finish its jobs; then the job's file: the new CUPS-PDF file, or the
    // laser's PostScript turned into PDF. Empty when nothing came.
    QString collect(const QString& queue, const QString& name)
    {
        const QDeadlineTimer deadline(30000);
        const QString target = work_.filePath(name + u".pdf"_s);
        while (!deadline.hasExpired()) {
            QThread::msleep(100);
            if (!runTool(u"lpstat"_s, {u"-o"_s, queue}).trimmed().isEmpty())
                continue;
            if (queue == kLaserQueue) {
                if (QFileInfo(laserFile()).size() == 0)
                    continue;
                int exit = -1;
                runTool(u"ps2pdf"_s, {laserFile(), target}, &exit);
                QFile(laserFile()).resize(0);
                return exit == 0 ? target : QString();
            }
            QStringList fresh = pdfFolderFiles();
            for (const QString& old : std::as_const(pdfSeen_))
                fresh.removeAll(old);
            if (fresh.isEmpty())
                continue;
            const QString made = QDir(homePdfFolder()).filePath(fresh.first());
            // CUPS-PDF renames the file into place once written.
            QThread::msleep(200);
            QFile::remove(target);
            if (!QFile::copy(made, target))
                return {};
            QFile::remove(made);
            return target;
        }
        return {};
    }

    QString reference(const LaidOutDocument& document, const QString& name)
    {
        const QString path = work_.filePath(name + u"-reference.pdf"_s);
        const auto error = WritePdf(document, path);
        return error ? QString() : path;
    }

    PrintOutcome print(const LaidOutDocument& document, const QString& queue, QStringList* warnings = nullptr)
    {
        return PrintDocument(document, queue, [warnings](const QString& warning) {
            if (warnings)
                warnings->append(warning);
            return true;
        });
    }

    std::optional<LaidOutDocument> layOut(const QString& form, int copy = 1)
    {
        Connection connection;
        const auto newest = [&](const QString& column, const QString& table) {
            return Sql(connection).add(u"select max(%1) as n from %2"_s.arg(column, table)).open().text(0, u"n"_s);
        };
        if (form == u"TrOut2"_s)
            return LayOutRepairSheetForPdf(connection, newest(u"serv_no"_s, u"service"_s));
        if (form == u"TprnBill1"_s)
            return LayOutBillForPdf(connection, newest(u"p_bill"_s, u"invoice"_s), BillCopy::BillingNote);
        if (const auto rent = RentLayoutNamed(form)) {
            const RentDocumentKind kind = RentLayoutKind(*rent);
            const QString column = kind == RentDocumentKind::Rental   ? u"v_bill"_s
                                   : kind == RentDocumentKind::Return ? u"r_bill"_s
                                                                      : u"f_bill"_s;
            return LayOutRentForPdf(connection, newest(column, u"v_rent"_s), rent);
        }
        for (auto layout : {SalesLayout::DO8, SalesLayout::DO9, SalesLayout::DO9s, SalesLayout::DO2, SalesLayout::DO1})
            if (SalesLayoutName(layout) == form)
                return LayOutSaleForPdf(connection, newest(u"inv_no"_s, u"invoice"_s), copy, layout);
        return std::nullopt;
    }

    void setTradingMargins(double top, double left)
    {
        Connection connection;
        Sql(connection)
            .add(u"update velmosys set prn_top = :t, prn_left = :l"_s)
            .bind(u"t"_s, top)
            .bind(u"l"_s, left)
            .exec();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s, u"/usr/bin"_s}).isEmpty())
            QSKIP("cupsd is not installed (scripts/install-deps --test)");
        // The workstation's printer choices go to a folder of the test's own.
        qputenv("XDG_CONFIG_HOME", work_.filePath(u"config"_s).toLocal8Bit());
        QProcess start;
        start.start(script(), {u"start"_s, cupsDir_.path()});
        QVERIFY(start.waitForFinished(60000));
        QVERIFY2(start.exitCode() == 0, start.readAllStandardError().constData());
        static const QRegularExpression server(u"CUPS_SERVER=(\\S+)"_s);
        const auto m = server.match(QString::fromUtf8(start.readAllStandardOutput()));
        QVERIFY(m.hasMatch());
        cupsServer_ = m.captured(1);
        // Before anything asks libcups for its server.
        qputenv("CUPS_SERVER", cupsServer_.toLocal8Bit());
        QVERIFY2(QPrinterInfo::availablePrinterNames().contains(kPdfQueue),
                 qPrintable(QPrinterInfo::availablePrinterNames().join(u", "_s)));
        QDir().mkpath(homePdfFolder());
        pdfSeen_ = pdfFolderFiles();

        NewDatabaseOptions options;
        options.demo = true;
        db_ = std::make_unique<test::TestDatabase>(Engine::SQLite, options);
        QVERIFY2(db_->isReady(), qPrintable(db_->error()));
        setTradingMargins(10, 10);
    }

    void cleanupTestCase()
    {
        db_.reset();
        if (!cupsServer_.isEmpty())
            QProcess::execute(script(), {u"stop"_s, cupsDir_.path()});
    }

    // Each form through both queues lands where its PDF puts it: the figures (number, amounts,
    // dates) and the frame within half a millimetre, nothing in the laser's unprintable band. The
    // half-letter forms are refused by the laser, which has no such paper, before anything prints.
    void formsPrintWhereThePdfPutsThem_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("paperThere");
        for (const char* form : {"TPrnDO8", "TPrnRent3", "TrOut2", "TprnBill1", "TPrnDO9s", "TPrnRent1"})
            QTest::addRow("%s vt-pdf", form) << QString::fromLatin1(form) << kPdfQueue << true;
        for (const char* form : {"TPrnDO2", "TPrnFine3", "TprnBill1"})
            QTest::addRow("%s vt-laser", form) << QString::fromLatin1(form) << kLaserQueue << true;
        QTest::newRow("TPrnDO9s vt-laser") << u"TPrnDO9s"_s << kLaserQueue << false;
    }

    void formsPrintWhereThePdfPutsThem()
    {
        QFETCH(QString, form);
        QFETCH(QString, queue);
        QFETCH(bool, paperThere);
        const auto document = layOut(form);
        QVERIFY(document);
        const QString name = form + u'-' + queue;
        const QString expected = reference(*document, name);
        QVERIFY(!expected.isEmpty());
        QStringList warnings;
        const PrintOutcome outcome = print(*document, queue, &warnings);
        if (!paperThere) {
            QVERIFY(!outcome.printed);
            QVERIFY2(outcome.message.contains(u"ไม่มีกระดาษขนาด 215.9 x 139.7 มม."_s), qPrintable(outcome.message));
            QThread::msleep(300);
            QCOMPARE(runTool(u"lpstat"_s, {u"-o"_s, queue}).trimmed(), QString());
            QCOMPARE(QFileInfo(laserFile()).size(), 0);
            return;
        }
        QVERIFY2(outcome.printed, qPrintable(outcome.message));
        QCOMPARE(outcome.message, u"ส่ง %1 ไปที่เครื่องพิมพ์ %2 แล้ว"_s.arg(document->title, queue));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
        const QString printed = collect(queue, name);
        QVERIFY2(!printed.isEmpty(), qPrintable(u"no job came out of "_s + queue));

        // On the form's own paper, not the printer's default one.
        const QSizeF paper = pageSizeOf(printed);
        QVERIFY2(qAbs(paper.width() - document->pageSize.width()) < 0.5 &&
                     qAbs(paper.height() - document->pageSize.height()) < 0.5,
                 qPrintable(u"paper %1 x %2"_s.arg(paper.width()).arg(paper.height())));
        QVERIFY2(anchorsOf(wordsOf(expected)).size() >= 3, qPrintable(anchorsOf(wordsOf(expected)).join(u' ')));
        const QStringList wrong = misprinted(expected, printed);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
        const QRectF wantInk = inkOf(expected), gotInk = inkOf(printed);
        QVERIFY2(closeRects(wantInk, gotInk), qPrintable(rectText(wantInk) + u" printed "_s + rectText(gotInk)));
    }

    // Five more millimetres of top and left margin move every item of every form five millimetres,
    // left, centred and right aligned alike; the rental forms follow the trading margins while they
    // have none of their own, and their own when they have them.
    void marginsShiftTheWholePage_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<bool>("rentalOwn");
        QTest::newRow("TPrnDO8") << u"TPrnDO8"_s << QPointF(5, 5) << false;
        QTest::newRow("TprnBill1") << u"TprnBill1"_s << QPointF(5, 5) << false;
        QTest::newRow("TPrnRent3 with the trading margins") << u"TPrnRent3"_s << QPointF(5, 5) << false;
        QTest::newRow("TPrnRent1 with its own") << u"TPrnRent1"_s << QPointF(-3, 2) << true;
    }

    void marginsShiftTheWholePage()
    {
        QFETCH(QString, form);
        QFETCH(QPointF, shift);
        QFETCH(bool, rentalOwn);
        const auto before = layOut(form);
        QVERIFY(before);
        const QString name = form + u"-shift"_s;
        const QString beforePdf = reference(*before, name + u"-before"_s);
        {
            Connection connection;
            if (rentalOwn)
                Sql(connection)
                    .add(u"update rent_sys set prn_top = :t, prn_left = :l"_s)
                    .bind(u"t"_s, 10 + shift.y())
                    .bind(u"l"_s, 10 + shift.x())
                    .exec();
            else
                setTradingMargins(10 + shift.y(), 10 + shift.x());
        }
        const auto after = layOut(form);
        setTradingMargins(10, 10);
        {
            Connection connection;
            Sql(connection).add(u"update rent_sys set prn_top = null, prn_left = null"_s).exec();
        }
        QVERIFY(after);
        QCOMPARE(after->pages.size(), before->pages.size());
        const QString afterPdf = reference(*after, name + u"-after"_s);
        const QList<Word> want = wordsOf(beforePdf), moved = wordsOf(afterPdf);
        const QStringList wrong = misplaced(want, moved, shift);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
        QVERIFY(closeRects(inkOf(beforePdf), inkOf(afterPdf), shift));
        // And the printer puts them there too.
        const PrintOutcome outcome = print(*after, kPdfQueue);
        QVERIFY2(outcome.printed, qPrintable(outcome.message));
        const QString printed = collect(kPdfQueue, name);
        QVERIFY(!printed.isEmpty());
        const QStringList wrongPrinted = misprinted(beforePdf, printed, shift);
        QVERIFY2(wrongPrinted.isEmpty(), qPrintable(wrongPrinted.join(u"; "_s)));
    }

    // Items the laser cannot reach are said once, with the printer's band, before the job goes; a
    // "no" sends nothing.
    void unprintableBandIsReportedOnce()
    {
        setTradingMargins(2, 2);
        const auto document = layOut(u"TPrnDO8"_s);
        setTradingMargins(10, 10);
        QVERIFY(document);
        QStringList warnings;
        const PrintOutcome outcome = PrintDocument(*document, kLaserQueue, [&warnings](const QString& warning) {
            warnings.append(warning);
            return false;
        });
        QVERIFY(!outcome.printed);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains(u"บน 4.2 ซ้าย 4.2 ขวา 4.2 ล่าง 4.2 มม."_s), qPrintable(warnings.first()));
        QVERIFY(warnings.first().contains(document->title));
        QThread::msleep(300);
        QCOMPARE(QFileInfo(laserFile()).size(), 0);
        // The margin-free queue takes the same page without a word.
        QVERIFY(ItemsInUnprintableBand(*document, QMarginsF()).isEmpty());
    }

    // The calibration page of two forms: the grid's numbers stand at their distance from the paper's
    // edge, and each field's box holds the field where the form prints it.
    void calibrationPage_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("TPrnDO8") << u"TPrnDO8"_s;
        QTest::newRow("TPrnRent1") << u"TPrnRent1"_s;
    }

    void calibrationPage()
    {
        QFETCH(QString, form);
        CompanySettings settings;
        Connection connection;
        settings = ReadCompanySettings(connection);
        settings.marginTop = 12.5;
        settings.marginLeft = 7;
        const LaidOutDocument laidOut = LayOutFormForCalibration(connection, form, settings);
        const LaidOutDocument page = LayOutCalibrationPage(laidOut);
        QCOMPARE(page.pageSize, laidOut.pageSize);
        QCOMPARE(page.paper, laidOut.paper);
        const QString formPdf = reference(laidOut, form + u"-form"_s);
        const QString pagePdf = reference(page, form + u"-calibration"_s);
        const QList<Word> grid = wordsOf(pagePdf), fields = wordsOf(formPdf);
        for (int mm : {10, 50, 100, 200}) {
            const auto label = find(grid, QString::number(mm));
            QVERIFY2(label, qPrintable(QString::number(mm)));
            QVERIFY2(qAbs((label->topLeft.x() + label->bottomRight.x()) / 2 - mm) < 0.5,
                     qPrintable(u"%1 at %2"_s.arg(mm).arg(label->topLeft.x())));
        }
        // The document number is the first field a clerk lines up; it prints left aligned.
        const QString number = laidOut.number.isEmpty() ? QString() : laidOut.number;
        QVERIFY(!number.isEmpty());
        const PageItem* item = nullptr;
        for (const PageItem& candidate : laidOut.pages.first().items)
            if (candidate.kind == PageItem::Kind::Text && candidate.text.contains(number.right(6)) &&
                candidate.style.alignment.testFlag(Qt::AlignLeft))
                item = &candidate;
        QVERIFY(item);
        const auto inForm = find(fields, item->text), inGrid = find(grid, item->text);
        QVERIFY(inForm && inGrid);
        QVERIFY(qAbs(inForm->topLeft.x() - inGrid->topLeft.x()) < 0.5);
        QVERIFY(item->rect.adjusted(-0.3, -0.3, 0.3, 0.3).contains(QRectF(inGrid->topLeft, inGrid->bottomRight)));
        // Where the margins as typed put it, not the stored ones (10 mm each).
        const auto stored = layOut(form);
        QVERIFY(stored);
        const PageItem* storedItem = stored->pages.first().find(item->text);
        QVERIFY(storedItem);
        QCOMPARE(item->rect.topLeft() - storedItem->rect.topLeft(), QPointF(-3, 2.5));

    }

    // Print-at-once goes to the printer the workstation chose for the kind of paper, and the main
    // window is told where.
    void printAtOnceUsesTheChosenPrinter()
    {
        const auto receipt = layOut(u"TPrnDO8"_s, 2);
        QVERIFY(receipt);
        QCOMPARE(receipt->paper, PaperKind::Receipt);
        SetChosenPrinter(PaperKind::Receipt, kPdfQueue);
        SetChosenPrinter(PaperKind::SalesDocument, u"no-such-queue"_s);
        QCOMPARE(ChosenPrinter(PaperKind::Receipt), kPdfQueue);
        test::ScriptedDialogs dialogs;
        QStringList told;
        WindowOutput output([](QWidget*) {}, [&told](const QString& note) { told.append(note); });
        output.deliver(*receipt, OutputMode::Print, QString());
        QCOMPARE(told, QStringList{u"ส่ง %1 ไปที่เครื่องพิมพ์ vt-pdf แล้ว"_s.arg(receipt->title)});
        QVERIFY(!collect(kPdfQueue, u"chosen"_s).isEmpty());
        // A delivery order goes to its own printer, which is not there: said, nothing printed.
        const auto delivery = layOut(u"TPrnDO8"_s, 1);
        output.deliver(*delivery, OutputMode::Print, QString());
        QCOMPARE(dialogs.texts(test::ScriptedDialogs::Kind::Error),
                 QStringList{printing_texts::kNoSuchPrinter.arg(u"no-such-queue"_s)});
        SetChosenPrinter(PaperKind::Receipt, QString());
        SetChosenPrinter(PaperKind::SalesDocument, QString());
        QCOMPARE(ChosenPrinter(PaperKind::Receipt), QString());
    }

    // From a script: --print to a queue prints what --print-pdf writes; a queue that does not exist
    // ends with 1 and a Thai message.
    void printFromTheCommandLine()
    {
        Connection connection;
        const QString number =
            Sql(connection).add(u"select max(inv_no) as n from invoice"_s).open().text(0, u"n"_s);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"CUPS_SERVER"_s, cupsServer_);
        environment.insert(u"XDG_CONFIG_HOME"_s, work_.filePath(u"config"_s));
        const auto run = [&](const QStringList& arguments, QString* errors = nullptr, QString* out = nullptr) {
            QProcess program;
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(VT_PROGRAM),
                          arguments + QStringList{u"--data-folder"_s, db_->folder(), u"--layout"_s, u"TPrnDO8"_s});
            program.waitForFinished(120000);
            if (errors)
                *errors = QString::fromUtf8(program.readAllStandardError());
            if (out)
                *out = QString::fromUtf8(program.readAllStandardOutput());
            return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        };
        const QString pdf = work_.filePath(u"cli-reference.pdf"_s);
        QString errors, out;
        QCOMPARE(run({u"--print-pdf"_s, number, pdf, u"--copy"_s, u"2"_s}), 0);
        QCOMPARE(run({u"--print"_s, number, u"--copy"_s, u"2"_s, u"--printer"_s, kPdfQueue}, &errors, &out), 0);
        QVERIFY2(out.contains(u"vt-pdf"_s), qPrintable(out + errors));
        const QString printed = collect(kPdfQueue, u"cli"_s);
        QVERIFY(!printed.isEmpty());
        const QStringList wrong = misprinted(pdf, printed);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));

        QCOMPARE(run({u"--print"_s, number, u"--printer"_s, u"no-such-queue"_s}, &errors), 1);
        QVERIFY2(errors.contains(printing_texts::kNoSuchPrinter.arg(u"no-such-queue"_s)), qPrintable(errors));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
