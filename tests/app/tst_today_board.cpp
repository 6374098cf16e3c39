// The day's board: each list against one fixture with the clock fixed, on both engines.
#include "app/today_board.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/sql.h"
#include "data/tovifunc.h"
#include "rental/bookings.h"
#include "rental/rent_records.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QtTest>

using namespace vt;
using namespace vt::test;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));
const QDate kToday = kNow.date();

QString thai(const QDate& date)
{
    return ThaiDateText(date);
}

void rental(Connection& c, const QString& number, const QDateTime& due, const QString& status = u"1"_s)
{
    Sql::insert(c, u"v_rent"_s,
                {{u"v_bill"_s, number},
                 {u"v_code"_s, QString(u"R-"_s + number)},
                 {u"m_name"_s, QString(u"ผู้เช่า "_s + number)},
                 {u"m_mobile"_s, u"089-000-0000"_s},
                 {u"f_end"_s, status},
                 {u"rent_d"_s, 1.0},
                 {u"fine_c"_s, 600.0},
                 {u"d_borrow"_s, StoredRentTime(due.addDays(-1))},
                 {u"d_limit"_s, StoredRentTime(due)}});
}

void job(Connection& c, const QString& number, const QDate& promised, int process)
{
    Sql::insert(c, u"service"_s,
                {{u"serv_no"_s, number},
                 {u"cust_name"_s, QString(u"ลูกค้า "_s + number)},
                 {u"ser_no1"_s, u"1กก-1111"_s},
                 {u"serv_date"_s, thai(kToday.addDays(-5))},
                 {u"recv_date"_s, thai(promised)},
                 {u"process"_s, process}});
}

void document(Connection& c, const QString& table, const QString& number, const QDate& due, int settled,
              const QString& term = u"30 ว."_s)
{
    Sql::insert(c, table,
                {{u"inv_no"_s, number},
                 {u"inv_date"_s, thai(due.addDays(-30))},
                 {u"cust_name"_s, QString(u"คู่ค้า "_s + number)},
                 {u"cust_cre"_s, term},
                 {u"due_date"_s, thai(due)},
                 {u"sum_total"_s, 1000.0},
                 {u"fg_ok"_s, settled}});
}

void vehicle(Connection& c, const QString& code, const QString& type, const QDate& registered,
             const QDate& taxDue, const QDate& insuranceDue = {})
{
    Sql::insert(c, u"project"_s,
                {{u"pro_no"_s, code},
                 {u"pro_name"_s, QString(u"รถ "_s + code)},
                 {u"pro_type"_s, type},
                 {u"license_beg"_s, thai(registered)},
                 {u"license_end"_s, thai(taxDue)},
                 {u"warn_end"_s, insuranceDue.isValid() ? thai(insuranceDue) : QString()}});
    Sql::insert(
        c, u"order1"_s,
        {{u"inv_no"_s, u"BUYV3000001"_s}, {u"pro_no"_s, code}, {u"pro_qty"_s, 1.0}, {u"stk_post"_s, 2.0}});
}

void sale(Connection& c, const QString& number, const QString& code, const QDate& sold)
{
    Sql::insert(c, u"invoice"_s,
                {{u"inv_no"_s, number},
                 {u"inv_date"_s, thai(sold)},
                 {u"cust_name"_s, u"ผู้ซื้อ"_s},
                 {u"cust_cre"_s, u"สด"_s},
                 {u"due_date"_s, thai(sold)},
                 {u"fg_ok"_s, 0}});
    Sql::insert(c, u"invoice1"_s,
                {{u"inv_no"_s, number},
                 {u"pro_no"_s, code},
                 {u"pro_name"_s, u"รถขาย"_s},
                 {u"pro_qty"_s, 1.0},
                 {u"stk_post"_s, 1.0}});
}

QStringList numbers(const QList<BoardLine>& lines)
{
    QStringList result;
    for (const BoardLine& line : lines)
        result.append(line.number + (line.list == BoardList::VehicleDates ? u" "_s + line.name : QString()));
    return result;
}

} // namespace

class TestTodayBoard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Clock::fix(kNow); }
    void cleanup() { Clock::release(); }

    void inspectionAge_data()
    {
        QTest::addColumn<QDate>("registered");
        QTest::addColumn<bool>("motorcycle");
        QTest::addColumn<bool>("needed");
        const QDate due(2026, 4, 1);
        QTest::newRow("car exactly 7 years") << due.addYears(-7) << false << true;
        QTest::newRow("car a day short of 7") << due.addYears(-7).addDays(1) << false << false;
        QTest::newRow("motorcycle exactly 5 years") << due.addYears(-5) << true << true;
        QTest::newRow("motorcycle a day short of 5") << due.addYears(-5).addDays(1) << true << false;
        QTest::newRow("no registration date") << QDate() << false << false;
    }
    void inspectionAge()
    {
        QFETCH(QDate, registered);
        QFETCH(bool, motorcycle);
        QFETCH(bool, needed);
        QCOMPARE(NeedsInspection(registered, QDate(2026, 4, 1), motorcycle), needed);
    }

    void lists_data() { addEngineRows(); }

    void lists()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        ScriptedDialogs dialogs;
        Connection c;
        rental(c, u"RENT1000001"_s, kNow.addSecs(8 * 3600));         // due this evening
        rental(c, u"RENT1000002"_s, kNow.addSecs(-60));              // late by one minute
        rental(c, u"RENT1000003"_s, kToday.addDays(1).startOfDay()); // due tomorrow
        rental(c, u"RENT1000004"_s, kNow.addDays(-2), u"3"_s);       // back already
        job(c, u"SERV1000001"_s, kToday, 0);
        job(c, u"SERV1000002"_s, kToday.addDays(-1), 1);
        job(c, u"SERV1000003"_s, kToday.addDays(-1), 2); // handed back
        job(c, u"SERV1000004"_s, kToday.addDays(1), 0);
        document(c, u"invoice"_s, u"SLRX1000001"_s, kToday, 0);
        document(c, u"invoice"_s, u"SLRX1000002"_s, kToday.addDays(-3), 0);
        document(c, u"invoice"_s, u"SLRX1000003"_s, kToday.addDays(-3), 1); // settled
        document(c, u"invoice"_s, u"SLRX1000004"_s, kToday.addDays(1), 0);
        document(c, u"order0"_s, u"BUYV1000001"_s, kToday.addDays(6), 0);
        document(c, u"order0"_s, u"BUYV1000002"_s, kToday.addDays(7), 0);
        const QDate inMonth = kToday.addDays(30);
        vehicle(c, u"V1"_s, u"รถเก๋ง"_s, inMonth.addYears(-7), inMonth);           // 30th day, and 7 years old
        vehicle(c, u"V2"_s, u"รถเก๋ง"_s, kToday.addYears(-1), kToday.addDays(31)); // too far off
        vehicle(c, u"V3"_s, u"รถเก๋ง"_s, inMonth.addYears(-7).addDays(1), inMonth); // a day short of 7 years
        vehicle(c, u"V4"_s, u"รถจักรยานยนต์"_s, kToday.addYears(-5), kToday, kToday.addDays(-1));
        vehicle(c, u"V5"_s, u"รถเก๋ง"_s, kToday.addYears(-1), kToday.addDays(-2));
        sale(c, u"SLRX2000001"_s, u"V5"_s, kToday.addDays(-10)); // V5 sold: its dates are the buyer's
        sale(c, u"SLRX2000002"_s, u"S2"_s, kToday.addDays(-16));
        sale(c, u"SLRX2000003"_s, u"S3"_s, kToday.addDays(-100));
        Sql::insert(c, u"project"_s, {{u"pro_no"_s, u"B1"_s}, {u"pro_name"_s, u"รถจอง"_s}});
        Booking booking;
        booking.vehicleCode = u"B1"_s;
        booking.renterName = u"ผู้จอง"_s;
        booking.begin = kNow.addSecs(3600);
        booking.end = kNow.addDays(2);
        QCOMPARE(SaveBooking(c, booking, kNow.addDays(-1)).outcome, BookingOutcome::Saved);
        booking.begin = kNow.addDays(3);
        booking.end = kNow.addDays(4);
        QCOMPARE(SaveBooking(c, booking, kNow.addDays(-1)).outcome, BookingOutcome::Saved);

        const QList<BoardLine> rentals = BoardLines(c, BoardList::Rentals, kNow);
        QCOMPARE(numbers(rentals), (QStringList{u"RENT1000002"_s, u"RENT1000001"_s}));
        QVERIFY(rentals.at(0).late);
        QCOMPARE(rentals.at(0).detail, u"เกินกำหนด 1 นาที"_s);
        QCOMPARE(rentals.at(0).phone, u"089-000-0000"_s);
        QVERIFY(!rentals.at(1).late);
        QCOMPARE(rentals.at(1).amount, 0.0);

        QCOMPARE(numbers(BoardLines(c, BoardList::Repairs, kNow)),
                 (QStringList{u"SERV1000001"_s, u"SERV1000002"_s}));
        QCOMPARE(numbers(BoardLines(c, BoardList::CustomerBills, kNow)),
                 (QStringList{u"SLRX1000001"_s, u"SLRX1000002"_s}));
        QCOMPARE(numbers(BoardLines(c, BoardList::SupplierBills, kNow)), QStringList{u"BUYV1000001"_s});
        QCOMPARE(numbers(BoardLines(c, BoardList::VehicleDates, kNow)),
                 (QStringList{u"V4 ต่อประกันภัย พ.ร.บ."_s, u"V4 ต่อภาษีทะเบียน"_s, u"V4 ตรวจสภาพรถ (ตรอ.)"_s,
                              u"V1 ต่อภาษีทะเบียน"_s, u"V1 ตรวจสภาพรถ (ตรอ.)"_s, u"V3 ต่อภาษีทะเบียน"_s}));

        const QList<BoardLine> transfers = BoardLines(c, BoardList::OwnerChanges, kNow);
        QCOMPARE(numbers(transfers), (QStringList{u"SLRX2000002"_s, u"SLRX2000001"_s}));
        QCOMPARE(transfers.at(0).detail, u"เกินกำหนด 1 วัน"_s);
        QCOMPARE(transfers.at(1).detail, u"อีก 5 วัน"_s);
        RecordOwnerChange(c, u"SLRX2000001"_s, u"V5"_s, kToday);
        QCOMPARE(numbers(BoardLines(c, BoardList::OwnerChanges, kNow)), QStringList{u"SLRX2000002"_s});

        QCOMPARE(BoardLines(c, BoardList::Bookings, kNow).size(), 1);

        // The whole board as the command line writes it: every list, one section each.
        const ReportRun run = RunReport(TodayBoardReport(), c, {{u"date"_s, thai(kToday)}});
        QCOMPARE(run.rows.size(), qsizetype(BoardLineCount(c, kNow)));
        QCOMPARE(run.rows.size(), 2 + 2 + 2 + 1 + 6 + 1 + 1);
        QCOMPARE(run.rows.text(0, u"section"_s), BoardListCaption(BoardList::Rentals));
    }
};

QTEST_GUILESS_MAIN(TestTodayBoard)
#include "tst_today_board.moc"
