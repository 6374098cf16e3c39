#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QtTest>
#include <limits>

namespace vt::test {

// A control's object name, written in a test as a plain literal or as a QString.
struct ControlName
{
    ControlName(const char* name) : text(QString::fromUtf8(name)) {}
    ControlName(const QString& name) : text(name) {}
    QString text;
};

// Clicks, typing and Enter as the user gives them, on controls found by object name.
template <class T = QWidget> T* control(QWidget* window, const ControlName& name)
{
    auto* found = window->findChild<T*>(name.text);
    if (!found)
        qFatal("no control %s of the kind asked for", qPrintable(name.text));
    return found;
}

inline QLineEdit* lineEdit(QWidget* window, const ControlName& name)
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

inline void click(QWidget* window, const ControlName& name)
{
    auto* button = qobject_cast<QAbstractButton*>(control(window, name));
    QVERIFY2(button, qPrintable(name.text + QStringLiteral(" is no button")));
    click(button);
}

inline bool enabled(QWidget* window, const ControlName& name)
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
inline void type(QWidget* window, const ControlName& name, const QString& text)
{
    QLineEdit* edit = lineEdit(window, name);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    keyText(edit, text);
}

inline void pressEnter(QWidget* window, const ControlName& name)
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

// Grids read the way the user sees them: through the view's model, as displayed text.
inline QAbstractItemView* gridView(QWidget* window, const ControlName& name)
{
    return control<QAbstractItemView>(window, name);
}

// Grids hand their rows to the view a batch at a time as it scrolls; reading a row scrolls that far.
inline void reachRow(const QAbstractItemView* view, int row)
{
    QAbstractItemModel* model = view->model();
    while (row >= model->rowCount() && model->canFetchMore({}))
        model->fetchMore({});
}

inline QString cellText(const QAbstractItemView* view, int row, int column)
{
    reachRow(view, row);
    const QAbstractItemModel* model = view->model();
    return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

inline QString headerText(const QAbstractItemView* view, int column)
{
    return view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

inline QStringList columnTexts(const QAbstractItemView* view, int column)
{
    reachRow(view, std::numeric_limits<int>::max());
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts.append(cellText(view, row, column));
    return texts;
}

inline void clickCell(QAbstractItemView* view, int row, int column)
{
    reachRow(view, row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, column)).center());
}

} // namespace vt::test
