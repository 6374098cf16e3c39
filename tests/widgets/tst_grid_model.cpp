#include "data/connection.h"
#include "data/sql.h"
#include "support/test_database.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTableView>
#include <QtTest>

using namespace vt;

namespace {

const GridColumns kColumns = {
    {QStringLiteral("เลขที่"), QStringLiteral("no"), QStringLiteral("#,##0"), Qt::AlignRight | Qt::AlignVCenter,
     6},
    {QStringLiteral("ชื่อ"), QStringLiteral("name"), {}, Qt::AlignLeft | Qt::AlignVCenter, 20},
    {QStringLiteral("ยอดเงิน"), QStringLiteral("amount"), QStringLiteral("##,###,##0.00"),
     Qt::AlignRight | Qt::AlignVCenter, 0},
};

// Rows 1…`last` (and `after` on): number, a name, an amount that falls as the number rises, and
// no amount on every tenth row.
Sql numbered(Connection& connection, int after, int last)
{
    Sql sql(connection);
    sql.add(QStringLiteral("with recursive n(i) as (select cast(:first as integer) union all select i + 1 "
                           "from n where i < :last)"))
        .add(QStringLiteral("select i as no, 'ลูกค้า ' || cast(i as varchar(10)) as name,"))
        .add(QStringLiteral(
            "  case when i % 10 = 0 then null else cast(1000000 - i * 1000.5 as double precision) end"))
        .add(QStringLiteral("  as amount from n order by i"))
        .bind(QStringLiteral(":first"), after + 1)
        .bind(QStringLiteral(":last"), last);
    return sql;
}

QString cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role).toString();
}

} // namespace

class TestGridModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsHeldRowsThroughTheColumnList_data() { test::addEngineRows(); }
    void showsHeldRowsThroughTheColumnList()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection(database.settings());

        GridModel model(kColumns);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(numbered(connection, 0, 1500).open());
        QTableView view;
        SetUpGrid(view, model);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // The view takes rows as it needs them, not all 1500 at once.
        QTRY_VERIFY(model.rowCount() > 0);
        QVERIFY(model.rowCount() < 1500);
        QVERIFY(model.canFetchMore({}));
        while (model.canFetchMore({}))
            model.fetchMore({});
        QCOMPARE(model.rowCount(), 1500);

        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ชื่อ"));
        QCOMPARE(cell(model, 1233, 0), QStringLiteral("1,234"));
        QCOMPARE(cell(model, 1233, 1), QStringLiteral("ลูกค้า 1234"));
        QCOMPARE(cell(model, 0, 2), QStringLiteral("998,999.50"));
        QCOMPARE(cell(model, 1498, 2), QStringLiteral("-499,749.50"));
        QCOMPARE(model.data(model.index(0, 2), GridModel::RawValueRole).toDouble(), 998999.5);
        QCOMPARE(cell(model, 9, 2), QString()); // no amount stays blank under a mask
        QCOMPARE(model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(model.value(4, QStringLiteral("no")).toInt(), 5);

        // Set up as a grid: read-only, whole rows, widths counted in characters.
        QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view.selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(view.columnWidth(1) > 3 * view.columnWidth(0) / 2);

        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.canFetchMore({}));
    }

    void readsAPageSourceAsTheViewScrolls_data() { test::addEngineRows(); }
    // A column is as wide as its caption and its rows, whatever width its list gives; a wider
    // column stays as wide.
    void columnsWidenToCaptionAndRows()
    {
        VT_TEST_DATABASE(database, Engine::SQLite);
        Connection connection(database.settings());
        GridModel model({{QStringLiteral("จำนวนวันที่เช่าทั้งหมด"), QStringLiteral("no"), {}, Qt::AlignLeft, 1},
                         {QStringLiteral("ชื่อ"), QStringLiteral("name"), {}, Qt::AlignLeft, 1},
                         {QStringLiteral("ยอด"), QStringLiteral("amount"), {}, Qt::AlignLeft, 40}});
        QTableView view;
        SetUpGrid(view, model);
        const int wide = view.columnWidth(2);
        QVERIFY(view.columnWidth(0) >= view.horizontalHeader()->sectionSizeHint(0));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        model.setRows(numbered(connection, 0, 30).open());
        const QAbstractItemView& asView = view;
        QTRY_VERIFY(model.rowCount() > 0);
        QVERIFY(asView.sizeHintForColumn(1) > view.horizontalHeader()->sectionSizeHint(1));
        QVERIFY(view.columnWidth(1) >= asView.sizeHintForColumn(1));
        QCOMPARE(view.columnWidth(2), wide);
    }

    void readsAPageSourceAsTheViewScrolls()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection(database.settings());

        QList<qsizetype> offsets;
        GridModel model(kColumns);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPageSource(
            [&](qsizetype offset, qsizetype count) {
                offsets.append(offset);
                return numbered(connection, int(offset), int(std::min<qsizetype>(offset + count, 250)))
                    .open();
            },
            100);
        QTableView view;
        SetUpGrid(view, model);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_COMPARE(model.rowCount(), 100);
        QCOMPARE(offsets, QList<qsizetype>{0});

        view.scrollToBottom();
        QTRY_COMPARE(offsets, (QList<qsizetype>{0, 100}));
        while (model.canFetchMore({}))
            model.fetchMore({});
        // The short third page says the source has ended.
        QCOMPARE(offsets, (QList<qsizetype>{0, 100, 200}));
        QCOMPARE(model.rowCount(), 250);
        QCOMPARE(cell(model, 249, 1), QStringLiteral("ลูกค้า 250"));
    }

    // A counted source is shown whole at once; scrolling to its end, or jumping far into it,
    // reads only the pages shown, and only a few pages are kept.
    void readsOnlyTheShownPagesOfACountedSource_data() { test::addEngineRows(); }
    void readsOnlyTheShownPagesOfACountedSource()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection(database.settings());

        QList<qsizetype> offsets;
        GridModel model(kColumns);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Two rows went missing after the count: the last places show empty.
        model.setCountedPageSource(
            [&](qsizetype offset, qsizetype count) {
                offsets.append(offset);
                return numbered(connection, int(offset), int(std::min<qsizetype>(offset + count, 998)))
                    .open();
            },
            1000, 100);
        QCOMPARE(model.rowCount(), 1000);
        QVERIFY(!model.canFetchMore({}));

        QTableView view;
        SetUpGrid(view, model, GridSorting::ByHeader);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(offsets.contains(0));
        view.scrollToBottom();
        QTRY_VERIFY(offsets.contains(900));
        QVERIFY2(offsets.size() <= 4, qPrintable(QString::number(offsets.size())));
        QCOMPARE(cell(model, 997, 1), QStringLiteral("ลูกค้า 998"));
        QCOMPARE(cell(model, 999, 1), QString());
        QCOMPARE(model.value(999, QStringLiteral("no")), QVariant());

        view.setCurrentIndex(model.index(450, 0));
        QCOMPARE(model.value(view.currentIndex().row(), QStringLiteral("no")).toInt(), 451);
        // Its order is the source's: a header click does not reorder it.
        view.sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(cell(model, 0, 0), QStringLiteral("1"));

        // Pages read long ago are read again rather than kept.
        offsets.clear();
        for (int row = 0; row < 1000; row += 100)
            QCOMPARE(model.value(row, QStringLiteral("no")).toInt(), row + 1);
        const qsizetype firstPass = offsets.size();
        QCOMPARE(model.value(0, QStringLiteral("no")).toInt(), 1);
        QCOMPARE(offsets.size(), firstPass + 1);
    }

    void sortsByTheClickedColumnKeepingTheSelectedRow_data() { test::addEngineRows(); }
    void sortsByTheClickedColumnKeepingTheSelectedRow()
    {
        QFETCH(Engine, engine);
        VT_TEST_DATABASE(database, engine);
        Connection connection(database.settings());

        GridModel model(kColumns);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        int pagesRead = 0;
        model.setPageSource(
            [&](qsizetype offset, qsizetype count) {
                ++pagesRead;
                if (offset >= 30)
                    return Rows();
                return numbered(connection, int(offset), int(std::min<qsizetype>(offset + count, 30))).open();
            },
            10);
        QTableView view;
        SetUpGrid(view, model, GridSorting::ByHeader);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // A sortable grid opens in the order the rows came, without reading every page.
        QTRY_COMPARE(model.rowCount(), 10);
        QCOMPARE(cell(model, 0, 0), QStringLiteral("1"));
        QCOMPARE(pagesRead, 1);
        view.selectRow(2);

        // By amount, rising: the blank amounts first, then the largest numbers.
        view.sortByColumn(2, Qt::AscendingOrder);
        QCOMPARE(model.rowCount(), 30);
        QCOMPARE(cell(model, 0, 0), QStringLiteral("10"));
        QCOMPARE(cell(model, 1, 0), QStringLiteral("20"));
        QCOMPARE(cell(model, 2, 0), QStringLiteral("30"));
        QCOMPARE(cell(model, 3, 0), QStringLiteral("29"));
        QCOMPARE(model.value(view.currentIndex().row(), QStringLiteral("no")).toInt(), 3);

        // Text sorts as text: "ลูกค้า 9" after "ลูกค้า 30".
        view.sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(cell(model, 0, 1), QStringLiteral("ลูกค้า 9"));
        QCOMPARE(cell(model, 29, 1), QStringLiteral("ลูกค้า 1"));

        model.sort(-1);
        QCOMPARE(cell(model, 0, 0), QStringLiteral("1"));
        QCOMPARE(cell(model, 29, 0), QStringLiteral("30"));
        QCOMPARE(model.value(view.currentIndex().row(), QStringLiteral("no")).toInt(), 3);
    }
};

QTEST_MAIN(TestGridModel)
#include "tst_grid_model.moc"
