#pragma once

#include "trading/sale_notes.h"
#include "widgets/child_window.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vt {

class DateField;
class GridModel;

// Makes and finds the credit and debit notes of sales: the tax invoice named by its number, the
// value it should have, the reason and, on a credit note, a vehicle taken back; the notes listed
// below, newest first, each printed again from there.
class TSaleNote : public ChildWindow
{
    Q_OBJECT

public:
    explicit TSaleNote(QWidget* parent = nullptr);

protected:
    void firstActivation() override;

private:
    NoteKind kind() const;
    void loadInvoice();
    void showAmounts();
    std::optional<qint64> typedCorrect() const;
    void fillReasons();
    void save();
    void startNew();
    void findNotes();
    void showNote(const QString& number);
    void print();

    std::optional<NotedInvoice> invoice_;
    QString shownNote_; // the note shown from the list; printing prints it

    QComboBox* kind_;
    QLineEdit* invoiceNumber_;
    QLabel* invoiceInfo_;
    DateField* date_;
    QComboBox* reason_;
    QLineEdit* reasonText_;
    QLineEdit* original_;
    QLineEdit* correct_;
    QLineEdit* difference_;
    QLineEdit* vat_;
    QLineEdit* total_;
    QComboBox* returned_;
    QPushButton* save_;
    QPushButton* print_;
    QPushButton* new_;
    QLineEdit* find_;
    QTableView* list_;
    GridModel* model_;
};

} // namespace vt
