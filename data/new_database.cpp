#include "data/new_database.h"

#include "data/connection.h"
#include "data/demo_data.h"
#include "data/password_hash.h"
#include "data/schema.h"
#include "data/sql.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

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

QImage placeholderLogo()
{
    QImage image(160, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    painter.drawEllipse(QRectF(10, 10, 140, 140));
    painter.setBrush(Qt::white);
    const QPointF vee[] = {{45, 50}, {65, 50}, {80, 100}, {95, 50}, {115, 50}, {88, 120}, {72, 120}};
    painter.drawPolygon(vee, 7);
    return image;
}

std::optional<QString> writeFolderFiles(const QString& folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("picture")))
        return QStringLiteral("ไม่สามารถสร้างโฟลเดอร์ %1").arg(dir.filePath(QStringLiteral("picture")));
    const QString picture = dir.filePath(QStringLiteral("picture/temp.jpg"));
    if (!QFile::exists(picture) && !placeholderPicture().save(picture, "JPG"))
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1").arg(picture);
    const QString logo = dir.filePath(QStringLiteral("logo.bmp"));
    if (!QFile::exists(logo) && !placeholderLogo().save(logo, "BMP"))
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1").arg(logo);
    QFile appPath(dir.filePath(QLatin1String(kAppPathFileName)));
    if (!appPath.open(QIODevice::WriteOnly | QIODevice::Truncate) || appPath.write(folder.toUtf8()) < 0)
        return QStringLiteral("ไม่สามารถเขียนแฟ้ม %1").arg(appPath.fileName());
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

QString normalisedDataFolder(const QString& folder)
{
    QString path = QDir(folder).absolutePath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QDir::toNativeSeparators(path);
}

void InsertInitialRows(Connection& connection, const QString& adminPassword)
{
    // The three settings rows share one row key, which the settings window updates them by.
    const QString rowKey = QStringLiteral("01");
    Sql::insert(connection, QStringLiteral("velmosys"),
                Values{{QStringLiteral("of_no"), rowKey},
                       {QStringLiteral("of_name"), QStringLiteral("ชื่อสถานประกอบการ")},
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
    Sql::insert(connection, QStringLiteral("scale"),
                Values{{QStringLiteral("scale1"), 1.0},
                       {QStringLiteral("scale2"), 5.0},
                       {QStringLiteral("scale3"), 10.0},
                       {QStringLiteral("scale4"), 20.0},
                       {QStringLiteral("scale5"), 50.0}});
    Sql::insert(connection, QStringLiteral("kalder"),
                Values{{QStringLiteral("usrname"), kDefaultAdminLogin},
                       {QStringLiteral("passwd"), HashPassword(adminPassword)},
                       {QStringLiteral("name"), QStringLiteral("ผู้ดูแลระบบ")},
                       {QStringLiteral("ac1"), 1}});
}

std::optional<QString> CreateNewDatabase(const QString& folderText, const NewDatabaseOptions& options)
{
    const QString folder = normalisedDataFolder(folderText);
    const QString databaseFile = folder + QLatin1String(kDatabaseFileName);
    if (QFile::exists(databaseFile) || QFile::exists(folder + QLatin1String(kPostgresFileName)))
        return QStringLiteral("มีฐานข้อมูลอยู่แล้วที่ %1 จะไม่เขียนทับ").arg(folder);
    if (!QDir().mkpath(folder))
        return QStringLiteral("ไม่สามารถสร้างโฟลเดอร์ %1").arg(folder);

    if (options.postgres) {
        writePostgresTarget(folder, *options.postgres);
    } else {
        QFile file(databaseFile);
        if (!file.open(QIODevice::NewOnly))
            return QStringLiteral("ไม่สามารถสร้างแฟ้ม %1 : %2").arg(databaseFile, file.errorString());
    }
    // Nothing half-made is left behind: on failure the new file goes again.
    auto discard = [&] {
        QFile::remove(options.postgres ? folder + QLatin1String(kPostgresFileName) : databaseFile);
    };

    try {
        Connection connection(ConnectionSettings::forDataFolder(folder));
        if (options.postgres && postgresHasTables(connection)) {
            connection.close();
            discard();
            return QStringLiteral("ฐานข้อมูล %1 บนเครื่องแม่ข่ายมีตารางอยู่แล้ว จะไม่เขียนทับ")
                .arg(options.postgres->database);
        }
        Transaction transaction(connection);
        for (const QString& statement : schemaStatements(connection.engine()))
            Sql::run(connection, statement);
        InsertInitialRows(connection, options.adminPassword);
        if (options.demo)
            InsertDemoData(connection);
        transaction.commit();
    } catch (const DbError& error) {
        discard();
        return QStringLiteral("สร้างฐานข้อมูลไม่สำเร็จ : %1").arg(error.engineText());
    }
    if (const auto error = writeFolderFiles(folder))
        return error;
    if (options.demo)
        return WriteDemoPictures(QDir(folder).filePath(QStringLiteral("picture")));
    return std::nullopt;
}

} // namespace vt
