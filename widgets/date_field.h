#pragma once

#include <QLineEdit>

namespace vt {

// A date typed as dd/mm/yyyy (Buddhist era) into the mask "  /  /    ": only digits go in, the
// slashes are there already. The field knows its caption so that a refusal can say which date
// is wrong.
class DateField : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateField(const QString& caption, QWidget* parent = nullptr);

    const QString& caption() const { return caption_; }
    // The text as shown, blanks included: the blank date text when nothing is typed.
    QString dateText() const;
    bool isBlank() const;
    // True for a blank field or a real date; otherwise tells the user which field is wrong, puts
    // the focus on it and returns false.
    bool check();

private:
    QString caption_;
};

// Dates must be whole and real: the message of a refused date, naming its field.
QString BadDateMessage(const QString& caption);
// A whole dd/mm/yyyy text naming a real date of the stored files' years.
bool IsWholeThaiDate(const QString& text);

} // namespace vt
