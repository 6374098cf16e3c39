#include "trading/vehicle_picture.h"

#include <QtTest>

using namespace vt;

class TestVehiclePicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureFile_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("inside");
        QTest::newRow("bare name") << QStringLiteral("car01.jpg") << true;
        QTest::newRow("thai name with spaces") << QStringLiteral("รถ ขาว.jpg") << true;
        QTest::newRow("dots inside a name") << QStringLiteral("a..b.jpg") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank") << QStringLiteral("   ") << false;
        QTest::newRow("parent") << QStringLiteral("..") << false;
        QTest::newRow("parent then file") << QStringLiteral("../dat_rent.abs") << false;
        QTest::newRow("windows parent") << QStringLiteral("..\\logo.bmp") << false;
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
        QTest::newRow("sub folder") << QStringLiteral("sub/car.jpg") << false;
        QTest::newRow("drive") << QStringLiteral("C:car.jpg") << false;
        QTest::newRow("current folder") << QStringLiteral(".") << false;
    }

    void pictureFile()
    {
        QFETCH(QString, code);
        QFETCH(bool, inside);
        const QString folder = QStringLiteral("/data/lot/");
        const auto file = VehiclePictureFile(folder, code);
        QCOMPARE(file.has_value(), inside);
        if (inside) {
            QCOMPARE(*file, QDir::toNativeSeparators(QStringLiteral("/data/lot/picture/") + code));
            QCOMPARE(QFileInfo(*file).absolutePath(),
                     QDir::toNativeSeparators(QStringLiteral("/data/lot/picture")));
        }
    }
};

QTEST_GUILESS_MAIN(TestVehiclePicture)
#include "tst_vehicle_picture.moc"
