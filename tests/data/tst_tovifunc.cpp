#include "data/conversion_error.h"
#include "data/tovifunc.h"
#include "support/scripted_dialogs.h"

#include <QTest>

using namespace vt;
using vt::test::ScriptedDialogs;

class TestTovifunc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amountInWords_data();
    void amountInWords();
    void amountInWordsRefusesNonNumbers_data();
    void amountInWordsRefusesNonNumbers();
    void zeroPad_data();
    void zeroPad();
    void checkNumber_data();
    void checkNumber();
};

void TestTovifunc::amountInWords_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("words");

    const QString zero = QStringLiteral("ศูนย์บาทถ้วน");
    QTest::newRow("0") << QStringLiteral("0.00") << zero;
    QTest::newRow("-5") << QStringLiteral("-5.00") << zero;
    QTest::newRow("0.004") << QStringLiteral("0.004") << zero;
    QTest::newRow("-0.005") << QStringLiteral("-0.005") << zero;
    QTest::newRow("0.50") << QStringLiteral("0.50") << QStringLiteral(" บาท ห้าสิบสตางค์ ");
    QTest::newRow("0.07") << QStringLiteral("0.07") << QStringLiteral(" บาท เจ็ดสตางค์ ");
    QTest::newRow("0.01") << QStringLiteral("0.01") << QStringLiteral(" บาท หนึ่งสตางค์ ");
    QTest::newRow("0.21") << QStringLiteral("0.21") << QStringLiteral(" บาท ยี่สิบเอ็ดสตางค์ ");
    QTest::newRow("1") << QStringLiteral("1.00") << QStringLiteral(" หนึ่งบาทถ้วน");
    QTest::newRow("10") << QStringLiteral("10.00") << QStringLiteral(" สิบบาทถ้วน");
    QTest::newRow("11") << QStringLiteral("11.00") << QStringLiteral(" สิบเอ็ดบาทถ้วน");
    QTest::newRow("20") << QStringLiteral("20.00") << QStringLiteral(" ยี่สิบบาทถ้วน");
    QTest::newRow("21") << QStringLiteral("21.00") << QStringLiteral(" ยี่สิบเอ็ดบาทถ้วน");
    QTest::newRow("35") << QStringLiteral("35.00") << QStringLiteral(" สามสิบห้าบาทถ้วน");
    QTest::newRow("99") << QStringLiteral("99.00") << QStringLiteral(" เก้าสิบเก้าบาทถ้วน");
    QTest::newRow("100") << QStringLiteral("100.00") << QStringLiteral(" หนึ่งร้อยบาทถ้วน");
    QTest::newRow("101") << QStringLiteral("101.00") << QStringLiteral(" หนึ่งร้อยหนึ่งบาทถ้วน");
    QTest::newRow("110") << QStringLiteral("110.00") << QStringLiteral(" หนึ่งร้อยสิบบาทถ้วน");
    QTest::newRow("111") << QStringLiteral("111.00") << QStringLiteral(" หนึ่งร้อยสิบเอ็ดบาทถ้วน");
    QTest::newRow("1000") << QStringLiteral("1000.00") << QStringLiteral(" หนึ่งพัน บาทถ้วน");
    QTest::newRow("1001") << QStringLiteral("1001.00") << QStringLiteral(" หนึ่งพัน หนึ่งบาทถ้วน");
    QTest::newRow("10000") << QStringLiteral("10000.00") << QStringLiteral(" หนึ่งหมื่น บาทถ้วน");
    QTest::newRow("21000") << QStringLiteral("21000.00") << QStringLiteral(" สองหมื่นหนึ่งพัน บาทถ้วน");
    QTest::newRow("100000") << QStringLiteral("100000.00") << QStringLiteral(" หนึ่งแสน บาทถ้วน");
    QTest::newRow("1234.50") << QStringLiteral("1234.50")
                             << QStringLiteral(" หนึ่งพัน สองร้อยสามสิบสี่บาท ห้าสิบสตางค์ ");
    QTest::newRow("1000000") << QStringLiteral("1000000.00") << QStringLiteral("หนึ่งล้าน บาทถ้วน");
    QTest::newRow("1000001") << QStringLiteral("1000001.00") << QStringLiteral("หนึ่งล้าน หนึ่งบาทถ้วน");
    QTest::newRow("1250075.07") << QStringLiteral("1250075.07")
                                << QStringLiteral("หนึ่งล้าน สองแสนห้าหมื่น เจ็ดสิบห้าบาท เจ็ดสตางค์ ");
    QTest::newRow("10000000") << QStringLiteral("10000000.00") << QStringLiteral("สิบล้าน บาทถ้วน");
    QTest::newRow("21000000") << QStringLiteral("21000000.00") << QStringLiteral("ยี่สิบเอ็ดล้าน บาทถ้วน");
    QTest::newRow("101000000") << QStringLiteral("101000000.00") << QStringLiteral("หนึ่งร้อยหนึ่งล้าน บาทถ้วน");
    QTest::newRow("999999999.99")
        << QStringLiteral("999999999.99")
        << QStringLiteral("เก้าร้อยเก้าสิบเก้าล้าน เก้าแสนเก้าหมื่นเก้าพัน เก้าร้อยเก้าสิบเก้าบาท เก้าสิบเก้าสตางค์ ");

    // Half a satang is decided on the decimal text, not on the double just below it.
    QTest::newRow("0.005") << QStringLiteral("0.005") << QStringLiteral(" บาท หนึ่งสตางค์ ");
    QTest::newRow("1.005") << QStringLiteral("1.005") << QStringLiteral(" หนึ่งบาท หนึ่งสตางค์ ");
    QTest::newRow("2.675") << QStringLiteral("2.675") << QStringLiteral(" สองบาท หกสิบแปดสตางค์ ");
    QTest::newRow("0.995") << QStringLiteral("0.995") << QStringLiteral(" หนึ่งบาทถ้วน");
    QTest::newRow("999999999.995") << QStringLiteral("999999999.995") << QStringLiteral("หนึ่งพันล้าน บาทถ้วน");

    // A thousand million and more: the count of millions in words, without blanks.
    QTest::newRow("1000000000") << QStringLiteral("1000000000.00") << QStringLiteral("หนึ่งพันล้าน บาทถ้วน");
    QTest::newRow("1234567890.12") << QStringLiteral("1234567890.12")
                                   << QStringLiteral(
                                          "หนึ่งพันสองร้อยสามสิบสี่ล้าน ห้าแสนหกหมื่นเจ็ดพัน แปดร้อยเก้าสิบบาท สิบสองสตางค์ ");
    QTest::newRow("1000000000000") << QStringLiteral("1000000000000.00")
                                   << QStringLiteral("หนึ่งล้านล้าน บาทถ้วน");
    QTest::newRow("1000001000000") << QStringLiteral("1000001000000.00")
                                   << QStringLiteral("หนึ่งล้านหนึ่งล้าน บาทถ้วน");
    QTest::newRow("21000000000011") << QStringLiteral("21000000000011.00")
                                    << QStringLiteral("ยี่สิบเอ็ดล้านล้าน สิบเอ็ดบาทถ้วน");
    QTest::newRow("1e300") << QStringLiteral("1e300")
                           << QStringLiteral("หนึ่ง") + QStringLiteral("ล้าน").repeated(50) +
                                  QStringLiteral(" บาทถ้วน");

    // Texts the documents do not write but users may type.
    QTest::newRow("blanks around") << QStringLiteral("  12.5 ") << QStringLiteral(" สิบสองบาท ห้าสิบสตางค์ ");
    QTest::newRow("exponent") << QStringLiteral("1e3") << QStringLiteral(" หนึ่งพัน บาทถ้วน");
}

void TestTovifunc::amountInWords()
{
    QFETCH(QString, amount);
    QFETCH(QString, words);

    QCOMPARE(AmountInWords(amount), words);
}

void TestTovifunc::amountInWordsRefusesNonNumbers_data()
{
    QTest::addColumn<QString>("amount");

    QTest::newRow("empty") << QString();
    QTest::newRow("letters") << QStringLiteral("abc");
    QTest::newRow("thousands separator") << QStringLiteral("1,234.00");
    QTest::newRow("beyond the largest double") << QStringLiteral("1e400");
}

void TestTovifunc::amountInWordsRefusesNonNumbers()
{
    QFETCH(QString, amount);
    ScriptedDialogs dialogs;

    QVERIFY_THROWS_EXCEPTION(ConversionError, AmountInWords(amount));
    // The caller shows the error; a second box from here would double it.
    QCOMPARE(dialogs.texts(), QStringList());
}

void TestTovifunc::zeroPad_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("padded");

    QTest::newRow("short") << QStringLiteral("8") << 6 << QStringLiteral("000008");
    QTest::newRow("exact") << QStringLiteral("123456") << 6 << QStringLiteral("123456");
    QTest::newRow("longer is never cut") << QStringLiteral("1234567") << 6 << QStringLiteral("1234567");
    QTest::newRow("blanks only") << QStringLiteral("  ") << 6 << QString();
    QTest::newRow("empty") << QString() << 6 << QString();
    QTest::newRow("blanks trimmed first") << QStringLiteral(" 12 ") << 4 << QStringLiteral("0012");
}

void TestTovifunc::zeroPad()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, padded);

    QCOMPARE(ZeroPad(text, width), padded);
}

void TestTovifunc::checkNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");

    QTest::newRow("decimal") << QStringLiteral("12.5") << true;
    QTest::newRow("negative") << QStringLiteral("-3") << true;
    QTest::newRow("blanks around") << QStringLiteral(" 7 ") << true;
    QTest::newRow("thousands separator") << QStringLiteral("1,234.50") << false;
    QTest::newRow("letters") << QStringLiteral("abc") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestTovifunc::checkNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    ScriptedDialogs dialogs;

    QCOMPARE(CheckNumber(text), isNumber);
    const QStringList expected = isNumber ? QStringList() : QStringList{QStringLiteral("ตัวเลข...ไม่ถูกต้อง ")};
    QCOMPARE(dialogs.texts(ScriptedDialogs::Kind::Information), expected);
    QCOMPARE(dialogs.messages().size(), expected.size());
}

QTEST_GUILESS_MAIN(TestTovifunc)
#include "tst_tovifunc.moc"
