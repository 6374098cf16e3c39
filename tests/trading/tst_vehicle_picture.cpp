/*
 * Checks two picture helpers. VehiclePictureFile turns a lot folder and a picture code into a path
 * directly under the folder's "picture" subfolder, or yields nothing when the code could reach
 * anywhere else. SafePictureName turns a source file path into a short name. The safeName cases
 * pass each name they produce back into VehiclePictureFile, so every name the second helper makes
 * must be one the first accepts.
 */
#include "trading/vehicle_picture.h"

#include <QtTest>

using namespace vt;

class TestVehiclePicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a code with whether it must resolve inside the picture folder. Dots within a
    // name are fine. Empty, blank, parent, absolute, nested, drive-prefixed and "." codes are all
    // refused, for both slash kinds.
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
            // The expected path is put into native separators before comparing, so on Windows the
            // slashes become backslashes. The second check makes sure the file's folder is the
            // picture folder itself and not one below it.
            QCOMPARE(*file, QDir::toNativeSeparators(QStringLiteral("/data/lot/picture/") + code));
            QCOMPARE(QFileInfo(*file).absolutePath(),
                     QDir::toNativeSeparators(QStringLiteral("/data/lot/picture")));
        }
    }

    // The rows show the naming rules. The extension always becomes lowercase ".jpg". Spaces,
    // brackets and inner dots become underscores. A source with no usable stem falls back to
    // "picture.jpg". A tone mark with no consonant before it is dropped, while marks that follow a
    // consonant are kept.
    void safeName_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("/cam/IMG_0001.JPG") << QStringLiteral("IMG_0001.jpg");
        QTest::newRow("spaces and brackets")
            << QStringLiteral("/a/รถ ขาว (1).png") << QStringLiteral("รถ_ขาว__1_.jpg");
        QTest::newRow("cut to the code's width")
            << QStringLiteral("/a/toyota-vios-2019-white.jpeg") << QStringLiteral("toyota-vios-.jpg");
        QTest::newRow("dots inside") << QStringLiteral("/a/a.b.c.png") << QStringLiteral("a_b_c.jpg");
        QTest::newRow("nothing usable") << QStringLiteral("/a/.png") << QStringLiteral("picture.jpg");
        QTest::newRow("thai vowels and tone marks kept")
            << QStringLiteral("/a/สีน้ำเงิน.jpg") << QStringLiteral("สีน้ำเงิน.jpg");
        QTest::newRow("leading tone mark") << QStringLiteral("/a/่ก.jpg") << QStringLiteral("ก.jpg");
    }

    void safeName()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        // The width bounds the whole name including the extension: "toyota-vios-" is 12 characters
        // plus ".jpg" makes 16.
        QCOMPARE(SafePictureName(source, 16), name);
        QVERIFY(VehiclePictureFile(QStringLiteral("/d/"), name).has_value());
    }
};

QTEST_GUILESS_MAIN(TestVehiclePicture)
#include "tst_vehicle_picture.moc"
