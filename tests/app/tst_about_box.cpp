#include "app/about_box.h"
#include "app/main_window.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

using namespace vt;

class TestAboutBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheProductAndClosesFromItsPicture()
    {
        QTemporaryDir working;
        QDir::setCurrent(working.path());
        test::ScriptedDialogs dialogs;
        TMainWindow main;
        main.show();
        main.findChild<QAction*>(QStringLiteral("m_about"))->trigger();
        QPointer<TAboutBox> box(main.findChild<TAboutBox*>());
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("Zoredavod"));
        QVERIFY(!(box->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        QStringList shown;
        for (const QLabel* label : box->findChildren<QLabel*>())
            shown.append(label->text());
        for (const QString& text :
             {QStringLiteral("Vanta Tiltra"), QStringLiteral("โปรแกรมบริหารเต็นท์ขายรถและให้เช่า"),
              QStringLiteral("VER 3.0")})
            QVERIFY2(shown.contains(text), qPrintable(text));

        // The link turns yellow under the mouse and white again over the panel.
        auto* link = box->findChild<QLabel*>(QStringLiteral("lbLink"));
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(link, &enter);
        QVERIFY(link->styleSheet().contains(QStringLiteral("yellow")));
        QWidget* panel = box->findChild<QWidget*>(QStringLiteral("pnTop"));
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        QVERIFY(link->styleSheet().contains(QStringLiteral("white")));

        auto* picture = box->findChild<QLabel*>(QStringLiteral("imClose"));
        QCOMPARE(picture->toolTip(), QStringLiteral("เลิก... ครับ"));
        QTest::mouseClick(picture, Qt::LeftButton);
        QTRY_VERIFY(box.isNull());
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
