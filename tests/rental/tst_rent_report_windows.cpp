// The rental report windows as the user meets them: the popularity ranking with its chart, on
// screen and on paper, and the register of renters with its two printed layouts.
#include "data/clock.h"
#include "data/connection.h"
#include "rent_report_fixture.h"
#include "rental/rent_reports.h"
#include "support/captured_output.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "widgets/grid_model.h"
#include "widgets/report_window.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

void setText(QWidget& window, const QString& name, const QString& text)
{
    auto* field = window.findChild<QLineEdit*>(name);
    QVERIFY2(field, qPrintable(name));
    field->setText(text);
}

void press(QWidget& window, const QString& name)
{
    auto* button = window.findChild<QPushButton*>(name);
    QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

qsizetype pictures(const LaidOutDocument& document)
{
    qsizetype count = 0;
    for (const LaidOutPage& page : document.pages)
        for (const PageItem& item : page.items)
            count += item.kind == PageItem::Kind::Picture && !item.picture.isNull() ? 1 : 0;
    return count;
}

} // namespace

class TestRentReportWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Clock::fix(QDateTime(QDate(2024, 6, 1), QTime(9, 0))); }
    void cleanup() { Clock::release(); }

    void popularityShowsAndPrintsItsChart_data() { addEngineRows(); }
    void popularityShowsAndPrintsItsChart()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        {
            Connection c;
            AddReportRentals(c);
        }
        ScriptedDialogs dialogs;
        CapturedOutput output;
        ReportWindow window(RentPopularityReport());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The whole of this year to begin with.
        QCOMPARE(window.findChild<QLineEdit*>(u"from"_s)->text(), u"01/01/2567"_s);
        QCOMPARE(window.findChild<QLineEdit*>(u"to"_s)->text(), u"31/12/2567"_s);
        // A new ranking runs the report at once.
        window.findChild<QComboBox*>(u"ranking"_s)->setCurrentText(u"นิยมสูงสุด"_s);
        QCOMPARE(dialogs.texts(), QStringList());
        QTRY_COMPARE(window.model().rowCount(), 3);

        auto* view = window.findChild<QChartView*>(u"chart"_s);
        QVERIFY(view && view->isVisible());
        const auto series = view->chart()->series();
        QCOMPARE(series.size(), 1);
        auto* bars = qobject_cast<QBarSeries*>(series.first());
        QVERIFY(bars);
        QCOMPARE(bars->barSets().size(), 1);
        QCOMPARE(bars->barSets().first()->label(), u"รวมจำนวนครั้งที่เช่า"_s);
        QCOMPARE(bars->barSets().first()->at(0), 3.0);
        QCOMPARE(bars->barSets().first()->at(2), 1.0);

        if (qEnvironmentVariableIsSet("VT_SCREENSHOT")) {
            window.resize(1100, 520);
            QTest::qWait(50);
            QVERIFY(window.grab().save(qEnvironmentVariable("VT_SCREENSHOT")));
        }

        // The printed ranking carries the same chart as a picture after its table.
        press(window, u"previewButton"_s);
        QCOMPARE(output.delivered.size(), 1);
        const LaidOutDocument& printed = output.delivered[0].first;
        QCOMPARE(pictures(printed), 1);
        const QStringList texts = printed.pages.first().texts();
        QVERIFY(texts.contains(u"รายชื่อสินค้าทีได้รับความนิยม"_s));
        double tableEnd = 0;
        for (const PageItem& item : printed.pages.first().items)
            if (item.kind == PageItem::Kind::Text && item.text == u"V3"_s)
                tableEnd = item.rect.bottom();
        for (const PageItem& item : printed.pages.last().items)
            if (item.kind == PageItem::Kind::Picture) {
                QVERIFY(printed.pages.size() > 1 || item.rect.top() > tableEnd);
                // As wide as the table, and the picture's own shape.
                QVERIFY(item.rect.width() > 150);
                QVERIFY(qAbs(item.rect.height() / item.rect.width() - 900.0 / 1600.0) < 0.01);
                // Something is drawn on it.
                int drawn = 0;
                for (int y = 0; y < item.picture.height(); y += 10)
                    for (int x = 0; x < item.picture.width(); x += 10)
                        drawn += item.picture.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
                QVERIFY(drawn > 100);
            }

        // A period without rentals empties the grid and the chart alike.
        setText(window, u"from"_s, u"01/01/2560"_s);
        setText(window, u"to"_s, u"31/12/2560"_s);
        press(window, u"runButton"_s);
        QTRY_COMPARE(window.model().rowCount(), 0);
        QCOMPARE(qobject_cast<QBarSeries*>(view->chart()->series().first())->barSets().first()->count(), 0);
    }

    void periodAndIncome_data() { addEngineRows(); }
    void periodAndIncome()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        {
            Connection c;
            AddReportRentals(c);
        }
        ScriptedDialogs dialogs;
        ReportWindow window(RentIncomeReport());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), u" รายงานแสดงรายรับ"_s);
        QCOMPARE(window.findChild<QLineEdit*>(u"from"_s)->text(), u"01/06/2567"_s);
        QCOMPARE(window.findChild<QLineEdit*>(u"to"_s)->text(), u"30/06/2567"_s);
        // A new first day moves the last day to the end of its month.
        auto* from = window.findChild<QLineEdit*>(u"from"_s);
        from->setFocus();
        from->selectAll();
        QTest::keyClicks(from, u"01042567"_s);
        QTest::keyClick(from, Qt::Key_Tab);
        QCOMPARE(window.findChild<QLineEdit*>(u"to"_s)->text(), u"30/04/2567"_s);
        setText(window, u"from"_s, u"01/03/2567"_s);
        setText(window, u"to"_s, u"31/03/2567"_s);
        press(window, u"runButton"_s);
        QTRY_COMPARE(window.model().rowCount(), 3);
        QCOMPARE(window.findChild<QLabel*>(u"sum_total"_s)->text(), u"11,500.00"_s);
        auto* view = window.findChild<QChartView*>(u"chart"_s);
        QVERIFY(view);
        auto* bars = qobject_cast<QBarSeries*>(view->chart()->series().first());
        QCOMPARE(bars->barSets().first()->count(), 1);
        QCOMPARE(bars->barSets().first()->at(0), 11500.0);
    }

    void renterRegister_data() { addEngineRows(); }
    void renterRegister()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        {
            Connection c;
            AddReportRentals(c);
        }
        ScriptedDialogs dialogs;
        CapturedOutput output;
        ReportWindow window(RenterRegisterReport());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Nothing to print before a search has found someone.
        QVERIFY(!window.findChild<QPushButton*>(u"printButton1"_s)->isVisible());
        auto* search = window.findChild<QLineEdit*>(u"search"_s);
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(window.windowTitle(), u" ทะเบียนผู้เช่า "_s);
        QTRY_COMPARE(window.model().rowCount(), 4);

        // A click on a row takes the chosen column's value into the search text.
        auto* mode = window.findChild<QComboBox*>(u"mode"_s);
        search->setText(u"x"_s);
        mode->setCurrentText(u"6. ประเทศ"_s);
        QCOMPARE(search->text(), QString());
        QVERIFY(window.findChildren<QLabel*>().end() !=
                std::find_if(window.findChildren<QLabel*>().begin(), window.findChildren<QLabel*>().end(),
                             [](QLabel* label) { return label->text() == u"ประเทศ ที่ต้องการค้นหา"_s; }));
        auto* grid = window.findChild<QTableView*>(u"grid"_s);
        const QModelIndex dora = grid->model()->index(3, 0);
        grid->clicked(dora);
        QCOMPARE(search->text(), u"Japan"_s);
        mode->setCurrentText(u"9. ทั้งหมด"_s);
        grid->clicked(dora);
        QCOMPARE(search->text(), QString());

        // The two printed layouts.
        press(window, u"printButton1"_s);
        press(window, u"printButton2"_s);
        QCOMPARE(output.delivered.size(), 2);
        const QStringList first = output.delivered[0].first.pages.first().texts();
        const QStringList second = output.delivered[1].first.pages.first().texts();
        QVERIFY2(first.mid(0, 7) == (QStringList{u"ทะเบียนผู้เช่า"_s, u"ที่"_s, u"ชื่อผู้เช่า"_s, u"ที่อยู่ / โรงแรม "_s,
                                                 u"เบอร์โทร"_s, u"เบอร์แฟกซ์"_s, u"เบอร์มือถือ"_s}),
                 qPrintable(first.join(u'|')));
        QVERIFY2(second.mid(1, 5) ==
                     (QStringList{u"ที่"_s, u"ชื่อผู้เช่า"_s, u"ประเทศ"_s, u"เครดิตการ์ด"_s, u"Passport No"_s}),
                 qPrintable(second.join(u'|')));
        QVERIFY(second.contains(u"Japan"_s));
        QVERIFY(!first.contains(u"Japan"_s));
    }
};

QTEST_MAIN(TestRentReportWindows)
#include "tst_rent_report_windows.moc"
