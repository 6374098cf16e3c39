#include "app/main_window.h"

#include "app/about_box.h"
#include "app/cash_drawer.h"
#include "app/cash_drawer_window.h"
#include "app/data_folder_choice.h"
#include "app/database_chooser.h"
#include "app/login_window.h"
#include "app/report_list.h"
#include "app/setup_guide.h"
#include "app/system_setting_window.h"
#include "app/today_board_window.h"
#include "billing/creditor_billing_window.h"
#include "billing/debtor_billing_window.h"
#include "data/backup.h"
#include "data/clock.h"
#include "data/company_settings.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/new_database.h"
#include "data/process_state.h"
#include "data/schema.h"
#include "data/tovifunc.h"
#include "registers/name_list_window.h"
#include "registers/party_registers.h"
#include "hire/hp_window.h"
#include "rental/availability_window.h"
#include "rental/booking_window.h"
#include "rental/rent_window.h"
#include "service/parts_purchase_window.h"
#include "service/repair_job_window.h"
#include "service/service_registers.h"
#include "tools/data_tools_window.h"
#include "trading/ref_book_type.h"
#include "trading/ref_project.h"
#include "trading/sale_note_window.h"
#include "trading/tmobile.h"
#include "widgets/drawn_picture.h"
#include "widgets/report_window.h"
#include "widgets/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QUrl>

namespace vt {

namespace {

TMainWindow::PageOpener& pageOpener()
{
    static TMainWindow::PageOpener opener = [](const QString& path) {
        // The result of the open action is not checked: a missing page simply does not open.
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return opener;
}

QIcon productIcon()
{
    return DrawnIcon(QSize(32, 20), [](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
        painter.drawRoundedRect(QRectF(1, 7, 30, 8), 3, 3);
        painter.drawRoundedRect(QRectF(8, 2, 15, 8), 3, 3);
        painter.setBrush(QColor(0x30, 0x30, 0x30));
        painter.drawEllipse(QPointF(8, 15), 3.5, 3.5);
        painter.drawEllipse(QPointF(24, 15), 3.5, 3.5);
    });
}

} // namespace

TMainWindow::TMainWindow(QWidget* parent) : QMainWindow(parent), workspace_(new QMdiArea(this))
{
    setWindowTitle(caption());
    workspace_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(workspace_);
    buildMenus();
    startUp();
}

QString TMainWindow::caption()
{
    return QStringLiteral(" Vanta Tiltra 3.0   โปรแกรมบริหารเต็นท์ขายรถและให้เช่า    ZoredAvod.");
}

void TMainWindow::setPageOpener(PageOpener opener)
{
    pageOpener() = std::move(opener);
}

QAction* TMainWindow::addEntry(QMenu* menu, const QString& caption, const QString& component)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(component);
    return action;
}

void TMainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();

    QAction* product = bar->addAction(productIcon(), QString());
    product->setObjectName(QStringLiteral("AB2"));
    connect(product, &QAction::triggered, this,
            [this] { openLocalPage(QStringLiteral("Product/product.html")); });

    // Entries whose windows are not part of the program yet keep their place and enabling.
    struct Entry
    {
        const char* caption; // nullptr for a separator
        const char* component;
    };
    auto addMenu = [&](const char* title, const char* component, std::initializer_list<Entry> entries) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(title));
        menu->setObjectName(QString::fromUtf8(component));
        menu->menuAction()->setObjectName(QString::fromUtf8(component));
        for (const Entry& entry : entries) {
            if (!entry.caption)
                menu->addSeparator();
            else
                addEntry(menu, QString::fromUtf8(entry.caption), QString::fromUtf8(entry.component));
        }
        return menu;
    };

    addMenu("เริ่ม / เลิก", "mstart",
            {{"เข้าสู่ระบบ  ( Login )", "m_login"},
             {nullptr, nullptr},
             {"ออกจากระบบ ( Logout  )", "m_logout"},
             {"เปลี่ยนรหัสผ่าน", "m_password"},
             {"งานวันนี้", "m_board"},
             {nullptr, nullptr},
             {"เลือกฐานข้อมูล", "m_ChooseDatabase"},
             {"ตรวจซ่อมฐานข้อมูล", "N21"},
             {"สำรองข้อมูล", "m_backup"},
             {nullptr, nullptr},
             {"เลิกการทำงาน", "m_exit"}});
    addMenu("ซื้อ - ขาย", "mbuy",
            {{"นำเข้า (ซื้อพาหนะ)", "m_instock"},
             {"จำหน่าย (ขายพาหนะ)", "mout_stock"},
             {"ใบลดหนี้ / ใบเพิ่มหนี้", "m_sale_note"},
             {nullptr, nullptr},
             {"วางบิล (เจ้าหนี้)", "m_R_Bill"},
             {"รับวางบิล (ลูกหนี้)", "m_P_Bill"},
             {nullptr, nullptr},
             {"เช่าซื้อ (สัญญา / รับชำระค่างวด)", "m_hire"},
             {nullptr, nullptr},
             {"เปิดลิ้นชักเก็บเงิน", "m_cash_drawer"}});
    addMenu("ซ่อมบำรุง", "mservice", {{"นำเข้า (อะไหล่)", "m_inpart"}, {"ซ่อมบำรุง (เบิกอะไหล่)", "m_service"}});
    addMenu("เช่า - คืน", "mrent",
            {{"นำเข้า (ซื้อพาหนะ)", "m_instock_r"},
             {nullptr, nullptr},
             {"เช่า / คืน (พาหนะ)", "m_rent"},
             {"จองรถเช่า", "m_booking"},
             {"ปฏิทินรถว่าง", "m_calendar"}});
    addMenu("ข้อมูลอ้างอิง", "m_ref",
            {{"ประเภทพาหนะ", "N5"},
             {"ทะเบียนพาหนะ", "N49"},
             {nullptr, nullptr},
             {"ทะเบียนพนักงานขับพาหนะ", "N28"},
             {"ทะเบียนผู้ดูแลพาหนะ", "N51"},
             {nullptr, nullptr},
             {"ตารางสัญชาติ", "N52"},
             {"ตารางประเทศ", "N53"},
             {nullptr, nullptr},
             {"ทะเบียนอะไหล่", "N39"},
             {nullptr, nullptr},
             {"ทะเบียนลูกค้า (Customer)", "N43"},
             {"ทะเบียนผู้ขาย (Supply)", "N61"},
             {"พนักงานขาย (Sale)", "N71"},
             {"ทะเบียนช่าง", "N50"},
             {nullptr, nullptr},
             {"ระบบการทำงาน", "N20"},
             {"ตั้งค่าเริ่มต้นทีละขั้น", "m_setup_guide"}});
    addMenu("รายงานซื้อ - ขาย", "m_repbuy",
            {{"ทะเบียนผู้ขาย (ซื้อ-นำเข้า)", "N62"},
             {"ทะเบียนลูกค้า (ขาย-จำหน่าย)", "N63"},
             {nullptr, nullptr},
             {"ทะเบียนพาหนะ", "N47"},
             {"พาหนะ ระยะเวลาที่จอด", "N48"},
             {"สถานะทะเบียนพาหนะ", "N45"},
             {"สถานะประกันภัยพาหนะ", "N57"},
             {nullptr, nullptr},
             {"พาหนะที่ซื้อ-นำเข้า", "N64"},
             {"ภาษีซื้อ", "N65"},
             {"พาหนะที่ขาย-จำหน่าย", "N66"},
             {"ภาษีขาย", "N67"},
             {"รายงานภาษีซื้อ", "mTbTaxAll"},
             {"รายงานภาษีขาย", "mTsTaxAll"},
             {nullptr, nullptr},
             {"วิเคราะห์กำไร-ขาดทุน (ตามรายการพาหนะ)", "N14"},
             {"วิเคราะห์กำไร-ขาดทุน (ตามช่วงเวลา)", "N60"},
             {nullptr, nullptr},
             {"สัญญาเช่าซื้อและยอดคงเหลือ", "m_hp_balances"},
             {"รับชำระค่างวดเช่าซื้อประจำเดือน", "m_hp_received"},
             {"ลูกหนี้เช่าซื้อค้างชำระตามจำนวนวัน", "m_hp_overdue"}});
    addMenu("รายงานเช่า", "m_rep",
            {{"ทะเบียนผู้เช่า", "N4"},
             {"รายรับจากการเช่า", "N7"},
             {"สินค้าทั้งหมดที่เช่า", "N55"},
             {"สินค้าระหว่างเช่า", "N15"},
             {"สินค้าคืน..กรณีปกติ", "N12"},
             {"สินค้าส่งคืนแล้ว.. แต่เกินกำหนดเสียค่าปรับ", "N16"},
             {"สินค้าที่เช่า  ตามความนิยม", "VDO1"}});
    addMenu("รายงานซ่อม", "m_r_service",
            {{"ทะเบียนอะไหล่", "N29"}, {"พาหนะระหว่างซ่อม", "N36"}, {"ประวัติการซ่อม", "N44"}});
    QMenu* help = addMenu("HELP", "mhelp",
                          {{"Cannot Read THAI", "CannotReadTHAI1"},
                           {nullptr, nullptr},
                           {"วิธีใช้งาน", "N6"},
                           {"คำถามที่ถามบ่อย (FAQ)", "N881"},
                           {nullptr, nullptr},
                           {"ผลิตภัณฑ์ อื่น ๆ", "N13"},
                           {nullptr, nullptr},
                           {"เกี่ยวกับโปรแกรม", "m_about"}});
    help->findChild<QAction*>(QStringLiteral("CannotReadTHAI1"))->setIcon(productIcon());

    auto on = [this](const char* component, auto handler) {
        connect(findChild<QAction*>(QString::fromUtf8(component)), &QAction::triggered, this, handler);
    };
    on("m_login", [this] { addChildWindow(new TLogin(this)); });
    on("m_logout", [this] { Logout(); });
    on("m_password", [this] { addChildWindow(new TChangePassword(this)); });
    on("m_ChooseDatabase", [this] {
        auto* chooser = new TChooseDatabase;
        // This copy now works on the chosen database, so it holds that one open against the tool.
        connect(chooser, &TChooseDatabase::dataFolderChosen, this,
                [this](const QString& dataFolder) { useLock_.switchFolder(dataFolder); });
        addChildWindow(chooser);
    });
    on("m_cash_drawer", [this] { addChildWindow(new TCashDrawer); });
    on("m_R_Bill", [this] { addChildWindow(new TP_Bill2); });
    on("m_P_Bill", [this] { addChildWindow(new TR_Bill); });
    on("m_about", [this] { (new TAboutBox(this))->show(); });
    on("N21", [this] { addChildWindow(new TDataTools(TDataTools::Operations::Repair, this)); });
    on("m_backup", [this] { addChildWindow(new TDataTools(TDataTools::Operations::Backup, this)); });
    on("m_exit", [this] { close(); });
    on("m_instock", [this] { OpenTradeWindow(kTradeModeBuy); });
    on("m_instock_r", [this] { OpenTradeWindow(kTradeModeBuy); });
    on("mout_stock", [this] { OpenTradeWindow(kTradeModeSell); });
    on("m_sale_note", [this] { addChildWindow(new TSaleNote); });
    on("N20", [this] { addChildWindow(new TSystemSetting(this)); });
    on("m_setup_guide", [this] { addChildWindow(new TSetupGuide(this)); });
    on("N5", [this] { addChildWindow(new TRef_Book_Type); });
    on("N49", [this] { addChildWindow(new TRef_Project); });
    on("N64", [this] { OpenTradeReport(QStringLiteral("0")); });
    on("N66", [this] { OpenTradeReport(QStringLiteral("1")); });
    on("N62", [this] {
        OpenReport(*FindReport(QStringLiteral("Trep_supply")), [this](QWidget* w) { addChildWindow(w); });
    });
    on("N63", [this] {
        OpenReport(*FindReport(QStringLiteral("Trep_cust")), [this](QWidget* w) { addChildWindow(w); });
    });
    on("N65", [this] {
        OpenReport(*FindReport(QStringLiteral("TbTax")), [this](QWidget* w) { addChildWindow(w); });
    });
    on("N67", [this] {
        OpenReport(*FindReport(QStringLiteral("TsTax2")), [this](QWidget* w) { addChildWindow(w); });
    });
    for (const auto& [entry, report] : {std::pair{"N47", "Tfind_product_code"},
                                        {"N48", "Tfind_project"},
                                        {"N45", "TrLicense"},
                                        {"N57", "TrWarn"},
                                        {"N4", "Trep_car_rent_per"},
                                        {"N7", "TRdebit1"},
                                        {"N55", "TRflag0"},
                                        {"N15", "TRflag1"},
                                        {"N12", "TRflag2"},
                                        {"N16", "TRflag3"},
                                        {"VDO1", "TRproduct2"},
                                        {"mTbTaxAll", "TbTaxAll"},
                                        {"mTsTaxAll", "TsTaxAll"},
                                        {"N14", "TProfit_Car"},
                                        {"N60", "TProfit"},
                                        {"N36", "Trep_service"},
                                        {"N29", "Tfind_part_code"},
                                        {"N44", "Tfind_project_service"},
                                        {"m_hp_balances", "THpBalances"},
                                        {"m_hp_received", "THpReceived"},
                                        {"m_hp_overdue", "THpOverdue"}})
        on(entry, [this, report] {
            OpenReport(*FindReport(QString::fromLatin1(report)), [this](QWidget* w) { addChildWindow(w); });
        });
    on("CannotReadTHAI1", [this] { openLocalPage(QStringLiteral("Thai_Radavod/index.html")); });
    on("N6", [this] { openLocalPage(QStringLiteral("HB_tiltra30.html")); });
    on("N881", [this] { openLocalPage(QStringLiteral("FAQ_tiltra30.html")); });
    on("N13", [] { QDesktopServices::openUrl(QUrl(main_window_texts::kMakerWebSite)); });
    on("N43", [this] { addChildWindow(new TRef_Customer); });
    on("N61", [this] { addChildWindow(new TRef_Supply); });
    on("N71", [this] { addChildWindow(new TRef_Sale); });
    on("N28", [this] { addChildWindow(new TRef_Driver); });
    on("N51", [this] { addChildWindow(new TRef_Car_Man); });
    on("N52", [this] { addChildWindow(new TRef_Nation); });
    on("N53", [this] { addChildWindow(new TRef_Country); });
    // repairs
    on("N39", [this] { addChildWindow(new TRef_Part_Sql); });
    on("N50", [this] { addChildWindow(new TRef_Maker_Sql); });
    on("m_service", [this] { addChildWindow(new TService_Car); });
    on("m_inpart", [this] { addChildWindow(new Tmobile_service); });
    on("m_rent", [this] { addChildWindow(new TRent_Car(OpenCashDrawer)); });
    on("m_hire", [this] { addChildWindow(new THirePurchase); });
    on("m_board", [this] { openBoard(); });
    on("m_calendar", [this] {
        addChildWindow(new TRentCalendar([this](const CalendarBar& bar) { openCalendarBar(bar); }));
    });
    on("m_booking", [this] { addChildWindow(new TBook_Car([this] { return openRentWindow(); })); });
}

TRent_Car* TMainWindow::openRentWindow()
{
    auto* window = new TRent_Car(OpenCashDrawer);
    addChildWindow(window);
    return window;
}

void TMainWindow::startUp()
{
    processState().Login.UserLevel = 0;
    if (const auto error = LoadConnectionSettings(AppPathFolder())) {
        dialogs().error(*error);
    } else {
        // A folder that cannot be locked is reported by the proof of the database below, if at all;
        // the program works without the lock, only the database tools see less.
        useLock_.switchFolder(connectionSettings().DataFolder);
    }
    ApplyMenuState(MenuState::Start);
    try {
        Connection connection;
        ReadCompanySettings(connection);
        try {
            AddMissingIndexes(connection);
        } catch (const DbError&) {
            // Another workstation busy writing, or a server user who may not create indexes: the
            // reports work without them, only slower, and the next start tries again.
        }
    } catch (const DbError& error) {
        dialogs().error(error.engineText());
        return;
    }
    try {
        BackupAtStartOfDay(connectionSettings(), Clock::now());
    } catch (const BackupError& error) {
        dialogs().warning(main_window_texts::kAutomaticBackupFailed.arg(error.text()));
    }
}

void TMainWindow::ApplyMenuState(MenuState state)
{
    for (const QString& component : MenusFollowingLogin()) {
        const auto actions = findChildren<QAction*>(component);
        for (QAction* action : actions)
            action->setEnabled(MenuEnabled(component, state).value_or(true));
    }
}

void TMainWindow::Logout()
{
    processState().Login.UserLevel = 0;
    ApplyMenuState(MenuState::AfterLogout);
}

void TMainWindow::OpenTradeWindow(int mode)
{
    if (processState().TradeWindowOpen) {
        dialogs().information(main_window_texts::kCloseFirst);
        return;
    }
    processState().TradeWindowMode = mode;
    auto* window = new Tmobile(mode);
    connect(window, &Tmobile::hirePurchaseAsked, this,
            [this](const QString& sale) { addChildWindow(THirePurchase::fromSale(sale)); });
    addChildWindow(window);
}

void TMainWindow::OpenTradeReport(const QString& kind)
{
    processState().TradeReportKind = kind;
    OpenReport(*FindReport(QStringLiteral("Trbuy_sale")), [this](QWidget* w) { addChildWindow(w); },
               {{QStringLiteral("kind"), processState().TradeReportKind}});
}

void TMainWindow::OpenSetupGuideIfNew()
{
    if (findChild<TSetupGuide*>())
        return;
    try {
        Connection connection;
        if (ReadCompanySettings(connection).name != kPlaceholderCompanyName)
            return;
    } catch (const DbError& error) {
        dialogs().error(error.engineText());
        return;
    }
    addChildWindow(new TSetupGuide(this));
}

void TMainWindow::OpenBoardAtLogin()
{
    try {
        Connection connection;
        if (!BoardShownAtLogin(connection, processState().Login.LoginName)) {
            showBoardCount(BoardLineCount(connection, Clock::now()));
            return;
        }
    } catch (const DbError& error) {
        dialogs().error(error.engineText());
        return;
    }
    openBoard();
}

void TMainWindow::openBoard()
{
    auto* board = new TTodayBoard([this](BoardList list, const QString& key) { openBoardLine(list, key); });
    connect(board, &TTodayBoard::counted, this, &TMainWindow::showBoardCount);
    addChildWindow(board);
}

void TMainWindow::showBoardCount(int lines)
{
    if (auto* entry = findChild<QAction*>(QStringLiteral("m_board")))
        entry->setText(lines > 0 ? QStringLiteral("%1 (%2)").arg(board_texts::kMenuEntry).arg(lines)
                                 : board_texts::kMenuEntry);
}

void TMainWindow::openBoardLine(BoardList list, const QString& key)
{
    switch (list) {
    case BoardList::Rentals:
        openRentWindow()->showRental(key.toInt());
        return;
    case BoardList::Repairs: {
        auto* window = new TService_Car;
        addChildWindow(window);
        window->showJobNumber(key);
        return;
    }
    case BoardList::CustomerBills:
        addChildWindow(new TP_Bill2);
        return;
    case BoardList::SupplierBills:
        addChildWindow(new TR_Bill);
        return;
    case BoardList::VehicleDates:
        addChildWindow(new TRef_Project);
        return;
    case BoardList::OwnerChanges: {
        // The line's key is the sale's number and the vehicle's code.
        const std::optional<QString> typed = dialogs().input(
            board_texts::kTransferTitle, board_texts::kTransferPrompt, ThaiDateText(Clock::today()));
        if (!typed)
            return;
        const std::optional<QDate> date = ThaiDateFromText(typed->trimmed());
        if (!date) {
            dialogs().information(kReportDateRefused + *typed);
            return;
        }
        try {
            Connection connection;
            RecordOwnerChange(connection, key.section(QLatin1Char('\t'), 0, 0),
                              key.section(QLatin1Char('\t'), 1), *date);
        } catch (const DbError& error) {
            dialogs().error(error.engineText());
        }
        return;
    }
    case BoardList::Bookings: {
        auto* window = new TBook_Car([this] { return openRentWindow(); });
        addChildWindow(window);
        window->showBooking(key.toInt());
        return;
    }
    }
}

void TMainWindow::openCalendarBar(const CalendarBar& bar)
{
    switch (bar.kind) {
    case CalendarBar::Kind::Rental:
        openBoardLine(BoardList::Rentals, bar.key);
        return;
    case CalendarBar::Kind::Booking:
        openBoardLine(BoardList::Bookings, bar.key);
        return;
    case CalendarBar::Kind::Repair:
        openBoardLine(BoardList::Repairs, bar.key);
        return;
    }
}

void TMainWindow::addChildWindow(QWidget* window)
{
    ShowInWorkspace(workspace_, window);
}

void TMainWindow::openLocalPage(const QString& relativePath)
{
    // The pages sit beside the program in its own folder; an installed program keeps them in its
    // share folder.
    QDir folder = QDir::current();
    const QDir installed(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../share/vanta-tiltra/help"));
    if (!folder.exists(QStringLiteral("HB_tiltra30.html")) && installed.exists())
        folder = installed;
    pageOpener()(QDir::toNativeSeparators(folder.absoluteFilePath(relativePath)));
}

void TMainWindow::closeEvent(QCloseEvent* event)
{
    if (!dialogs().question(main_window_texts::kExitQuestion)) {
        event->ignore();
        return;
    }
    QString reminder = main_window_texts::kBackupReminder;
    if (!connectionSettings().DataFolder.isEmpty()) {
        // The last copy of the program to close takes the day's closing backup.
        try {
            BackupAtClose(connectionSettings(), Clock::now());
        } catch (const BackupError& error) {
            reminder += QStringLiteral("\n\n") + main_window_texts::kAutomaticBackupFailed.arg(error.text());
        }
        reminder += QStringLiteral("\n\n") + LastBackupText(connectionSettings().DataFolder);
    }
    dialogs().information(reminder);
    workspace_->closeAllSubWindows();
    event->accept();
}

} // namespace vt
