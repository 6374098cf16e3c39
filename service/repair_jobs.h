#pragma once

#include "data/keyed_order.h"
#include "data/numbering.h"
#include "data/sql.h"
#include "service/repair_amounts.h"
#include "trading/sale_cancellation.h"

#include <QSqlRecord>
#include <QStringList>
#include <optional>

namespace vt {

class Connection;

// Where the repair window keeps its jobs: the series head is sevrsys.PREFIX9 and the mode's digit,
// and the job amounts follow the mode.
struct RepairJobSetup
{
    QString prefix;   // sevrsys.PREFIX9
    bool vat = false; // velmosys.HAVE_VAT "1"
    QString typeVat;  // velmosys.TYPE_VAT

    RepairTaxMode mode() const { return RepairTaxModeFor(vat, typeVat); }
    QString head() const { return prefix + RepairSeriesDigit(mode()); }
    NumberSeries series() const { return {QStringLiteral("service"), QStringLiteral("serv_no"), head()}; }
};

// PROCESS: the three stages a job passes through.
enum class JobStage
{
    InRepair = 0,
    Finished = 1,
    HandedBack = 2
};
QString JobStageText(JobStage stage);

inline const QString kNewJobNumber = QStringLiteral("TempX000000");

// What the repair window sets on a job when it saves it.
struct RepairJob
{
    QString number; // empty for a job not saved yet
    QString officeNo;
    QString receivedDate;
    QString appointmentDate;
    QString finishedDate;
    QString returnDate;
    QString dueDate;
    QString caretakerCode;
    QString caretakerName;
    QString creditTerm;
    double discount = 0;
    QString vehicleCode;
    QString brand;
    QString model;
    QString color;
    QString condition; // STATUS
    QString damage;
    QString mechanicName;
    JobStage stage = JobStage::InRepair;
    QString remark;
    QString workDone; // REM2
    // The job as it was read when editing began: a job another workstation changed meanwhile is
    // refused with ChangedByOtherUser instead of written over.
    QSqlRecord stored;
};

struct Mechanic
{
    QString code;
    double commission = 0;
};
// The mechanic of that exact name; nullopt when the register has none.
std::optional<Mechanic> FindMechanic(Connection& connection, const QString& name);
QStringList MechanicNames(Connection& connection);

// PBILL: "0", the Buddhist year's last two digits and the month of the return date (blanks when it
// is empty), the series digit and the caretaker code.
QString RepairBillingKey(const QString& returnDate, const QString& jobNumber, const QString& caretakerCode);

// Saves the job. A new job draws its number and is stored with all amounts 0; an existing job gets
// its amounts from its stored lines, worked out under its lock. Returns the number, or nullopt when
// the numbering was refused (the user has been told). Throws DbError (DeletedByOtherUser when the
// job is gone).
std::optional<QString> SaveRepairJob(Connection& connection, const RepairJobSetup& setup,
                                     const RepairJob& job);

// The stored job; an empty record when it is gone.
QSqlRecord ReadRepairJob(Connection& connection, const QString& jobNumber);
// The job's lines in the order they were written.
Rows ReadRepairLines(Connection& connection, const QString& jobNumber);
QList<RepairLine> RepairLinesOf(const Rows& lines);
// The amounts the job has by its stored lines, discount and mechanic's rate.
RepairJobAmounts StoredRepairJobAmounts(Connection& connection, const QString& jobNumber,
                                        const QString& typeVat);

// One line of a job as the parts drawing window writes it.
struct RepairLineInput
{
    std::optional<int> autoId; // set when an existing line is edited
    QString partCode;
    QString partName;
    QString unit;
    double quantity = 0;
    double unitPrice = 0;
    double discountPercent = 0;
    // The part's VAT rate when the part was chosen; nullopt keeps the edited line's own rate.
    std::optional<double> taxRate;
};

enum class RepairLineOutcome
{
    Written,
    NotEnoughStock // the part's stock, counted again under its lock, cannot bear the line
};
// Writes the line and the job's new amounts (SUM, TOTAL, STAX, SDISC, FOR_MAKER) in one transaction,
// after checking the part's stock again under the part's lock; a service charge is never checked
// and never moves stock. When refused nothing changes. Throws DbError (DeletedByOtherUser when the
// job or the edited line is gone), nothing changed.
RepairLineOutcome WriteRepairLine(Connection& connection, const QString& typeVat, const QString& jobNumber,
                                  const RepairLineInput& line);
// Deletes the line and writes the job's new amounts in one transaction.
void DeleteRepairLine(Connection& connection, const QString& typeVat, const QString& jobNumber, int autoId);

enum class JobDeleteOutcome
{
    Deleted,
    HasLines,
    Cancelled,  // a cancelled VAT job stays as it was issued
    TaxDocument // a VAT job, which is cancelled instead unless MayDeleteTaxDocuments allows it
};
// Deletes a job that has no lines left; a job another workstation deleted first counts as deleted.
JobDeleteOutcome DeleteRepairJob(Connection& connection, const QString& jobNumber);

// A VAT repair job (kind digit "2") is a tax document: it is cancelled, never removed. Under the
// job's lock, everything checked again there: the job keeps its number and lines, its parts go back
// into stock (its lines post none from then on), and the date, reason and user are recorded.
// Writes to a cancelled job are refused with DbError (cancel_texts::kCancelledDocument).
// DeletedByOtherUser when the job is gone.
bool IsTaxRepairNumber(const QString& jobNumber);
CancelOutcome CancelTaxRepairJob(Connection& connection, const QString& jobNumber, const QString& date,
                                 const QString& reason, const QString& user);

// The jobs of the setup's series in number order, walked and paged by the number index.
KeyedOrder RepairJobOrder(const RepairJobSetup& setup);

// The first job of the setup's series, in number order, whose vehicle code begins with the text.
std::optional<QString> JobOfVehicleBeginning(Connection& connection, const RepairJobSetup& setup,
                                             const QString& text);

// The customers the repair window's caretaker chooser lists, in code order.
KeyedOrder JobCustomerOrder();
// The first customer in code order whose code (or name) begins with the text.
std::optional<QString> JobCustomerBeginning(Connection& connection, bool byName, const QString& text);
// The customer the chooser takes: the one whose code (or name) is the search text.
std::optional<QSqlRecord> JobCustomer(Connection& connection, bool byName, const QString& text);

} // namespace vt
