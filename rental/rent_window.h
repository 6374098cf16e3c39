#pragma once

#include "rental/bookings.h"
#include "rental/rent_documents.h"
#include "rental/rent_records.h"
#include "widgets/child_window.h"
#include "widgets/mode_lamp.h"

#include <QSqlRecord>
#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QStackedWidget;

namespace vt {

class RecordToolbar;
struct ThaiIdCard;
class RentListPage;
class RentMainPage;
class RentReturnPage;

// Opens the cash drawer after a committed save; the shell hands in its own.
using CashDrawerOpener = std::function<bool(Connection&)>;

// The rental window: rentals of the current rental prefix one at a time, a new rental or an edit,
// the return page with its fine, the vehicle lookup and the searches.
class TRent_Car : public ChildWindow
{
    Q_OBJECT

public:
    explicit TRent_Car(CashDrawerOpener openCashDrawer = {}, QWidget* parent = nullptr);

    EditMode mode() const { return mode_; }
    // The rental shown; none while the list is empty or a new one is typed.
    const std::optional<RentRow>& shownRental() const { return shown_; }
    // Shows the rental (from the day's board or the calendar).
    void showRental(int autoId);
    // Starts a new rental filled from the booking; saving it marks the booking rented out.
    void rentFromBooking(const Booking& booking);

protected:
    void firstActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RecordToolbar* buildToolbar();
    void buildListPages();
    void connectCommands();
    void connectLookups();
    // A button or field signal runs one of the window's commands, its failures answered by runCommand.
    template <typename Sender, typename Signal>
    void onCommand(Sender* sender, Signal signal, void (TRent_Car::*handler)())
    {
        connect(sender, signal, this, [this, handler] { runCommand([&] { (this->*handler)(); }); });
    }
    void setUpEnterOrder();

    void reloadList(std::optional<int> moveTo);
    void moveTo(std::optional<int> rental);
    void step(RentStep step);
    void showCurrent();
    void showRow(const std::optional<RentRow>& row);
    void showVehicle(const QString& code);
    void showPicture();
    void setMode(EditMode mode);
    void updateControls();
    static bool mayChangeSaved();

    void newRental();
    void editRental();
    void deleteRental();
    void cancelEdit();
    void saveRental();
    std::optional<RentRow> typedRental();
    void recomputeTotals();
    void rateKindChosen();
    void openCashDrawer();
    void offerCurrentRental(const RentRow& typed);

    void openVehicleLookup();
    void listVehicles();
    void searchVehicle();
    void vehicleLookupBack();
    void vehicleTyped();
    void takeVehicle(const QString& code);

    void takeIdCard(const ThaiIdCard& card);
    void keepIdCardPhoto(const QString& rentalNumber);
    void openRenterLookup();
    void searchRenter();
    void renterLookupBack();
    void openDriverLookup();
    void searchDriver();
    void driverLookupBack();
    void openSearchPage();
    void loadSearchList();
    void searchRental();
    void searchPageBack();

    void printDocument(RentDocumentKind kind);

    void openReturn();
    void returnNow();
    void computeFine();
    void saveReturn();
    void cancelReturn();
    void returnBack();

    CashDrawerOpener openCashDrawer_;
    std::optional<int> fromBooking_; // the booking the new rental being typed comes from
    RentSetup setup_;
    // The rental the main list stands on; moves are queries from it, so no list of every rental is held.
    std::optional<int> current_;
    std::optional<int> remembered_;
    EditMode mode_ = EditMode::Normal;
    bool returnMode_ = false;
    bool lateFlag_ = false;
    std::optional<RentRow> shown_;
    std::optional<QSqlRecord> vehicle_; // the vehicle record
    QString previousVehicleCode_;
    std::optional<QString> chosenVehicle_; // chosen during this visit of the lookup page
    // Travel agent, magazine, previous customer: no field shows them.
    QString agent_;
    QString magazine_;
    QString previousCustomer_;
    // The photo of the card read during this add or edit; kept with the rental when the settings say so.
    QByteArray readPhoto_;

    QStackedWidget* pages_;
    RentMainPage* main_;
    RentReturnPage* returnPage_;
    RentListPage* vehiclePage_;
    QCheckBox* everyVehicle_;
    RentListPage* renterPage_;
    RentListPage* driverPage_;
    RentListPage* searchPage_;
    RecordToolbar* toolbar_;
    QPushButton* search_;
    QPushButton* return_;
    QList<QPushButton*> prints_;
};

} // namespace vt
