#include "masters/Subjects.h"

#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"

namespace Subjects
{
namespace
{

void say(const QString& text)
{
    Msg::box(text);
}

bool groupExists(const QString& name, int exceptSubId = 0)
{
    return GetValue(
               QStringLiteral("select count(*) from subjects where subname = ? and subid <> ?"),
               {name, exceptSubId})
               .toInt() > 0;
}

bool subjectExists(int subId, const QString& name, int exceptUniqueId = 0)
{
    return GetValue(QStringLiteral("select count(*) from subjtype where subtype = ? and subid = ? "
                                   "and uniqueid <> ?"),
                    {name, subId, exceptUniqueId})
               .toInt() > 0;
}

} // namespace

QString text(const QString& group, const QString& subject)
{
    return group + u' ' + subject;
}

bool addGroup(const QString& name)
{
    if (name.isEmpty()) {
        say(QStringLiteral("Enter Subject Group Name"));
        return false;
    }
    if (groupExists(name)) {
        say(QStringLiteral("Duplicate Subject Group Name"));
        return false;
    }
    Transaction tx;
    if (!ExecuteSql(QStringLiteral("insert into subjects(subname) values('?')"), {name}))
        return false;
    const QVariant subId =
        GetValue(QStringLiteral("select subid from subjects where subname = ?"), {name});
    if (!ExecuteSql(QStringLiteral("insert into subjtype(subtype,subid) values('',?)"), {subId}))
        return false;
    return tx.commit();
}

bool removeGroup(int subId, const QString& name)
{
    if (Msg::box(QStringLiteral("Sure About Deletion %1   Group").arg(name), {}, Msg::Icon::None,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return false;
    if (GetValue(QStringLiteral("select count(*) from subjtype where subid = ?"), {subId}).toInt() >
        0) {
        say(QStringLiteral("Subject In Group Exist ! Cannot Delete"));
        return false;
    }
    return ExecuteSql(QStringLiteral("delete from subjects where subid = ?"), {subId});
}

bool renameGroup(int subId, const QString& name)
{
    if (name.isEmpty()) {
        say(QStringLiteral("Enter SubGroup Name"));
        return false;
    }
    if (groupExists(name, subId)) {
        say(QStringLiteral("Duplicate Subject Group Name"));
        return false;
    }
    return ExecuteSql(QStringLiteral("update subjects set subname='?' where subid = ?"),
                      {name, subId});
}

bool addSubject(const QString& group, int subId, const QString& name)
{
    if (group.isEmpty()) {
        say(QStringLiteral("Select Subject Group Name"));
        return false;
    }
    if (name.isEmpty()) {
        say(QStringLiteral("Select Subject Name"));
        return false;
    }
    if (subjectExists(subId, name)) {
        say(QStringLiteral("Duplicate Subject Group Name"));
        return false;
    }
    return ExecuteSql(QStringLiteral("insert into subjtype(subtype,subid) values('?',?)"),
                      {name, subId});
}

bool removeSubject(int uniqueId, const QString& shown)
{
    if (Msg::box(QStringLiteral("Sure About Deletion %1").arg(shown), {}, Msg::Icon::None,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return false;
    if (GetValue(QStringLiteral("select count(*) from classsubjects where subid = ?"), {uniqueId})
            .toInt() > 0) {
        say(QStringLiteral("Subject Assign To Class ! Cannot Delete"));
        return false;
    }
    return ExecuteSql(QStringLiteral("delete from subjtype where uniqueid = ?"), {uniqueId});
}

bool renameSubject(int uniqueId, const QString& name)
{
    if (name.isEmpty()) {
        say(QStringLiteral("Enter Subject Name"));
        return false;
    }
    const int subId =
        GetValue(QStringLiteral("select subid from subjtype where uniqueid = ?"), {uniqueId})
            .toInt();
    if (subjectExists(subId, name, uniqueId)) {
        say(QStringLiteral("Duplicate Subject Group Name"));
        return false;
    }
    return ExecuteSql(QStringLiteral("update subjtype set subtype='?' where uniqueid = ?"),
                      {name, uniqueId});
}

} // namespace Subjects
