#pragma once

#include "data/sql.h"

#include <QWidget>
#include <functional>

class QTableView;
class QPushButton;

namespace vt {

class GridModel;

// Lists the document numbers of the window's kind; moving in the list shows that document.
class TradeSearchPage : public QWidget
{
    Q_OBJECT

public:
    explicit TradeSearchPage(QWidget* parent = nullptr);

    // Rows with column inv_no, `count` from `offset` on, in number order.
    using NumberPages = std::function<Rows(qsizetype offset, qsizetype count)>;

    // Lists `count` numbers, read a page at a time as they are shown; `currentRow` is the current
    // number's place, -1 for none.
    void setNumbers(NumberPages pages, qsizetype count, qsizetype currentRow);
    QTableView* list() const { return list_; }

Q_SIGNALS:
    void documentPicked(const QString& number);
    void backToMain();

private:
    GridModel* model_;
    QTableView* list_;
    QPushButton* back_;
    // Set while the list is refilled, when moving in it is no choice of the user.
    bool filling_ = false;
};

} // namespace vt
