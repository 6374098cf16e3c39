#pragma once

#include "widgets/mode_lamp.h"
#include "widgets/tax_identity_fields.h"

#include <QSqlRecord>
#include <QWidget>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vt {

class ChildWindow;
class GridModel;
class IdCardPhotoLabel;
class IdCardReadButton;
struct ThaiIdCard;
struct PartyFields;

// Picks the document's customer or supplier, and adds or edits one in place.
class TradePartyPage : public QWidget
{
    Q_OBJECT

public:
    TradePartyPage(ChildWindow& owner, QWidget* parent = nullptr);

    // "customer" for sales, "supply" for purchases.
    void setTable(const QString& table) { table_ = table; }
    void loadParties();
    // Opens the page for a new choice.
    void start();
    // Opens the page with a new party to fill in.
    void startNewParty();

Q_SIGNALS:
    void partyChosen(const QSqlRecord& party);
    // "ใช้ข้อมูลนี้" found nobody; the user has been told.
    void partyNotFound();
    void cancelled();

private:
    void buildFields();
    void search();
    void showParty(const std::optional<QSqlRecord>& party);
    void useParty();
    void setMode(EditMode mode);
    void checkNewCode();
    void save();
    void takeIdCard(const ThaiIdCard& card);
    QString photoName(const QString& code) const;
    PartyFields fields() const;
    void offerCurrentParty(const PartyFields& typed);

    ChildWindow& owner_;
    QString table_;
    EditMode mode_ = EditMode::Normal;
    QString editedCode_;
    std::optional<QSqlRecord> shownParty_;
    QSqlRecord editedRecord_; // as it was read when editing began

    GridModel* model_;
    QTableView* list_;
    QRadioButton* byCode_;
    QRadioButton* byName_;
    QLineEdit* searchText_;
    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* address1_;
    QLineEdit* address2_;
    QLineEdit* province_;
    QLineEdit* postcode_;
    QLineEdit* phone_;
    QLineEdit* fax_;
    QComboBox* credit_;
    QLineEdit* grade_;
    TaxIdentityFields tax_;
    IdCardReadButton* readIdCard_;
    IdCardPhotoLabel* idCardPhoto_;
    QByteArray readPhoto_; // the card read during this add or edit
    QPushButton* use_;
    QPushButton* back_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* abandon_;
    QPushButton* save_;
};

} // namespace vt
