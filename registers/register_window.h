#pragma once

#include "widgets/structured_address_fields.h"

#include "data/table_statements.h"
#include "registers/record_cursor.h"
#include "widgets/child_window.h"
#include "widgets/record_toolbar.h"
#include "widgets/tax_identity_fields.h"

#include <QHash>
#include <QVariant>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vt {

class GridModel;
class IdCardPhotoLabel;
class IdCardReadButton;
struct ThaiIdCard;

// One edit field of a register form, in screen order, which is also the Enter order.
struct RegisterField
{
    enum class Kind
    {
        Text,
        Number,
        CreditTerm,
        List // a drop-down of `choices` that also takes typed text, stored as it stands
    };

    QString column;  // lower case; the field's object name and, after "p", its statement parameter
    QString caption; // empty for a continuation line (the second address line)
    int maxLength = 0;
    Kind kind = Kind::Text;
    QString addDefault;
    QString note; // shown after the field, such as "( ไม่เกิน 5 หลัก )"
    bool visible = true;
    QStringList choices; // Kind::List
    // The note follows the text of this field as it is typed (a unit beside a quantity).
    QString noteFollows;
};

// Everything in which one register differs from another.
struct RegisterConfig
{
    enum class AfterAdd
    {
        SavedRecord,
        LastRecord
    };
    enum class EnterFromLast
    {
        ToSave,
        ToFirst
    };

    QString caption;
    QString page;
    QString table;
    QString keyColumn;
    QString nameColumn;
    QList<RegisterField> fields; // the first one is the code
    // The columns a save writes, given the form's text of each column; when empty, every field's
    // text (numbers as numbers).
    std::function<ColumnValues(const std::function<QString(const QString&)>& text)> columnValues;
    AfterAdd afterAdd = AfterAdd::SavedRecord;
    EnterFromLast enterFromLast = EnterFromLast::ToSave;
    // The form ends with the party's tax number and head office or branch, kept in the table
    // beside the register's own (registers/party_tax.h) and saved in the same transaction.
    bool taxIdentity = false;
    // Customers also keep the address in the parts the electronic tax documents name
    // (data/structured_address.h), beside the printed one and saved in the same transaction.
    bool structuredAddress = false;

    // Registers of goods rather than people differ in these; the defaults are the people's.
    QString missingCodeMessage; // empty: register_texts::kMissingCode
    bool cancelMessage = true;  // cancel first says the record was given up
    bool refreshReloads = true;
    // A button "เพิ่ม Copy ข้อมูล" adds a record filled from the current one.
    bool addAsCopy = false;
    // In add mode Enter in `spreadFrom`, when not empty, copies its text into the `spreadTo` fields.
    QString spreadFrom;
    QStringList spreadTo;
    // A read-only box beside the form showing a figure of the current record (stock on hand).
    QString sideBoxCaption;
    std::function<QString(Connection& connection, const QString& code)> sideBox;
    // The search panel: beside the name, by name, found on Enter; or beside the code, by code,
    // the record following the text as it is typed.
    bool searchByCodeAsTyped = false;
    // A register of people may take a person from the Thai ID card: "อ่านบัตรประชาชน" beside the
    // form fills the columns this returns and the tax number with the citizen ID; the card's photo
    // is kept under the record's code when the settings say so.
    std::function<QHash<QString, QString>(const ThaiIdCard& card)> fromIdCard;
    // Non-empty: a number that cannot be read is refused with this text, %1 being the field's
    // caption; empty: with register_texts::kSaveFailed.
    QString unreadableNumberMessage;
};

// A register of people: one record at a time in a form, stepped through, searched by code or
// name, added, changed and deleted in the modes normal, add and edit.
class RegisterWindow : public ChildWindow
{
    Q_OBJECT

public:
    explicit RegisterWindow(RegisterConfig config, QWidget* parent = nullptr);

    const RegisterConfig& config() const { return config_; }
    EditMode mode() const { return toolbar_->mode(); }

protected:
    void firstActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm(QWidget* page);
    void buildSearchPanel(QWidget* page);
    void setMode(EditMode mode);
    void reload();
    void showCurrent();
    void showTaxIdentity();
    void fillSearchGrid();

    void add();
    void addCopy();
    void startAdd();
    void showSideBox();
    void edit();
    void save();
    void cancel();
    void remove();
    void refresh();
    void checkCodeNotTaken();
    bool write();
    void answerSaveFailure(const DbError& error, const QString& code);
    void offerCurrentRecord();

    void openSearch();
    void chooseSearchKind();
    void finishSearch();
    void followSearchText();

    void takeIdCard(const ThaiIdCard& card);
    void focusAfter(QWidget* field);
    QString fieldText(const QString& column) const;
    void setFieldText(const QString& column, const QString& text);
    QLineEdit* codeField() const;

    RegisterConfig config_;
    RecordCursor list_;
    QString editedCode_;
    QSqlRecord editedRecord_; // as it was read when editing began
    bool checkingCode_ = false;
    QString refusedField_; // caption of the number field the last save could not read

    QHash<QString, QWidget*> fields_;
    TaxIdentityFields tax_; // empty unless the register keeps tax identities
    StructuredAddressFields* address_ = nullptr; // customers only
    QList<QWidget*> enterOrder_;
    RecordToolbar* toolbar_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* addCopyButton_ = nullptr;
    QLineEdit* sideBox_ = nullptr;
    IdCardReadButton* readIdCard_ = nullptr;
    IdCardPhotoLabel* idCardPhoto_ = nullptr;
    QByteArray readPhoto_; // the card read during this add or edit

    QWidget* form_ = nullptr;
    QWidget* searchPanel_ = nullptr;
    QRadioButton* searchByCode_ = nullptr;
    QRadioButton* searchByName_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QTableView* searchGrid_ = nullptr;
    GridModel* searchModel_ = nullptr;
};

} // namespace vt
