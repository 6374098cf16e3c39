#pragma once

#include "app/menu_enabling.h"
#include "app/today_board.h"
#include "data/calendar_bars.h"
#include "data/database_use_lock.h"

#include <QMainWindow>
#include <functional>

class QMdiArea;
class QMenu;

namespace vt {

class TRent_Car;

// The frame of the program: the menus, the child windows inside it, and the exit question.
class TMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Runs the start-up steps: reads the data folder, sets the start menus, proves the database.
    explicit TMainWindow(QWidget* parent = nullptr);

    // Enables the menus for a login situation.
    void ApplyMenuState(MenuState state);
    // Logs out from the menu: the level drops to 0 and the menus lock; open windows stay open.
    void Logout();

    // Opens the set-up guide while the company still has the new database's placeholder name (and
    // no guide is open already).
    void OpenSetupGuideIfNew();
    // After a login: the day's board, unless this user turned it off (the menu entry still counts).
    void OpenBoardAtLogin();

    // Opens the buy/sell window unless one is open already.
    void OpenTradeWindow(int mode);
    // Opens the buy/sell report for purchases ("0") or sales ("1").
    void OpenTradeReport(const QString& kind);

    QMdiArea* workspace() const { return workspace_; }
    // Shows a new child window inside the main window; it frees itself when closed.
    void addChildWindow(QWidget* window);

    // How local help pages are opened; tests replace it to see which page was asked for.
    using PageOpener = std::function<void(const QString& path)>;
    static void setPageOpener(PageOpener opener);

    static QString caption();

    // This copy's shared use of its data folder; whoever changes the folder switches it too.
    DatabaseUseLock& databaseUseLock() { return useLock_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QAction* addEntry(QMenu* menu, const QString& caption, const QString& component);
    void startUp();
    TRent_Car* openRentWindow();
    void openBoard();
    void showBoardCount(int lines);
    void openBoardLine(BoardList list, const QString& key);
    void openCalendarBar(const CalendarBar& bar);
    void openLocalPage(const QString& relativePath);

    QMdiArea* workspace_ = nullptr;
    DatabaseUseLock useLock_;
};

namespace main_window_texts {
inline const QString kMakerWebSite = QStringLiteral("https://www.vantatiltra.co.th/");
inline const QString kCloseFirst = QStringLiteral(" ปิดรายการ.. ก่อน ");
inline const QString kExitQuestion = QStringLiteral("ต้องการเลิกการทำงาน ?");
inline const QString kBackupReminder =
    QStringLiteral("\n     หลังจากปิดโปรแกรมนี้แล้ว ควรสำรองข้อมูลเพื่อความปลอดภัย\n\n"
                   "                            อ่านวิธีสำรองข้อมูลได้ที่ HELP");
inline const QString kAutomaticBackupFailed = QStringLiteral("สำรองข้อมูลอัตโนมัติไม่สำเร็จ: %1");
} // namespace main_window_texts

} // namespace vt
