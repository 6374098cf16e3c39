#pragma once

#include "data/sql.h"
#include "report/grid_columns.h"
#include "widgets/mode_lamp.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTableView;
class QTimeEdit;

namespace vt {

class GridModel;
class IdCardPhotoLabel;
class IdCardReadButton;
class RecordGrid;

// A date typed dd/mm/yyyy with the Buddhist-era year.
QLineEdit* MakeRentDateField(const QString& objectName, QWidget* parent = nullptr);
QTimeEdit* MakeRentTimeField(const QString& objectName, QWidget* parent = nullptr);
QSlider* MakeFuelSlider(const QString& objectName, QWidget* parent = nullptr);

// The fields of the rental window's main page; the window decides what they hold.
class RentMainPage : public QWidget
{
    Q_OBJECT

public:
    explicit RentMainPage(QWidget* parent = nullptr);

    // Entry fields in the order Enter moves through them.
    QList<QWidget*> entryFields() const;
    void setEntriesEditable(bool editable);
    void clear();

    QLineEdit* rentalNumber;
    QLineEdit* documentDate;
    QLineEdit* fineNumber;
    Lamp* fineLamp;
    QLineEdit* returnNumber;
    QLineEdit* renterName;
    QPushButton* renterLookup;
    IdCardReadButton* readIdCard;
    IdCardPhotoLabel* idCardPhoto;
    QComboBox* nationality;
    QLineEdit* passport;
    QLineEdit* licence;
    QComboBox* country;
    QLineEdit* hotel;
    QLineEdit* room;
    QLineEdit* district;
    QLineEdit* province;
    QLineEdit* postcode;
    QLineEdit* phone;
    QLineEdit* fax;
    QLineEdit* mobile;
    QLineEdit* driver;
    QPushButton* driverLookup;
    QLineEdit* vehicleCode;
    QPushButton* vehicleLookup;
    QLineEdit* vehicleName;
    QLabel* picture;
    QPlainTextEdit* damage;
    QLineEdit* rentDate;
    QTimeEdit* rentTime;
    QLineEdit* mileBegin;
    QSlider* fuelBegin;
    QLineEdit* returnDate;
    QTimeEdit* returnTime;
    QLineEdit* mileReturn;
    QSlider* fuelReturn;
    QComboBox* rateKind;
    QLineEdit* days;
    QLineEdit* price;
    QLabel* unitLabel;
    QLineEdit* deposit;
    QRadioButton* payCash;
    QRadioButton* payCard;
    QLineEdit* creditCard;
    QLineEdit* memo;
    QLabel* totalLabel;
    QLineEdit* total;
    QLabel* vatLabel;
    QLineEdit* vat;
    QLineEdit* grandTotal;
};

// The return page: the rental's particulars read-only, the return entered, the fine judged.
class RentReturnPage : public QWidget
{
    Q_OBJECT

public:
    explicit RentReturnPage(QWidget* parent = nullptr);

    // Entering: cancel and save on, back off, the return fields editable; or the other way round.
    void setEntering(bool entering);
    void showStatus(bool late);

    QPushButton* back;
    QPushButton* cancel;
    QPushButton* save;
    QLineEdit* rentalNumber;
    QLineEdit* documentDate;
    QLineEdit* fineNumber;
    QLineEdit* returnNumber;
    QList<QLineEdit*> particulars; // card, name, nationality, passport, licence, country, hotel, room,
                                   // district, province, postcode, phone, fax, mobile
    QLineEdit* vehicleCode;
    QLineEdit* vehicleName;
    QLineEdit* rentDate;
    QLineEdit* rentTime;
    QLineEdit* mileBegin;
    QSlider* fuelBegin;
    QPushButton* now;
    QLineEdit* returnDate;
    QTimeEdit* returnTime;
    QLineEdit* mileReturn;
    QSlider* fuelReturn;
    Lamp* statusLamp;
    QLabel* statusText;
    QLineEdit* fineRate;
    QLineEdit* fineUnits;
    QLineEdit* fineAmount;
    QLineEdit* memo;
};

// A page with a prompt, a search text, a grid and "กลับ"; the radio choices above the text say
// which column the search looks in.
class RentListPage : public QWidget
{
    Q_OBJECT

public:
    struct Choice
    {
        QString caption;
        QString prompt;
        QString column;
    };

    RentListPage(const QString& objectName, const QString& groupCaption, const QList<Choice>& choices,
                 const GridColumns& columns, QWidget* parent = nullptr);

    // A page's own switch, placed beside the search text.
    void addOption(QWidget* option);
    void setRows(const Rows& rows);
    int choice() const;
    void setChoice(int index);
    // The row of the grid's current position; -1 when none.
    int currentRow() const;
    void selectRow(int row);
    QVariant value(int row, const QString& column) const;
    int rowCount() const;
    const Choice& chosen() const { return choices_.at(choice()); }

    QLabel* prompt;
    QLineEdit* searchText;
    QTableView* grid;
    QPushButton* run; // "ประมวลผล"; hidden where the page has none
    QPushButton* back;

Q_SIGNALS:
    void choiceChanged();
    void rowClicked(int row);

private:
    QList<Choice> choices_;
    QList<QRadioButton*> radios_;
    GridModel* model_;
    QHBoxLayout* top_;
};

} // namespace vt
