#pragma once

#include <QAbstractItemView>
#include <QStringList>
#include <QtTest>
#include <limits>

namespace vt::test {

// Grids read the way the user sees them: through the view's model, as displayed text.
inline QAbstractItemView* gridView(QWidget* window, const QString& name)
{
    auto* view = window->findChild<QAbstractItemView*>(name);
    if (!view)
        qFatal("no grid %s", qPrintable(name));
    return view;
}

// Grids hand their rows to the view a batch at a time as it scrolls; reading a row scrolls that far.
inline void reachRow(QAbstractItemView* view, int row)
{
    QAbstractItemModel* model = view->model();
    while (row >= model->rowCount() && model->canFetchMore({}))
        model->fetchMore({});
}

inline QString cellText(QAbstractItemView* view, int row, int column)
{
    reachRow(view, row);
    const QAbstractItemModel* model = view->model();
    return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

inline QString headerText(QAbstractItemView* view, int column)
{
    return view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

inline QStringList columnTexts(QAbstractItemView* view, int column)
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
