// The Thai ID card reader through the real PC/SC stack: a pcscd of the test's own with vsmartcard's
// virtual reader, and a virtual card that answers the applet's commands from a fixture.
#include "data/clock.h"
#include "idcard/pcsc_reader.h"
#include "idcard/tis620.h"
#include "support/virtual_id_card.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace vt;
using namespace vt::test;

Q_DECLARE_METATYPE(vt::IdCardError::Kind)

namespace {

struct Outcome
{
    std::optional<ThaiIdCard> card;
    std::optional<IdCardError> error;
};

Outcome readCard(int waitMs = 3000, std::function<bool()> cancelled = {})
{
    try {
        return {ReadIdCardFromReader({waitMs, std::move(cancelled), IdCardPhoto::Read}), std::nullopt};
    } catch (const IdCardError& error) {
        return {std::nullopt, error};
    }
}

struct Run
{
    int exitCode = -1;
    QString output;
    QString errors;
};

Run runProgram(const QStringList& arguments)
{
    QProcess program;
    program.start(QStringLiteral(VT_PROGRAM), arguments);
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}

QString message(IdCardError::Kind kind)
{
    return IdCardError(kind).text();
}

} // namespace

class TestIdCard : public QObject
{
    Q_OBJECT

    PcscStack stack_;

    void startStack(bool withReader = true)
    {
        const QString failure = stack_.start(withReader);
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }

private Q_SLOTS:
    void initTestCase()
    {
        Clock::fix(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        startStack();
    }
    void cleanupTestCase() { Clock::release(); }

    void tis620_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("Mr.#A 1/2") << QStringLiteral("Mr.#A 1/2");
        QTest::newRow("first and last consonant") << QByteArray("\xA1\xCE") << QStringLiteral("\u0E01\u0E2E");
        QTest::newRow("vowels, tone marks") << QByteArray("\xE0\xC1\xE8\xD2") << QStringLiteral("\u0E40\u0E21\u0E48\u0E32");
        QTest::newRow("baht sign, digits, last") << QByteArray("\xDF\xF0\xF9\xFB")
                                                 << QStringLiteral("\u0E3F\u0E50\u0E59\u0E5B");
        QTest::newRow("undefined bytes") << QByteArray("\xA0\xDB\xDE\xFC\xFF\x80")
                                         << QString(6, QChar::ReplacementCharacter);
    }
    void tis620()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Tis620ToUnicode(bytes), text);
    }

    void citizenIdCheck_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << QStringLiteral("1101700230708") << true;
        QTest::newRow("check 0 from 11") << QStringLiteral("3509900123450") << true;
        QTest::newRow("check digit off by one") << QStringLiteral("1101700230705") << false;
        QTest::newRow("two digits swapped") << QStringLiteral("1011700230708") << false;
        QTest::newRow("twelve digits") << QStringLiteral("110170023070") << false;
        QTest::newRow("a letter") << QStringLiteral("110170023070A") << false;
        QTest::newRow("Thai digits") << QStringLiteral("๑101700230708") << false;
    }
    void citizenIdCheck()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(CitizenIdCheckDigitOk(id), valid);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole date") << QStringLiteral("25300412") << QDate(1987, 4, 12) << QStringLiteral("12/04/2530");
        QTest::newRow("year only") << QStringLiteral("25300000") << QDate() << QStringLiteral("25300000");
        QTest::newRow("for life") << QStringLiteral("99999999") << QDate() << QStringLiteral("ตลอดชีพ");
        QTest::newRow("blank") << QString() << QDate() << QString();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        const ThaiIdDate parsed = ParseThaiIdDate(text);
        QCOMPARE(parsed.date, date);
        QCOMPARE(parsed.display(), shown);
    }

    // Every field on both card generations, through pcscd and the virtual reader.
    void readsEveryField_data()
    {
        QTest::addColumn<QByteArray>("atr");
        QTest::newRow("ATR 3B 67: GET RESPONSE 00 C0 00 01") << AtrNeedingP2One();
        QTest::newRow("other ATR: GET RESPONSE 00 C0 00 00") << AtrNeedingP2Zero();
    }
    void readsEveryField()
    {
        QFETCH(QByteArray, atr);
        const IdCardFixture fixture;
        VirtualCard card(stack_.port(), ImageOf(fixture, atr));
        QVERIFY(card.connected());
        const Outcome read = readCard();
        QVERIFY2(read.card, read.error ? qPrintable(read.error->text()) : "");
        const ThaiIdCard& c = *read.card;
        QCOMPARE(c.citizenId, fixture.citizenId);
        QVERIFY(c.citizenIdValid());
        QCOMPARE(c.thaiName.prefix, QStringLiteral("นางสาว"));
        QCOMPARE(c.thaiName.first, QStringLiteral("ฐิติมา"));
        QCOMPARE(c.thaiName.middle, QStringLiteral("ณ"));
        QCOMPARE(c.thaiName.last, QStringLiteral("ศรีสุข"));
        QCOMPARE(c.thaiName.full(), QStringLiteral("นางสาวฐิติมา ณ ศรีสุข"));
        QCOMPARE(c.englishName.full(), QStringLiteral("Miss Thitima Na Srisuk"));
        QCOMPARE(c.birthDate.date, QDate(1987, 4, 12));
        QCOMPARE(c.sex, QStringLiteral("2"));
        QCOMPARE(c.issuer, fixture.issuer);
        QCOMPARE(c.issued.date, QDate(2022, 3, 1));
        QCOMPARE(c.expires.date, QDate(2031, 4, 11));
        QCOMPARE(c.address.houseNumber, QStringLiteral("99/12"));
        QCOMPARE(c.address.village, QStringLiteral("หมู่ที่ 5"));
        QCOMPARE(c.address.lane, QStringLiteral("ตรอกวัดเกาะ"));
        QCOMPARE(c.address.soi, QStringLiteral("ซอยสุขุมวิท 101/1"));
        QCOMPARE(c.address.road, QStringLiteral("ถนนสุขุมวิท"));
        QCOMPARE(c.address.subdistrict, QStringLiteral("ตำบลบางพูด"));
        QCOMPARE(c.address.district, QStringLiteral("อำเภอปากเกร็ด"));
        QCOMPARE(c.address.provinceName(), QStringLiteral("นนทบุรี"));
        QCOMPARE(c.address.streetLine(), QStringLiteral("99/12 หมู่ที่ 5 ตรอกวัดเกาะ ซอยสุขุมวิท 101/1 ถนนสุขุมวิท"));
        QCOMPARE(c.photo, SmallPhoto());
        QVERIFY(c.warnings(Clock::today()).isEmpty());
        QCOMPARE(card.readsAnswered(), 9 + 20);
    }

    // A card that reads whole but must not be taken at face value.
    void warnings_data()
    {
        QTest::addColumn<QString>("citizenId");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("expired") << QStringLiteral("1101700230708") << QStringLiteral("25690531")
                                 << QStringList{id_card_texts::kExpired.arg(QStringLiteral("31/05/2569"))};
        QTest::newRow("expires today: still good") << QStringLiteral("1101700230708") << QStringLiteral("25690601")
                                                   << QStringList();
        QTest::newRow("card for life") << QStringLiteral("1101700230708") << QStringLiteral("99999999")
                                       << QStringList();
        QTest::newRow("bad check digit") << QStringLiteral("1101700230705") << QStringLiteral("25740411")
                                         << QStringList{id_card_texts::kBadCheckDigit.arg(QStringLiteral("1101700230705"))};
    }
    void warnings()
    {
        QFETCH(QString, citizenId);
        QFETCH(QString, expiry);
        QFETCH(QStringList, expected);
        IdCardFixture fixture;
        fixture.citizenId = citizenId;
        fixture.expiryDate = expiry;
        VirtualCard card(stack_.port(), ImageOf(fixture, AtrNeedingP2Zero()));
        const Outcome read = readCard();
        QVERIFY2(read.card, read.error ? qPrintable(read.error->text()) : "");
        QCOMPARE(read.card->citizenId, citizenId);
        QCOMPARE(read.card->warnings(Clock::today()), expected);
    }

    // What goes wrong at the card: a message, and no card at all.
    void cardFailures_data()
    {
        QTest::addColumn<int>("removedAtRead");
        QTest::addColumn<bool>("thaiApplet");
        QTest::addColumn<IdCardError::Kind>("kind");
        QTest::newRow("pulled out at the third read") << 3 << true << IdCardError::Kind::CardRemoved;
        QTest::newRow("pulled out during the photo") << 15 << true << IdCardError::Kind::CardRemoved;
        QTest::newRow("foreign card") << 0 << false << IdCardError::Kind::ForeignCard;
    }
    void cardFailures()
    {
        QFETCH(int, removedAtRead);
        QFETCH(bool, thaiApplet);
        QFETCH(IdCardError::Kind, kind);
        VirtualCardImage image = ImageOf(IdCardFixture(), AtrNeedingP2One());
        image.removedAtRead = removedAtRead;
        image.thaiApplet = thaiApplet;
        VirtualCard card(stack_.port(), image);
        const Outcome read = readCard();
        QVERIFY(!read.card);
        QVERIFY(read.error);
        QVERIFY2(read.error->kind() == kind, qPrintable(read.error->text()));
        QVERIFY(!read.error->text().isEmpty());
    }

    void waitingForACard()
    {
        QElapsedTimer waited;
        waited.start();
        Outcome read = readCard(400);
        QVERIFY(read.error);
        QCOMPARE(read.error->text(), message(IdCardError::Kind::NoCard));
        QVERIFY(waited.elapsed() >= 350);

        read = readCard(0);
        QCOMPARE(read.error->kind(), IdCardError::Kind::NoCard);

        // The clerk's cancel ends the wait within a moment.
        waited.restart();
        read = readCard(30000, [&waited] { return waited.elapsed() > 300; });
        QCOMPARE(read.error->kind(), IdCardError::Kind::Cancelled);
        QVERIFY(waited.elapsed() < 2000);

        // A card put in while waiting is read.
        std::unique_ptr<VirtualCard> later;
        QTimer::singleShot(300, [&] { later = std::make_unique<VirtualCard>(stack_.port(), ImageOf(IdCardFixture(), AtrNeedingP2One())); });
        read = readCard(5000, [] {
            QCoreApplication::processEvents();
            return false;
        });
        QVERIFY2(read.card, read.error ? qPrintable(read.error->text()) : "");
    }

    // Two readers: a card in either is read; cards in both is a question the clerk must settle.
    void twoReaders()
    {
        IdCardFixture other;
        other.citizenId = QStringLiteral("3509900123450");
        {
            VirtualCard second(stack_.port(1), ImageOf(other, AtrNeedingP2Zero()));
            const Outcome read = readCard();
            QVERIFY2(read.card, read.error ? qPrintable(read.error->text()) : "");
            QCOMPARE(read.card->citizenId, other.citizenId);
        }
        VirtualCard first(stack_.port(0), ImageOf(IdCardFixture(), AtrNeedingP2One()));
        VirtualCard second(stack_.port(1), ImageOf(other, AtrNeedingP2Zero()));
        // Both must be seen in before the question is asked.
        QTest::qWait(1000);
        const Outcome read = readCard();
        QVERIFY(!read.card);
        QCOMPARE(read.error->kind(), IdCardError::Kind::CardsInSeveralReaders);
        QVERIFY(read.error->text().contains(QStringLiteral("Virtual PCD 00 00")));
        QVERIFY(read.error->text().contains(QStringLiteral("Virtual PCD 00 01")));
    }

    void noReaderNoDaemon()
    {
        const auto restore = qScopeGuard([this] { startStack(); });
        startStack(false);
        Outcome read = readCard(200);
        QCOMPARE(read.error->kind(), IdCardError::Kind::NoReader);
        QCOMPARE(read.error->text(), message(IdCardError::Kind::NoReader));
        stack_.stop();
        read = readCard(200);
        QCOMPARE(read.error->kind(), IdCardError::Kind::NoService);
        QCOMPARE(read.error->text(), message(IdCardError::Kind::NoService));
    }

    // --read-id-card: the fields as one JSON object, or the Thai message and exit code 1.
    void commandLine()
    {
        {
            VirtualCard card(stack_.port(), ImageOf(IdCardFixture(), AtrNeedingP2One()));
            QTest::qWait(700); // the daemon sees the card in
            const Run run = runProgram({QStringLiteral("--read-id-card")});
            QCOMPARE(run.exitCode, 0);
            QJsonParseError error{};
            const QJsonObject json = QJsonDocument::fromJson(run.output.toUtf8(), &error).object();
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(json.value(QStringLiteral("citizen_id")).toString(), QStringLiteral("1101700230708"));
            QCOMPARE(json.value(QStringLiteral("citizen_id_valid")).toBool(), true);
            QCOMPARE(json.value(QStringLiteral("thai_name")).toObject().value(QStringLiteral("last")).toString(),
                     QStringLiteral("ศรีสุข"));
            QCOMPARE(json.value(QStringLiteral("address")).toObject().value(QStringLiteral("province")).toString(),
                     QStringLiteral("จังหวัดนนทบุรี"));
            QCOMPARE(json.value(QStringLiteral("expiry_date")).toString(), QStringLiteral("25740411"));
            QVERIFY(!json.contains(QStringLiteral("photo")));
        }
        const Run noCard = runProgram({QStringLiteral("--read-id-card")});
        QCOMPARE(noCard.exitCode, 1);
        QCOMPARE(noCard.output, QString());
        QCOMPARE(noCard.errors.trimmed(), message(IdCardError::Kind::NoCard));

        const auto restore = qScopeGuard([this] { startStack(); });
        startStack(false);
        const Run noReader = runProgram({QStringLiteral("--read-id-card")});
        QCOMPARE(noReader.exitCode, 1);
        QCOMPARE(noReader.errors.trimmed(), message(IdCardError::Kind::NoReader));
    }
};

QTEST_MAIN(TestIdCard)
#include "tst_id_card.moc"
