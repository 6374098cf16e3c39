#include "etax/pdfa3.h"

#include "data/connection_settings.h"
#include "data/output_file.h"
#include "report/render.h"

#include <QBuffer>
#include <QDateTime>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

namespace vt {
namespace {

QByteArray DrawPdfA(const LaidOutDocument& document)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // Qt writes PDF/A-1b: embedded fonts, the sRGB output intent and the XMP metadata that
        // part 3 asks for too. Only the part number and the attachment differ.
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setResolution(300);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Vanta Tiltra 3.0"));
        RenderDocument(writer, document);
    }
    return pdf;
}

// The XMP packet with part 3 in place of Qt's part 1, in either of XMP's spellings.
std::string PartThree(std::string xmp)
{
    QString text = QString::fromStdString(xmp);
    static const QRegularExpression element(QStringLiteral("<pdfaid:part>\\s*1\\s*</pdfaid:part>"));
    static const QRegularExpression attribute(QStringLiteral("pdfaid:part=(['\"])1\\1"));
    text.replace(element, QStringLiteral("<pdfaid:part>3</pdfaid:part>"));
    text.replace(attribute, QStringLiteral("pdfaid:part=\"3\""));
    return text.toStdString();
}

} // namespace

std::optional<QByteArray> PdfA3Bytes(const LaidOutDocument& document, const QByteArray& xml, QString* error)
{
    const QByteArray drawn = DrawPdfA(document);
    try {
        QPDF pdf;
        pdf.processMemoryFile("document", drawn.constData(), static_cast<size_t>(drawn.size()));
        QPDFObjectHandle root = pdf.getRoot();

        auto stream = QPDFEFStreamObjectHelper::createEFStream(pdf, xml.toStdString());
        stream.setSubtype("text/xml");
        stream.setModDate(QUtil::qpdf_time_to_pdf_time(QUtil::get_current_qpdf_time()));
        auto fileSpec = QPDFFileSpecObjectHelper::createFileSpec(pdf, kETaxAttachmentName.toStdString(), stream);
        fileSpec.setDescription("e-Tax Invoice & e-Receipt XML");
        QPDFObjectHandle spec = fileSpec.getObjectHandle();
        spec.replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Alternative"));
        QPDFEmbeddedFileDocumentHelper(pdf).replaceEmbeddedFile(kETaxAttachmentName.toStdString(), fileSpec);
        // PDF/A-3 names every attachment in the catalog's associated files too.
        root.replaceKey("/AF", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{spec}));

        QPDFObjectHandle metadata = root.getKey("/Metadata");
        if (!metadata.isStream())
            throw std::runtime_error("no XMP metadata");
        const auto packet = metadata.getStreamData(qpdf_dl_all);
        const std::string xmp(reinterpret_cast<const char*>(packet->getBuffer()), packet->getSize());
        metadata.replaceStreamData(PartThree(xmp), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setMinimumPDFVersion("1.7");
        // PDF/A wants plain cross-reference tables and no compressed object streams.
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.write();
        const auto out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), static_cast<qsizetype>(out->getSize()));
    } catch (const std::exception& failure) {
        if (error)
            *error = QString::fromLocal8Bit(failure.what());
        return std::nullopt;
    }
}

std::optional<QString> WritePdfA3(const LaidOutDocument& document, const QByteArray& xml, const QString& path)
{
    if (const auto refusal = RefuseDataFolderFile(path, connectionSettings().DataFolder))
        return refusal;
    QString why;
    const std::optional<QByteArray> pdf = PdfA3Bytes(document, xml, &why);
    if (!pdf)
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, why);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size() || !file.commit())
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(path, file.errorString());
    return std::nullopt;
}

} // namespace vt
