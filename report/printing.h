#pragma once

#include "report/output.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <functional>
#include <optional>

class QPrinter;
class QPrinterInfo;

namespace vt {

// The kinds of paper a workstation may send to printers of their own (a slip printer at the
// counter, the laser in the office).
inline constexpr PaperKind kPaperKinds[] = {PaperKind::SalesDocument, PaperKind::Receipt,
                                            PaperKind::RentalForm,    PaperKind::RepairSheet,
                                            PaperKind::Bill,          PaperKind::Report};
QString PaperKindCaption(PaperKind kind);

// The printer chosen for a kind of paper on this workstation, empty for the default printer.
// Printers belong to the machine, not to the data folder that several machines share, so the
// choice is kept in the workstation's own settings (QSettings of the user on this machine).
QString ChosenPrinter(PaperKind kind);
void SetChosenPrinter(PaperKind kind, const QString& printer);

// How a form's paper is asked of a printer: one of its own sizes, upright or turned, or a custom
// size where the printer takes any.
struct PaperChoice
{
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};
// nullopt when the printer has no paper of `paperMm` (within half a millimetre) and takes no
// custom size.
std::optional<PaperChoice> PaperFor(const QPrinterInfo& printer, const QSizeF& paperMm);

// Sets `printer` to print in the paper's own coordinates: full page, the form's paper, no margins.
// Returns the refusal when the printer cannot take the paper.
std::optional<QString> SetUpFullPage(QPrinter& printer, const QPrinterInfo& info, const LaidOutDocument& document);

// The texts (or "เส้น/กรอบ" for frames) of the items that reach into a band of the paper the
// printer cannot print on, `unprintable` in millimetres from each edge.
QStringList ItemsInUnprintableBand(const LaidOutDocument& document, const QMarginsF& unprintable);

// Paints the document on a printer set up by SetUpFullPage: every item at its distance from the
// paper's edge, whatever origin the driver gives the painter.
bool RenderOnPrinter(QPrinter& printer, const LaidOutDocument& document);

struct PrintOutcome
{
    bool printed = false;
    QString printer; // the queue the job went to
    QString message; // the refusal, or where the job went
};

// Prints on a printer already chosen (by the print dialog); refusals as PrintDocument.
PrintOutcome PrintOn(QPrinter& printer, const LaidOutDocument& document,
                     const std::function<bool(const QString& warning)>& goOn);
// The printer a document goes to: `printerName`, else the one chosen for its kind of paper; empty
// for the default printer.
QString PrinterFor(const LaidOutDocument& document, const QString& printerName);

// Prints on `printerName`, or when it is empty on the printer chosen for the document's kind of
// paper, or else the default printer. `goOn` hears once of items in the unprintable band and says
// whether to print all the same.
PrintOutcome PrintDocument(const LaidOutDocument& document, const QString& printerName,
                           const std::function<bool(const QString& warning)>& goOn);

namespace printing_texts {
inline const QString kNoDefaultPrinter =
    QStringLiteral("ไม่พบเครื่องพิมพ์ที่กำหนดเป็นค่าเริ่มต้น ... กรุณาติดตั้งเครื่องพิมพ์ หรือเลือกแสดงก่อนพิมพ์");
inline const QString kNoSuchPrinter = QStringLiteral("ไม่พบเครื่องพิมพ์ %1  กรุณาเลือกเครื่องพิมพ์ในข้อมูลระบบ");
inline const QString kNoPaper = QStringLiteral(
    "เครื่องพิมพ์ %1 ไม่มีกระดาษขนาด %2 x %3 มม. ที่ %4 ใช้\n"
    "ยังไม่ได้พิมพ์  กรุณาตั้งขนาดกระดาษนี้ที่เครื่องพิมพ์ หรือเลือกเครื่องพิมพ์อื่น");
inline const QString kUnprintable = QStringLiteral(
    "เครื่องพิมพ์ %1 พิมพ์ไม่ถึงขอบกระดาษ (บน %2 ซ้าย %3 ขวา %4 ล่าง %5 มม.)\n"
    "%6 รายการของ %7 อยู่ในขอบนี้และจะถูกตัด เช่น %8\n"
    "กรุณาปรับระยะกั้นบน / กั้นซ้ายในข้อมูลระบบ  จะพิมพ์ต่อหรือไม่ ?");
inline const QString kRefused = QStringLiteral("เครื่องพิมพ์ %1 ไม่รับงานพิมพ์ %2");
inline const QString kSent = QStringLiteral("ส่ง %1 ไปที่เครื่องพิมพ์ %2 แล้ว");
inline const QString kFrame = QStringLiteral("เส้นหรือกรอบ");
} // namespace printing_texts

} // namespace vt
