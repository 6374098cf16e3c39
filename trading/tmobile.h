#pragma once

#include "data/document_rights.h"
#include "trading/sale_cancellation.h"
#include "trading/trade_documents.h"
#include "trading/trade_window_kind.h"
#include "widgets/child_window.h"
#include "widgets/record_toolbar.h"

#include <QSqlRecord>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vt {

class TradeLinePanel;
class TradeMainPage;
class TradePartyPage;
class TradeSearchPage;

// The buy/sell window: one trading document at a time, bought into stock or sold, with its party,
// terms and lines. Only one is open at a time.
class Tmobile : public ChildWindow
{
    Q_OBJECT

public:
    // `mode` is kTradeModeSell or kTradeModeBuy.
    explicit Tmobile(int mode, QWidget* parent = nullptr);
    ~Tmobile() override;

    TradeKind kind() const { return setup_.kind; }
    EditMode headerState() const { return state_; }
    QString shownNumber() const;

Q_SIGNALS:
    // The shown sale is to become a hire purchase contract.
    void hirePurchaseAsked(const QString& saleNumber);

protected:
    enum class Goods
    {
        Vehicles,
        Parts // parts bought into the parts stock; any number of such windows may be open
    };
    Tmobile(int mode, Goods goods, QWidget* parent);

    void firstActivation() override;
    void closeEvent(QCloseEvent* event) override;

private:
    RecordToolbar* buildToolbar();
    void connectCommands();
    void readSettings();
    void loadLists();
    void reloadDocuments(const QString& moveTo);
    void showCurrent();
    void move(int which);
    void showDocument(const QString& number);
    void setHeaderState(EditMode state);
    void updateControls();

    static bool mayChangeSaved();
    void newDocument();
    void editDocument();
    void abandonEdit();
    void saveDocument();
    void offerCurrentHeader(const TradeHeader& typed);
    bool checkBeforeSave();
    void deleteDocument();
    void cancelTaxDocument();
    // The VAT sale's cancellation mark and the document it replaces; hidden for other kinds.
    void showTaxStatus();
    void openPartyPage();
    void partyCodeEntered();
    void takeParty(const QSqlRecord& party);
    void recomputeDueDate();
    void selectStaff(const QString& code, const QString& name);

    void startLine(EditMode state);
    void lineFinished(bool written);
    void deleteLine();
    void print(int copyKind);
    void eTax();
    void releaseTradeFlag();

    int mode_;
    Goods goods_ = Goods::Vehicles;
    bool ownsTradeFlag_ = false;
    TradeWindowKind kind_;
    TradeDocumentSetup setup_;
    QList<double> tiers_;

    // The number the window stands on and whether its series has any: moves are queries from it,
    // so no list of every number is held.
    QString current_;
    bool listed_ = false;
    // No salesperson registered yet: a new lot's first purchases are saved without one.
    bool noStaffRegistered_ = false;
    EditMode state_ = EditMode::Normal;
    QSqlRecord shownHeader_;
    DocumentRights rights_;
    QList<QSqlRecord> shownLines_;
    std::optional<QSqlRecord> party_; // the party the header is saved with

    QStackedWidget* pages_;
    TradeLinePanel* linePanel_;
    TradeMainPage* main_;
    TradePartyPage* partyPage_;
    TradeSearchPage* searchPage_;
    QWidget* helpPage_;

    RecordToolbar* toolbar_;
    QPushButton* search_;
    QList<QPushButton*> prints_;
    QPushButton* cancelTax_;
    QWidget* taxStatus_;
    QLabel* cancelMark_;
    QLineEdit* replaces_;
    std::optional<TaxCancellation> cancelled_;
    QPushButton* eTax_ = nullptr;
    QPushButton* hirePurchase_ = nullptr;
};

} // namespace vt
