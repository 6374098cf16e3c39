#pragma once

#include "app/menu_enabling.h"
#include "data/users.h"
#include "widgets/child_window.h"

#include <QGroupBox>
#include <QPointer>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vt {

class TMainWindow;

// A user's own new password: the old one (unless it was just typed at login), the new one twice.
class PasswordChangePanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit PasswordChangePanel(ChildWindow* owner);

    // `typedAtLogin` is the old password when the login just checked it; the old field then hides.
    void start(const QString& loginName, const std::optional<QString>& typedAtLogin);

Q_SIGNALS:
    void changed();

private:
    void save();

    ChildWindow* owner_;
    QString loginName_;
    std::optional<QString> typedAtLogin_;
    QWidget* oldRow_ = nullptr;
    QLineEdit* old_ = nullptr;
    QLineEdit* new_ = nullptr;
    QLineEdit* repeat_ = nullptr;
};

// "เปลี่ยนรหัสผ่าน" from the menu: the logged-in user changes their own password.
class TChangePassword : public ChildWindow
{
    Q_OBJECT

public:
    explicit TChangePassword(QWidget* parent = nullptr);

protected:
    void firstActivation() override;

private:
    PasswordChangePanel* panel_ = nullptr;
};

// Login, logout, and the administrator's maintenance of users.
class TLogin : public ChildWindow
{
    Q_OBJECT

public:
    // The main window's menus follow each login made here.
    explicit TLogin(TMainWindow* mainWindow, QWidget* parent = nullptr);

    // The caption names the default account; its password only while that account still has it.
    static QString captionFor(bool showDefaultPassword);

protected:
    void firstActivation() override;

private:
    void buildLoginPanel();
    void buildUsersPanel();
    void login();
    void completeLogin(const LoginCheck& check);
    void logout();
    void applyMenus(MenuState state);
    void refreshCaption();

    // User maintenance
    bool maintenanceAllowed();
    void hideUsersPanel();
    void loadUsers(const QString& selectUserName);
    void showUser(qsizetype index);
    void setMode(const QString& mode);
    void addUser();
    void editUser();
    void saveUser();
    void cancelEdit();
    int chosenLevel() const;
    void chooseLevel(int level);

    QPointer<TMainWindow> mainWindow_;
    // A login with the default password, finished once the user has chosen a new one.
    std::optional<LoginCheck> pendingLogin_;

    QLineEdit* loginName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* loginButton_ = nullptr;
    QLabel* greeting_ = nullptr;
    QPushButton* enterWork_ = nullptr;
    QPushButton* logoutButton_ = nullptr;

    PasswordChangePanel* newPassword_ = nullptr;
    QGroupBox* usersPanel_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* userName_ = nullptr;
    QLineEdit* userPassword_ = nullptr;
    QLineEdit* userRepeat_ = nullptr;
    QButtonGroup* level_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* prior_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;

    QList<UserEntry> users_;
    qsizetype current_ = -1;
    // "normal" while browsing, "add" or "edit" while a user is being changed.
    QString mode_ = QStringLiteral("normal");
};

namespace login_texts {
inline const QString kCaption = QStringLiteral(" รหัสผ่านเข้าใช้งาน");
inline const QString kHello = QStringLiteral("Hello ");
inline const QString kUsersHeading = QStringLiteral(" เพิ่ม - แก้ไข ข้อมูลผู้ใช้งาน ");
inline const QString kLevelLegend = QStringLiteral("1  Admin    2 หัวหน้างาน ..3...4.... 5 พนักงานหน้า Counter ");
} // namespace login_texts

} // namespace vt
