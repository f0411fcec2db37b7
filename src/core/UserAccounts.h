#pragma once

#include "core/Result.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Software users: the login check, the rights a user lacks, and the changes the Software Users
// screen makes. A user's name has one form, stored in users and userdtl alike and looked up so:
// see userName().
namespace UserAccounts
{

// The one form of a user's name: without the spaces around it, upper case in every alphabet
// ("müller" is "MÜLLER"). The database's own upper() and case-blind comparison know only the
// letters A to Z, so names are brought into this form before they reach it.
QString userName(const QString& typed);

enum class LoginCheck { Accepted, UnknownUser, WrongPassword };

// An empty users table lets anyone in. A read that fails refuses the login with its reason.
Result<LoginCheck> checkLogin(const QString& user, const QString& password);

// The school's name and city, shown after a login.
struct School {
    QString name;
    QString city;
};
Result<School> schoolValues();

// Permission ids of the menu items the user may not use. A name that is no software user (the
// open door of a school without users) is refused only what is stored against it.
Result<QList<int>> hiddenMenuIds(const QString& user);

Result<bool> userExists(const QString& user);
// Every user's name, in name order.
Result<QStringList> userNames();

// The program's menus as stored, in menu-bar order.
struct Menu {
    int id = 0;
    QString name;
    int parent = 0;
};
Result<QList<Menu>> menus();

// Rights given only on purpose (restoring the data, reading the audit log): a user without a
// stored "Yes" for such a menu does not have it. Any other right is his unless stored as "No".
bool givenOnPurpose(int menuid);
// The tag of a menu for which nothing is stored: "N" for a right given on purpose, else "Y".
QString defaultTag(int menuid);

// One entry per menu, parents before their children: whether the user may use it. A menu is
// allowed only when its own tag is "Y" (or absent, for a right not given on purpose) and its
// parent is allowed.
struct Right {
    QString menu;
    bool allowed = true;
};
QList<Right> buildRights(const QList<Menu>& menus, const QHash<QString, QString>& tags);

// Tag of every menu for the user: first letter of the stored right, "Y" when none is stored.
Result<QHash<QString, QString>> storedTags(const QString& user);

// Adds the user (new) or keeps the row (existing), then replaces the rights, all in one
// transaction.
Check saveUser(const QString& typedName, const QString& password, bool isNew,
               const QList<Right>& rights);
Check changePassword(const QString& user, const QString& password);
// Deletes the user and every right stored for him.
Check deleteUser(const QString& user);

// The upgrade step that brings the names stored in users and userdtl into the one form; the
// reason when it failed.
std::optional<QString> bringNamesIntoOneForm(const QSqlDatabase& db);

} // namespace UserAccounts
