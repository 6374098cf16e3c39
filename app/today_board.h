#pragma once

#include "data/sql.h"
#include "report/report_definition.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace vt {

class Connection;

// The questions a clerk's day starts with, each answered by one list of the board.
enum class BoardList
{
    Rentals,       // due back today, or late
    Repairs,       // promised for today, or late
    CustomerBills, // credit sales due or overdue
    SupplierBills, // purchases to pay within the week
    VehicleDates,  // registration tax, compulsory insurance, inspection within 30 days or past
    OwnerChanges,  // sold vehicles whose change of owner the office has not been told of
    Bookings       // bookings starting today
};
inline constexpr BoardList kBoardLists[] = {
    BoardList::Rentals,      BoardList::Repairs,      BoardList::CustomerBills, BoardList::SupplierBills,
    BoardList::VehicleDates, BoardList::OwnerChanges, BoardList::Bookings};

QString BoardListCaption(BoardList list);

// One line of a list: what it is about, whom to call, and how pressing it is.
struct BoardLine
{
    BoardList list = BoardList::Rentals;
    QString key;    // opens the record: v_rent.auto, serv_no, inv_no, pro_no, v_book.auto
    QString number; // the document number shown
    QString name;   // renter, customer, supplier, buyer, or what is expiring
    QString phone;
    QString vehicle;
    QString due;    // when it falls due, as text
    QString detail; // how late or how soon
    double amount = 0;
    bool late = false;
};

// The lines of one list as they stand at `now`, the most pressing first.
QList<BoardLine> BoardLines(Connection& connection, BoardList list, const QDateTime& now);
// The lines as report rows (columns section, list, rec_key, number, name, phone, vehicle, due,
// detail, amount, late).
Rows BoardRows(const QList<BoardLine>& lines);
// How many lines the board has in all, for the menu entry.
int BoardLineCount(Connection& connection, const QDateTime& now);

// Vehicles that must pass the annual inspection before their tax is renewed: cars from seven years
// after first registration, motorcycles from five.
bool NeedsInspection(const QDate& registered, const QDate& taxDue, bool motorcycle);

// Records that the land transport office was told of the change of owner of a sold vehicle.
void RecordOwnerChange(Connection& connection, const QString& saleNumber, const QString& vehicleCode,
                       const QDate& notified);

// One report per list, and the whole board (TBoard), one section per list.
const ReportDefinition& BoardReport(BoardList list);
const ReportDefinition& TodayBoardReport();

namespace board_texts {
inline const QString kTitle = QStringLiteral(" งานวันนี้");
inline const QString kMenuEntry = QStringLiteral("งานวันนี้");
inline const QString kShowAtLogin = QStringLiteral("แสดงงานวันนี้ทุกครั้งที่เข้าระบบ");
inline const QString kTransferPrompt = QStringLiteral("วันที่แจ้งโอนกรรมสิทธิ์ต่อขนส่ง (วว/ดด/ปปปป)");
inline const QString kTransferTitle = QStringLiteral("แจ้งเปลี่ยนเจ้าของรถ");
} // namespace board_texts

} // namespace vt
