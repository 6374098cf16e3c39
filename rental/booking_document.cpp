#include "rental/booking_document.h"

#include "data/company_settings.h"
#include "data/decimal_text.h"
#include "data/tovifunc.h"
#include "report/report_layout.h"

namespace vt {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
// Half a sheet of A4, landscape side down: the slip is torn off and handed over.
const QSizeF kPaper(210, 148.5);

} // namespace

LaidOutDocument LayOutBooking(const Booking& booking, const QString& companyName, const QString& companyPhone)
{
    LaidOutPage page;
    Band band;
    band.text(10, 8, 190, 8, companyName, {14, true, kCentre});
    if (!companyPhone.trimmed().isEmpty())
        band.text(10, 16, 190, 6, QStringLiteral("โทร. ") + companyPhone.trimmed(), {10, false, kCentre});
    band.text(10, 24, 190, 9, QStringLiteral("ใบจองรถเช่า"), {16, true, kCentre});
    band.text(130, 36, 70, 6, QStringLiteral("เลขที่ ") + booking.number, {11, true, kLeft});
    band.text(130, 43, 70, 6, QStringLiteral("วันที่จอง ") + ThaiDateText(booking.bookedOn), {10, false, kLeft});
    const QList<std::pair<QString, QString>> lines = {
        {QStringLiteral("ผู้จอง"), booking.renterName},
        {QStringLiteral("โทรศัพท์"), booking.phone},
        {QStringLiteral("พาหนะ"), booking.vehicleCode + QStringLiteral("  ") + booking.vehicleName},
        {QStringLiteral("รับรถ"), ThaiMomentText(booking.begin)},
        {QStringLiteral("คืนรถ"), ThaiMomentText(booking.end)},
        {QStringLiteral("เงินมัดจำ"),
         booking.deposit > 0
             ? MaskedNumberText(booking.deposit, QStringLiteral("##,###,##0.00")) + QStringLiteral(" บาท")
             : QStringLiteral("ไม่ได้รับมัดจำ")},
        {QStringLiteral("หมายเหตุ"), booking.memo},
        {QStringLiteral("สถานะ"), BookingStateText(booking.state)},
    };
    double y = 52;
    for (const auto& [caption, value] : lines) {
        band.text(15, y, 30, 7, caption, {11, true, kLeft});
        band.text(45, y, 150, 7, value, {11, false, kLeft});
        band.line(45, y + 7, 195, y + 7, 0.1);
        y += 8.5;
    }
    band.text(15, 128, 80, 6, QStringLiteral("ลงชื่อ ........................................ ผู้จอง"),
              {10, false, kLeft});
    band.text(115, 128, 85, 6, QStringLiteral("ลงชื่อ ........................................ ผู้รับจอง"),
              {10, false, kLeft});
    page.items = band.items();

    LaidOutDocument document;
    document.title = QStringLiteral("ใบจองรถเช่า");
    document.number = booking.number;
    document.pageSize = kPaper;
    document.paper = PaperKind::RentalForm;
    document.pages.append(page);
    return document;
}

std::optional<LaidOutDocument> LayOutBookingForPdf(Connection& connection, const QString& number)
{
    const std::optional<Booking> booking = FindBookingByNumber(connection, number);
    if (!booking)
        return std::nullopt;
    const CompanySettings company = ReadCompanySettings(connection);
    return LayOutBooking(*booking, company.name, company.phone);
}

} // namespace vt
