#pragma once

#include "widgets/child_window.h"
#include "widgets/mode_lamp.h"

#include <QSqlRecord>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vt {

class GridModel;

// The lines of one repair job: parts drawn from stock and service charges. Every line change is
// written at once, together with the job's amounts. It stays over the job window, which waits.
class Tbetween : public ChildWindow
{
    Q_OBJECT

public:
    // typeVat: velmosys.TYPE_VAT, for the job's amounts.
    Tbetween(QString jobNumber, QString typeVat, QWidget* parent = nullptr);

    EditMode lineMode() const { return mode_; }

protected:
    void firstActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEntryPanel();
    void showJob();
    void showLines();
    void addLine();
    void editLine();
    void deleteLine();
    void chooseSearchKind();
    void searchEntered();
    void pickPart(const QSqlRecord& part);
    void showStockNote();
    void quantityEntered();
    void saveLine();
    bool writeLine(double quantity, double unitPrice, double discount);
    void closePanel();

    QString jobNumber_;
    QString typeVat_;
    EditMode mode_ = EditMode::Normal;
    std::optional<int> editedAuto_;
    double editedQuantity_ = 0;
    QString editedPart_;
    // The part chosen for the line.
    QString partCode_;
    QString partName_;
    double sellingPrice_ = 0;
    std::optional<double> taxRate_; // none: an edited line keeps its own rate

    QLabel* jobNumberLabel_;
    QLabel* vehicleLabel_;
    QLabel* caretakerLabel_;
    QLabel* mechanicLabel_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* remove_;
    GridModel* linesModel_;
    QTableView* lines_;

    QGroupBox* panel_;
    QLabel* panelTitle_;
    QRadioButton* byCode_;
    QRadioButton* byName_;
    QLabel* searchLabel_;
    QLineEdit* search_;
    QLineEdit* stock_;
    QLabel* stockNote_;
    QLineEdit* quantity_;
    QLineEdit* unit_;
    QLineEdit* unitPrice_;
    QLineEdit* discount_;
    GridModel* partsModel_;
    QTableView* parts_;
    QPushButton* cancelLine_;
    QPushButton* saveLine_;
};

} // namespace vt
