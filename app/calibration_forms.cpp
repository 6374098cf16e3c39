#include "app/calibration_forms.h"

#include "billing/sales_document.h"
#include "billing/sales_layouts.h"
#include "data/connection.h"
#include "data/sql.h"
#include "rental/rent_documents.h"
#include "rental/rent_layouts.h"
#include "service/repair_sheet.h"

namespace vt {

namespace {

const QString kRepairSheet = QStringLiteral("TrOut2");

QString newest(Connection& connection, const QString& column, const QString& table)
{
    // Fixed names from this file only; no typed text reaches the statement.
    return Sql(connection)
        .add(QStringLiteral("select max(%1) as newest from %2").arg(column, table))
        .open()
        .text(0, QStringLiteral("newest"));
}

constexpr SalesLayout kSalesLayouts[] = {SalesLayout::DO9s, SalesLayout::DO8, SalesLayout::DO9, SalesLayout::DO2,
                                         SalesLayout::DO1};

} // namespace

QList<CalibrationForm> CalibrationForms()
{
    QList<CalibrationForm> forms;
    for (SalesLayout layout : kSalesLayouts)
        forms.append({SalesLayoutName(layout), QStringLiteral("ใบสำคัญขาย ") + SalesLayoutName(layout)});
    const QStringList rentCaptions = {QStringLiteral("ใบเช่า กระดาษสั้น"),       QStringLiteral("ใบเช่า กระดาษยาว"),
                                      QStringLiteral("ใบคืน กระดาษสั้น"),        QStringLiteral("ใบคืน กระดาษยาว"),
                                      QStringLiteral("ใบลดหนี้ / ใบคืน กระดาษยาว"), QStringLiteral("ใบปรับ กระดาษสั้น"),
                                      QStringLiteral("ใบปรับ กระดาษยาว")};
    for (qsizetype i = 0; i < kRentLayouts.size(); ++i)
        forms.append({RentLayoutName(kRentLayouts.at(i)), rentCaptions.at(i)});
    forms.append({kRepairSheet, QStringLiteral("ใบซ่อม")});
    return forms;
}

LaidOutDocument LayOutFormForCalibration(Connection& connection, const QString& formName,
                                         const CompanySettings& settings)
{
    const QString folder = connection.settings().DataFolder;
    for (SalesLayout layout : kSalesLayouts)
        if (SalesLayoutName(layout) == formName) {
            const QString number = newest(connection, QStringLiteral("inv_no"), QStringLiteral("invoice"));
            SalesDocument document = LoadSalesDocument(connection, number);
            document.company = settings;
            document.dataFolder = folder;
            PrintRequest request;
            request.DocumentNumber = number;
            request.DocumentKind = settings.taxSystem == TaxSystem::ValueAdded ? 2 : 1;
            request.CopyKind = 1;
            return LayOutSalesDocument(layout, document, request);
        }
    if (const auto layout = RentLayoutNamed(formName)) {
        const RentDocumentKind kind = RentLayoutKind(*layout);
        const QString column = kind == RentDocumentKind::Rental   ? QStringLiteral("v_bill")
                               : kind == RentDocumentKind::Return ? QStringLiteral("r_bill")
                                                                  : QStringLiteral("f_bill");
        RentDocument document =
            LoadRentDocument(connection, kind, newest(connection, column, QStringLiteral("v_rent")));
        document.company = settings;
        document.dataFolder = folder;
        return LayOutRentDocument(*layout, document);
    }
    RepairSheet sheet =
        LoadRepairSheet(connection, newest(connection, QStringLiteral("serv_no"), QStringLiteral("service")));
    sheet.company = settings;
    sheet.dataFolder = folder;
    return LayOutRepairSheet(sheet);
}

} // namespace vt
