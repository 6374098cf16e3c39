#include "app/command_line.h"

#include "app/report_list.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace vt {

namespace {

using Command = CommandLine::Command;

struct OptionSpec
{
    QString name;
    QString valueName; // empty: a flag
    QString thai;
    QString english;
    // The commands the option belongs to; a command's own option names it alone.
    std::vector<Command> commands;
    bool startsCommand = false;
};

const QString kProgram = QStringLiteral("vanta-tiltra");

QString commandOption(Command command)
{
    switch (command) {
    case Command::InitDatabase:
        return QStringLiteral("--init-database");
    case Command::PrintPdf:
        return QStringLiteral("--print-pdf");
    case Command::Print:
        return QStringLiteral("--print");
    case Command::Report:
        return QStringLiteral("--report");
    case Command::Backup:
        return QStringLiteral("--backup");
    case Command::Restore:
        return QStringLiteral("--restore");
    case Command::ReadIdCard:
        return QStringLiteral("--read-id-card");
    case Command::ETax:
        return QStringLiteral("--etax");
    default:
        return {};
    }
}

// Qt's own options for a windowed program (-platform offscreen, -style fusion, …), taken so that
// the windows start as Qt would start them; no command takes them.
const QStringList kWindowValueOptions = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowtitle"),
    QStringLiteral("qwindowicon"),     QStringLiteral("style"),
    QStringLiteral("stylesheet"),      QStringLiteral("session"),
    QStringLiteral("display"),         QStringLiteral("geometry")};
const QStringList kWindowFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount")};

std::vector<OptionSpec> optionSpecs()
{
    std::vector<OptionSpec> specs = {
        {QStringLiteral("init-database"),
         QStringLiteral("FOLDER"),
         QStringLiteral("สร้างฐานข้อมูลใหม่ในโฟลเดอร์ข้อมูล"),
         QStringLiteral("create a new database in a data folder"),
         {Command::InitDatabase},
         true},
        {QStringLiteral("demo"),
         {},
         QStringLiteral("ใส่ข้อมูลตัวอย่าง"),
         QStringLiteral("fill it with sample data"),
         {Command::InitDatabase}},
        {QStringLiteral("admin-password"),
         QStringLiteral("PASSWORD"),
         QStringLiteral("รหัสผ่านของผู้ดูแลระบบ admin (หรือ VT_ADMIN_PASSWORD)"),
         QStringLiteral("the admin's password (or VT_ADMIN_PASSWORD)"),
         {Command::InitDatabase}},
        {QStringLiteral("postgres-host"),
         QStringLiteral("HOST"),
         QStringLiteral("เครื่องแม่ข่าย PostgreSQL"),
         QStringLiteral("PostgreSQL host"),
         {Command::InitDatabase}},
        {QStringLiteral("postgres-port"),
         QStringLiteral("PORT"),
         QStringLiteral("พอร์ต (5432)"),
         QStringLiteral("port (5432)"),
         {Command::InitDatabase}},
        {QStringLiteral("postgres-database"),
         QStringLiteral("NAME"),
         QStringLiteral("ชื่อฐานข้อมูลบนเครื่องแม่ข่าย"),
         QStringLiteral("database on the server"),
         {Command::InitDatabase}},
        {QStringLiteral("postgres-user"),
         QStringLiteral("USER"),
         QStringLiteral("ผู้ใช้บนเครื่องแม่ข่าย"),
         QStringLiteral("server user"),
         {Command::InitDatabase}},
        {QStringLiteral("print-pdf"),
         QStringLiteral("NUMBER"),
         QStringLiteral("เขียนใบสำคัญขาย ใบวางบิล ใบเช่า ใบคืน ใบปรับ หรือใบสั่งซ่อมเป็น PDF"),
         QStringLiteral("write a sale, bill, rental, return, fine or repair job as PDF"),
         {Command::PrintPdf},
         true},
        {QStringLiteral("print"),
         QStringLiteral("NUMBER"),
         QStringLiteral("พิมพ์ใบสำคัญขาย ใบวางบิล ใบเช่า ใบคืน ใบปรับ หรือใบสั่งซ่อมที่เครื่องพิมพ์"),
         QStringLiteral("print a sale, bill, rental, return, fine or repair job on a printer"),
         {Command::Print},
         true},
        {QStringLiteral("printer"),
         QStringLiteral("QUEUE"),
         QStringLiteral("เครื่องพิมพ์ (ค่าโดยปริยายตามข้อมูลระบบของเครื่องนี้ หรือเครื่องพิมพ์หลัก)"),
         QStringLiteral("the printer (default: the one set on this workstation, else the default printer)"),
         {Command::Print}},
        {QStringLiteral("copy"),
         QStringLiteral("1|2"),
         QStringLiteral("1 ใบส่งของ/ใบกำกับภาษี หรือใบวางบิล, 2 ใบเสร็จรับเงิน"),
         QStringLiteral("1 delivery order/tax invoice or billing note, 2 receipt"),
         {Command::PrintPdf, Command::Print}},
        {QStringLiteral("layout"),
         QStringLiteral("NAME"),
         QStringLiteral(
             "แบบฟอร์ม: TPrnDO8, TPrnDO9, TPrnDO9s, TPrnDO2, TPrnDO1, TPrnRent1, TPrnRent3, TPrnRent2, "
             "TPrnReturn_novat, TPrnRent4, TPrnFine1, TPrnFine3"),
         QStringLiteral("the form instead of the one in the settings"),
         {Command::PrintPdf, Command::Print}},
        {QStringLiteral("report"),
         QStringLiteral("NAME"),
         QStringLiteral("ส่งออกรายงานตามชื่อ"),
         QStringLiteral("export a report by its name"),
         {Command::Report},
         true},
        {QStringLiteral("csv"),
         QStringLiteral("OUT"),
         QStringLiteral("เขียนเป็น CSV (UTF-8)"),
         QStringLiteral("write CSV (UTF-8)"),
         {Command::Report}},
        {QStringLiteral("xlsx"),
         QStringLiteral("OUT"),
         QStringLiteral("เขียนเป็น XLSX"),
         QStringLiteral("write XLSX"),
         {Command::Report}},
        {QStringLiteral("pdf"),
         QStringLiteral("OUT"),
         QStringLiteral("เขียนเป็น PDF (e-Tax: PDF/A-3 ที่มี XML แนบอยู่ภายใน)"),
         QStringLiteral("write PDF (e-Tax: PDF/A-3 with the XML inside)"),
         {Command::Report, Command::ETax}},
        {QStringLiteral("etax"),
         QStringLiteral("NUMBER"),
         QStringLiteral("เขียนเอกสารภาษีเป็น XML ตามมาตรฐาน e-Tax Invoice & e-Receipt (ตรวจก่อนเขียน)"),
         QStringLiteral("write a tax document as e-Tax Invoice & e-Receipt XML (checked first)"),
         {Command::ETax},
         true},
        {QStringLiteral("sign"),
         QStringLiteral("CERT.p12"),
         QStringLiteral("ลงลายมือชื่อด้วยใบรับรองนี้ (รหัสผ่านถามที่หน้าจอ หรือจาก VT_CERT_PASSWORD)"),
         QStringLiteral("sign with this certificate (password asked, or VT_CERT_PASSWORD)"),
         {Command::ETax}},
        {QStringLiteral("backup"),
         QStringLiteral("OUT"),
         QStringLiteral("สำรองฐานข้อมูล รูปภาพ และโลโก้ เป็นโฟลเดอร์ใหม่ที่ลงวันที่ไว้ใน OUT"),
         QStringLiteral("back up the database, photos and logo into a new dated folder inside OUT"),
         {Command::Backup},
         true},
        {QStringLiteral("restore"),
         QStringLiteral("BACKUP"),
         QStringLiteral("กู้คืนข้อมูลสำรอง (ข้อมูลปัจจุบันถูกเก็บสำรองไว้ก่อน)"),
         QStringLiteral("restore a backup (the current data is backed up first)"),
         {Command::Restore},
         true},
        {QStringLiteral("read-id-card"),
         {},
         QStringLiteral("อ่านบัตรประชาชนในเครื่องอ่านบัตร พิมพ์ข้อมูลบนบัตร (ไม่รวมรูป) เป็น JSON"),
         QStringLiteral("read the Thai ID card in the reader and print its fields (not the photo) as JSON"),
         {Command::ReadIdCard},
         true},
        {QStringLiteral("data-folder"),
         QStringLiteral("FOLDER"),
         QStringLiteral("โฟลเดอร์ข้อมูล (ค่าโดยปริยายจาก app_path.txt)"),
         QStringLiteral("data folder (default: app_path.txt)"),
         {Command::PrintPdf, Command::Print, Command::Report, Command::Backup, Command::Restore, Command::ETax}},
    };
    // Every parameter of every report is an option of the report command, each name once, with the
    // reports that take it.
    for (const ReportDefinition* report : Reports())
        for (const ReportParameter& parameter : report->parameters) {
            const auto known = std::find_if(specs.begin(), specs.end(), [&parameter](const OptionSpec& spec) {
                return spec.name == parameter.name;
            });
            if (known != specs.end()) {
                if (known->startsCommand || !known->english.startsWith(QLatin1String("for ")))
                    continue;
                known->english += QStringLiteral(", ") + report->name;
                continue;
            }
            QString valueName = QStringLiteral("VALUE");
            QString thai = parameter.caption.trimmed();
            switch (parameter.kind) {
            case ReportParameter::Kind::Date:
                valueName = QStringLiteral("DD/MM/YYYY");
                thai = QStringLiteral("วันที่ วว/ดด/ปปปป ปี พ.ศ.");
                break;
            case ReportParameter::Kind::Month:
                valueName = QStringLiteral("MM/YYYY");
                thai = QStringLiteral("เดือน ดด/ปปปป ปี พ.ศ.");
                break;
            case ReportParameter::Kind::Choice:
                thai = (thai.isEmpty() ? QString() : thai + QStringLiteral(": ")) +
                       parameter.choices.join(QStringLiteral(" | "));
                break;
            case ReportParameter::Kind::Text:
                break;
            }
            specs.push_back(
                {parameter.name, valueName, thai, QStringLiteral("for ") + report->name, {Command::Report}});
        }
    return specs;
}

QString seeHelp()
{
    return QStringLiteral(" (ดู / see: %1 --help)").arg(kProgram);
}

QString optionInError(const QString& errorText)
{
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    const auto match = quoted.match(errorText);
    QString name = match.hasMatch() ? match.captured(1) : errorText;
    if (!name.startsWith(u'-'))
        name.prepend(QStringLiteral("--"));
    return name;
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine result;
    const auto refuse = [&result](const QString& message) {
        result.command_ = Command::Refused;
        result.refusal_ = message + seeHelp();
        result.values_.clear();
        result.positional_.clear();
        return result;
    };
    if (arguments.size() <= 1)
        return result;

    const std::vector<OptionSpec> specs = optionSpecs();
    QCommandLineParser parser;
    // "-platform offscreen" is one option, as Qt's own programs take it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("v"), QStringLiteral("version")}));
    for (const OptionSpec& spec : specs)
        parser.addOption(spec.valueName.isEmpty() ? QCommandLineOption(spec.name)
                                                  : QCommandLineOption(spec.name, QString(), spec.valueName));
    for (const QString& name : kWindowValueOptions)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("VALUE")));
    for (const QString& name : kWindowFlags)
        parser.addOption(QCommandLineOption(name));

    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            return refuse(QStringLiteral("ไม่รู้จักตัวเลือก %1%2 / unknown option")
                              .arg(arguments.contains(QStringLiteral("-") + name) ? QStringLiteral("-")
                                                                                  : QStringLiteral("--"),
                                   name));
        }
        const QString errorText = parser.errorText();
        const QString name = optionInError(errorText);
        if (errorText.startsWith(QLatin1String("Missing value")))
            return refuse(QStringLiteral("ตัวเลือก %1 ต้องมีค่าตามหลัง / missing value").arg(name));
        if (errorText.startsWith(QLatin1String("Unexpected value")))
            return refuse(QStringLiteral("ตัวเลือก %1 ไม่รับค่า / takes no value").arg(name));
        return refuse(errorText);
    }
    if (parser.isSet(QStringLiteral("help"))) {
        result.command_ = Command::Help;
        return result;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        result.command_ = Command::Version;
        return result;
    }

    QStringList commands;
    for (const OptionSpec& spec : specs)
        if (spec.startsCommand && parser.isSet(spec.name)) {
            commands.append(QStringLiteral("--") + spec.name);
            result.command_ = spec.commands.front();
        }
    if (commands.size() > 1)
        return refuse(QStringLiteral("ใช้ %1 พร้อมกันไม่ได้ / one command at a time")
                          .arg(commands.join(QStringLiteral(" กับ "))));

    for (const OptionSpec& spec : specs) {
        if (!parser.isSet(spec.name))
            continue;
        const bool belongs =
            std::find(spec.commands.cbegin(), spec.commands.cend(), result.command_) != spec.commands.cend();
        if (!belongs) {
            QStringList owners;
            for (Command owner : spec.commands)
                owners.append(commandOption(owner));
            return refuse(QStringLiteral("ตัวเลือก --%1 ใช้ได้กับ %2 เท่านั้น / not for this command")
                              .arg(spec.name, owners.join(QStringLiteral(", "))));
        }
        result.values_.insert(spec.name, spec.valueName.isEmpty() ? QString() : parser.value(spec.name));
    }
    if (result.command_ != Command::Windows)
        for (const QString& name : kWindowValueOptions + kWindowFlags)
            if (parser.isSet(name))
                return refuse(QStringLiteral("ตัวเลือก -%1 ใช้ได้เมื่อเปิดหน้าต่างโปรแกรมเท่านั้น / not for this command")
                                  .arg(name));

    result.positional_ = parser.positionalArguments();
    const int positionalTaken =
        result.command_ == Command::PrintPdf || result.command_ == Command::ETax ? 1 : 0;
    if (result.positional_.size() > positionalTaken)
        return refuse(
            QStringLiteral("ไม่รู้จัก %1 / unexpected argument").arg(result.positional_.value(positionalTaken)));
    if (result.positional_.size() < positionalTaken)
        return refuse(result.command_ == Command::ETax
                          ? QStringLiteral("--etax ต้องระบุแฟ้ม XML ที่จะเขียน / missing OUT.xml")
                          : QStringLiteral("--print-pdf ต้องระบุแฟ้ม PDF ที่จะเขียน / missing OUT.pdf"));
    return result;
}

QString CommandLineHelp()
{
    const std::vector<OptionSpec> specs = optionSpecs();
    QString text;
    const auto line = [&text](const QString& s = QString()) { text += s + u'\n'; };
    const auto optionLines = [&](Command command) {
        for (const OptionSpec& spec : specs) {
            if (std::find(spec.commands.cbegin(), spec.commands.cend(), command) == spec.commands.cend())
                continue;
            QString head = QStringLiteral("  --") + spec.name;
            if (!spec.valueName.isEmpty())
                head += u' ' + spec.valueName;
            line(head.leftJustified(34) + spec.thai);
            line(QString(34, u' ') + spec.english);
        }
    };
    line(CommandLineVersion());
    line(QStringLiteral("โปรแกรมบริหารเต็นท์ขายรถและให้เช่า / a business program for Thai used-car lots"));
    line();
    line(QStringLiteral("%1").arg(kProgram));
    line(QStringLiteral("    เปิดหน้าต่างโปรแกรมกับโฟลเดอร์ข้อมูลใน app_path.txt / start the windows"));
    line();
    line(QStringLiteral("%1 --init-database FOLDER [ตัวเลือก / options]").arg(kProgram));
    optionLines(Command::InitDatabase);
    line(QStringLiteral("  ตัวอย่าง / example: %1 --init-database ~/Tiltra/ --demo").arg(kProgram));
    line();
    line(QStringLiteral("%1 --print-pdf NUMBER OUT.pdf [ตัวเลือก / options]").arg(kProgram));
    optionLines(Command::PrintPdf);
    line(QStringLiteral("  ตัวอย่าง / example: %1 --print-pdf SLRX1000001 invoice.pdf --copy 2").arg(kProgram));
    line();
    line(QStringLiteral("%1 --print NUMBER [ตัวเลือก / options]").arg(kProgram));
    optionLines(Command::Print);
    line(QStringLiteral("  ตัวอย่าง / example: %1 --print SLRX1000001 --copy 2 --printer office-laser").arg(kProgram));
    line();
    line(QStringLiteral("%1 --report NAME (--csv|--xlsx|--pdf OUT) [พารามิเตอร์ / parameters]").arg(kProgram));
    QStringList names;
    for (const ReportDefinition* report : Reports())
        names.append(report->name);
    line(QStringLiteral("  รายงาน / reports: ") + names.join(QStringLiteral(", ")));
    optionLines(Command::Report);
    line(QStringLiteral("  ตัวอย่าง / example: %1 --report TsTax2 --month 03/2567 --xlsx sales-tax.xlsx")
             .arg(kProgram));
    line();
    line(QStringLiteral("%1 --backup OUT [--data-folder FOLDER]").arg(kProgram));
    optionLines(Command::Backup);
    line(QStringLiteral("  ตัวอย่าง / example: %1 --backup /media/usb/tiltra").arg(kProgram));
    line();
    line(QStringLiteral("%1 --restore BACKUP [--data-folder FOLDER]").arg(kProgram));
    optionLines(Command::Restore);
    line(QStringLiteral("  ตัวอย่าง / example: %1 --restore /media/usb/tiltra/backup-2569-03-31_180000")
             .arg(kProgram));
    line();
    line(QStringLiteral("%1 --read-id-card").arg(kProgram));
    optionLines(Command::ReadIdCard);
    line();
    line(QStringLiteral("%1 --etax NUMBER OUT.xml [--pdf OUT.pdf] [--sign CERT.p12] [--data-folder FOLDER]").arg(kProgram));
    optionLines(Command::ETax);
    line(QStringLiteral("  ตัวอย่าง / example: VT_CERT_PASSWORD=… %1 --etax SLRX2000001 invoice.xml --pdf invoice.pdf "
                        "--sign company.p12")
             .arg(kProgram));
    line();
    line(QStringLiteral("  -h, --help                        ข้อความนี้ / this text"));
    line(QStringLiteral("  -v, --version                     รุ่นของโปรแกรม / the program's version"));
    line();
    line(QStringLiteral("รหัสการจบ / exit codes: 0 สำเร็จ / done; 1 ไม่พบข้อมูล เขียนผลไม่ได้ หรือเครื่องพิมพ์ไม่รับงาน / nothing found, "
                        "output failed or the printer refused the job; 2 คำสั่งไม่ถูกต้อง ไม่ได้เขียนอะไร / refused, nothing written"));
    return text;
}

QString CommandLineVersion()
{
    return QStringLiteral("Vanta Tiltra " VT_VERSION);
}

} // namespace vt
