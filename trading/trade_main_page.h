#pragma once

#include "widgets/mode_lamp.h"

#include <QSqlRecord>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vt {

class DateField;
class GridModel;

struct DocumentTotals;
struct TradeWindowKind;
class TradeLinePanel;

// The fields of the buy/sell window's main page: header, party, lines and totals. The window
// decides what they hold and when they may be edited.
class TradeMainPage : public QWidget
{
    Q_OBJECT

public:
    explicit TradeMainPage(TradeLinePanel* linePanel, QWidget* parent = nullptr);

    void applyKind(const TradeWindowKind& kind);

    // Header and party fields editable in add and edit state.
    void setHeaderEditable(bool editable);
    void clearHeader();
    void showParty(const std::optional<QSqlRecord>& party);
    void showLines(const QList<QSqlRecord>& lines);
    void showTotals(const DocumentTotals& totals);
    // The grid and line buttons give way to the line panel while a line is entered.
    void showLinePanel(bool open);
    void setLinesVisible(bool grid, bool buttons);
    int currentLineRow() const;

    // header
    QLineEdit* number;
    DateField* date;
    QComboBox* term;
    QLineEdit* dueDate;
    QComboBox* staff;
    QLineEdit* discount;
    QLabel* discountLabel;
    QLineEdit* reference;
    QLabel* staffLabel;
    QLabel* referenceLabel;
    // party
    QLabel* partyCodeLabel;
    QLabel* partyNameLabel;
    QLineEdit* partyCode;
    QPushButton* partyPage; // "เพิ่ม / แก้ไข": the party page again while editing
    QLineEdit* partyName;
    QLineEdit* address1;
    QLineEdit* address2;
    QLineEdit* province;
    QLineEdit* postcode;
    QLineEdit* phone;
    QLineEdit* fax;
    // lines
    QTableView* lines;
    ModeLamp* lineLamp;
    QPushButton* addLine;
    QPushButton* deleteLine;
    QPushButton* editLine;
    TradeLinePanel* linePanel;
    // totals
    QLineEdit* total;
    QLineEdit* totalDiscount;
    QLabel* totalDiscountLabel;
    QLineEdit* tax;
    QLabel* taxLabel;
    QLineEdit* sumTotal;
    QPushButton* picture; // opens the help page

private:
    GridModel* lineModel_ = nullptr;
    QWidget* lineButtons_;
};

} // namespace vt
