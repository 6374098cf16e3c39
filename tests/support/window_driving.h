#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

namespace vt::test {

// The text a grid shows in a cell, read through its model whatever view shows it.
inline QString cellText(const QAbstractItemView* view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// Clicks, typing and Enter as the user gives them, on controls found by object name.
inline QWidget* control(QWidget* window, const QString& name)
{
    auto* widget = window->findChild<QWidget*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

inline QLineEdit* lineEdit(QWidget* window, const QString& name)
{
    QWidget* widget = control(window, name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit;
    return widget->findChild<QLineEdit*>(); // the text part of a drop-down
}

inline void click(QAbstractButton* button)
{
    QVERIFY2(button, "no button");
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName() + QStringLiteral(" is disabled")));
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void click(QWidget* window, const QString& name)
{
    auto* button = qobject_cast<QAbstractButton*>(control(window, name));
    QVERIFY2(button, qPrintable(name + QStringLiteral(" is no button")));
    click(button);
}

inline void click(QWidget* window, const char* name)
{
    click(window, QString::fromUtf8(name));
}

inline bool enabled(QWidget* window, const QString& name)
{
    return control(window, name)->isEnabled();
}

// Key presses carrying each character, so that Thai text is typed as well as Latin.
inline void keyText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Replaces a field's text by typing, as the user would after selecting it all.
inline void type(QWidget* window, const QString& name, const QString& text)
{
    QLineEdit* edit = lineEdit(window, name);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    keyText(edit, text);
}

inline void type(QWidget* window, const char* name, const QString& text)
{
    type(window, QString::fromUtf8(name), text);
}

inline void pressEnter(QWidget* window, const QString& name)
{
    QWidget* target = control(window, name);
    if (auto* edit = lineEdit(window, name))
        target = edit;
    QTest::keyClick(target, Qt::Key_Return);
}

inline QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {};
    // The text part of a drop-down stands for the drop-down.
    if (qobject_cast<QLineEdit*>(focus) && focus->objectName().isEmpty() && focus->parentWidget())
        return focus->parentWidget()->objectName();
    return focus->objectName();
}

inline void showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace vt::test
