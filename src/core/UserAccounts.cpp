#include "core/UserAccounts.h"

#include "core/Db.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/screens/ScreenData.h"

#include <functional>

namespace UserAccounts
{

Result<LoginCheck> checkLogin(const QString& user, const QString& password)
{
    const auto rs = Db::read(QStringLiteral("select password from users where upper(\"user\") = ?"),
                             {user.toUpper()});
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty()) {
        const auto users = Db::number(QStringLiteral("select count(*) from users"));
        if (!users)
            return users.refusal();
        return *users != 0 ? LoginCheck::UnknownUser : LoginCheck::Accepted;
    }
    const QVariant stored = rs->value(QStringLiteral("password"));
    if (!PasswordHash::matches(stored, password))
        return LoginCheck::WrongPassword;
    // A plain or older hash is stored again in today's form; a failure here waits for the
    // next login and does not keep the user out.
    if (PasswordHash::needsRehash(stored)) {
        const QString hash = PasswordHash::make(password);
        if (!hash.isEmpty())
            Db::exec(QStringLiteral("update users set password='?' where upper(\"user\") = '?'"),
                     {hash, user.toUpper()});
    }
    return LoginCheck::Accepted;
}

void loadSchoolValues()
{
    const Recordset rs = GetRecords(QStringLiteral("select libname, City from libdtl"));
    if (rs.isEmpty())
        return;
    globals().SchoolName = rs.text(QStringLiteral("libname"));
    globals().SchoolCity = rs.text(QStringLiteral("City"));
}

Result<QList<int>> hiddenMenuIds(const QString& user)
{
    auto rs = Db::read(QStringLiteral("select m.menuid from userdtl d join menu m on "
                                      "m.Name = d.menu where d.\"user\" = ? and "
                                      "upper(substr(d.show, 1, 1)) = 'N'"),
                       {user});
    if (!rs)
        return rs.refusal();
    QList<int> ids;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        ids << rs->value(0).toInt();
    return ids;
}

bool userExists(const QString& user)
{
    return GetValue(QStringLiteral("select count(*) from users where upper(\"user\") = ?"),
                    {user.toUpper()})
               .toInt() != 0;
}

QList<Right> buildRights(const QHash<QString, QString>& tags)
{
    Recordset rs =
        GetRecords(QStringLiteral("select menuid, Name, parentid from menu order by roworder"));
    QHash<int, QList<std::pair<int, QString>>> children;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        children[rs.value(2).toInt()].append({rs.value(0).toInt(), rs.value(1).toString()});

    QList<Right> rights;
    const auto own = [&](const QString& name) {
        return tags.value(name, QStringLiteral("Y")).left(1).toUpper() == u"Y";
    };
    // Three levels below the root, as the menu bar has.
    const std::function<void(int, bool, int)> walk = [&](int parent, bool parentAllowed,
                                                         int depth) {
        if (depth > 3)
            return;
        for (const auto& [id, name] : children.value(parent)) {
            const bool allowed = parentAllowed && own(name);
            rights.append({name, allowed});
            walk(id, allowed, depth + 1);
        }
    };
    walk(0, true, 1);
    return rights;
}

QHash<QString, QString> storedTags(const QString& user)
{
    QHash<QString, QString> tags;
    Recordset rs = GetRecords(QStringLiteral("select m.Name, d.show from menu m join userdtl d "
                                             "on d.menu = m.Name where d.\"user\" = ?"),
                              {user});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        tags.insert(rs.value(0).toString(), rs.value(1).toString().left(1).toUpper());
    return tags;
}

bool saveUser(const QString& typedName, const QString& password, bool isNew,
              const QList<Right>& rights)
{
    Transaction tx;
    if (isNew &&
        !ExecuteSql(QStringLiteral("insert into users (\"user\",password,permission) values "
                                   "('?','?','?')"),
                    {typedName.toUpper(), PasswordHash::make(password), QString()}))
        return false;
    if (!ExecuteSql(QStringLiteral("delete from userdtl where \"user\" = '?'"), {typedName}))
        return false;
    for (const Right& right : rights) {
        if (!ExecuteSql(
                QStringLiteral("insert into userdtl (\"user\",menu,show) values ('?','?','?')"),
                {typedName, right.menu,
                 right.allowed ? QStringLiteral("Yes") : QStringLiteral("No")}))
            return false;
    }
    return tx.commit();
}

bool changePassword(const QString& user, const QString& password)
{
    return ExecuteSql(
        QStringLiteral("update users set password='?',permission='?' where upper(\"user\") = '?'"),
        {PasswordHash::make(password), QString(), user.toUpper()});
}

bool deleteUser(const QString& user)
{
    Transaction tx;
    if (!ExecuteSql(QStringLiteral("delete from userdtl where \"user\" = '?'"), {user.toUpper()}) ||
        !ExecuteSql(QStringLiteral("delete from users where \"user\" = '?'"), {user.toUpper()}))
        return false;
    return tx.commit();
}

} // namespace UserAccounts
