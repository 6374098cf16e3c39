// The day's board and the availability calendar as a clerk uses them, on the demo lot.
#include "app/today_board_window.h"
#include "data/clock.h"
#include "data/connection.h"
#include "rental/availability_window.h"
#include "rental/bookings.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"
#include "widgets/availability_calendar.h"
#include "widgets/grid_model.h"
#include "widgets/report_window.h"

#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2026, 3, 16), QTime(10, 0));

void saveShot(QWidget& window, const char* variable)
{
    if (qEnvironmentVariableIsSet(variable))
        QVERIFY(window.grab().save(qEnvironmentVariable(variable)));
}

NewDatabaseOptions demoLot()
{
    NewDatabaseOptions options;
    options.demo = true;
    return options;
}

} // namespace

class TestDeskWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Clock::fix(kNow); }
    void cleanup() { Clock::release(); }

    // Each tab counts its lines; a double click hands the line's record to the opener.
    void boardOpensLines()
    {
        ScriptedDialogs dialogs;
        VT_TEST_DATABASE(db, Engine::SQLite, demoLot());
        QList<std::pair<BoardList, QString>> opened;
        TTodayBoard board([&](BoardList list, const QString& key) { opened.append({list, key}); });
        board.resize(1366, 768);
        board.show();
        QVERIFY(QTest::qWaitForWindowExposed(&board));
        Connection c;
        for (BoardList list : kBoardLists)
            QCOMPARE(board.list(list)->model().rowCount(), int(BoardLines(c, list, kNow).size()));
        QVERIFY(board.tabs()->tabText(int(BoardList::Bookings)).endsWith(u"(1)"_s));

        board.tabs()->setCurrentIndex(int(BoardList::Bookings));
        auto* grid = board.list(BoardList::Bookings)->findChild<QTableView*>(u"grid"_s);
        QVERIFY(QTest::qWaitForWindowExposed(grid));
        const QModelIndex first = grid->model()->index(0, 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).first, BoardList::Bookings);
        QCOMPARE(ReadBooking(c, opened.at(0).second.toInt())->begin.date(), kNow.date());

        board.tabs()->setCurrentIndex(int(BoardList::Rentals));
        saveShot(board, "VT_SCREENSHOT_BOARD");
    }

    // A booking dragged onto days another booking holds is refused and stays; onto a free day it moves.
    void calendarMovesBookings()
    {
        ScriptedDialogs dialogs;
        VT_TEST_DATABASE(db, Engine::SQLite, demoLot());
        TRentCalendar calendar;
        calendar.resize(1366, 768);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        AvailabilityModel* model = calendar.model();
        QCOMPARE(model->days(), 31);
        QVERIFY(model->rowCount() > 2);

        // Today's booking (two days from 14:00), and another car's booking from the day after
        // tomorrow but one.
        int bookedRow = -1;
        int otherRow = -1;
        CalendarBar booked;
        for (int row = 0; row < model->rowCount(); ++row)
            for (const CalendarBar& bar : model->vehicle(row).bars) {
                if (bar.kind == CalendarBar::Kind::Booking && bar.begin.date() == kNow.date()) {
                    bookedRow = row;
                    booked = bar;
                }
                if (bar.kind == CalendarBar::Kind::Booking && bar.begin.date() == kNow.date().addDays(3))
                    otherRow = row;
            }
        QVERIFY(bookedRow >= 0 && otherRow >= 0);
        saveShot(calendar, "VT_SCREENSHOT_CALENDAR");

        AvailabilityView* view = calendar.view();
        const auto drag = [&](const QPoint& from, const QPoint& to) {
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
            QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &move);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
        };
        // Two days on, onto the other car: it would still have it.
        const QPoint grip = view->barRect(bookedRow, booked).topLeft() + QPoint(4, 4);
        drag(grip, QPoint(grip.x() + 2 * view->dayWidth(), view->barRect(otherRow, booked).top() + 4));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().at(0).text.startsWith(booking_texts::kClash));
        Connection c;
        QCOMPARE(ReadBooking(c, booked.key.toInt())->vehicleCode, model->vehicle(bookedRow).code);

        // Two weeks on, the same car is free.
        const QPoint later(grip.x() + 14 * view->dayWidth(), grip.y());
        drag(grip, later);
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(ReadBooking(c, booked.key.toInt())->begin, booked.begin.addDays(14));
    }
};

QTEST_MAIN(TestDeskWindows)
#include "tst_desk_windows.moc"
