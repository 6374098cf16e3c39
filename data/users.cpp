#include "data/users.h"

#include "data/new_database.h"
#include "data/password_hash.h"
#include "data/sql.h"

namespace vt {

int UserLevelFromStored(int storedLevel)
{
    return storedLevel >= 1 && storedLevel <= 5 ? storedLevel : 0;
}

namespace {

// Argon2id of kDefaultAdminPassword, made once with the parameters HashPassword uses.
const QString kDefaultPasswordHash = QStringLiteral(
    "$argon2id$v=19$m=65536,t=2,p=1$ATsurSyVxUHWcGG2oAWJ+g$tLqv+qz5hYwlq+JzCq8MgrJlcpKCzLH6aHUIDTb9Sv8");

// Login names are unique ignoring letter case (the unique key is on lower(usrname)).
Rows findUser(Connection& connection, const QString& loginName)
{
    return Sql(connection)
        .add(QStringLiteral(" select usrname, passwd, name, ac1 from kalder "))
        .add(QStringLiteral(" where lower(usrname) = lower(:musrname) "))
        .bind(QStringLiteral("musrname"), loginName)
        .open();
}

} // namespace

LoginCheck CheckLogin(Connection& connection, const QString& loginName, const QString& password)
{
    const Rows rows = findUser(connection, loginName);
    LoginCheck check;
    if (rows.isEmpty())
        return check;
    if (!VerifyPassword(rows.text(0, QStringLiteral("passwd")), password)) {
        check.result = LoginResult::WrongPassword;
        return check;
    }
    check.result = LoginResult::LoggedIn;
    check.level = UserLevelFromStored(rows.value(0, QStringLiteral("ac1")).toInt());
    check.name = rows.text(0, QStringLiteral("name"));
    return check;
}

QList<UserEntry> ListUsers(Connection& connection)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select usrname, name, ac1 from kalder order by usrname "))
                          .open();
    QList<UserEntry> users;
    for (qsizetype i = 0; i < rows.size(); ++i)
        users.append({rows.text(i, QStringLiteral("usrname")), rows.text(i, QStringLiteral("name")),
                      rows.value(i, QStringLiteral("ac1")).toInt()});
    return users;
}

bool DefaultAdminHasDefaultPassword(Connection& connection)
{
    const Rows rows = findUser(connection, kDefaultAdminLogin);
    return !rows.isEmpty() && rows.text(0, QStringLiteral("passwd")) == kDefaultPasswordHash;
}

QString StoredPasswordHash(const QString& password)
{
    return password == kDefaultAdminPassword ? kDefaultPasswordHash : HashPassword(password);
}

UserChangeProblem CheckUserChange(const UserChange& change, bool isNewUser)
{
    if (change.Password != change.Repeat)
        return UserChangeProblem::PasswordsDiffer;
    if (change.UserName.isEmpty())
        return UserChangeProblem::UserNameRequired;
    if (isNewUser && change.Password.isEmpty())
        return UserChangeProblem::PasswordRequired;
    return UserChangeProblem::None;
}

void SaveUser(Connection& connection, const QString& originalUserName, const UserChange& change)
{
    if (originalUserName.isEmpty()) {
        Sql::insert(connection, QStringLiteral("kalder"),
                    {{QStringLiteral("usrname"), change.UserName},
                     {QStringLiteral("passwd"), StoredPasswordHash(change.Password)},
                     {QStringLiteral("name"), change.Name},
                     {QStringLiteral("ac1"), change.Level}});
        return;
    }
    Sql update(connection);
    update.add(QStringLiteral(" update kalder "))
        .add(QStringLiteral(" set usrname=:pusrname, name=:pname, ac1=:pac1 "));
    // Empty password fields keep the stored password: the panel never shows it, so it cannot be retyped.
    if (!change.Password.isEmpty())
        update.add(QStringLiteral(" , passwd=:ppasswd "))
            .bind(QStringLiteral("ppasswd"), StoredPasswordHash(change.Password));
    update.add(QStringLiteral(" where usrname=:musrname "))
        .bind(QStringLiteral("pusrname"), change.UserName)
        .bind(QStringLiteral("pname"), change.Name)
        .bind(QStringLiteral("pac1"), change.Level)
        .bind(QStringLiteral("musrname"), originalUserName);
    if (update.exec() == 0)
        throw DbError(DbErrorKind::DeletedByOtherUser, user_texts::kUserGone);
}

NewPasswordProblem CheckNewPassword(const QString& password, const QString& repeat)
{
    if (password != repeat)
        return NewPasswordProblem::PasswordsDiffer;
    if (password.size() < kMinimumPasswordLength)
        return NewPasswordProblem::TooShort;
    return NewPasswordProblem::None;
}

NewPasswordProblem ChangeOwnPassword(Connection& connection, const QString& loginName,
                                     const QString& oldPassword, const QString& newPassword,
                                     const QString& repeat)
{
    const Rows rows = findUser(connection, loginName);
    if (rows.isEmpty())
        throw DbError(DbErrorKind::DeletedByOtherUser, user_texts::kUserGone);
    const QString storedHash = rows.text(0, QStringLiteral("passwd"));
    if (!VerifyPassword(storedHash, oldPassword))
        return NewPasswordProblem::WrongOldPassword;
    if (const NewPasswordProblem problem = CheckNewPassword(newPassword, repeat);
        problem != NewPasswordProblem::None)
        return problem;
    // Keyed by the hash read as well, so a password changed meanwhile elsewhere is not overwritten.
    const int changed = Sql(connection)
                            .add(QStringLiteral(" update kalder set passwd=:ppasswd "))
                            .add(QStringLiteral(" where usrname=:musrname and passwd=:mpasswd "))
                            .bind(QStringLiteral("ppasswd"), HashPassword(newPassword))
                            .bind(QStringLiteral("musrname"), rows.text(0, QStringLiteral("usrname")))
                            .bind(QStringLiteral("mpasswd"), storedHash)
                            .exec();
    if (changed == 0)
        throw DbError(DbErrorKind::DeletedByOtherUser, user_texts::kUserGone);
    return NewPasswordProblem::None;
}

QString NewPasswordProblemText(NewPasswordProblem problem)
{
    switch (problem) {
    case NewPasswordProblem::None:
        break;
    case NewPasswordProblem::WrongOldPassword:
        return user_texts::kWrongOldPassword;
    case NewPasswordProblem::PasswordsDiffer:
        return user_texts::kNewPasswordsDiffer;
    case NewPasswordProblem::TooShort:
        return user_texts::kNewPasswordTooShort.arg(kMinimumPasswordLength);
    }
    return {};
}

} // namespace vt
