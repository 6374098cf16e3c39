#include "app/report_command.h"

#include "app/command_line.h"
#include "app/data_folder_choice.h"
#include "app/report_list.h"
#include "data/connection.h"
#include "data/console_dialogs.h"
#include "data/db_error.h"
#include "data/new_database.h"
#include "data/output_file.h"
#include "report/report_export.h"
#include "widgets/report_chart.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <algorithm>

namespace vt {

namespace {

QString reportNames()
{
    QStringList names;
    for (const ReportDefinition* report : Reports())
        names.append(report->name);
    return names.join(QStringLiteral(", "));
}

QString refusalFor(const ReportParameter& parameter, const QString& value)
{
    switch (parameter.kind) {
    case ReportParameter::Kind::Date:
        return QStringLiteral("--%1 ต้องเป็นวันที่ที่มีจริง วว/ดด/ปปปป (วันที่ 01 ขึ้นไป ปี พ.ศ. 544 - 9999) ไม่ใช่ \"%2\"")
            .arg(parameter.name, value);
    case ReportParameter::Kind::Month:
        return QStringLiteral("--%1 ต้องเป็นเดือน ดด/ปปปป (เดือน 01 - 12 ปี พ.ศ. 544 - 9999) ไม่ใช่ \"%2\"")
            .arg(parameter.name, value);
    case ReportParameter::Kind::Choice:
        return QStringLiteral("--%1 ต้องเป็นค่าใดค่าหนึ่งใน %2 ไม่ใช่ \"%3\"")
            .arg(parameter.name, parameter.choices.join(QStringLiteral(", ")), value);
    case ReportParameter::Kind::Text:
        break;
    }
    return {};
}

} // namespace

int RunReportCommand(int argc, char** argv, const CommandLine& line)
{
    // Fonts for the PDF need the GUI library, and a chart the widgets', not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QStringLiteral("data-folder");
    const QList<std::pair<QString, ExportFormat>> outputs = {
        {QStringLiteral("pdf"), ExportFormat::Pdf},
        {QStringLiteral("csv"), ExportFormat::Csv},
        {QStringLiteral("xlsx"), ExportFormat::Xlsx},
    };

    QTextStream err(stderr);
    // A command that cannot mean what it says is refused before anything is read or written.
    const auto refuse = [&err](const QString& message) {
        err << message << Qt::endl;
        return kExitRefused;
    };
    const ReportDefinition* definition = FindReport(line.value(QStringLiteral("report")));
    if (!definition)
        return refuse(QStringLiteral("ไม่รู้จักรายงาน \"%1\" รายงานที่มี: %2")
                          .arg(line.value(QStringLiteral("report")), reportNames()));

    QString path;
    int outputCount = 0;
    for (const auto& [option, format] : outputs)
        if (line.isSet(option)) {
            ++outputCount;
            path = line.value(option);
            // The file is written in the form its option names, whatever its extension says.
            if (ExportFormatOf(path) != format)
                return refuse(QStringLiteral("แฟ้ม %1 ต้องลงท้ายด้วย .%2").arg(path, option));
        }
    if (outputCount != 1 || path.trimmed().isEmpty())
        return refuse(QStringLiteral("ต้องระบุแฟ้มผลลัพธ์หนึ่งแฟ้ม: --pdf OUT, --csv OUT หรือ --xlsx OUT"));

    ReportValues values;
    QStringList parameterNames;
    for (const ReportDefinition* report : Reports())
        for (const ReportParameter& parameter : report->parameters)
            if (!parameterNames.contains(parameter.name))
                parameterNames.append(parameter.name);
    for (const QString& name : std::as_const(parameterNames)) {
        const auto taken = std::find_if(definition->parameters.cbegin(), definition->parameters.cend(),
                                        [&name](const ReportParameter& p) { return p.name == name; });
        if (taken == definition->parameters.cend()) {
            if (line.isSet(name))
                return refuse(QStringLiteral("รายงาน %1 ไม่มีตัวเลือก --%2").arg(definition->name, name));
            continue;
        }
        const ReportParameter& parameter = *taken;
        QString value;
        if (line.isSet(name)) {
            value = line.value(name);
        } else if (parameter.kind == ReportParameter::Kind::Date ||
                   parameter.kind == ReportParameter::Kind::Month) {
            return refuse(QStringLiteral("รายงาน %1 ต้องระบุ --%2 (%3)")
                              .arg(definition->name, name, parameter.caption.trimmed()));
        } else if (parameter.initial) {
            value = parameter.initial();
        } else if (parameter.kind == ReportParameter::Kind::Choice) {
            value = parameter.choices.value(0);
        }
        if (!IsReportValue(parameter, value))
            return refuse(refusalFor(parameter, value));
        values.insert(name, value);
    }

    ConsoleDialogs consoleDialogs;
    setDialogs(&consoleDialogs);
    if (line.isSet(folder)) {
        connectionSettings() = ConnectionSettings::forDataFolder(NormalisedDataFolder(line.value(folder)));
    } else if (const auto error = LoadConnectionSettings(AppPathFolder())) {
        err << *error << Qt::endl;
        return kExitFailed;
    }
    if (const auto refusal = RefuseDataFolderFile(path, connectionSettings().DataFolder))
        return refuse(*refusal);
    // A value the window reads from the database as it opens is read once the data folder is known.
    for (const ReportParameter& parameter : definition->parameters)
        if (parameter.fixed && parameter.initial && !line.isSet(parameter.name))
            values.insert(parameter.name, parameter.initial());
    try {
        Connection connection;
        // A long report's rows are read as the file is written, on the connection kept open.
        // Only the PDF carries the chart.
        const bool withChart = ExportFormatOf(path) == ExportFormat::Pdf;
        ReportRun run = RunReportForFile(*definition, connection, values, withChart);
        if (withChart)
            DrawReportChart(*definition, run);
        if (const auto error = ExportReport(*definition, run, path)) {
            err << *error << Qt::endl;
            return kExitFailed;
        }
        connection.close();
    } catch (const DbError& error) {
        err << error.engineText() << Qt::endl;
        return kExitFailed;
    }
    return kExitDone;
}

} // namespace vt
