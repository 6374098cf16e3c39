#include "etax/etax_window_command.h"

#include "data/dialogs.h"
#include "etax/etax_export.h"

#include <QDir>
#include <QFileInfo>

namespace vt {

void RunETaxFromWindow(Connection& connection, const QString& number)
{
    namespace texts = etax_window_texts;
    const std::optional<QString> xmlPath =
        dialogs().saveFileName(texts::kSaveTitle, number + QStringLiteral(".xml"), QStringLiteral("XML (*.xml)"));
    if (!xmlPath || xmlPath->isEmpty())
        return;
    ETaxExportRequest request;
    request.number = number;
    request.xmlPath = *xmlPath;
    if (dialogs().question(texts::kAskPdf)) {
        const QFileInfo xml(*xmlPath);
        request.pdfPath = xml.dir().filePath(xml.completeBaseName() + QStringLiteral(".pdf"));
    }
    request.certificate = ReadETaxCertificatePath(connection);
    if (!request.certificate.isEmpty()) {
        const std::optional<QString> password =
            dialogs().password(texts::kPasswordTitle, texts::kPasswordPrompt.arg(request.certificate));
        if (!password)
            return;
        request.password = password->toUtf8();
    }
    const ETaxExportOutcome outcome = ExportETax(connection, request);
    request.password.fill('\0');
    switch (outcome.result) {
    case ETaxExportResult::Written:
        dialogs().information(outcome.message);
        return;
    case ETaxExportResult::Refused:
        dialogs().warning(outcome.message);
        return;
    case ETaxExportResult::Failed:
        break;
    }
    dialogs().error(outcome.message);
}

} // namespace vt
