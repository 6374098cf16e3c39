#include "app/today_board_window.h"

#include "data/process_state.h"
#include "widgets/grid_model.h"
#include "widgets/report_window.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

namespace {

// A user's choice is kept among the company options under the login's own name.
QString optionName(const QString& loginName)
{
    return QStringLiteral("board_off:") + loginName.trimmed().toLower();
}

} // namespace

bool BoardShownAtLogin(Connection& connection, const QString& loginName)
{
    return Sql(connection)
        .add(QStringLiteral(" select opt_value from company_options where opt_name =:name "))
        .bind(QStringLiteral("name"), optionName(loginName))
        .open()
        .isEmpty();
}

void SetBoardShownAtLogin(Connection& connection, const QString& loginName, bool shown)
{
    Transaction transaction(connection);
    Sql(connection)
        .add(QStringLiteral(" delete from company_options where opt_name =:name "))
        .bind(QStringLiteral("name"), optionName(loginName))
        .exec();
    if (!shown)
        Sql::insert(connection, QStringLiteral("company_options"),
                    {{QStringLiteral("opt_name"), optionName(loginName)},
                     {QStringLiteral("opt_value"), QStringLiteral("1")}});
    transaction.commit();
}

TTodayBoard::TTodayBoard(BoardLineOpener openLine, QWidget* parent)
    : ChildWindow(parent), openLine_(std::move(openLine))
{
    setObjectName(QStringLiteral("TTodayBoard"));
    setWindowTitle(board_texts::kTitle);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("boardTabs"));
    layout->addWidget(tabs_, 1);
    for (BoardList each : kBoardLists) {
        auto* window = new ReportWindow(BoardReport(each), tabs_);
        lists_.append(window);
        tabs_->addTab(window, BoardListCaption(each));
        if (auto* grid = window->findChild<QTableView*>(QStringLiteral("grid")))
            connect(grid, &QTableView::doubleClicked, this,
                    [this, each](const QModelIndex& index) { lineChosen(each, index.row()); });
        // The list is a page of the board, not a window of its own to close.
        if (auto* close = window->findChild<QPushButton*>(QStringLiteral("closeButton")))
            close->hide();
    }
    showAtLogin_ = new QCheckBox(board_texts::kShowAtLogin, this);
    showAtLogin_->setObjectName(QStringLiteral("showAtLogin"));
    layout->addWidget(showAtLogin_);
    connect(showAtLogin_, &QCheckBox::toggled, this, [this](bool on) {
        runCommand([&] { SetBoardShownAtLogin(connection(), processState().Login.LoginName, on); });
    });
}

ReportWindow* TTodayBoard::list(BoardList list) const
{
    return lists_.value(int(list));
}

void TTodayBoard::firstActivation()
{
    {
        const QSignalBlocker quiet(showAtLogin_);
        showAtLogin_->setChecked(BoardShownAtLogin(connection(), processState().Login.LoginName));
    }
    refresh();
}

void TTodayBoard::refresh()
{
    int total = 0;
    for (qsizetype i = 0; i < lists_.size(); ++i) {
        ReportWindow* window = lists_.at(i);
        if (auto* run = window->findChild<QPushButton*>(QStringLiteral("runButton")))
            run->click();
        // The grid takes rows in batches as it shows them; the tab counts all of them.
        GridModel& model = window->model();
        while (model.canFetchMore())
            model.fetchMore();
        const int lines = model.rowCount();
        total += lines;
        tabs_->setTabText(int(i), QStringLiteral("%1 (%2)").arg(BoardListCaption(kBoardLists[i])).arg(lines));
    }
    Q_EMIT counted(total);
}

void TTodayBoard::lineChosen(BoardList list, int row)
{
    if (!openLine_ || row < 0)
        return;
    const QString key = lists_.at(int(list))->model().value(row, QStringLiteral("rec_key")).toString();
    openLine_(list, key);
    refresh();
}

} // namespace vt
