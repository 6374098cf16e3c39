#pragma once

#include "data/document_rights.h"
#include "service/repair_jobs.h"
#include "widgets/child_window.h"
#include "widgets/record_toolbar.h"

#include <QSqlRecord>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace vt {

class DateField;
class GridModel;
class RepairChooser;

// Repair jobs: one job at a time, received, worked on, finished and handed back, with the parts and
// charges drawn for it. The window lists the jobs of the series of its tax mode.
class TService_Car : public ChildWindow
{
    Q_OBJECT

public:
    explicit TService_Car(QWidget* parent = nullptr);

    EditMode mode() const { return toolbar_->mode(); }
    QString shownNumber() const;
    // Shows the job with this number (from the day's board).
    void showJobNumber(const QString& number);
    const RepairJobAmounts& shownAmounts() const { return amounts_; }

protected:
    void firstActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The stacked pages, in the order they are added.
    enum class Page
    {
        Job,
        Vehicle,
        Search,
        Customer,
        VehicleSearch
    };
    enum class Editing
    {
        Everything,
        Mechanic,
        Finished,
        HandedBack
    };

    QWidget* buildJobPage();
    RepairChooser* buildVehicleChooser();
    RepairChooser* buildCustomerChooser();
    QWidget* buildSearchPage();
    QWidget* buildVehicleSearchPage();
    void buildToolbar();
    void setBrowsing();
    void startEditing(Editing what);
    void updateControls();

    void moveTo(const std::optional<QString>& number);
    void showJob();
    void clearJob();
    void showAmounts(const Rows& lines, double discount, double makerPercent);
    void fillCaretaker(const QString& code, bool withTerm);

    void newJob();
    void editJob();
    void mechanicJob();
    void finishJob();
    void handBackJob();
    void cancel();
    void save();
    void offerCurrentJob(const RepairJob& typed);
    void deleteJob();
    void cancelTaxJob();
    void drawParts();
    void returnDateLeft();
    void reloadMechanics();
    void refresh();
    void printSheet();
    void showTaxSystem();
    void applyWording(const QString& catagory);
    void showPicture();

    void vehicleButtonClicked();
    void openVehicleChooser();
    void takeVehicle();
    void openCustomerChooser();
    void takeCustomer();
    void backToJob();
    void openJobSearch();
    void jobSearchTyped();
    void openVehicleSearch();
    void vehicleSearchTyped();

    // The tax system new jobs are numbered and every job's amounts are worked out in; it changes
    // once a repair sheet has been printed.
    RepairJobSetup setup_;
    // The series the job list walks: it takes up a changed tax system only when the list is read
    // again after a delete.
    RepairJobSetup listed_;
    QString officeNo_;
    QSqlRecord job_; // the job shown; empty while a new one is being made
    DocumentRights rights_;
    QString dueDate_;
    QString appointmentDate_;
    QString creditTerm_;
    RepairJobAmounts amounts_;

    RecordToolbar* toolbar_;
    QPushButton* mechanic_;
    QPushButton* drawParts_;
    QPushButton* finished_;
    QPushButton* handBack_;
    QPushButton* sheet_;
    QPushButton* cancelJob_; // "ยกเลิก" of a VAT job
    QLabel* cancelMark_;
    std::optional<TaxCancellation> cancelled_;
    QStackedWidget* pages_;

    QLineEdit* number_;
    QPushButton* jobSearch_;
    QComboBox* mechanicName_;
    QPushButton* reloadMechanics_;
    DateField* receivedDate_;
    DateField* finishedDate_;
    DateField* returnDate_;
    QLineEdit* vehicleCode_;
    QPushButton* vehicleButton_;
    QLineEdit* vehicleName_;
    QLineEdit* brand_;
    QLineEdit* model_;
    QLineEdit* color_;
    QLineEdit* caretakerCode_;
    QLineEdit* caretakerName_;
    QLineEdit* address1_;
    QLineEdit* address2_;
    QLineEdit* province_;
    QLineEdit* phone_;
    QLineEdit* condition_;
    QLineEdit* damage_;
    QPlainTextEdit* workDone_;
    QPlainTextEdit* remark_;
    QButtonGroup* stage_;
    GridModel* linesModel_;
    QTableView* lines_;
    QLabel* sumLabel_;
    QLineEdit* sumBox_;
    QLabel* discountLabel_;
    QLineEdit* discount_;
    QLabel* vatLabel_;
    QLineEdit* vatBox_;
    QLineEdit* shownBox_;
    // Under VAT: what the customer pays, VAT included.
    QLabel* grandLabel_;
    QLineEdit* grandBox_;
    QLabel* receivedCaption_;
    QLabel* conditionCaption_;
    QLabel* picture_;

    RepairChooser* vehicleChooser_;
    RepairChooser* customerChooser_;

    QLineEdit* jobSearchText_;
    GridModel* jobsModel_;
    QTableView* jobs_;

    QLineEdit* vehicleSearchText_;
    GridModel* byVehicleModel_;
    QTableView* byVehicle_;
};

} // namespace vt
