/*
 * Runs one text through the number, amount-in-words and Thai date helpers while a recording
 * Dialogs collects every message they show. Each helper's result is then checked against its
 * messages and against the other helpers. The date checks run only after the number checks found
 * nothing, so at most one problem comes back.
 */
#include "tovifunc_fuzz_check.h"

#include "data/conversion_error.h"
#include "data/dialogs.h"
#include "data/tovifunc.h"

#include <QStringList>

namespace vt::test {

namespace {

// Kept free of the test support library so that the libFuzzer target links only the core units it
// instruments.
class CountingDialogs : public Dialogs
{
public:
    // Installs itself as the active dialogs for its lifetime; the destructor sets them back to
    // null.
    CountingDialogs() { setDialogs(this); }
    ~CountingDialogs() override { setDialogs(nullptr); }

    QStringList texts;

    void information(const QString& text) override { texts.append(text); }
    void warning(const QString& text) override { texts.append(text); }
    void error(const QString& text) override { texts.append(text); }
    // Questions are always answered no and inputs cancelled, so a helper that asks can never go on
    // with a supplied value.
    bool question(const QString& text) override
    {
        texts.append(text);
        return false;
    }
    bool warningQuestion(const QString& text) override
    {
        texts.append(text);
        return false;
    }
    std::optional<QString> input(const QString&, const QString& prompt, const QString&) override
    {
        texts.append(prompt);
        return std::nullopt;
    }
};

QString checkNumberAndWords(const QString& text)
{
    CountingDialogs dialogs;
    const bool isNumber = CheckNumber(text);
    // A text CheckNumber accepts must show nothing; a refused one must show exactly the
    // not-a-number message.
    const QStringList expected = isNumber ? QStringList() : QStringList{tovifunc_texts::kNotANumber};
    if (dialogs.texts != expected)
        return QStringLiteral("CheckNumber showed %1").arg(dialogs.texts.join(QLatin1Char('|')));

    QString words;
    try {
        words = AmountInWords(text);
    } catch (const ConversionError&) {
        // The conversion error is the right answer for a refused text, but a failure for one
        // CheckNumber accepted.
        return isNumber ? QStringLiteral("AmountInWords refused a number") : QString();
    }
    if (!isNumber)
        return QStringLiteral("AmountInWords took a text CheckNumber refused");
    // Every accepted amount must end in one of these two closing words; anything else is reported
    // with the words produced.
    if (!words.endsWith(QStringLiteral("ถ้วน")) && !words.endsWith(QStringLiteral("สตางค์ ")))
        return QStringLiteral("AmountInWords gave %1").arg(words);
    if (!dialogs.texts.isEmpty())
        return QStringLiteral("AmountInWords showed a message");
    return QString();
}

QString checkDate(const QString& text)
{
    CountingDialogs dialogs;
    const QDate date = ParseThaiDate(text);
    if (!date.isValid())
        return QStringLiteral("ParseThaiDate gave an invalid date");
    // Two outcomes pass: no message for a trimmed text of exactly 10 characters, or a single
    // message with kZeroDate as the result.
    if (dialogs.texts.size() > 1)
        return QStringLiteral("ParseThaiDate showed %1 messages").arg(dialogs.texts.size());
    if (!dialogs.texts.isEmpty() && date != kZeroDate)
        return QStringLiteral("ParseThaiDate complained but gave a date");
    if (dialogs.texts.isEmpty() && text.trimmed().size() != 10)
        return QStringLiteral("ParseThaiDate took an incomplete text");

    try {
        // IsValidDayOfMonth may answer true only for a 10-character trimmed text, and may throw
        // only for one of that length.
        if (IsValidDayOfMonth(text) && text.trimmed().size() != 10)
            return QStringLiteral("IsValidDayOfMonth took an incomplete text");
    } catch (const ConversionError&) {
        if (text.trimmed().size() != 10)
            return QStringLiteral("IsValidDayOfMonth refused an incomplete text instead of answering false");
    }
    return QString();
}

} // namespace

QString CheckTovifuncInput(const QString& text)
{
    const QString numberProblem = checkNumberAndWords(text);
    return numberProblem.isEmpty() ? checkDate(text) : numberProblem;
}

} // namespace vt::test
