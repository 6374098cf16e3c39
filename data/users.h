#pragma once

#include <QList>
#include <QString>

namespace vt {

class Connection;

// A user as the maintenance panel shows it; the password hash never leaves the database layer.
struct UserEntry
{
    QString UserName;
    QString Name;
    int Level = 0; // as stored; 0 when no level was chosen
};

// The login level a stored access level gives: 1 … 5, anything else 0.
int UserLevelFromStored(int storedLevel);

enum class LoginResult
{
    UnknownName,
    WrongPassword,
    LoggedIn
};

struct LoginCheck
{
    LoginResult result = LoginResult::UnknownName;
    int level = 0; // UserLevelFromStored of the user, when logged in
    QString name;  // the user's NAME, for the greeting
};

// Finds the user by login name ignoring letter case and checks the password against the stored
// hash. Throws DbError.
LoginCheck CheckLogin(Connection& connection, const QString& loginName, const QString& password);

// Every user in login-name order. Throws DbError.
QList<UserEntry> ListUsers(Connection& connection);

// True while the default administrator still has the default password; the login caption then
// shows it. Compares stored text only, so opening the login window costs no password check.
// Throws DbError.
bool DefaultAdminHasDefaultPassword(Connection& connection);

inline const QString kDefaultAdminPassword = QStringLiteral("1234");

// The hash a password is stored as. The default password, which the login caption shows anyway,
// always gets the same hash, so whether an account still has it is a comparison of text.
QString StoredPasswordHash(const QString& password);

// What the administrator typed into the maintenance panel.
struct UserChange
{
    QString Name;
    QString UserName;
    QString Password;
    QString Repeat;
    int Level = 0;
};

enum class UserChangeProblem
{
    None,
    PasswordsDiffer,
    PasswordRequired,
    UserNameRequired
};

// Both password fields empty keeps an existing user's password; a new user needs one.
UserChangeProblem CheckUserChange(const UserChange& change, bool isNewUser);

// Writes the user: a new one when originalUserName is empty, else the user stored under that
// name. A password is stored only as its hash. Throws DbError (a login name taken already is
// a unique violation).
void SaveUser(Connection& connection, const QString& originalUserName, const UserChange& change);

// A password a user chooses for themself: typed twice, at least this long.
inline constexpr int kMinimumPasswordLength = 6;

enum class NewPasswordProblem
{
    None,
    WrongOldPassword,
    PasswordsDiffer,
    // The default password is shorter than this too.
    TooShort
};

NewPasswordProblem CheckNewPassword(const QString& password, const QString& repeat);

// A login with the default password must choose a new one before working.
inline bool MustChangePassword(const QString& typedPassword)
{
    return typedPassword == kDefaultAdminPassword;
}

// Changes the user's own password after checking the old one and the new one; nothing is written
// unless the answer is None. Throws DbError (DeletedByOtherUser when the user or its password
// changed meanwhile).
NewPasswordProblem ChangeOwnPassword(Connection& connection, const QString& loginName,
                                     const QString& oldPassword, const QString& newPassword,
                                     const QString& repeat);

QString NewPasswordProblemText(NewPasswordProblem problem);

namespace user_texts {
inline const QString kUserNameRequired = QStringLiteral("กรุณาใส่ User Name ก่อนบันทึก");
inline const QString kPasswordRequired =
    QStringLiteral("ผู้ใช้ใหม่ต้องมีรหัสผ่าน กรุณาใส่ Password และ Password (อีกครั้ง) ให้ตรงกัน");
inline const QString kUserGone = QStringLiteral("ไม่พบผู้ใช้นี้แล้ว อาจถูกแก้ไขโดยผู้ใช้คนอื่น กรุณายกเลิกแล้วลองใหม่");
inline const QString kWrongOldPassword = QStringLiteral("รหัสผ่านเดิมไม่ถูกต้อง");
inline const QString kNewPasswordsDiffer = QStringLiteral("รหัสผ่านใหม่ทั้งสองช่องไม่ตรงกัน กรุณาพิมพ์ใหม่");
inline const QString kNewPasswordTooShort = QStringLiteral("รหัสผ่านใหม่ต้องยาวอย่างน้อย %1 ตัวอักษร");
inline const QString kMustChangePassword =
    QStringLiteral("ท่านเข้าระบบด้วยรหัสผ่านเริ่มต้น กรุณาตั้งรหัสผ่านใหม่ก่อนเข้าทำงาน");
inline const QString kPasswordChanged = QStringLiteral("เปลี่ยนรหัสผ่านเรียบร้อยแล้ว");
} // namespace user_texts

} // namespace vt
