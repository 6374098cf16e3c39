/*
 * Tests the checking and storing of a buyer's tax identity: a 13-digit tax number and a five-digit
 * branch. CheckTaxIdentity returns an empty optional for acceptable input, or a refusal naming the
 * field and its message. TaxIdentityFromInput then builds the stored TaxIdentity, and its
 * branchText and documentLine give the printed forms.
 */
#include "data/tax_identity.h"

#include <QtTest>

using namespace vt;
using namespace Qt::StringLiterals;
namespace texts = tax_identity_texts;

class TestTaxIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A number is accepted when it is 13 ASCII digits after trimming the ends. Blanks inside,
    // dashes, other lengths, letters, Thai digits and a failing check digit are all refused, and
    // empty or all-blank text is kept as an empty number.
    void taxNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // what is kept; "-" when refused
        QTest::newRow("company") << u"0105559012342"_s << u"0105559012342"_s;
        QTest::newRow("person, check digit 10 written 0") << u"1101700203450"_s << u"1101700203450"_s;
        QTest::newRow("check digit 11 written 1") << u"3100600445741"_s << u"3100600445741"_s;
        QTest::newRow("surrounding blanks dropped") << u" 0105564083210  "_s << u"0105564083210"_s;
        QTest::newRow("empty: a private buyer") << QString() << QString();
        QTest::newRow("blanks only") << u"   "_s << QString();
        QTest::newRow("wrong check digit") << u"0105559012345"_s << u"-"_s;
        QTest::newRow("12 digits") << u"010555901234"_s << u"-"_s;
        QTest::newRow("14 digits") << u"01055590123420"_s << u"-"_s;
        QTest::newRow("letter") << u"01055590123A2"_s << u"-"_s;
        QTest::newRow("dashes") << u"0-1055-59012-34-2"_s << u"-"_s;
        QTest::newRow("blank inside") << u"0105559 012342"_s << u"-"_s;
        QTest::newRow("Thai digits") << u"๐๑๐๕๕๕๙๐๑๒๓๔๒"_s << u"-"_s;
    }

    void taxNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The input marks a head office with no branch typed, so any refusal here must come from
        // the tax number.
        const TaxIdentityInput input{typed, true, {}};
        const auto refusal = CheckTaxIdentity(input);
        if (stored == u"-"_s) {
            QVERIFY(refusal);
            QCOMPARE(refusal->field, TaxIdentityField::TaxId);
            QCOMPARE(refusal->message, texts::kBadTaxId);
            QVERIFY(refusal->message.contains(texts::kTaxIdCaption));
        } else {
            // If a row is refused unexpectedly, its message is printed with the failure.
            QVERIFY2(!refusal, qPrintable(refusal ? refusal->message : QString()));
            QCOMPARE(TaxIdentityFromInput(input).taxId, stored);
        }
    }

    // When headOffice is set, the typed branch is ignored and 00000 is kept. Otherwise the trimmed
    // branch must be exactly five digits and must not be 00000, which belongs to the head office.
    void branches_data()
    {
        QTest::addColumn<bool>("headOffice");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "-" when refused
        QTest::addColumn<QString>("printed");
        QTest::newRow("head office") << true << QString() << u"00000"_s << u"สำนักงานใหญ่"_s;
        QTest::newRow("head office, number left over") << true << u"12"_s << u"00000"_s << u"สำนักงานใหญ่"_s;
        QTest::newRow("branch") << false << u"00001"_s << u"00001"_s << u"สาขาที่ 00001"_s;
        QTest::newRow("branch, blanks dropped") << false << u" 00012 "_s << u"00012"_s << u"สาขาที่ 00012"_s;
        QTest::newRow("four digits") << false << u"0001"_s << u"-"_s << QString();
        QTest::newRow("six digits") << false << u"000001"_s << u"-"_s << QString();
        QTest::newRow("letter") << false << u"0A001"_s << u"-"_s << QString();
        QTest::newRow("the head office's number") << false << u"00000"_s << u"-"_s << QString();
        QTest::newRow("no number") << false << QString() << u"-"_s << QString();
    }

    void branches()
    {
        QFETCH(bool, headOffice);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, printed);
        // A valid tax number is fixed here, so only the branch can cause a refusal.
        const TaxIdentityInput input{u"0105559012342"_s, headOffice, typed};
        const auto refusal = CheckTaxIdentity(input);
        if (stored == u"-"_s) {
            QVERIFY(refusal);
            QCOMPARE(refusal->field, TaxIdentityField::Branch);
            QCOMPARE(refusal->message, texts::kBadBranch);
            return;
        }
        QVERIFY(!refusal);
        const TaxIdentity identity = TaxIdentityFromInput(input);
        QCOMPARE(identity.branch, stored);
        QCOMPARE(identity.branchText(), printed);
        // The document line is the caption, two blanks, the tax number, two blanks, then the
        // branch text.
        QCOMPARE(identity.documentLine(), u"เลขประจำตัวผู้เสียภาษี  0105559012342  "_s + printed);
    }

    // A buyer without a number prints nothing, whatever branch is kept for it; a row read back
    // with an empty branch is the head office.
    void documentLineNeedsANumber()
    {
        QCOMPARE((TaxIdentity{QString(), u"00003"_s}.documentLine()), QString());
        QVERIFY((TaxIdentity{}.isEmpty()));
        // isEmpty also looks at the branch: a kept branch without a tax number does not count as
        // empty.
        QVERIFY(!(TaxIdentity{QString(), u"00003"_s}.isEmpty()));
        QCOMPARE((TaxIdentity{u"0105559012342"_s, QString()}.branchText()), texts::kHeadOffice);
    }
};

// No application object is created, since nothing here needs one.
QTEST_APPLESS_MAIN(TestTaxIdentity)
#include "tst_tax_identity.moc"
