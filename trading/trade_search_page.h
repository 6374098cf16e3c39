#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace vt {

// Lists the document numbers of the window's kind; moving in the list shows that document.
class TradeSearchPage : public QWidget
{
    Q_OBJECT

public:
    explicit TradeSearchPage(QWidget* parent = nullptr);

    void setNumbers(const QStringList& numbers, const QString& current);

Q_SIGNALS:
    void documentPicked(const QString& number);
    void backToMain();

private:
    QListWidget* list_;
    QPushButton* back_;
};

} // namespace vt
