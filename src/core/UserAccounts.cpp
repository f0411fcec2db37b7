/*
 * Reads and writes the users, userdtl and menu tables through Db for logins, menu rights and the
 * Software Users screen. Every function that takes a name passes it through userName() before it
 * reaches SQL, so lookups and writes agree on one stored form. Rights take two steps: storedTags()
 * reads a user's first-letter tags by menu name, and buildRights() walks the menu tree with those
 * tags, filling missing ones from defaultTag(), to give the list saveUser() stores. Writes run
 * inside Db::save, and saveUser repeats its existence check there.
 */
#include "core/UserAccounts.h"

#include "core/Db.h"
#include "core/DbRows.h"
#include "core/PasswordHash.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

namespace UserAccounts
{
namespace
{

// Restore Database, Audit Log and School at a Glance; a later menu item given only on purpose
// joins them here.
constexpr int OnPurposeMenus[] = {88, 89, 92};

} // namespace

QString userName(const QString& typed)
{
    // Only the outer whitespace goes; inner spaces stay, so " a b " gives "A B".
    return typed.trimmed().toUpper();
}

Result<LoginCheck> checkLogin(const QString& typed, const QString& password)
{
    // The typed name is brought to its one form, so " bob" finds a stored "BOB".
    const QString user = userName(typed);
    const auto rs =
        Db::read(QStringLiteral("select password from users where \"user\" = ?"), {user});
    if (!rs)
        return rs.refusal();
    // No row for the name: the count of all users then tells an unknown user apart from an empty
    // table.
    if (rs->isEmpty()) {
        const auto users = Db::number(QStringLiteral("select count(*) from users"));
        if (!users)
            return users.refusal();
        return *users != 0 ? LoginCheck::UnknownUser : LoginCheck::Accepted;
    }
    const QVariant stored = rs->value(QStringLiteral("password"));
    // The stored value is handed to matches() as read, whatever its form; a mismatch returns here
    // without touching the row.
    if (!PasswordHash::matches(stored, password))
        return LoginCheck::WrongPassword;
    // A plain or older hash is stored again in today's form; a failure here waits for the
    // next login and does not keep the user out.
    if (PasswordHash::needsRehash(stored)) {
        const QString hash = PasswordHash::make(password);
        // An empty hash from make() skips the update and leaves the stored value as it was.
        if (!hash.isEmpty())
            Db::save([&] {
                return Db::exec(
                    QStringLiteral("update users set password='?' where \"user\" = '?'"),
                    {hash, user});
            });
    }
    return LoginCheck::Accepted;
}

Result<School> schoolValues()
{
    const auto rs = Db::read(QStringLiteral("select libname, City from libdtl"));
    if (!rs)
        return rs.refusal();
    // An empty libdtl gives a School with empty name and city, not a refusal.
    if (rs->isEmpty())
        return School{};
    return School{rs->text(QStringLiteral("libname")), rs->text(QStringLiteral("City"))};
}

// Three reads, each ending the call with its refusal, then each menu is judged on its own tag. For
// a stored user an on-purpose menu is hidden unless its tag is exactly "Y"; any other menu is
// hidden only on a stored "N". Example: menu 88 with no stored row is hidden for a stored user but
// shown for a name not in users, since onPurpose is false there. A parent's tag does not hide its
// children here, unlike in buildRights.
Result<QList<int>> hiddenMenuIds(const QString& user)
{
    const auto known = userExists(user);
    if (!known)
        return known.refusal();
    const auto tags = storedTags(user);
    if (!tags)
        return tags.refusal();
    const auto all = menus();
    if (!all)
        return all.refusal();
    QList<int> ids;
    for (const Menu& m : *all) {
        const bool onPurpose = *known && givenOnPurpose(m.id);
        const QString tag = tags->value(m.name);
        if (onPurpose ? tag != u"Y" : tag == u"N")
            ids << m.id;
    }
    return ids;
}

Result<bool> userExists(const QString& user)
{
    // The name is normalised here, so callers may pass it as typed.
    const auto count = Db::number(QStringLiteral("select count(*) from users where \"user\" = ?"),
                                  {userName(user)});
    if (!count)
        return count.refusal();
    return *count != 0;
}

Result<QStringList> userNames()
{
    return Db::texts(QStringLiteral("select \"user\" from users order by \"user\""));
}

Result<QList<Menu>> menus()
{
    // Columns are read by position; buildRights and the screen's tree start from parentid 0, so
    // only menus reachable from it take part there.
    return Db::rows(QStringLiteral("select menuid, Name, parentid from menu order by roworder"), {},
                    [](const Recordset& r) {
                        return Menu{r.value(0).toInt(), r.value(1).toString(), r.value(2).toInt()};
                    });
}

bool givenOnPurpose(int menuid)
{
    return std::ranges::find(OnPurposeMenus, menuid) != std::end(OnPurposeMenus);
}

QString defaultTag(int menuid)
{
    return givenOnPurpose(menuid) ? QStringLiteral("N") : QStringLiteral("Y");
}

// Menus are grouped by parent id as pointers into `menus`, which must therefore outlive the walk.
// The walk starts at parent 0 with depth 1 and stops past depth 3, appending each menu before its
// children, so the list is depth-first with parents first. A menu is allowed only if its parent
// is: a top menu tagged "N" makes every menu below it false even when they are tagged "Y". Menus
// below the third level, or not reachable from parent 0, get no entry.
QList<Right> buildRights(const QList<Menu>& menus, const QHash<QString, QString>& tags)
{
    QHash<int, QList<const Menu*>> children;
    for (const Menu& m : menus)
        children[m.parent].append(&m);
    QList<Right> rights;
    const auto own = [&](const Menu& m) {
        // Only the first letter counts, in upper case, so "Yes", "y" and "Y" all allow; a menu
        // without a tag takes defaultTag's value.
        return tags.value(m.name, defaultTag(m.id)).left(1).toUpper() == u"Y";
    };
    // Three levels below the root, as the menu bar has.
    const std::function<void(int, bool, int)> walk = [&](int parent, bool parentAllowed,
                                                         int depth) {
        if (depth > 3)
            return;
        for (const Menu* m : children.value(parent)) {
            const bool allowed = parentAllowed && own(*m);
            rights.append({m->name, allowed});
            walk(m->id, allowed, depth + 1);
        }
    };
    walk(0, true, 1);
    return rights;
}

Result<QHash<QString, QString>> storedTags(const QString& user)
{
    // The join is on the menu's name, not its id, so a right stored under a name no longer in menu
    // is not read.
    auto rs = Db::records(QStringLiteral("select m.Name, d.show from menu m join userdtl d "
                                         "on d.menu = m.Name where d.\"user\" = ?"),
                          {userName(user)});
    if (!rs)
        return rs.refusal();
    QHash<QString, QString> tags;
    for (const QVariantList& row : *rs)
        tags.insert(row.value(0).toString(), row.value(1).toString().left(1).toUpper());
    return tags;
}

Check saveUser(const QString& typedName, const QString& password, bool isNew,
               const QList<Right>& rights)
{
    const QString user = userName(typedName);
    // The first step that fails returns its Check and the steps after it are skipped.
    return Db::save([&]() -> Check {
        if (isNew) {
            const auto exists = userExists(user);
            if (!exists)
                return exists.refusal();
            if (*exists) // made meanwhile on another PC
                return Refusal{QStringLiteral("CmbUser"), QStringLiteral("User already exists"),
                               QStringLiteral("Invalid Data"), Msg::Icon::Critical};
            // A new user's permission column is written empty; changePassword empties it too.
            if (Check failed = Db::exec(QStringLiteral("insert into users (\"user\",password,"
                                                       "permission) values ('?','?','?')"),
                                        {user, PasswordHash::make(password), QString()}))
                return failed;
        }
        // All stored rights go before the new list is inserted, so a menu missing from `rights`
        // keeps no row and later takes its default tag.
        if (Check failed =
                Db::exec(QStringLiteral("delete from userdtl where \"user\" = '?'"), {user}))
            return failed;
        for (const Right& right : rights) {
            // Each Right is stored as "Yes" or "No"; storedTags reads back only the first letter.
            if (Check failed = Db::exec(
                    QStringLiteral("insert into userdtl (\"user\",menu,show) values ('?','?','?')"),
                    {user, right.menu,
                     right.allowed ? QStringLiteral("Yes") : QStringLiteral("No")}))
                return failed;
        }
        return {};
    });
}

Check changePassword(const QString& user, const QString& password)
{
    // The password is hashed anew and the permission column emptied in the same save.
    return Db::save([&] {
        return Db::exec(QStringLiteral("update users set password='?',permission='?' "
                                       "where \"user\" = '?'"),
                        {PasswordHash::make(password), QString(), userName(user)});
    });
}

Check deleteUser(const QString& typed)
{
    const QString user = userName(typed);
    return Db::save([&]() -> Check {
        // The rights rows go first, then the user row.
        for (const QString& table : {QStringLiteral("userdtl"), QStringLiteral("users")}) {
            if (Check failed = Db::exec(
                    QStringLiteral("delete from %1 where \"user\" = '?'").arg(table), {user}))
                return failed;
        }
        return {};
    });
}

// Runs on the given connection, not through Db::save. Each table is read for its distinct names,
// users before userdtl, and every name not already in one form is rewritten by an UPDATE of all
// rows holding it. Both queries are prepared again for each name. The first read or update that
// fails ends the step with that error's text; nullopt means every name was handled.
std::optional<QString> bringNamesIntoOneForm(const QSqlDatabase& db)
{
    QSqlQuery read(db);
    QSqlQuery change(db);
    for (const QString& table : {QStringLiteral("users"), QStringLiteral("userdtl")}) {
        const auto names =
            Db::rows(db, QStringLiteral("select distinct \"user\" from %1").arg(table), {},
                     [](const Recordset& r) { return r.value(0).toString(); });
        if (!names)
            return names.refusal().message;
        for (const QString& name : *names) {
            const QString one = userName(name);
            if (one == name)
                continue;
            // Two users whose names differ only so stay apart rather than break the key.
            if (table == u"users") {
                read.prepare(QStringLiteral("select count(*) from users where \"user\" = ?"));
                read.addBindValue(one);
                if (!read.exec() || !read.next())
                    return read.lastError().text();
                if (read.value(0).toInt() > 0 && one.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
            }
            change.prepare(
                QStringLiteral("update %1 set \"user\" = ? where \"user\" = ?").arg(table));
            change.addBindValue(one);
            change.addBindValue(name);
            if (!change.exec())
                return change.lastError().text();
        }
    }
    return std::nullopt;
}

} // namespace UserAccounts
