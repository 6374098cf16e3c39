#pragma once

#include "data/keyed_order.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vt {

class ChildWindow;
class GridModel;

// A list to pick a vehicle or a customer from in place of the repair job's page: searched by code
// or by name, Enter in the search text moving to the first row that begins with it.
class RepairChooser : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        QString name; // stem of the object names: "vehicle" gives vehicleSearch, vehicles, vehicleOk …
        QString codeCaption;
        QString nameCaption;
        QString codeColumn;
        QString nameColumn;
        KeyedOrder order; // the list, in code order
        // The code of the first row in the list whose code (or name) begins with the text.
        std::function<std::optional<QString>(Connection&, bool byName, const QString& text)> beginning;
    };

    RepairChooser(ChildWindow& owner, Setup setup, QWidget* parent = nullptr);

    // Fills the list, clears the search text and puts the focus in it.
    void start();
    bool byName() const;
    QString searchText() const;
    // The code of the row chosen in the list; empty when none is.
    QString currentCode() const;

Q_SIGNALS:
    void accepted();
    void cancelled();

private:
    void searchEntered();

    ChildWindow& owner_;
    Setup setup_;
    QRadioButton* byCode_;
    QLineEdit* search_;
    GridModel* model_;
    QTableView* list_;
    QPushButton* ok_;
};

} // namespace vt
