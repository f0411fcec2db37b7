#pragma once

#include "core/Result.h"

#include <QHash>
#include <QList>
#include <QString>

// Software users: the login check, the rights a user lacks, and the changes the Software Users
// screen makes. Names are compared without regard to letter case.
namespace UserAccounts
{

enum class LoginCheck { Accepted, UnknownUser, WrongPassword };

// An empty users table lets anyone in. A read that fails refuses the login with its reason.
Result<LoginCheck> checkLogin(const QString& user, const QString& password);

// After a login: the school's name and city into the program-wide values.
void loadSchoolValues();

// Permission ids of the menu items the user may not use.
Result<QList<int>> hiddenMenuIds(const QString& user);

bool userExists(const QString& user);

// One entry per menu, parents before their children: whether the user may use it. A menu is
// allowed only when its own tag is "Y" (or absent) and its parent is allowed.
struct Right {
    QString menu;
    bool allowed = true;
};
QList<Right> buildRights(const QHash<QString, QString>& tags);

// Tag of every menu for the user: first letter of the stored right, "Y" when none is stored.
QHash<QString, QString> storedTags(const QString& user);

// Adds the user (new) or keeps the row (existing), then replaces the rights, all in one
// transaction; false when anything failed (nothing is kept then).
bool saveUser(const QString& typedName, const QString& password, bool isNew,
              const QList<Right>& rights);
bool changePassword(const QString& user, const QString& password);
bool deleteUser(const QString& user);

} // namespace UserAccounts
