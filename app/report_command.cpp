#include "app/report_command.h"

#include "app/report_list.h"
#include "data/connection.h"
#include "data/console_dialogs.h"
#include "data/db_error.h"
#include "data/new_database.h"
#include "data/output_file.h"
#include "report/report_export.h"
#include "widgets/report_chart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>
#include <algorithm>

namespace vt {

namespace {

// Every parameter name of every report, each once, with the caption it first comes with.
QList<QCommandLineOption> parameterOptions()
{
    QList<QCommandLineOption> options;
    QStringList seen;
    for (const ReportDefinition* report : Reports())
        for (const ReportParameter& parameter : report->parameters) {
            if (seen.contains(parameter.name))
                continue;
            seen.append(parameter.name);
            const QString shape = parameter.kind == ReportParameter::Kind::Date ? QStringLiteral("DD/MM/YYYY")
                                  : parameter.kind == ReportParameter::Kind::Month ? QStringLiteral("MM/YYYY")
                                                                                   : QStringLiteral("VALUE");
            options.append(QCommandLineOption(parameter.name, parameter.caption.trimmed(), shape));
        }
    return options;
}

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

int RunReportCommand(int argc, char** argv)
{
    // Fonts for the PDF need the GUI library, and a chart the widgets', not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Vanta Tiltra 3.0 — ส่งออกรายงาน"));
    parser.addHelpOption();
    const QCommandLineOption report(QStringLiteral("report"), QStringLiteral("ชื่อรายงาน: ") + reportNames(),
                                    QStringLiteral("NAME"));
    const QCommandLineOption folder(QStringLiteral("data-folder"),
                                    QStringLiteral("โฟลเดอร์ข้อมูล (ค่าโดยปริยายจาก app_path.txt)"),
                                    QStringLiteral("FOLDER"));
    const QList<std::pair<QCommandLineOption, ExportFormat>> outputs = {
        {QCommandLineOption(QStringLiteral("pdf"), QStringLiteral("เขียนเป็น PDF"), QStringLiteral("OUT")),
         ExportFormat::Pdf},
        {QCommandLineOption(QStringLiteral("csv"), QStringLiteral("เขียนเป็น CSV (UTF-8)"),
                            QStringLiteral("OUT")),
         ExportFormat::Csv},
        {QCommandLineOption(QStringLiteral("xlsx"), QStringLiteral("เขียนเป็น XLSX"), QStringLiteral("OUT")),
         ExportFormat::Xlsx},
    };
    parser.addOptions({report, folder});
    for (const auto& [option, format] : outputs)
        parser.addOption(option);
    const QList<QCommandLineOption> parameters = parameterOptions();
    parser.addOptions(parameters);
    parser.process(app);

    QTextStream err(stderr);
    // A command that cannot mean what it says is refused before anything is read or written.
    const auto refuse = [&err](const QString& message) {
        err << message << Qt::endl;
        return 2;
    };
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("ไม่รู้จัก %1").arg(parser.positionalArguments().join(u' ')));
    const ReportDefinition* definition = FindReport(parser.value(report));
    if (!definition)
        return refuse(
            QStringLiteral("ไม่รู้จักรายงาน \"%1\" รายงานที่มี: %2").arg(parser.value(report), reportNames()));

    QString path;
    int outputCount = 0;
    for (const auto& [option, format] : outputs)
        if (parser.isSet(option)) {
            ++outputCount;
            path = parser.value(option);
            // The file is written in the form its option names, whatever its extension says.
            if (ExportFormatOf(path) != format)
                return refuse(QStringLiteral("แฟ้ม %1 ต้องลงท้ายด้วย .%2").arg(path, option.names().first()));
        }
    if (outputCount != 1 || path.trimmed().isEmpty())
        return refuse(QStringLiteral("ต้องระบุแฟ้มผลลัพธ์หนึ่งแฟ้ม: --pdf OUT, --csv OUT หรือ --xlsx OUT"));

    ReportValues values;
    for (const QCommandLineOption& option : parameters) {
        const QString name = option.names().first();
        const auto taken = std::find_if(definition->parameters.cbegin(), definition->parameters.cend(),
                                        [&name](const ReportParameter& p) { return p.name == name; });
        if (taken == definition->parameters.cend()) {
            if (parser.isSet(option))
                return refuse(QStringLiteral("รายงาน %1 ไม่มีตัวเลือก --%2").arg(definition->name, name));
            continue;
        }
        const ReportParameter& parameter = *taken;
        QString value;
        if (parser.isSet(option)) {
            value = parser.value(option);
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
    if (parser.isSet(folder)) {
        connectionSettings() = ConnectionSettings::forDataFolder(NormalisedDataFolder(parser.value(folder)));
    } else if (const auto error = LoadConnectionSettings(QDir::currentPath())) {
        err << *error << Qt::endl;
        return 1;
    }
    if (const auto refusal = RefuseDataFolderFile(path, connectionSettings().DataFolder))
        return refuse(*refusal);
    // A value the window reads from the database as it opens is read once the data folder is known.
    for (const ReportParameter& parameter : definition->parameters)
        if (parameter.fixed && parameter.initial && !parser.isSet(parameter.name))
            values.insert(parameter.name, parameter.initial());
    try {
        Connection connection;
        ReportRun run = RunReport(*definition, connection, values);
        connection.close();
        if (ExportFormatOf(path) == ExportFormat::Pdf)
            DrawReportChart(*definition, run);
        if (const auto error = ExportReport(*definition, run, path)) {
            err << *error << Qt::endl;
            return 1;
        }
    } catch (const DbError& error) {
        err << error.engineText() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace vt
