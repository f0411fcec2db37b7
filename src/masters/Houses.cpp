/*
 * Lists, adds, renames and deletes the school's houses by name. save trims the name and refuses an
 * empty one. Inside Db::save it refuses a duplicate, then inserts, or updates both house and
 * studentmaster so students keep the renamed house. remove refuses while any enrolled student
 * holds the house, and otherwise deletes it.
 */
#include "masters/Houses.h"

#include "core/Db.h"

namespace Houses
{
namespace
{

// This is the object name of the house screen's name box, so refusals point at it.
const QString NameField = QStringLiteral("TxtReason");

} // namespace

Result<QStringList> list()
{
    return Db::texts(QStringLiteral("select house from house"));
}

Result<QString> save(const QString& typed, const std::optional<QString>& oldName)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return Refusal{NameField, QStringLiteral("Enter House"), QStringLiteral("Incomplete Data"),
                       Msg::Icon::Critical};
    const Check failed = Db::save([&]() -> Check {
        const auto found =
            Db::number(QStringLiteral("select count(*) from house where house = ?"), {name});
        if (!found)
            return found.refusal();
        // A rename to the old name in another case, such as "red" to "Red", is let through even
        // when the count finds a row.
        const bool renamingItself = oldName && oldName->compare(name, Qt::CaseInsensitive) == 0;
        if (*found > 0 && !renamingItself)
            return Refusal{NameField, QStringLiteral("Dupicate House Entry"), {}, Msg::Icon::None};
        if (!oldName)
            return Db::exec(QStringLiteral("insert into house (house) values ('?')"), {name});
        // The house row is renamed first, then every student holding the old name. The first
        // failing update is returned.
        for (const char* table : {"house", "studentmaster"}) {
            if (const Check failed =
                    Db::exec(QStringLiteral("update %1 set house='?' where house='?'").arg(table),
                             {name, *oldName}))
                return failed;
        }
        return {};
    });
    // On success the trimmed name is returned for the screen to show.
    if (failed)
        return *failed;
    return name;
}

Check remove(const QString& name)
{
    const Db::InUse enrolled{
        QStringLiteral("select count(*) from studentmaster where house = ? and enrolled = 'Y'"),
        {name},
        [](qint64 students) {
            return Refusal{{},
                           QStringLiteral("House is assigned to %1 student(s). Can't be deleted")
                               .arg(students),
                           QStringLiteral("Deletion Error"),
                           Msg::Icon::Critical};
        }};
    return Db::removeUnlessUsed({enrolled},
                                {{QStringLiteral("delete from house where house= '?'"), {name}}});
}

} // namespace Houses
