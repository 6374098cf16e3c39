#include "tovifunc_fuzz_check.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

using vt::test::CheckTovifuncInput;

// Random and mutated texts through the helpers that read typed input. The libFuzzer target does
// the same work open-ended where the compiler offers it; this bounded run keeps the promise in
// every ordinary test build.
class TestTovifuncFuzz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomTexts();
    void hugeTexts_data();
    void hugeTexts();
};

namespace {

// Set VT_FUZZ_SEED to explore further; the default keeps the run repeatable.
quint32 seed()
{
    bool ok = false;
    const quint32 fromEnvironment = qEnvironmentVariable("VT_FUZZ_SEED").toUInt(&ok);
    return ok ? fromEnvironment : 20070305u;
}

const QStringList kSeeds = {
    QStringLiteral("1234.50"),    QStringLiteral("999999999.99"), QStringLiteral("0.005"),
    QStringLiteral("-1e308"),     QStringLiteral("05/03/2550"),   QStringLiteral("29/02/2551"),
    QStringLiteral("  /  /    "), QStringLiteral("31/04/2550"),   QStringLiteral("1.7976931348623157e308"),
};

const QString kAlphabet = QStringLiteral("0123456789 ./-+eE,xก๑\t") + QChar(0) + QChar(0xD800);

QString randomFromAlphabet(QRandomGenerator& random)
{
    QString text;
    const int length = random.bounded(25);
    for (int i = 0; i < length; ++i)
        text += kAlphabet.at(random.bounded(static_cast<int>(kAlphabet.size())));
    return text;
}

QString randomBytes(QRandomGenerator& random)
{
    QByteArray bytes(random.bounded(33), Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return random.bounded(2) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QString mutated(QRandomGenerator& random)
{
    QString text = kSeeds.at(random.bounded(static_cast<int>(kSeeds.size())));
    const int mutations = 1 + random.bounded(3);
    for (int i = 0; i < mutations; ++i) {
        const int position = random.bounded(static_cast<int>(text.size()) + 1);
        const QChar c = kAlphabet.at(random.bounded(static_cast<int>(kAlphabet.size())));
        switch (random.bounded(3)) {
        case 0:
            text.insert(position, c);
            break;
        case 1:
            if (position < text.size())
                text[position] = c;
            break;
        default:
            text.remove(position, 1);
            break;
        }
    }
    return text;
}

} // namespace

void TestTovifuncFuzz::randomTexts()
{
    QRandomGenerator random(seed());
    QElapsedTimer timer;
    timer.start();
    // Enough inputs to reach every branch many times over, capped in time for slow sanitizer builds.
    constexpr int kInputs = 60000;
    constexpr qint64 kBudgetMs = 4000;
    for (int i = 0; i < kInputs && timer.elapsed() < kBudgetMs; ++i) {
        const int kind = i % 3;
        const QString text = kind == 0   ? randomFromAlphabet(random)
                             : kind == 1 ? randomBytes(random)
                                         : mutated(random);
        const QString problem = CheckTovifuncInput(text);
        QVERIFY2(problem.isEmpty(),
                 qPrintable(QStringLiteral("seed %1, input \"%2\": %3").arg(seed()).arg(text, problem)));
    }
}

void TestTovifuncFuzz::hugeTexts_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("many digits") << QString(100000, QLatin1Char('9'));
    QTest::newRow("many decimals") << QStringLiteral("0.") + QString(100000, QLatin1Char('0')) +
                                          QLatin1Char('5');
    QTest::newRow("long exponent") << QStringLiteral("1e") + QString(100000, QLatin1Char('9'));
    QTest::newRow("long negative exponent") << QStringLiteral("1e-") + QString(100000, QLatin1Char('9'));
    QTest::newRow("many blanks") << QString(100000, QLatin1Char(' '));
    QTest::newRow("many points") << QString(100000, QLatin1Char('.'));
}

void TestTovifuncFuzz::hugeTexts()
{
    QFETCH(QString, text);

    QElapsedTimer timer;
    timer.start();
    const QString problem = CheckTovifuncInput(text);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Linear work; a quadratic slip would take far longer on these lengths.
    QVERIFY(timer.elapsed() < 1000);
}

QTEST_GUILESS_MAIN(TestTovifuncFuzz)
#include "tst_tovifunc_fuzz.moc"
