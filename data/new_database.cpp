#include "data/new_database.h"

#include "data/connection.h"
#include "data/demo_data.h"
#include "data/schema.h"
#include "data/sql.h"
#include "data/tax_identity.h"
#include "data/users.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace vt {

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// A grey car outline: shown wherever a vehicle has no photograph of its own.
QImage placeholderPicture()
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0xe8, 0xe8, 0xe8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 6));
    painter.setBrush(QColor(0xc8, 0xc8, 0xc8));
    painter.drawRoundedRect(QRectF(40, 110, 240, 60), 14, 14);
    painter.drawRoundedRect(QRectF(90, 70, 130, 50), 12, 12);
    painter.setBrush(QColor(0x70, 0x70, 0x70));
    painter.drawEllipse(QPointF(95, 172), 22, 22);
    painter.drawEllipse(QPointF(225, 172), 22, 22);
    return image;
}

// White until the owner chooses their own: nothing of ours may print on the owner's tax invoices.
QImage placeholderLogo()
{
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The folder's own files, written into `stage`; app_path.txt names the folder they will live in.
std::optional<QString> writeFolderFiles(const QString& stage, const QString& folder, bool demo)
{
    QDir dir(stage);
    if (!dir.mkpath(QStringLiteral("picture")))
        return QStringLiteral("ไม่สามารถสร้างโฟลเดอร์ %1").arg(dir.filePath(QStringLiteral("picture")));
    const QString picture = dir.filePath(QStringLiteral("picture/temp.jpg"));
    if (!placeholderPicture().save(picture, "JPG"))
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1").arg(picture);
    const QString logo = dir.filePath(QStringLiteral("logo.bmp"));
    if (!placeholderLogo().save(logo, "BMP"))
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1").arg(logo);
    QFile appPath(dir.filePath(QLatin1String(kAppPathFileName)));
    if (!appPath.open(QIODevice::WriteOnly | QIODevice::Truncate) || appPath.write(folder.toUtf8()) < 0 ||
        !appPath.flush())
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1 : %2").arg(appPath.fileName(), appPath.errorString());
    appPath.close();
    if (demo)
        return WriteDemoPictures(dir.filePath(QStringLiteral("picture")));
    return std::nullopt;
}

// Moves what was built in `from` into `to`, leaving out the database `last` and its companions. A file the
// folder already has is kept (the owner's own logo and photographs), except app_path.txt, which must name
// this folder.
std::optional<QString> moveIntoPlace(const QString& from, const QString& to, const QString& last)
{
    const QDir source(from);
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        // The database, and the journal it has while its transaction is open.
        if (!last.isEmpty() && name.startsWith(last))
            continue;
        const QString target = QDir(to).filePath(name);
        const QFileInfo existing(target);
        if (entry.isDir() && existing.exists()) {
            if (!existing.isDir())
                return QStringLiteral("ไม่สามารถสร้างโฟลเดอร์ %1").arg(target);
            if (const auto error = moveIntoPlace(entry.filePath(), target, QString()))
                return error;
            continue;
        }
        if (existing.exists() || existing.isSymLink()) {
            if (name != QLatin1String(kAppPathFileName))
                continue;
            if (!QFile::remove(target))
                return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1").arg(target);
        }
        if (!QDir().rename(entry.filePath(), target))
            return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1").arg(target);
    }
    return std::nullopt;
}

bool postgresHasTables(Connection& connection)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select count(*) as n from information_schema.tables "))
            .add(QStringLiteral(" where table_schema = current_schema() and table_name = 'velmosys' "))
            .open();
    return rows.number(0, QStringLiteral("n")) > 0;
}

} // namespace

QString NormalisedDataFolder(const QString& folder)
{
    QString path = QDir(folder).absolutePath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QDir::toNativeSeparators(path);
}

QList<std::pair<QString, QString>> DefaultVehicleTypes()
{
    return {{QStringLiteral("01"), QStringLiteral("รถเก๋ง")},
            {QStringLiteral("02"), QStringLiteral("รถกระบะ")},
            {QStringLiteral("03"), QStringLiteral("รถตู้")},
            {QStringLiteral("04"), QStringLiteral("รถจักรยานยนต์")},
            {QStringLiteral("05"), QStringLiteral("รถอเนกประสงค์ (SUV/PPV)")},
            {QStringLiteral("06"), QStringLiteral("รถบรรทุก")},
            {QStringLiteral("07"), QStringLiteral("รถโดยสาร")}};
}

void InsertInitialRows(Connection& connection, const QString& adminPassword)
{
    // The three settings rows share one row key, which the settings window updates them by.
    const QString rowKey = QStringLiteral("01");
    Sql::insert(connection, QStringLiteral("velmosys"),
                Values{{QStringLiteral("of_no"), rowKey},
                       {QStringLiteral("of_name"), kPlaceholderCompanyName},
                       {QStringLiteral("of_add1"), QString()},
                       {QStringLiteral("of_add4"), QStringLiteral("กรุงเทพมหานคร")},
                       {QStringLiteral("line1"), QStringLiteral("1")},
                       {QStringLiteral("line4"), QStringLiteral("0")},
                       {QStringLiteral("line5"), QStringLiteral("0")},
                       {QStringLiteral("view1"), QStringLiteral("0")},
                       {QStringLiteral("prn_top"), 10.0},
                       {QStringLiteral("prn_left"), 10.0},
                       {QStringLiteral("have_vat"), QStringLiteral("0")},
                       {QStringLiteral("type_vat"), QStringLiteral("0")}});
    Sql::insert(connection, QStringLiteral("rent_sys"),
                Values{{QStringLiteral("of_no"), rowKey},
                       {QStringLiteral("business"), QStringLiteral("2")},
                       {QStringLiteral("busi_name"), QStringLiteral("พาหนะ")},
                       {QStringLiteral("prefix1"), QStringLiteral("RENT")},
                       {QStringLiteral("prefix2"), QStringLiteral("RETN")},
                       {QStringLiteral("prefix3"), QStringLiteral("BUYV")},
                       {QStringLiteral("prefix4"), QStringLiteral("SLRX")},
                       {QStringLiteral("prefix5"), QStringLiteral("FINE")},
                       {QStringLiteral("prefix6"), QStringLiteral("CRNT")},
                       {QStringLiteral("prefix7"), QStringLiteral("DBNT")},
                       {QStringLiteral("prefix8"), QStringLiteral("BOOK")},
                       {QStringLiteral("line1"), QStringLiteral("1")},
                       {QStringLiteral("line2"), QStringLiteral("0")},
                       {QStringLiteral("line3"), QStringLiteral("0")},
                       {QStringLiteral("line4"), QStringLiteral("0")},
                       {QStringLiteral("head1"), QStringLiteral("สัญญาเช่ารถยนต์")},
                       {QStringLiteral("head2"), QStringLiteral("ใบรับคืนรถยนต์")},
                       {QStringLiteral("head3"), QStringLiteral("ใบเสร็จรับเงินค่าปรับ")},
                       {QStringLiteral("foot1"), QStringLiteral("ผู้เช่าได้ตรวจสภาพรถเรียบร้อยแล้วก่อนรับรถ")},
                       {QStringLiteral("foot2"), QStringLiteral("ขอบคุณที่ใช้บริการ")},
                       {QStringLiteral("foot3"), QStringLiteral("ค่าปรับคิดตามจำนวนวันที่คืนเกินกำหนด")},
                       {QStringLiteral("view1"), QStringLiteral("0")},
                       {QStringLiteral("view2"), QStringLiteral("0")},
                       {QStringLiteral("com_port"), QStringLiteral("0")},
                       {QStringLiteral("line8"), QStringLiteral("0")},
                       {QStringLiteral("skin_rent"), QStringLiteral("0")},
                       {QStringLiteral("cash_drawer"), QStringLiteral("0")},
                       {QStringLiteral("paper_sale"), QStringLiteral("0")}});
    Sql::insert(connection, QStringLiteral("sevrsys"),
                Values{{QStringLiteral("of_no"), rowKey},
                       {QStringLiteral("prefix3"), QStringLiteral("BUYP")},
                       {QStringLiteral("prefix9"), QStringLiteral("SERV")},
                       {QStringLiteral("catagory"), QStringLiteral("0")},
                       {QStringLiteral("f_per1"), QStringLiteral("0")},
                       {QStringLiteral("blank"), 0},
                       {QStringLiteral("remark1"), QStringLiteral("รับประกันงานซ่อม 30 วัน")},
                       {QStringLiteral("prn_top"), 10.0},
                       {QStringLiteral("prn_left"), 10.0}});
    // Tax invoices are issued from the head office until the settings say otherwise.
    Sql::insert(connection, QStringLiteral("company_tax"),
                Values{{QStringLiteral("of_no"), rowKey}, {QStringLiteral("branch"), kHeadOfficeBranch}});
    Sql::insert(connection, QStringLiteral("scale"),
                Values{{QStringLiteral("scale1"), 1.0},
                       {QStringLiteral("scale2"), 5.0},
                       {QStringLiteral("scale3"), 10.0},
                       {QStringLiteral("scale4"), 20.0},
                       {QStringLiteral("scale5"), 50.0}});
    for (const auto& [code, name] : DefaultVehicleTypes())
        Sql::insert(connection, QStringLiteral("type"),
                    Values{{QStringLiteral("type_no"), code}, {QStringLiteral("type_name"), name}});
    Sql::insert(connection, QStringLiteral("kalder"),
                Values{{QStringLiteral("usrname"), kDefaultAdminLogin},
                       {QStringLiteral("passwd"), StoredPasswordHash(adminPassword)},
                       {QStringLiteral("name"), QStringLiteral("ผู้ดูแลระบบ")},
                       {QStringLiteral("ac1"), 1}});
}

std::optional<QString> CreateNewDatabase(const QString& folderText, const NewDatabaseOptions& options)
{
    if (folderText.trimmed().isEmpty())
        return new_database_texts::kNoFolder;
    if (options.adminPassword.isEmpty())
        return new_database_texts::kEmptyPassword;
    const QString folder = NormalisedDataFolder(folderText);
    const QString databaseName = QLatin1String(options.postgres ? kPostgresFileName : kDatabaseFileName);
    if (QFile::exists(folder + QLatin1String(kDatabaseFileName)) ||
        QFile::exists(folder + QLatin1String(kPostgresFileName)))
        return QStringLiteral("มีฐานข้อมูลอยู่แล้วที่ %1 จะไม่เขียนทับ").arg(folder);
    const bool folderIsNew = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder))
        return QStringLiteral("ไม่สามารถสร้างโฟลเดอร์ %1").arg(folder);

    // Everything is built under a hidden folder inside the data folder (one file system, so moving
    // is renaming) and the database goes into place last: whatever stops the work on the way (a
    // full disk, a file that cannot be written, the process being killed) leaves no database, and
    // running the command again starts afresh.
    QTemporaryDir staging(folder + QStringLiteral(".vt-new-XXXXXX"));
    const auto failed = [&](const QString& error) -> std::optional<QString> {
        staging.remove();
        if (folderIsNew)
            QDir().rmdir(folder); // only when it is still empty
        return error;
    };
    if (!staging.isValid())
        return failed(QStringLiteral("ไม่สามารถเขียนในโฟลเดอร์ %1 : %2").arg(folder, staging.errorString()));
    const QString stage = QDir::toNativeSeparators(staging.path() + QLatin1Char('/'));
    if (const auto error = writeFolderFiles(stage, folder, options.demo))
        return failed(*error);

    if (options.postgres) {
        WritePostgresTarget(stage, *options.postgres);
    } else {
        QFile file(stage + databaseName);
        if (!file.open(QIODevice::NewOnly))
            return failed(QStringLiteral("ไม่สามารถสร้างแฟ้ม %1 : %2").arg(file.fileName(), file.errorString()));
    }
    // The connection is gone before anything is removed or renamed.
    const auto build = [&]() -> std::optional<QString> {
        Connection connection(ConnectionSettings::forDataFolder(stage));
        if (options.postgres && postgresHasTables(connection))
            return QStringLiteral("ฐานข้อมูล %1 บนเครื่องแม่ข่ายมีตารางอยู่แล้ว จะไม่เขียนทับ")
                .arg(options.postgres->database);
        // On PostgreSQL the tables are made in this one transaction too: a failure leaves the server
        // database as empty as it was.
        Transaction transaction(connection);
        for (const QString& statement : SchemaStatements(connection.engine()))
            Sql::run(connection, statement);
        AddBookingExclusion(connection);
        InsertInitialRows(connection, options.adminPassword);
        if (options.demo)
            InsertDemoData(connection);
        // The folder's other files go first, while the database can still be given up.
        if (const auto error = moveIntoPlace(stage, folder, databaseName))
            return error;
        transaction.commit();
        return std::nullopt;
    };
    try {
        if (const auto error = build())
            return failed(*error);
    } catch (const DbError& error) {
        return failed(QStringLiteral("สร้างฐานข้อมูลไม่สำเร็จ : %1").arg(error.engineText()));
    }
    // Renaming never replaces: a database made meanwhile by someone else stays theirs.
    if (!QFile::rename(stage + databaseName, folder + databaseName))
        return failed(QStringLiteral("ไม่สามารถเขียนแฟ้ม %1").arg(folder + databaseName));
    return std::nullopt;
}

} // namespace vt
