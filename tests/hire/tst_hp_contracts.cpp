#include "data/clock.h"
#include "data/numbering.h"
#include "data/tovifunc.h"
#include "hp_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_database.h"

#include <QtTest>
#include <atomic>
#include <cmath>
#include <latch>
#include <thread>

using namespace vt;
using namespace vt::test;

namespace {

int count(Connection& c, const QString& statement)
{
    return Sql(c).add(statement).open().value(0, 0).toInt();
}

HpReceipt receiptOf(const std::variant<HpReceipt, QString>& result)
{
    if (const QString* refusal = std::get_if<QString>(&result))
        qWarning("refused: %s", qPrintable(*refusal));
    return std::get<HpReceipt>(result);
}

QString refusalOf(const std::variant<HpReceipt, QString>& result)
{
    const QString* refusal = std::get_if<QString>(&result);
    return refusal ? *refusal : QStringLiteral("(recorded)");
}

// The late charge by its definition: the overdue amount × the rate a year × days / 365.
Satang lateCharge(Satang overdue, int days, double effectiveRate)
{
    return std::llround(overdue * qMin(effectiveRate + 3, 15.0) / 100 * days / 365);
}

} // namespace

class TestHpContracts : public QObject
{
    Q_OBJECT

    ScriptedDialogs dialogs_;

private Q_SLOTS:
    void cleanup() { Clock::release(); }

    void paymentsAndStates_data() { addEngineRows(); }
    void paymentsAndStates()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c(db.settings());
        AddHpParties(c);
        const HpRules rules;

        // Refused with nothing written: a new car's cap, an unknown hirer.
        HpContract tooDear = TypedContract(120000, 20000, 12, 8, QDate(2024, 1, 5));
        tooDear.kind = HpVehicleKind::NewCar;
        QVERIFY(SaveHpContract(c, tooDear, rules).refusal.contains(QStringLiteral("เกินเพดาน 10.00")));
        HpContract stranger = TypedContract(120000, 20000, 12, 5, QDate(2024, 1, 5));
        stranger.hirerCode = QStringLiteral("C9999");
        QVERIFY(SaveHpContract(c, stranger, rules).refusal.contains(QStringLiteral("C9999")));
        QCOMPARE(count(c, QStringLiteral("select count(*) from hp_contract")), 0);

        // 100,000 financed over 12 months at 5 % flat: 8,750.00 a month, 612.50 VAT.
        const HpSaved saved = SaveHpContract(c, TypedContract(120000, 20000, 12, 5, QDate(2024, 1, 5), QStringLiteral("V001"), 7), rules);
        QVERIFY2(!saved.number.isEmpty(), qPrintable(saved.refusal));
        const QString no = saved.number;
        QVERIFY(FitsSeries(no, {QStringLiteral("hp_contract"), QStringLiteral("hp_no"), QStringLiteral("HPCT1")}));
        // A second contract on the same vehicle while this one runs is refused.
        QVERIFY(SaveHpContract(c, TypedContract(120000, 20000, 12, 5, QDate(2024, 1, 6)), rules).refusal.contains(no));
        const HpContract contract = *LoadHpContract(c, no);
        QCOMPARE(contract.terms.instalment, Satang(875000));
        QCOMPARE(count(c, QStringLiteral("select count(*) from hp_instal")), 12);
        QCOMPARE(std::llround(Sql(c).add(QStringLiteral("select sum(principal) from hp_instal")).open().value(0, 0).toDouble() * 100),
                 qint64(10000000));

        // The first instalment paid on its day: a tax invoice, nothing late.
        Clock::fix(QDateTime(QDate(2024, 2, 5), QTime(10, 0)));
        HpReceipt first = receiptOf(RecordHpPayment(c, no, 936250, HpPayMethod::Cash, Clock::today(), 0, rules));
        QCOMPARE(first.lines.size(), qsizetype(1));
        QCOMPARE(first.lines.at(0).instalment, 1);
        QCOMPARE(first.vat, Satang(61250));
        QCOMPARE(first.lateFee, Satang(0));
        QVERIFY(first.taxInvoice);
        QCOMPARE(LoadHpReceipt(c, first.number)->total, Satang(936250));

        // Five days late, 5,000.00 paid: the late charge first, the rest on instalment 2.
        Clock::fix(QDateTime(QDate(2024, 3, 10), QTime(10, 0)));
        HpStanding standing = StandingOn(c, contract, Clock::today(), rules);
        QCOMPARE(standing.state, HpState::Overdue);
        QCOMPARE(standing.daysOverdue, 5);
        const Satang fee = lateCharge(936250, 5, contract.terms.effectiveRate);
        QVERIFY(fee > 0);
        HpReceipt partial = receiptOf(RecordHpPayment(c, no, 500000, HpPayMethod::Transfer, Clock::today(), 936250, rules));
        QCOMPARE(partial.lateFee, fee);
        QCOMPARE(partial.lines.at(0).amount, 500000 - fee);
        standing = StandingOn(c, contract, Clock::today(), rules);
        QCOMPARE(standing.paid.at(1), 500000 - fee);
        QCOMPARE(standing.state, HpState::Overdue); // still part of instalment 2 unpaid

        // A payment from a screen that saw the contract before that one is refused; so is more than owed.
        const Satang paidNow = standing.paidTotal;
        QCOMPARE(refusalOf(RecordHpPayment(c, no, 100000, HpPayMethod::Cash, Clock::today(), 936250, rules)),
                 hp_texts::kChangedMeanwhile);
        QVERIFY(refusalOf(RecordHpPayment(c, no, 99999999, HpPayMethod::Cash, Clock::today(), paidNow, rules))
                    .contains(QStringLiteral("เกินยอดค้างชำระ")));
        QCOMPARE(StandingOn(c, contract, Clock::today(), rules).paidTotal, paidNow);

        // Instalments 2, 3 and 4 unpaid the day after 4 fell due: three missed in a row.
        QCOMPARE(StandingOn(c, contract, QDate(2024, 5, 5), rules).state, HpState::Overdue);
        Clock::fix(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
        standing = StandingOn(c, contract, Clock::today(), rules);
        QCOMPARE(standing.state, HpState::Missed);
        QCOMPARE(standing.missed, 3);

        // Repossession needs the notice; the vehicle may be sold 30 days after it, not before.
        QCOMPARE(*RecordHpRepossession(c, no, Clock::today(), rules), hp_texts::kNoNotice.arg(no));
        QVERIFY(!RecordHpNotice(c, no, QDate(2024, 5, 10), rules));
        QVERIFY(!RecordHpNotice(c, no, QDate(2024, 5, 20), rules)); // a reprint keeps the first date
        const HpContract noticed = *LoadHpContract(c, no);
        QCOMPARE(noticed.noticeDate, QDate(2024, 5, 10));
        QCOMPARE(StandingOn(c, noticed, QDate(2024, 5, 11), rules).sellFrom, QDate(2024, 6, 9));
        QVERIFY(!RecordHpRepossession(c, no, QDate(2024, 5, 12), rules));
        QCOMPARE(StandingOn(c, *LoadHpContract(c, no), QDate(2024, 5, 12), rules).state, HpState::Repossessed);
        QVERIFY(refusalOf(RecordHpPayment(c, no, 100000, HpPayMethod::Cash, QDate(2024, 5, 12), paidNow, rules))
                    .contains(HpStateText(HpState::Repossessed)));
        QVERIFY(RecordHpSale(c, no, QDate(2024, 6, 8), rules)->contains(QStringLiteral("09/06/2567")));
        QVERIFY(!RecordHpSale(c, no, QDate(2024, 6, 9), rules));
        QCOMPARE(StandingOn(c, *LoadHpContract(c, no), QDate(2024, 6, 9), rules).state, HpState::Sold);
    }

    void payOffAndBuyBack_data() { addEngineRows(); }
    void payOffAndBuyBack()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c(db.settings());
        AddHpParties(c, QStringLiteral("V001"));
        Sql::insert(c, QStringLiteral("project"), {{QStringLiteral("pro_no"), QStringLiteral("V002")}});
        const HpRules rules;

        // Twelve of 36 instalments paid on their days: closed with 80 % off the interest not yet due.
        const QString early = SaveHpContract(c, TypedContract(400000, 80000, 36, 4.5, QDate(2024, 1, 1)), rules).number;
        QVERIFY(!early.isEmpty());
        const HpContract contract = *LoadHpContract(c, early);
        HpStanding standing = StandingOn(c, contract, QDate(2024, 1, 1), rules);
        Satang seen = 0;
        for (int k = 0; k < 12; ++k) {
            const HpInstalment& row = standing.table.at(k);
            receiptOf(RecordHpPayment(c, early, row.total(), HpPayMethod::Cash, row.due, seen, rules));
            seen += row.total();
        }
        const QDate day = standing.table.at(11).due.addDays(10);
        standing = StandingOn(c, contract, day, rules);
        QCOMPARE(standing.state, HpState::Current);
        const HpPayoff quote = PayoffOn(standing.table, standing.paid, day, 0, rules);
        QCOMPARE(quote.discountPercent, 80.0);
        QVERIFY(quote.discount > 0);
        const HpReceipt closing =
            receiptOf(PayOffHpContract(c, early, HpPayMethod::Transfer, day, standing.paidTotal, rules));
        QCOMPARE(closing.total, quote.total);
        QCOMPARE(closing.discount, quote.discount);
        standing = StandingOn(c, *LoadHpContract(c, early), day, rules);
        QCOMPARE(standing.state, HpState::Closed);
        QCOMPARE(standing.owedTotal, Satang(0));
        QVERIFY(refusalOf(RecordHpPayment(c, early, 100, HpPayMethod::Cash, day, standing.paidTotal, rules))
                    .contains(HpStateText(HpState::Closed)));

        // Nothing paid: notice, repossession, and the hirer buys the vehicle back within the notice.
        const QString lapsed = SaveHpContract(c, TypedContract(300000, 60000, 24, 5, QDate(2024, 1, 1), QStringLiteral("V002")), rules).number;
        const QDate late(2024, 5, 2);
        QVERIFY(!RecordHpNotice(c, lapsed, late, rules));
        QVERIFY(!RecordHpRepossession(c, lapsed, late.addDays(1), rules));
        receiptOf(PayOffHpContract(c, lapsed, HpPayMethod::Cash, late.addDays(5), 0, rules));
        QCOMPARE(StandingOn(c, *LoadHpContract(c, lapsed), late.addDays(5), rules).state, HpState::BoughtBack);
        QCOMPARE(*RecordHpSale(c, lapsed, late.addDays(40), rules), hp_texts::kNotRepossessed.arg(lapsed));
    }

    // Two workstations take the same instalment at the same moment: it is paid once.
    void twoWorkstationsPayOnce_data() { addEngineRows(); }
    void twoWorkstationsPayOnce()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(db, engine);
        Connection c(db.settings());
        AddHpParties(c);
        const HpRules rules;
        const QString no = SaveHpContract(c, TypedContract(120000, 20000, 12, 5, QDate(2024, 1, 5)), rules).number;
        Sql::insert(c, QStringLiteral("project"), {{QStringLiteral("pro_no"), QStringLiteral("V002")}});
        // The receipt series has its first number before the workstations meet.
        const QString other = SaveHpContract(c, TypedContract(50000, 0, 12, 5, QDate(2024, 1, 5), QStringLiteral("V002")), rules).number;
        receiptOf(RecordHpPayment(c, other, 100, HpPayMethod::Cash, QDate(2024, 2, 5), 0, rules));
        c.close();

        std::atomic<int> recorded = 0;
        std::latch start(2);
        const auto workstation = [&] {
            Connection own(db.settings());
            start.arrive_and_wait();
            try {
                if (std::holds_alternative<HpReceipt>(
                        RecordHpPayment(own, no, 875000, HpPayMethod::Cash, QDate(2024, 2, 5), 0, rules)))
                    ++recorded;
            } catch (const DbError&) {
                // A lock wait that ran out is a refusal too.
            }
            own.close();
        };
        std::thread a(workstation);
        std::thread b(workstation);
        a.join();
        b.join();
        QCOMPARE(recorded.load(), 1);
        Connection check(db.settings());
        QCOMPARE(StandingOn(check, *LoadHpContract(check, no), QDate(2024, 2, 5), rules).paid.at(0), Satang(875000));
        QCOMPARE(Sql(check)
                     .add(QStringLiteral("select count(*) from hp_pay where hp_no = :no"))
                     .bind(QStringLiteral("no"), no)
                     .open()
                     .value(0, 0)
                     .toInt(),
                 1);
    }
};

QTEST_MAIN(TestHpContracts)
#include "tst_hp_contracts.moc"
