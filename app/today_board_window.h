#pragma once

#include "app/today_board.h"
#include "widgets/child_window.h"

#include <functional>

class QCheckBox;
class QTabWidget;

namespace vt {

class ReportWindow;

// Opens the record a board line stands for (a rental, a job, a document, a vehicle, a booking).
using BoardLineOpener = std::function<void(BoardList list, const QString& key)>;

// The day's board: one tab per list, each a report window of its own (so it prints and exports),
// the count of lines on each tab. A double click on a line opens its record.
class TTodayBoard : public ChildWindow
{
    Q_OBJECT

public:
    explicit TTodayBoard(BoardLineOpener openLine = {}, QWidget* parent = nullptr);

    ReportWindow* list(BoardList list) const;
    QTabWidget* tabs() const { return tabs_; }
    // Runs every list again and shows the counts on the tabs.
    void refresh();

Q_SIGNALS:
    void counted(int lines);

protected:
    void firstActivation() override;

private:
    void lineChosen(BoardList list, int row);

    BoardLineOpener openLine_;
    QTabWidget* tabs_;
    QCheckBox* showAtLogin_;
    QList<ReportWindow*> lists_;
};

// Whether the board opens by itself when this user logs in; every user starts with it on.
bool BoardShownAtLogin(Connection& connection, const QString& loginName);
void SetBoardShownAtLogin(Connection& connection, const QString& loginName, bool shown);

} // namespace vt
