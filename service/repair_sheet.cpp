#include "service/repair_sheet.h"

#include "billing/sales_layouts.h"
#include "billing/sales_printing.h"
#include "data/connection.h"
#include "data/decimal_text.h"
#include "data/dialogs.h"
#include "data/tovifunc.h"
#include "report/column_edges.h"
#include "report/form_margins.h"
#include "report/report_layout.h"
#include "service/repair_jobs.h"
#include "service/service_wording.h"

#include <QImage>

namespace vt {

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
const QString kMoney = QStringLiteral("##,###,##0.00");
const QString kDots = QStringLiteral("....................................");

// A number as the sheet's rows print it: plain, as many decimals as it has.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

class SheetForm
{
public:
    explicit SheetForm(const RepairSheet& sheet)
        : s_(sheet), blankPaper_(sheet.company.repairSheetOnBlankPaper),
          wording_(ServiceWordingFor(sheet.company.serviceWording))
    {
    }

    LaidOutDocument build(bool* logoMissing)
    {
        ReportLayout report(QStringLiteral("ใบซ่อม"), paper::kLetter,
                            ShiftedMargins(QMarginsF(0, 0, 18, 12.5), s_.company.repairSheetMarginLeft,
                                           s_.company.repairSheetMarginTop));
        width_ = report.contentWidth();
        pageHeader(report.pageHeader, logoMissing);
        columnHeader(report.columnHeader);
        for (qsizetype row = 0; row < s_.lines.size(); ++row)
            report.addDetail(detail(row));
        pageFooter(report.pageFooter);
        LaidOutDocument document = report.layout();
        document.number = field("serv_no");
        document.paper = PaperKind::RepairSheet;
        return document;
    }

private:
    QString field(const char* column) const { return s_.job.value(QLatin1String(column)).toString(); }

    // Captions, boxes and lines belong to blank paper; a pre-printed form has its own.
    void caption(Band& band, double x, double y, double w, const QString& text)
    {
        if (blankPaper_)
            band.text(x, y, w, 5.5, text, {9.5});
    }

    void pageHeader(Band& band, bool* logoMissing)
    {
        double x = 0;
        if (s_.company.tradeLogo) {
            const QImage logo(s_.dataFolder + QStringLiteral("logo.bmp"));
            if (logo.isNull()) {
                if (logoMissing)
                    *logoMissing = true;
            } else {
                band.picture(0, 0, 20, 20, logo);
                x = 23;
            }
        }
        const CompanySettings& c = s_.company;
        const double titleWidth = 40;
        const double w = width_ - x - titleWidth;
        band.text(x, 0, w, 7, c.name, {13, true, kLeft, true});
        band.text(x, 7, w, 5, CompanyAddressLine(c), {8.5, false, kLeft, true});
        band.text(x, 11.5, w, 5, CompanyContactLine(c, true), {8.5, false, kLeft, true});
        if (!c.taxId.trimmed().isEmpty())
            band.text(x, 16, w, 5, QStringLiteral("เลขประจำตัวผู้เสียภาษี  ") + c.taxId,
                      {8.5, false, kLeft, true});
        band.text(width_ - titleWidth, 0, titleWidth, 9, QStringLiteral("ใบซ่อม"), {16, true, kRight});

        const double y = 24;
        const double split = width_ * 0.6;
        const double captionWidth = 34;
        const auto entry = [&](double at, double row, const QString& captionText, const QString& value,
                               double end) {
            caption(band, at + 2, y + 1 + row * 6, captionWidth, captionText);
            band.text(at + 2 + captionWidth, y + 1 + row * 6, end - at - captionWidth - 4, 5.5, value,
                      {10, false, kLeft, true});
        };
        entry(0, 0, QStringLiteral("เลขที่"), field("serv_no"), split);
        entry(0, 1, QStringLiteral("ค่าซ่อมพาหนะเลขที่"), field("ser_no1"), split);
        entry(0, 2, QStringLiteral("ยี่ห้อ"), field("brand"), split);
        entry(0, 3, QStringLiteral("รุ่น"), field("model"), split);
        entry(0, 4, QStringLiteral("ชื่อลูกค้า"), field("cust_name"), split);
        entry(0, 5, QStringLiteral("ที่อยู่"), s_.customerAddress, split);
        entry(split, 0, wording_.sheetReturnDate, field("recv_date"), width_);
        entry(split, 1, QStringLiteral("ช่าง"),
              s_.mechanicName.isEmpty() ? field("maker_no") : s_.mechanicName, width_);
        const double boxHeight = 6 * 6 + 2;
        if (blankPaper_) {
            band.box(0, y, split - 2, boxHeight);
            band.box(split, y, width_ - split, boxHeight);
        }
        const double workY = y + boxHeight + 2;
        caption(band, 2, workY, captionWidth, QStringLiteral("อาการที่ซ่อม"));
        band.text(2 + captionWidth, workY, width_ - captionWidth - 4, 12, field("rem2"),
                  {10, false, kTopLeft, true});
        band.setHeight(workY + 14);
    }

    struct Column
    {
        QString caption;
        double width;
        Qt::Alignment alignment;
    };

    QList<Column> columns() const
    {
        return {{QStringLiteral("ที่"), 12, kRight},         {QStringLiteral("รายการ"), 0, kLeft},
                {QStringLiteral("จำนวน"), 20, kRight},     {QStringLiteral("หน่วยนับ"), 20, kCentre},
                {QStringLiteral("ราคา/หน่วย"), 26, kRight}, {QStringLiteral("ลด %"), 16, kRight},
                {QStringLiteral("รวม"), 28, kRight}};
    }

    // Column edges; the description takes what the others leave.
    QList<std::pair<double, double>> edges() const
    {
        QList<double> widths;
        for (const Column& c : columns())
            widths.append(c.width);
        return ColumnEdges(widths, width_);
    }

    void columnHeader(Band& band)
    {
        band.setHeight(8);
        if (!blankPaper_)
            return;
        band.box(0, 0, width_, 7);
        const auto e = edges();
        const auto cols = columns();
        for (qsizetype i = 0; i < cols.size(); ++i)
            band.text(e[i].first + 1, 1, e[i].second - 2, 5, cols[i].caption, {9.5, true, kCentre});
    }

    Band detail(qsizetype row)
    {
        const Rows& l = s_.lines;
        const auto e = edges();
        const auto cols = columns();
        const QStringList values{QString::number(row + 1),
                                 l.text(row, QStringLiteral("descrip")),
                                 plainNumber(l.number(row, QStringLiteral("qty"))),
                                 l.text(row, QStringLiteral("u_name")),
                                 MaskedNumberText(l.number(row, QStringLiteral("p_peru")), kMoney),
                                 plainNumber(l.number(row, QStringLiteral("disc"))),
                                 MaskedNumberText(l.number(row, QStringLiteral("sum")), kMoney)};
        Band band(6);
        for (qsizetype i = 0; i < cols.size(); ++i)
            band.text(e[i].first + 1, 0, e[i].second - 2, 5.5, values[i],
                      {9.5, false, cols[i].alignment, i == 1});
        return band;
    }

    void amountRow(Band& band, double y, const QString& captionText, double amount)
    {
        const double amountWidth = 36;
        caption(band, width_ - amountWidth - 40, y, 38, captionText);
        band.text(width_ - amountWidth, y, amountWidth - 1, 5.5, MaskedNumberText(amount, kMoney),
                  {10, true, kRight});
    }

    void pageFooter(Band& band)
    {
        const RepairJobAmounts& a = s_.amounts;
        if (blankPaper_)
            band.line(0, 0, width_, 0);
        double y = 2;
        amountRow(band, y, QStringLiteral("รวม"), a.sum);
        y += 6;
        if (HasVat(s_.mode))
            amountRow(band, y, QStringLiteral("ภาษี"), a.vat);
        else
            amountRow(band, y, QStringLiteral("ส่วนลด/บาท"), a.discountUsed);
        y += 6;
        const double net = RepairSheetNetAmount(s_);
        amountRow(band, y, QStringLiteral("รวมสุทธิ"), net);
        y += 7;
        band.text(0, y, width_, 6, QLatin1Char('<') + PrintedAmountInWords(net) + QLatin1Char('>'),
                  {10, true});
        y += 8;
        const QStringList names{QStringLiteral("ผู้ตรวจซ่อม"), QStringLiteral("ผู้รับเงิน"),
                                QStringLiteral("ลายเซ็นลูกค้า")};
        const double slot = width_ / names.size();
        if (blankPaper_)
            for (qsizetype i = 0; i < names.size(); ++i) {
                band.text(slot * i + 5, y + 8, slot - 10, 5, kDots, {9.5, false, kCentre});
                band.text(slot * i + 5, y + 13, slot - 10, 5, names[i], {9.5, false, kCentre});
            }
        band.setHeight(y + 20);
    }

    const RepairSheet& s_;
    bool blankPaper_;
    ServiceWording wording_;
    double width_ = 0;
};

LaidOutDocument layOutAndTell(const RepairSheet& sheet);

// A cancelled VAT job still prints, as what it was, and plainly cancelled.
LaidOutDocument layOutStamped(Connection& connection, const RepairSheet& sheet)
{
    LaidOutDocument document = layOutAndTell(sheet);
    if (ReadCancellation(connection, QStringLiteral("service"),
                         sheet.job.value(QStringLiteral("serv_no")).toString()))
        StampAcrossPages(document, cancel_texts::kCancel);
    return document;
}

LaidOutDocument layOutAndTell(const RepairSheet& sheet)
{
    bool logoMissing = false;
    LaidOutDocument document = LayOutRepairSheet(sheet, &logoMissing);
    // Said once a session: after that the user knows, and every sheet still prints.
    static bool told = false;
    if (logoMissing && !told) {
        told = true;
        dialogs().warning(kLogoMissing);
    }
    return document;
}

} // namespace

RepairSheet LoadRepairSheet(Connection& connection, const QString& jobNumber)
{
    RepairSheet sheet;
    sheet.dataFolder = connection.settings().DataFolder;
    sheet.company = ReadCompanySettings(connection);
    const Rows job = Sql(connection)
                         .add(QStringLiteral("select * from Service where Serv_No = :mmServ_No "))
                         .bind(QStringLiteral("mmServ_No"), jobNumber)
                         .open();
    if (job.isEmpty())
        return sheet;
    sheet.job = job.at(0);
    const Rows caretaker =
        Sql(connection)
            .add(QStringLiteral(" select * from car_man where cust_no =:p_cust_no "))
            .bind(QStringLiteral("p_cust_no"), sheet.job.value(QStringLiteral("cust_no")).toString())
            .open();
    if (!caretaker.isEmpty()) {
        QStringList parts;
        for (const char* column : {"cust_add1", "cust_add2", "cust_add4", "cust_zip"})
            if (const QString part = caretaker.text(0, QLatin1String(column)).trimmed(); !part.isEmpty())
                parts.append(part);
        sheet.customerAddress = parts.join(QLatin1Char(' '));
    }
    const Rows mechanic =
        Sql(connection)
            .add(QStringLiteral(" select mak_name from maker where mak_no =:p_mak_no "))
            .bind(QStringLiteral("p_mak_no"), sheet.job.value(QStringLiteral("maker_no")).toString())
            .open();
    if (!mechanic.isEmpty())
        sheet.mechanicName = mechanic.text(0, QStringLiteral("mak_name"));
    sheet.lines = ReadRepairLines(connection, jobNumber);
    const QString typeVat = OptionCode(sheet.company.vatType);
    sheet.mode = RepairTaxModeOfJob(jobNumber, typeVat);
    sheet.amounts = RepairJobAmountsFor(RepairLinesOf(sheet.lines), sheet.mode,
                                        sheet.job.value(QStringLiteral("discount")).toDouble(),
                                        sheet.job.value(QStringLiteral("maker_perc")).toDouble());
    return sheet;
}

double RepairSheetNetAmount(const RepairSheet& sheet)
{
    return HasVat(sheet.mode) ? sheet.amounts.total : sheet.amounts.shown;
}

LaidOutDocument LayOutRepairSheet(const RepairSheet& sheet, bool* logoMissing)
{
    if (logoMissing)
        *logoMissing = false;
    return SheetForm(sheet).build(logoMissing);
}

bool PrintRepairSheet(Connection& connection, const QString& jobNumber)
{
    const RepairSheet sheet = LoadRepairSheet(connection, jobNumber);
    if (sheet.job.isEmpty())
        return false;
    output().deliver(layOutStamped(connection, sheet), OutputMode::Preview, QString());
    return true;
}

std::optional<LaidOutDocument> LayOutRepairSheetForPdf(Connection& connection, const QString& jobNumber)
{
    const RepairSheet sheet = LoadRepairSheet(connection, jobNumber);
    if (sheet.job.isEmpty())
        return std::nullopt;
    return layOutStamped(connection, sheet);
}

} // namespace vt
