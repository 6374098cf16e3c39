/*
 * Builds and runs the vehicle, renter, driver and rental-search lookup pages of the rental window,
 * each a RentListPage held in the `pages_` stack beside the main form. buildListPages creates the
 * pages and connectLookups wires their signals, so it needs the page pointers to exist first. Each
 * open method reads its rows from the database, switches the stack to the page and puts focus on
 * the search text. The search methods scan the loaded rows and select the first match. The back
 * methods return to `main_` and copy the selected row into the form. `chosenVehicle_` is shared by
 * row clicks, vehicle searches, the every-vehicle box and vehicleLookupBack, and an empty value
 * there means nothing was chosen.
 */
#include "data/dialogs.h"
#include "data/named_refusal.h"
#include "data/tovifunc.h"
#include "rental/rent_pages.h"
#include "rental/rent_texts.h"
#include "rental/rent_window.h"
#include "rental/rent_window_fields.h"
#include "trading/vehicle_queries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace vt {

namespace texts = rent_texts;
using namespace rent_window_fields;

void TRent_Car::buildListPages()
{
    GridColumns vehicles = columns({{QStringLiteral("รหัสพาหนะ"), QStringLiteral("pro_no")},
                                    {QStringLiteral("ชื่อพาหนะ"), QStringLiteral("pro_name")},
                                    {QStringLiteral("สถานะ"), QStringLiteral("rent_state")}});
    // The state column is worked out from rent_state: 0 shows as rentable, 1 as out on rent, and
    // any other value, such as 2 or -1, as not enough.
    vehicles[2].compute = [](const Rows& rows, qsizetype row) {
        const int state = rows.value(row, QStringLiteral("rent_state")).toInt();
        return QVariant(state == 0   ? texts::kRentable
                        : state == 1 ? texts::kStateOutOnRent
                                     : texts::kStateNotEnough);
    };
    vehiclePage_ =
        new RentListPage(QStringLiteral("vehiclePage"), QStringLiteral(" ค้นหาโดย "),
                         {{QStringLiteral("รหัสพาหนะ"), QStringLiteral("พิมพ์รหัสที่ต้องการค้นหา (แล้วกด Enter)"),
                           QStringLiteral("pro_no")},
                          {QStringLiteral("ชื่อพาหนะ"), QStringLiteral("พิมพ์ชื่อที่ต้องการค้นหา (แล้วกด Enter)"),
                           QStringLiteral("pro_name")}},
                         vehicles);
    // Only the vehicles a new rental can take are listed unless the clerk asks for every one.
    everyVehicle_ = new QCheckBox(texts::kEveryVehicle);
    everyVehicle_->setObjectName(QStringLiteral("everyVehicle"));
    vehiclePage_->addOption(everyVehicle_);
    renterPage_ = new RentListPage(QStringLiteral("renterPage"), {},
                                   {{{}, QStringLiteral("ชื่อที่ต้องการค้นหา"), QStringLiteral("m_name")}},
                                   columns({{QStringLiteral("ชื่อ"), QStringLiteral("m_name")}}));
    driverPage_ = new RentListPage(
        QStringLiteral("driverPage"), QStringLiteral("  ค้นหาพนักงานขับพาหนะ โดย  "),
        {{QStringLiteral("รหัส"), QStringLiteral("รหัสที่ต้องการค้นหา"), QStringLiteral("cust_no")},
         {QStringLiteral("ชื่อ"), QStringLiteral("ชื่อที่ต้องการค้นหา"), QStringLiteral("cust_name")}},
        columns({{QStringLiteral("รหัส"), QStringLiteral("cust_no")},
                 {QStringLiteral("ชื่อ"), QStringLiteral("cust_name")}}));
    GridColumns found = columns({{QStringLiteral("วันที่เช่า"), QStringLiteral("shown_date")},
                                 {QStringLiteral("เลขใบเช่า"), QStringLiteral("v_bill")},
                                 {QStringLiteral("เลขใบคืน"), QStringLiteral("r_bill")},
                                 {QStringLiteral("ชื่อผู้เช่า"), QStringLiteral("m_name")},
                                 {QStringLiteral("รหัสพาหนะ"), QStringLiteral("v_code")},
                                 {QStringLiteral("โรงแรม/ที่พัก"), QStringLiteral("m_hotel")}});
    // The shown date comes from the first ten characters of v_date read as an ISO date; a value
    // that does not parse gives an invalid QDate to dateText.
    found[0].compute = [](const Rows& rows, qsizetype row) {
        return QVariant(
            dateText(QDate::fromString(rows.text(row, QStringLiteral("v_date")).left(10), Qt::ISODate)));
    };
    searchPage_ = new RentListPage(
        QStringLiteral("searchPage"), QStringLiteral("  ค้นหาโดย  "),
        {{QStringLiteral("วันที่เช่า"), QStringLiteral(" วันที่เช่าที่ต้องการค้นหา"), QStringLiteral("v_date")},
         {QStringLiteral("เลขใบเช่า"), QStringLiteral(" เลขใบเช่าที่ต้องการค้นหา"), QStringLiteral("v_bill")},
         {QStringLiteral("เลขใบคืน"), QStringLiteral(" เลขใบคืนที่ต้องการค้นหา"), QStringLiteral("r_bill")},
         {QStringLiteral("ชื่อผู้เช่า"), QStringLiteral(" ชื่อผู้เช่าที่ต้องการค้นหา"), QStringLiteral("m_name")},
         {QStringLiteral("ชื่อพาหนะ"), QStringLiteral(" พาหนะที่ต้องการค้นหา"), QStringLiteral("v_code")},
         {QStringLiteral("โรงแรม/ที่พัก"), QStringLiteral(" โรงแรม/ที่พักที่ต้องการค้นหา"), QStringLiteral("m_hotel")}},
        found);
    // Only the search page keeps its run button, which reloads its list through loadSearchList.
    for (RentListPage* page : {vehiclePage_, renterPage_, driverPage_})
        page->run->hide();
    // The driver page starts on its second choice, so searches go by cust_name until the clerk
    // switches to the code.
    driverPage_->setChoice(1);
}

void TRent_Car::connectLookups()
{
    onCommand(main_->vehicleLookup, &QPushButton::clicked, &TRent_Car::openVehicleLookup);
    onCommand(vehiclePage_->searchText, &QLineEdit::returnPressed, &TRent_Car::searchVehicle);
    onCommand(vehiclePage_->back, &QPushButton::clicked, &TRent_Car::vehicleLookupBack);
    // A clicked row always chooses the vehicle by pro_no, whatever column is searched, and the
    // search text shows the searched column's value for that row.
    connect(vehiclePage_, &RentListPage::rowClicked, this, [this](int row) {
        chosenVehicle_ = vehiclePage_->value(row, QStringLiteral("pro_no")).toString();
        vehiclePage_->searchText->setText(vehiclePage_->value(row, vehiclePage_->chosen().column).toString());
        vehiclePage_->back->setFocus();
    });
    // Toggling re-reads the list and drops the choice, since the chosen vehicle may no longer be
    // listed.
    connect(everyVehicle_, &QCheckBox::toggled, this, [this] {
        runCommand([&] {
            listVehicles();
            chosenVehicle_.reset();
            vehiclePage_->searchText->setFocus();
        });
    });
    connect(vehiclePage_, &RentListPage::choiceChanged, this,
            [this] { vehiclePage_->searchText->setFocus(); });
    // editingFinished also fires when focus leaves the field, so vehicleTyped filters out repeats
    // and lookup openings itself.
    onCommand(main_->vehicleCode, &QLineEdit::editingFinished, &TRent_Car::vehicleTyped);

    onCommand(main_->renterLookup, &QPushButton::clicked, &TRent_Car::openRenterLookup);
    onCommand(renterPage_->searchText, &QLineEdit::returnPressed, &TRent_Car::searchRenter);
    onCommand(renterPage_->back, &QPushButton::clicked, &TRent_Car::renterLookupBack);
    // Only the name is copied here; renterLookupBack reads the current row, not this text.
    connect(renterPage_, &RentListPage::rowClicked, this, [this](int row) {
        renterPage_->searchText->setText(renterPage_->value(row, QStringLiteral("m_name")).toString());
    });
    onCommand(main_->driverLookup, &QPushButton::clicked, &TRent_Car::openDriverLookup);
    onCommand(driverPage_->searchText, &QLineEdit::returnPressed, &TRent_Car::searchDriver);
    onCommand(driverPage_->back, &QPushButton::clicked, &TRent_Car::driverLookupBack);
    connect(driverPage_, &RentListPage::rowClicked, this, [this](int row) {
        driverPage_->searchText->setText(driverPage_->value(row, driverPage_->chosen().column).toString());
    });
    connect(driverPage_, &RentListPage::choiceChanged, this, [this] { driverPage_->searchText->setFocus(); });

    // Changing the search column re-reads the list, because RentalSearchList is given the chosen
    // column.
    onCommand(searchPage_, &RentListPage::choiceChanged, &TRent_Car::loadSearchList);
    onCommand(searchPage_->run, &QPushButton::clicked, &TRent_Car::loadSearchList);
    onCommand(searchPage_->searchText, &QLineEdit::returnPressed, &TRent_Car::searchRental);
    onCommand(searchPage_->back, &QPushButton::clicked, &TRent_Car::searchPageBack);
    // For the date column the displayed shown_date is copied instead of the raw v_date.
    connect(searchPage_, &RentListPage::rowClicked, this, [this](int row) {
        const QString column = searchPage_->chosen().column;
        searchPage_->searchText->setText(
            searchPage_->value(row, column == QLatin1String("v_date") ? QStringLiteral("shown_date") : column)
                .toString());
    });
}

void TRent_Car::openVehicleLookup()
{
    // Kept so takeVehicle can put this code back if the chosen vehicle turns out to be out on
    // rent.
    previousVehicleCode_ = main_->vehicleCode->text();
    // Cleared so that going back without choosing reports nothing matched instead of taking an
    // earlier choice.
    chosenVehicle_.reset();
    // Read when the page opens rather than with the window: a long registry costs an opening nothing,
    // and vehicles registered meanwhile are listed too.
    listVehicles();
    pages_->setCurrentWidget(vehiclePage_);
    vehiclePage_->searchText->clear();
    vehiclePage_->searchText->setFocus();
}

void TRent_Car::listVehicles()
{
    vehiclePage_->setRows(RentalVehicleList(
        connection(), everyVehicle_->isChecked() ? VehicleListing::Every : VehicleListing::Rentable));
}

void TRent_Car::searchVehicle()
{
    const QString text = vehiclePage_->searchText->text();
    const QString column = vehiclePage_->chosen().column;
    chosenVehicle_.reset();
    // The first row whose searched column starts with the text, case-sensitively, is chosen; empty
    // text matches the first row, and no match leaves chosenVehicle_ empty.
    for (int row = 0; row < vehiclePage_->rowCount(); ++row) {
        if (vehiclePage_->value(row, column).toString().startsWith(text, Qt::CaseSensitive)) {
            vehiclePage_->selectRow(row);
            chosenVehicle_ = vehiclePage_->value(row, QStringLiteral("pro_no")).toString();
            vehiclePage_->back->setFocus();
            return;
        }
    }
}

void TRent_Car::vehicleLookupBack()
{
    pages_->setCurrentWidget(main_);
    if (!chosenVehicle_) {
        // Nothing matched: what was looked for is named.
        dialogs().information(NamedRefusal(texts::kNotEnough, vehiclePage_->searchText->text()));
        main_->vehicleCode->setFocus();
        return;
    }
    takeVehicle(*chosenVehicle_);
}

void TRent_Car::vehicleTyped()
{
    // A number typed by hand is looked up and checked like one chosen through the lookup.
    const QString code = main_->vehicleCode->text().trimmed();
    // Nothing is done outside editing, for a blank code, while another page is showing, or when
    // the code is already the loaded vehicle's pro_no, so leaving the field again does not reset
    // the price.
    if (mode_ == EditMode::Normal || code.isEmpty() || pages_->currentWidget() != main_ ||
        (vehicle_ && vehicle_->value(QStringLiteral("pro_no")).toString() == code))
        return;
    // While editing, the code to restore is the shown rental's own vehicle; for a new rental it is
    // blank.
    previousVehicleCode_ = shown_ && mode_ == EditMode::Edit ? shown_->vehicleCode : QString();
    // An unknown code clears the vehicle's name, damage and picture but leaves the typed code in
    // the field.
    if (!FindVehicle(connection(), code)) {
        vehicle_.reset();
        main_->vehicleName->clear();
        main_->damage->clear();
        main_->picture->clear();
        dialogs().information(texts::kVehicleNotFound);
        return;
    }
    takeVehicle(code);
}

void TRent_Car::takeVehicle(const QString& code)
{
    // The rental being edited already holds its own vehicle.
    const bool own = mode_ == EditMode::Edit && shown_ && shown_->vehicleCode == code;
    // The edited rental's own vehicle skips CheckRentable, because that check could count it as
    // out on rent to this very rental.
    const RentCheck check = own ? RentCheck::Rentable : CheckRentable(connection(), code);
    if (check == RentCheck::OutOnRent) {
        dialogs().information(texts::kOutOnRent);
        // The edit form gets its previous code back and a new rental gets a blank code;
        // showVehicle then redisplays whatever code is left.
        main_->vehicleCode->setText(mode_ == EditMode::Edit ? previousVehicleCode_ : QString());
        showVehicle(main_->vehicleCode->text());
        main_->vehicleCode->setFocus();
        return;
    }
    // The code field is left unchanged here, and the message names the vehicle by its label.
    if (check == RentCheck::NotEnough) {
        dialogs().information(NamedRefusal(texts::kNotEnough, VehicleLabel(connection(), code)));
        main_->vehicleCode->setFocus();
        return;
    }
    main_->vehicleCode->setText(code);
    showVehicle(code);
    // If showVehicle left no vehicle loaded, price, deposit and totals keep their earlier values.
    if (!vehicle_)
        return;
    // Rate kind 1 takes the price from pro_rprice2 and any other kind from pro_rprice; the deposit
    // always comes from earn.
    const bool lump = main_->rateKind->currentIndex() == 1;
    main_->price->setText(plainNumber(
        vehicle_->value(lump ? QStringLiteral("pro_rprice2") : QStringLiteral("pro_rprice")).toDouble()));
    main_->deposit->setText(plainNumber(vehicle_->value(QStringLiteral("earn")).toDouble()));
    main_->vehicleName->setText(vehicle_->value(QStringLiteral("pro_name")).toString());
    recomputeTotals();
}

void TRent_Car::openRenterLookup()
{
    // Earlier renters are re-read on each opening.
    renterPage_->setRows(EarlierRenters(connection()));
    pages_->setCurrentWidget(renterPage_);
    renterPage_->searchText->clear();
    renterPage_->searchText->setFocus();
}

void TRent_Car::searchRenter()
{
    const QString text = renterPage_->searchText->text();
    // Only the first prefix match is selected; with no match the previous selection stays and back
    // still uses it.
    for (int row = 0; row < renterPage_->rowCount(); ++row)
        if (renterPage_->value(row, QStringLiteral("m_name"))
                .toString()
                .startsWith(text, Qt::CaseSensitive)) {
            renterPage_->selectRow(row);
            break;
        }
    renterPage_->back->setFocus();
}

void TRent_Car::renterLookupBack()
{
    pages_->setCurrentWidget(main_);
    // A row of -1 means nothing is selected and the form is left untouched; the driver is also set
    // to the renter's name, and agent, magazine and previous customer go to members, not to
    // fields.
    const int row = renterPage_->currentRow();
    if (row >= 0) {
        const auto value = [&](const char* column) {
            return renterPage_->value(row, QString::fromLatin1(column)).toString();
        };
        main_->renterName->setText(value("m_name"));
        main_->driver->setText(value("m_name"));
        main_->creditCard->setText(value("credit_card"));
        main_->passport->setText(value("passport"));
        main_->licence->setText(value("lic_no"));
        main_->hotel->setText(value("m_hotel"));
        main_->room->setText(value("m_room_no"));
        main_->district->setText(value("m_add2"));
        main_->province->setText(value("m_add4"));
        main_->postcode->setText(value("m_zip"));
        main_->phone->setText(value("m_tel"));
        main_->fax->setText(value("m_fax"));
        main_->mobile->setText(value("m_mobile"));
        main_->nationality->setEditText(value("national"));
        main_->country->setEditText(value("country"));
        agent_ = value("agent");
        magazine_ = value("magazine");
        previousCustomer_ = value("prev_cust");
    }
    main_->renterName->setFocus();
}

void TRent_Car::openDriverLookup()
{
    driverPage_->setRows(DriverList(connection()));
    pages_->setCurrentWidget(driverPage_);
    driverPage_->searchText->clear();
    driverPage_->searchText->setFocus();
}

void TRent_Car::searchDriver()
{
    const QString text = driverPage_->searchText->text();
    const QString column = driverPage_->chosen().column;
    // Same prefix rule as the vehicle search, on whichever column the driver page has chosen.
    for (int row = 0; row < driverPage_->rowCount(); ++row)
        if (driverPage_->value(row, column).toString().startsWith(text, Qt::CaseSensitive)) {
            driverPage_->selectRow(row);
            break;
        }
    driverPage_->back->setFocus();
}

void TRent_Car::driverLookupBack()
{
    pages_->setCurrentWidget(main_);
    // The driver's name is always taken from cust_name, even when the search was by code.
    if (const int row = driverPage_->currentRow(); row >= 0)
        main_->driver->setText(driverPage_->value(row, QStringLiteral("cust_name")).toString());
    main_->driver->setFocus();
}

void TRent_Car::openSearchPage()
{
    pages_->setCurrentWidget(searchPage_);
    // The list is re-read on each opening, since searchPageBack empties it.
    loadSearchList();
}

void TRent_Car::loadSearchList()
{
    searchPage_->setRows(RentalSearchList(connection(), searchPage_->chosen().column));
    // The first row is selected so that going back without searching still picks one when the list
    // is not empty.
    searchPage_->selectRow(0);
    searchPage_->searchText->setFocus();
}

void TRent_Car::searchRental()
{
    const QString column = searchPage_->chosen().column;
    const QString text = searchPage_->searchText->text().trimmed();
    // Text that is not a Thai date gives an invalid QDate, and then no row matches on the date
    // column.
    const QDate date = ThaiDateFromText(text).value_or(QDate());
    for (int row = 0; row < searchPage_->rowCount(); ++row) {
        const QString value = searchPage_->value(row, column).toString();
        bool match = false;
        // Dates must be equal, names and hotels match by case-sensitive prefix, and the other
        // columns must match whole and case-insensitively; "ab12" finds "AB12", but "AB" does not.
        if (column == QLatin1String("v_date"))
            match = date.isValid() && QDate::fromString(value.left(10), Qt::ISODate) == date;
        else if (column == QLatin1String("m_name") || column == QLatin1String("m_hotel"))
            match = value.startsWith(text, Qt::CaseSensitive);
        else
            match = value.compare(text, Qt::CaseInsensitive) == 0;
        if (match) {
            searchPage_->selectRow(row);
            searchPage_->searchText->setText(
                column == QLatin1String("v_date")
                    ? searchPage_->value(row, QStringLiteral("shown_date")).toString()
                    : value);
            searchPage_->back->setFocus();
            return;
        }
    }
}

void TRent_Car::searchPageBack()
{
    pages_->setCurrentWidget(main_);
    const int row = searchPage_->currentRow();
    // With no selected row the id is -1, which skips the listing check.
    const int id = row >= 0 ? searchPage_->value(row, QStringLiteral("auto")).toInt() : -1;
    // Only rentals of the current prefix are in the main list; others leave it where it was.
    if (id >= 0 && IsListedRental(connection(), setup_.rentalPrefix, id))
        moveTo(id);
    else
        showCurrent();
    // The rows are emptied on leaving; openSearchPage reads them again next time.
    searchPage_->setRows({});
}

} // namespace vt
