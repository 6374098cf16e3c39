#include "app/login_window.h"

#include "app/main_window.h"
#include "data/dialogs.h"
#include "data/new_database.h"
#include "data/process_state.h"
#include "widgets/window_placement.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vt {

namespace {

// Typed password characters show as "x".
QLineEdit* passwordField(const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMinimumWidth(170);
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 120; }"));
    return field;
}

QLineEdit* textField(const QString& objectName, int width, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setMaxLength(width);
    field->setMinimumWidth(170);
    return field;
}

QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* result = new QPushButton(caption, parent);
    result->setObjectName(objectName);
    // Enter on a focused button presses it, as Enter moves through the window.
    result->setAutoDefault(true);
    return result;
}

// Enter in `from` moves the focus to `to`.
void enterMovesTo(QLineEdit* from, QWidget* to)
{
    QObject::connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
}

} // namespace

TLogin::TLogin(TMainWindow* mainWindow, QWidget* parent) : ChildWindow(parent), mainWindow_(mainWindow)
{
    setWindowTitle(captionFor(false));
    auto* layout = new QHBoxLayout(this);
    buildLoginPanel();
    buildUsersPanel();
    layout->addWidget(findChild<QWidget*>(QStringLiteral("pnLogin")), 0, Qt::AlignTop);
    layout->addWidget(usersPanel_, 0, Qt::AlignTop);
    usersPanel_->hide();
    newPassword_ = new PasswordChangePanel(this);
    layout->addWidget(newPassword_, 0, Qt::AlignTop);
    newPassword_->hide();
    connect(newPassword_, &PasswordChangePanel::changed, this, [this] {
        newPassword_->hide();
        password_->clear();
        if (pendingLogin_)
            completeLogin(*std::exchange(pendingLogin_, std::nullopt));
    });
}

QString TLogin::captionFor(bool showDefaultPassword)
{
    return showDefaultPassword
               ? login_texts::kCaption + QStringLiteral("  ( Login Name : %1   Password : %2 )")
                                             .arg(kDefaultAdminLogin, kDefaultAdminPassword)
               : login_texts::kCaption + QStringLiteral("  ( Login Name : %1 )").arg(kDefaultAdminLogin);
}

void TLogin::buildLoginPanel()
{
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("pnLogin"));
    auto* form = new QFormLayout(panel);
    loginName_ = textField(QStringLiteral("edLoginName"), 16, panel);
    password_ = passwordField(QStringLiteral("edPassword"), panel);
    loginButton_ = button(QStringLiteral("Login"), QStringLiteral("btLogin"), panel);
    greeting_ = new QLabel(panel);
    greeting_->setObjectName(QStringLiteral("lbGreeting"));
    greeting_->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
    enterWork_ = button(QStringLiteral("เข้าที่ทำงาน"), QStringLiteral("btEnterWork"), panel);
    logoutButton_ = button(QStringLiteral("Logout"), QStringLiteral("btLogout"), panel);

    form->addRow(QStringLiteral("Login Name"), loginName_);
    form->addRow(QStringLiteral("Password"), password_);
    form->addRow(QString(), loginButton_);
    form->addRow(greeting_);
    form->addRow(QString(), enterWork_);
    form->addRow(QString(), logoutButton_);

    enterMovesTo(loginName_, password_);
    enterMovesTo(password_, loginButton_);
    connect(loginButton_, &QPushButton::clicked, this, &TLogin::login);
    connect(enterWork_, &QPushButton::clicked, this, [this] {
        const QPointer<TMainWindow> mainWindow = mainWindow_;
        close();
        // The day starts at the board, once the login is out of the way.
        if (mainWindow)
            mainWindow->OpenBoardAtLogin();
    });
    connect(logoutButton_, &QPushButton::clicked, this, &TLogin::logout);
}

void TLogin::buildUsersPanel()
{
    usersPanel_ = new QGroupBox(login_texts::kUsersHeading, this);
    usersPanel_->setObjectName(QStringLiteral("pnUsers"));
    auto* column = new QVBoxLayout(usersPanel_);
    auto* form = new QFormLayout;
    name_ = textField(QStringLiteral("edName"), 40, usersPanel_);
    userName_ = textField(QStringLiteral("edUserName"), 16, usersPanel_);
    userPassword_ = passwordField(QStringLiteral("edUserPassword"), usersPanel_);
    userRepeat_ = passwordField(QStringLiteral("edUserRepeat"), usersPanel_);
    form->addRow(QStringLiteral("ชื่อตำแหน่ง"), name_);
    form->addRow(QStringLiteral("User Name"), userName_);
    form->addRow(QStringLiteral("Password"), userPassword_);
    form->addRow(QStringLiteral("Password (อีกครั้ง)"), userRepeat_);

    auto* levels = new QHBoxLayout;
    level_ = new QButtonGroup(usersPanel_);
    for (int level = 1; level <= 5; ++level) {
        auto* choice = new QRadioButton(QString::number(level), usersPanel_);
        choice->setObjectName(QStringLiteral("rbLevel%1").arg(level));
        level_->addButton(choice, level);
        levels->addWidget(choice);
    }
    levels->addStretch();
    form->addRow(QStringLiteral("ระดับ"), levels);
    column->addLayout(form);
    auto* legend = new QLabel(login_texts::kLevelLegend, usersPanel_);
    column->addWidget(legend);

    auto* buttons = new QHBoxLayout;
    add_ = button(QStringLiteral("เพิ่ม"), QStringLiteral("btAdd"), usersPanel_);
    edit_ = button(QStringLiteral("แก้ไข"), QStringLiteral("btEdit"), usersPanel_);
    prior_ = button(QStringLiteral("<"), QStringLiteral("btPrior"), usersPanel_);
    prior_->setToolTip(QStringLiteral("ผู้ใช้ก่อนหน้า"));
    next_ = button(QStringLiteral(">"), QStringLiteral("btNext"), usersPanel_);
    next_->setToolTip(QStringLiteral("ผู้ใช้ถัดไป"));
    save_ = button(QStringLiteral("บันทึก"), QStringLiteral("btSave"), usersPanel_);
    cancel_ = button(QStringLiteral("ยกเลิก"), QStringLiteral("btCancel"), usersPanel_);
    for (QPushButton* each : {add_, edit_, prior_, next_, save_, cancel_})
        buttons->addWidget(each);
    column->addLayout(buttons);

    enterMovesTo(name_, userName_);
    enterMovesTo(userName_, userPassword_);
    enterMovesTo(userPassword_, userRepeat_);
    connect(userRepeat_, &QLineEdit::returnPressed, this, [this] {
        QAbstractButton* chosen = level_->checkedButton();
        (chosen ? chosen : level_->button(1))->setFocus();
    });
    connect(add_, &QPushButton::clicked, this, &TLogin::addUser);
    connect(edit_, &QPushButton::clicked, this, &TLogin::editUser);
    connect(prior_, &QPushButton::clicked, this, [this] {
        if (maintenanceAllowed())
            showUser(current_ - 1);
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        if (maintenanceAllowed())
            showUser(current_ + 1);
    });
    connect(save_, &QPushButton::clicked, this, &TLogin::saveUser);
    connect(cancel_, &QPushButton::clicked, this, &TLogin::cancelEdit);
}

void TLogin::firstActivation()
{
    PlaceChildWindow(this, QPoint(150, 100));
    enterWork_->hide();
    usersPanel_->hide();
    greeting_->clear();
    logoutButton_->setEnabled(processState().Login.UserLevel > 0);
    loginName_->setFocus();
    refreshCaption();
}

void TLogin::refreshCaption()
{
    setWindowTitle(captionFor(DefaultAdminHasDefaultPassword(connection())));
}

void TLogin::applyMenus(MenuState state)
{
    if (mainWindow_)
        mainWindow_->ApplyMenuState(state);
}

void TLogin::login()
{
    runCommand([this] {
        newPassword_->hide();
        pendingLogin_.reset();
        const LoginCheck check = CheckLogin(connection(), loginName_->text(), password_->text());
        LoginState& state = processState().Login;
        switch (check.result) {
        case LoginResult::UnknownName:
            applyMenus(MenuStateForLevel(state.UserLevel));
            return;
        case LoginResult::WrongPassword:
            greeting_->clear();
            loginName_->setFocus();
            state.UserLevel = 0;
            // Whoever typed a wrong password is logged out: nothing of the last login stays usable.
            enterWork_->hide();
            hideUsersPanel();
            applyMenus(MenuState::WrongPassword);
            return;
        case LoginResult::LoggedIn:
            if (MustChangePassword(password_->text())) {
                // Nothing opens with the password everyone knows until the user has chosen their own.
                state.UserLevel = 0;
                hideUsersPanel();
                enterWork_->hide();
                applyMenus(MenuState::AfterLogout);
                pendingLogin_ = check;
                greeting_->setText(user_texts::kMustChangePassword);
                newPassword_->start(loginName_->text(), password_->text());
                newPassword_->show();
                FitChildWindow(this);
                return;
            }
            completeLogin(check);
            return;
        }
    });
}

void TLogin::completeLogin(const LoginCheck& check)
{
    LoginState& state = processState().Login;
    state.LoginName = loginName_->text();
    state.UserLevel = check.level;
    logoutButton_->setEnabled(true);
    enterWork_->show();
    enterWork_->setFocus();
    greeting_->setText(login_texts::kHello + check.name);
    applyMenus(MenuStateForLevel(state.UserLevel));
    if (state.UserLevel == 1) {
        loadUsers(QString());
        setMode(QStringLiteral("normal"));
        usersPanel_->show();
    } else {
        hideUsersPanel();
    }
    FitChildWindow(this);
    refreshCaption();
    // A new lot's owner is led through the set-up at the first login.
    if (state.UserLevel == 1 && mainWindow_)
        mainWindow_->OpenSetupGuideIfNew();
}

PasswordChangePanel::PasswordChangePanel(ChildWindow* owner)
    : QGroupBox(QStringLiteral("เปลี่ยนรหัสผ่าน"), owner), owner_(owner)
{
    setObjectName(QStringLiteral("pnNewPassword"));
    auto* form = new QFormLayout(this);
    old_ = passwordField(QStringLiteral("edOldPassword"), this);
    new_ = passwordField(QStringLiteral("edNewPassword"), this);
    repeat_ = passwordField(QStringLiteral("edNewRepeat"), this);
    auto* save = button(QStringLiteral("บันทึก"), QStringLiteral("btSavePassword"), this);
    form->addRow(QStringLiteral("รหัสผ่านเดิม"), old_);
    oldRow_ = form->labelForField(old_);
    form->addRow(QStringLiteral("รหัสผ่านใหม่"), new_);
    form->addRow(QStringLiteral("รหัสผ่านใหม่ (อีกครั้ง)"), repeat_);
    form->addRow(new QLabel(QStringLiteral("อย่างน้อย %1 ตัวอักษร").arg(kMinimumPasswordLength), this));
    form->addRow(QString(), save);
    enterMovesTo(old_, new_);
    enterMovesTo(new_, repeat_);
    enterMovesTo(repeat_, save);
    connect(save, &QPushButton::clicked, this, &PasswordChangePanel::save);
}

void PasswordChangePanel::start(const QString& loginName, const std::optional<QString>& typedAtLogin)
{
    loginName_ = loginName;
    typedAtLogin_ = typedAtLogin;
    for (QLineEdit* field : {old_, new_, repeat_})
        field->clear();
    old_->setVisible(!typedAtLogin);
    oldRow_->setVisible(!typedAtLogin);
    (typedAtLogin ? new_ : old_)->setFocus();
}

void PasswordChangePanel::save()
{
    owner_->runCommand([this] {
        const NewPasswordProblem problem =
            ChangeOwnPassword(owner_->connection(), loginName_, typedAtLogin_.value_or(old_->text()),
                              new_->text(), repeat_->text());
        if (problem != NewPasswordProblem::None) {
            dialogs().warning(NewPasswordProblemText(problem));
            new_->clear();
            repeat_->clear();
            (problem == NewPasswordProblem::WrongOldPassword ? old_ : new_)->setFocus();
            return;
        }
        for (QLineEdit* field : {old_, new_, repeat_})
            field->clear();
        typedAtLogin_.reset();
        dialogs().information(user_texts::kPasswordChanged);
        Q_EMIT changed();
    });
}

TChangePassword::TChangePassword(QWidget* parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("เปลี่ยนรหัสผ่าน  ( %1 )").arg(processState().Login.LoginName));
    auto* layout = new QVBoxLayout(this);
    panel_ = new PasswordChangePanel(this);
    layout->addWidget(panel_);
    auto* close = button(QStringLiteral("เลิก"), QStringLiteral("btClose"), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(panel_, &PasswordChangePanel::changed, this, &QWidget::close);
}

void TChangePassword::firstActivation()
{
    PlaceChildWindow(this, QPoint(150, 100));
    panel_->start(processState().Login.LoginName, std::nullopt);
}

void TLogin::logout()
{
    if (mainWindow_)
        mainWindow_->Logout();
    else
        processState().Login.UserLevel = 0;
    close();
}

bool TLogin::maintenanceAllowed()
{
    // The panel may still be on screen after a logout from the main menu.
    if (processState().Login.UserLevel == 1)
        return true;
    hideUsersPanel();
    return false;
}

void TLogin::hideUsersPanel()
{
    mode_ = QStringLiteral("normal");
    userPassword_->clear();
    userRepeat_->clear();
    if (usersPanel_->isVisible()) {
        usersPanel_->hide();
        FitChildWindow(this);
    }
}

void TLogin::loadUsers(const QString& selectUserName)
{
    users_ = ListUsers(connection());
    qsizetype index = users_.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < users_.size(); ++i)
        if (users_[i].UserName == selectUserName)
            index = i;
    showUser(index);
}

void TLogin::showUser(qsizetype index)
{
    if (index < 0 || index >= users_.size()) {
        if (!users_.isEmpty())
            return;
        index = -1;
    }
    current_ = index;
    const UserEntry entry = index >= 0 ? users_[index] : UserEntry{};
    name_->setText(entry.Name);
    userName_->setText(entry.UserName);
    chooseLevel(entry.Level);
    // A stored password is never shown; the fields are for a new one.
    userPassword_->clear();
    userRepeat_->clear();
}

void TLogin::setMode(const QString& mode)
{
    mode_ = mode;
    const bool browsing = mode == QLatin1String("normal");
    add_->setEnabled(browsing);
    edit_->setEnabled(browsing && current_ >= 0);
    prior_->setEnabled(browsing);
    next_->setEnabled(browsing);
    save_->setEnabled(!browsing);
    cancel_->setEnabled(!browsing);
    for (QLineEdit* field : {name_, userName_, userPassword_, userRepeat_})
        field->setReadOnly(browsing);
    for (QAbstractButton* choice : level_->buttons())
        choice->setEnabled(!browsing);
}

void TLogin::addUser()
{
    if (!maintenanceAllowed())
        return;
    setMode(QStringLiteral("add"));
    for (QLineEdit* field : {name_, userName_, userPassword_, userRepeat_})
        field->clear();
    chooseLevel(0);
    name_->setFocus();
}

void TLogin::editUser()
{
    if (!maintenanceAllowed() || current_ < 0)
        return;
    setMode(QStringLiteral("edit"));
    showUser(current_);
    name_->setFocus();
}

void TLogin::saveUser()
{
    if (!maintenanceAllowed() || mode_ == QLatin1String("normal"))
        return;
    const bool isNew = mode_ == QLatin1String("add");
    const UserChange change{name_->text(), userName_->text(), userPassword_->text(), userRepeat_->text(),
                            chosenLevel()};
    switch (CheckUserChange(change, isNew)) {
    case UserChangeProblem::PasswordsDiffer:
        userPassword_->setFocus();
        return;
    case UserChangeProblem::UserNameRequired:
        dialogs().warning(user_texts::kUserNameRequired);
        userName_->setFocus();
        return;
    case UserChangeProblem::PasswordRequired:
        dialogs().warning(user_texts::kPasswordRequired);
        userPassword_->setFocus();
        return;
    case UserChangeProblem::None:
        break;
    }
    // A refused save (a login name taken already) shows the engine's text and stays in edit mode.
    if (!runCommand([&] { SaveUser(connection(), isNew ? QString() : users_[current_].UserName, change); }))
        return;
    runCommand([&] {
        loadUsers(change.UserName);
        refreshCaption();
    });
    setMode(QStringLiteral("normal"));
}

void TLogin::cancelEdit()
{
    if (!maintenanceAllowed())
        return;
    setMode(QStringLiteral("normal"));
    showUser(current_);
}

int TLogin::chosenLevel() const
{
    const int id = level_->checkedId();
    return id > 0 ? id : 0;
}

void TLogin::chooseLevel(int level)
{
    if (QAbstractButton* choice = level_->button(level)) {
        choice->setChecked(true);
        return;
    }
    // An exclusive group cannot be emptied while exclusive.
    level_->setExclusive(false);
    for (QAbstractButton* choice : level_->buttons())
        choice->setChecked(false);
    level_->setExclusive(true);
}

} // namespace vt
