#include "rental/rent_printing.h"

#include "billing/sales_printing.h"
#include "data/connection.h"

namespace vt {

namespace {

LaidOutDocument layOut(RentLayout layout, const RentDocument& document)
{
    bool logoMissing = false;
    LaidOutDocument laidOut = LayOutRentDocument(layout, document, &logoMissing);
    if (logoMissing)
        TellLogoMissing();
    return laidOut;
}

} // namespace

void PrintRentDocument(Connection& connection, RentDocumentKind kind, const QString& number)
{
    const RentDocument document = LoadRentDocument(connection, kind, number);
    const RentLayout layout = RentLayoutFor(kind, document.company);
    output().deliver(layOut(layout, document),
                     document.company.rentalPreview == PrintPreview::PreviewFirst ? OutputMode::Preview
                                                                                  : OutputMode::Print,
                     QString());
}

std::optional<LaidOutDocument> LayOutRentForPdf(Connection& connection, const QString& number,
                                                std::optional<RentLayout> layout)
{
    QList<RentDocumentKind> kinds{RentDocumentKind::Rental, RentDocumentKind::Return, RentDocumentKind::Fine};
    if (layout)
        kinds = {RentLayoutKind(*layout)};
    for (RentDocumentKind kind : kinds) {
        const RentDocument document = LoadRentDocument(connection, kind, number);
        if (document.row)
            return layOut(layout.value_or(RentLayoutFor(kind, document.company)), document);
    }
    return std::nullopt;
}

} // namespace vt
