// Another workstation drawing parts onto a repair job of a data folder.
//   repair_worker FOLDER hold JOB CODE QUANTITY     writes the line through the core inside a
//                                                   transaction left open: says "ready" and commits
//                                                   only when its input closes
//   repair_worker FOLDER window JOB CODE QUANTITY   draws the line through the parts drawing window,
//                                                   as a user would; says "shown STOCK" once the part
//                                                   is chosen
// Each answers one line "answer: written" or "answer: refused MESSAGES…".
#include "data/connection.h"
#include "data/connection_settings.h"
#include "service/parts_drawing_window.h"
#include "service/repair_jobs.h"
#include "support/scripted_dialogs.h"
#include "support/window_driving.h"

#include <QApplication>
#include <QTextStream>
#include <iostream>
#include <string>

using namespace vt;
using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

QString held(const QString& job, const QString& code, double quantity)
{
    Connection connection;
    Transaction transaction(connection);
    RepairLineInput line;
    line.partCode = code;
    line.partName = code;
    line.quantity = quantity;
    line.unitPrice = 100;
    line.taxRate = 7.0;
    const RepairLineOutcome outcome = WriteRepairLine(connection, u"0"_s, job, line);
    out << "ready" << Qt::endl;
    std::string input;
    while (std::getline(std::cin, input)) {
    }
    transaction.commit();
    return outcome == RepairLineOutcome::Written ? u"written"_s : u"refused"_s;
}

QString throughWindow(const QString& job, const QString& code, const QString& quantity)
{
    test::ScriptedDialogs dialogs;
    auto* drawing = new Tbetween(job, u"0"_s);
    test::showActive(drawing);
    test::click(drawing, u"addButton"_s);
    test::type(drawing, u"searchText"_s, code);
    test::pressEnter(drawing, u"searchText"_s);
    test::type(drawing, u"qty"_s, quantity);
    out << "shown " << test::lineEdit(drawing, u"stockBox"_s)->text() << Qt::endl;
    test::click(drawing, u"saveLine"_s);
    const QString answer = drawing->lineMode() == EditMode::Normal && dialogs.texts().isEmpty()
                               ? u"written"_s
                               : u"refused "_s + dialogs.texts().join(u'|');
    drawing->close();
    return answer;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 5)
        return 2;
    connectionSettings() = ConnectionSettings::forDataFolder(args.at(0));
    connectionSettings().LockTimeoutMs = 20000;
    try {
        const QString answer = args.at(1) == QLatin1String("hold")
                                   ? held(args.at(2), args.at(3), args.at(4).toDouble())
                                   : throughWindow(args.at(2), args.at(3), args.at(4));
        out << "answer: " << answer << Qt::endl;
    } catch (const DbError& error) {
        out << "answer: failed " << error.engineText() << Qt::endl;
    }
    return 0;
}
