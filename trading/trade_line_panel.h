#pragma once

#include "trading/trade_documents.h"
#include "trading/trade_texts.h"
#include "trading/trade_window_kind.h"
#include "widgets/mode_lamp.h"

#include <QSqlRecord>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vt {

class ChildWindow;
class GridModel;

// Where a line is entered: a vehicle from the registry or a free-text item, with its quantity,
// price and discount. "ตกลง" checks the stock and writes the line with the header totals.
class TradeLinePanel : public QWidget
{
    Q_OBJECT

public:
    explicit TradeLinePanel(ChildWindow& owner, QWidget* parent = nullptr);

    // Fixed when the window learns its kind; the tiers come from the table scale.
    void configure(const TradeDocumentSetup& setup, const TradeWindowKind& kind, const QList<double>& tiers);
    void loadVehicles();

    void startAdd(const QString& documentNumber, const QString& documentDate);
    void startEdit(const QString& documentNumber, const QString& documentDate, const QSqlRecord& line);

    EditMode state() const { return state_; }

Q_SIGNALS:
    // The panel has closed; `written` when a line was stored.
    void finished(bool written);

private:
    void buildFields();
    void clearFields();
    void lookUpCode();
    void pickRow(int row);
    void pickVehicle(const QSqlRecord& vehicle);
    void makeFreeText();
    void quantityConfirmed();
    void showStockLamp(bool movesStock);
    void accept();
    bool writeLine();
    void close(bool written);

    ChildWindow& owner_;
    TradeDocumentSetup setup_;
    TradeWindowKind kind_;
    QList<double> tiers_;
    EditMode state_ = EditMode::Normal;
    QString documentNumber_;
    QString documentDate_;
    std::optional<int> autoId_;
    double oldQuantity_ = 0;
    std::optional<QSqlRecord> vehicle_; // the registry row of a vehicle line
    QString storedCutStock_;            // kept for a line whose vehicle left the registry
    QString storedItem_;                // code and name of the line as stored, for refusals
    QString storedVatStatus_;

    QRadioButton* byCode_;
    QRadioButton* byName_;
    QLineEdit* code_;
    GridModel* vehicleModel_;
    QTableView* vehicles_;
    QLineEdit* name_;
    QLineEdit* available_;
    QLabel* vatRate_;
    Lamp* vatLamp_;
    QLabel* contractLabel_;
    QLineEdit* contract_;
    QLabel* secondLabel_;
    QLineEdit* second_;
    QLabel* quantityLabel_;
    QLineEdit* quantity_;
    QLineEdit* unit_;
    QLabel* priceLabel_;
    QLineEdit* unitPrice_;
    QLineEdit* discount_;
    QLabel* warrantyLabel_;
    QLineEdit* warranty_; // the part's warranty term, for parts only
    Lamp* stockLamp_;
    QLabel* stockText_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace vt
