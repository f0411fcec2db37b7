/*
 * Keeps subject groups in subjects and their subjects in subjtype, joined by subid. Reads build
 * Subject lists through one shared select, with the caller supplying the where and order text.
 * Each add or rename runs its duplicate check and its change inside one Db::save. Each removal
 * goes through Db::removeUnlessUsed with a count that blocks it. Every group gets a subjtype row
 * of empty name when added, which keeps removeGroup refusing until that row is removed too.
 */
#include "masters/Subjects.h"

#include "core/Db.h"
#include "core/DbRows.h"

namespace Subjects
{
namespace
{

// The field name that refusals point to when adding; renames name their own boxes.
const QString GroupBox = QStringLiteral("txtSubGrp");

Refusal say(const QString& field, const QString& text)
{
    return {field, text, {}, Msg::Icon::None};
}

Refusal duplicate(const QString& field)
{
    return say(field, QStringLiteral("Duplicate Subject Group Name"));
}

// Renames pass the group's own subid, so keeping its name does not count as a duplicate.
Result<bool> groupExists(const QString& name, int exceptSubId = 0)
{
    const auto found =
        Db::number(QStringLiteral("select count(*) from subjects where subname = ? and subid <> ?"),
                   {name, exceptSubId});
    if (!found)
        return found.refusal();
    return *found > 0;
}

// Names are compared only within the group subId; the same name under another group is no
// duplicate.
Result<bool> subjectExists(int subId, const QString& name, int exceptUniqueId = 0)
{
    const auto found = Db::number(QStringLiteral("select count(*) from subjtype where subtype = ? "
                                                 "and subid = ? and uniqueid <> ?"),
                                  {name, subId, exceptUniqueId});
    if (!found)
        return found.refusal();
    return *found > 0;
}

// where and order are pasted into the statement text, and only binds carry values. coalesce gives
// an empty name for a null subtype.
Result<QList<Subject>> subjects(const QString& where, const QString& order,
                                const QVariantList& binds)
{
    return Db::rows(
        QStringLiteral("select st.uniqueid, s.subname, coalesce(st.subtype,'') as "
                       "subtype from subjtype st join subjects s on s.subid = "
                       "st.subid ") +
            where + QStringLiteral(" order by ") + order,
        binds, [](const Recordset& r) {
            return Subject{r.value("uniqueid").toInt(), r.text("subname"), r.text("subtype")};
        });
}

} // namespace

QString text(const QString& group, const QString& subject)
{
    // Science and Physics give "Science Physics". A group's own subject, of empty name, gives
    // "Science" with a trailing space.
    return group + u' ' + subject;
}

Result<QList<Group>> groups()
{
    return Db::rows(QStringLiteral("select subid, subname from subjects order by subname"), {},
                    [](const Recordset& r) {
                        return Group{r.value("subid").toInt(), r.text("subname")};
                    });
}

Result<QList<Subject>> subjectsOf(int subId)
{
    return subjects(QStringLiteral("where st.subid = ?"), QStringLiteral("st.uniqueid"), {subId});
}

Result<QList<Subject>> all()
{
    return subjects({}, QStringLiteral("s.subid, subtype"), {});
}

// An empty name is refused before the database is touched.
Check addGroup(const QString& name)
{
    if (name.isEmpty())
        return say(GroupBox, QStringLiteral("Enter Subject Group Name"));
    return Db::save([&]() -> Check {
        const auto exists = groupExists(name);
        if (!exists)
            return exists.check();
        if (*exists)
            return duplicate(GroupBox);
        if (const Check failed =
                Db::exec(QStringLiteral("insert into subjects(subname) values('?')"), {name}))
            return failed;
        // The new subid is read back by name, which the duplicate check just above keeps to one
        // row.
        const auto subId =
            Db::value(QStringLiteral("select subid from subjects where subname = ?"), {name});
        if (!subId)
            return subId.check();
        return Db::exec(QStringLiteral("insert into subjtype(subtype,subid) values('',?)"),
                        {*subId});
    });
}

Check removeGroup(int subId)
{
    // Any subjtype row of the group blocks the delete, its own empty-named one included.
    const Db::InUse subjects{
        QStringLiteral("select count(*) from subjtype where subid = ?"), {subId}, [](qint64) {
            return say({}, QStringLiteral("Subject In Group Exist ! Cannot Delete"));
        }};
    return Db::removeUnlessUsed(
        {subjects}, {{QStringLiteral("delete from subjects where subid = ?"), {subId}}});
}

Check renameGroup(int subId, const QString& name)
{
    const QString box = QStringLiteral("TxtSubGroup");
    if (name.isEmpty())
        return say(box, QStringLiteral("Enter SubGroup Name"));
    return Db::save([&]() -> Check {
        const auto exists = groupExists(name, subId);
        if (!exists)
            return exists.check();
        if (*exists)
            return duplicate(box);
        return Db::exec(QStringLiteral("update subjects set subname='?' where subid = ?"),
                        {name, subId});
    });
}

Check addSubject(const QString& group, int subId, const QString& name)
{
    if (group.isEmpty())
        return say(GroupBox, QStringLiteral("Select Subject Group Name"));
    if (name.isEmpty())
        return say(GroupBox, QStringLiteral("Select Subject Name"));
    return Db::save([&]() -> Check {
        // Counted inside the save, so a group deleted after it was chosen refuses the subject.
        const auto groups =
            Db::number(QStringLiteral("select count(*) from subjects where subid = ?"), {subId});
        if (!groups)
            return groups.check();
        if (*groups == 0)
            return say(GroupBox, QStringLiteral("Select Subject Group Name"));
        const auto exists = subjectExists(subId, name);
        if (!exists)
            return exists.check();
        if (*exists)
            return duplicate(GroupBox);
        return Db::exec(QStringLiteral("insert into subjtype(subtype,subid) values('?',?)"),
                        {name, subId});
    });
}

// Removal is refused while classsubjects holds a row naming this id.
Check removeSubject(int uniqueId)
{
    const Db::InUse taught{
        QStringLiteral("select count(*) from classsubjects where subid = ?"),
        {uniqueId},
        [](qint64) { return say({}, QStringLiteral("Subject Assign To Class ! Cannot Delete")); }};
    return Db::removeUnlessUsed(
        {taught}, {{QStringLiteral("delete from subjtype where uniqueid = ?"), {uniqueId}}});
}

Check renameSubject(int uniqueId, const QString& name)
{
    const QString box = QStringLiteral("TxtSub");
    if (name.isEmpty())
        return say(box, QStringLiteral("Enter Subject Name"));
    return Db::save([&]() -> Check {
        // The group is found from the subject, so the duplicate check stays within that group and
        // skips the subject itself.
        const auto subId =
            Db::number(QStringLiteral("select subid from subjtype where uniqueid = ?"), {uniqueId});
        if (!subId)
            return subId.check();
        const auto exists = subjectExists(int(*subId), name, uniqueId);
        if (!exists)
            return exists.check();
        if (*exists)
            return duplicate(box);
        return Db::exec(QStringLiteral("update subjtype set subtype='?' where uniqueid = ?"),
                        {name, uniqueId});
    });
}

} // namespace Subjects
