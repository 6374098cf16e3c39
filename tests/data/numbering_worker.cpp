// Saves documents on one series as fast as it can, as a second workstation would.
// Arguments: data folder, number of documents, head.
#include "data/connection.h"
#include "data/numbering.h"
#include "data/sql.h"
#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    vt::ConnectionSettings settings = vt::ConnectionSettings::forDataFolder(args.at(1));
    settings.LockTimeoutMs = 20000;
    const int count = args.at(2).toInt();
    const vt::NumberSeries series{QStringLiteral("invoice"), QStringLiteral("inv_no"), args.at(3)};

    vt::test::ScriptedDialogs dialogs;
    vt::Connection connection(settings);
    QTextStream err(stderr);
    for (int i = 0; i < count; ++i) {
        // Only the very first draw of the series asks; answer it every time to be safe.
        dialogs.answerInput(QStringLiteral("000001"));
        try {
            const auto number = vt::SaveWithNewNumber(connection, series, [&](const QString& n) {
                vt::Sql::insert(
                    connection, QStringLiteral("invoice"),
                    {{QStringLiteral("inv_no"), n}, {QStringLiteral("cust_name"), QStringLiteral("ทดสอบ")}});
            });
            if (!number) {
                err << "not saved: " << dialogs.texts().join(QLatin1Char('|')) << Qt::endl;
                return 1;
            }
        } catch (const vt::DbError& error) {
            err << "engine failure: " << error.engineText() << Qt::endl;
            return 1;
        }
    }
    return 0;
}
