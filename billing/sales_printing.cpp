#include "billing/sales_printing.h"

#include "data/connection.h"
#include "data/dialogs.h"
#include "report/report_layout.h"
#include "trading/sale_cancellation.h"

namespace vt {

namespace {

LaidOutDocument layOut(Connection& connection, SalesLayout layout, const SalesDocument& document,
                       const PrintRequest& request)
{
    bool logoMissing = false;
    LaidOutDocument laidOut = LayOutSalesDocument(layout, document, request, &logoMissing);
    if (logoMissing)
        TellLogoMissing();
    // A cancelled tax invoice still prints, as what it was, and plainly cancelled.
    if (ReadCancellation(connection, QStringLiteral("invoice"), request.DocumentNumber))
        StampAcrossPages(laidOut, cancel_texts::kCancel);
    return laidOut;
}

} // namespace

void TellLogoMissing()
{
    // Said once a session: after that the user knows, and every document still prints.
    static bool told = false;
    if (!told) {
        told = true;
        dialogs().warning(kLogoMissing);
    }
}

bool PrintSale(Connection& connection, const PrintRequest& request)
{
    const SalesDocument document = LoadSalesDocument(connection, request.DocumentNumber);
    const auto layout = SalesLayoutForSetting(document.company.salesLayout);
    const std::optional<PrintPreview> view = document.company.tradePreview;
    if (!layout || !view)
        return false;
    output().deliver(layOut(connection, *layout, document, request),
                     view == PrintPreview::PreviewFirst ? OutputMode::Preview : OutputMode::Print, QString());
    return true;
}

std::optional<LaidOutDocument> LayOutSaleForPdf(Connection& connection, const QString& number, int copyKind,
                                                std::optional<SalesLayout> layout)
{
    const SalesDocument document = LoadSalesDocument(connection, number);
    if (document.header.isEmpty())
        return std::nullopt;
    if (!layout)
        layout = SalesLayoutForSetting(document.company.salesLayout);
    if (!layout)
        layout = SalesLayout::DO8;
    PrintRequest request;
    request.DocumentNumber = number;
    request.CopyKind = copyKind;
    request.DocumentKind =
        document.header.value(QStringLiteral("inv_type")).toString() == QLatin1String("2") ? 2 : 1;
    return layOut(connection, *layout, document, request);
}

} // namespace vt
