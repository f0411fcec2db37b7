#include "masters/Houses.h"

#include "core/DataAccess.h"
#include "core/Messages.h"

namespace Houses
{

SaveResult save(const QString& typed, const std::optional<QString>& oldName)
{
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        Msg::box(QStringLiteral("Enter House"), QStringLiteral("Incomplete Data"),
                 Msg::Icon::Critical);
        return {};
    }
    const bool renamingItself = oldName && oldName->compare(name, Qt::CaseInsensitive) == 0;
    const bool found =
        GetValue(QStringLiteral("select count(*) from house where house = ?"), {name}).toInt() > 0;
    if (found && !renamingItself) {
        Msg::box(QStringLiteral("Dupicate House Entry"));
        return {};
    }
    if (!oldName) {
        if (!ExecuteSql(QStringLiteral("insert into house (house) values ('?')"), {name}))
            return {Outcome::Failed, {}};
        return {Outcome::Saved, name};
    }
    Transaction tx;
    if (!ExecuteSql(QStringLiteral("update house set house='?' where house='?'"),
                    {name, *oldName}) ||
        !ExecuteSql(QStringLiteral("update studentmaster set house='?' where house='?'"),
                    {name, *oldName}) ||
        !tx.commit())
        return {Outcome::Failed, {}};
    return {Outcome::Saved, name};
}

bool remove(const QString& name)
{
    if (Msg::box(QStringLiteral("Do you want to delete '%1'?").arg(name),
                 QStringLiteral("Delete confirmation"), Msg::Icon::Question,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return false;
    const int students = GetValue(QStringLiteral("select count(*) from studentmaster where "
                                                 "house = ? and enrolled = 'Y'"),
                                  {name})
                             .toInt();
    if (students > 0) {
        Msg::box(
            QStringLiteral("House is assigned to %1 student(s). Can't be deleted").arg(students),
            QStringLiteral("Deletion Error"), Msg::Icon::Critical);
        return false;
    }
    return ExecuteSql(QStringLiteral("delete from house where house= '?'"), {name});
}

} // namespace Houses
