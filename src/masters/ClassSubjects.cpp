/*
 * Maps class-section and subject texts to their stored ids, then reads, adds and removes rows of
 * classsubjects. keysOf resolves both texts through classIdOf and SubjectTypeId. A pair that no
 * longer resolves comes back as an empty optional, not a refusal, so assign can pass it over while
 * remove refuses it. assign and remove run their writes inside Db::save, so the first failing
 * statement ends the work and is returned. Database errors travel back unchanged as the Result's
 * refusal.
 */
#include "masters/ClassSubjects.h"

#include "core/Db.h"
#include "core/DbRows.h"
#include "core/ValueHelpers.h"

namespace ClassSubjects
{
namespace
{

// Stored ids of one pair. Only keysOf fills these, and only after both lookups found a row.
struct Keys {
    int classId = 0;
    int subjectId = 0;
};

// Both keys of the pair; nothing when either is gone.
Result<std::optional<Keys>> keysOf(const QString& classSection, const QString& subject,
                                   bool allowNullSection)
{
    // The class lookup runs first, so a database error there returns before the subject is looked
    // up.
    const auto classId = classIdOf(classSection, allowNullSection);
    if (!classId)
        return classId.refusal();
    const auto subjectId = SubjectTypeId(subject);
    if (!subjectId)
        return subjectId.refusal();
    // Either key missing gives an empty optional: "V-B" with no stored B section yields nothing,
    // even when the subject exists. A subject id of 0 counts as no such subject.
    if (!*classId || *subjectId == 0)
        return std::optional<Keys>();
    return std::optional<Keys>(Keys{**classId, *subjectId});
}

// Inserts the pair only when no row holds it yet, so ticking an already stored pair or repeating
// one in a batch adds no second row. New rows start with 0 hours and level1 set to 1.
Check assignOne(const Keys& keys)
{
    const auto stored = Db::number(
        QStringLiteral("select count(*) from classsubjects where classid = ? and subid = ?"),
        {keys.classId, keys.subjectId});
    if (!stored)
        return stored.refusal();
    if (*stored > 0)
        return {};
    return Db::exec(
        QStringLiteral("insert into classsubjects (classid,subid,hours,level1) values (?,?,?,?)"),
        {keys.classId, keys.subjectId, 0, 1});
}

} // namespace

// Splits at the last dash. "V-A" gives class "V" and section "A". "X-1-A" gives class "X-1" and
// section "A". "V-" gives class "V" and an empty section. Text with no dash is all class with an
// empty section.
Result<std::optional<int>> classIdOf(const QString& classSection, const bool allowNullSection)
{
    const QString text = classSection.trimmed();
    const qsizetype dash = text.lastIndexOf(u'-');
    const QString cls = dash < 0 ? text : text.left(dash);
    const QString section = dash < 0 ? QString() : text.mid(dash + 1);
    // A non-empty section is matched exactly. An empty section matches a null or '' section only
    // when allowNullSection is set, otherwise only ''.
    const auto id =
        !section.isEmpty()
            ? Db::value(QStringLiteral("select classid from classsection where class = ? and "
                                       "section = ?"),
                        {cls, section})
        : allowNullSection
            ? Db::value(QStringLiteral("select classid from classsection where class = ? and "
                                       "(section is null or section = '')"),
                        {cls})
            : Db::value(QStringLiteral(
                            "select classid from classsection where class = ? and section = ''"),
                        {cls});
    if (!id)
        return id.refusal();
    // No matching row reads back as a null value, which becomes an empty optional.
    if (id->isNull())
        return std::optional<int>();
    return std::optional<int>(id->toInt());
}

Result<QList<Assignment>> assignments()
{
    // The class-section column is class, dash, then section, or nothing when the section is null.
    // This is the same text classIdOf parses back. Rows join through subjtype, so uniqueid is the
    // subject-type id stored as subid.
    return Db::rows(
        QStringLiteral(
            "select sec.class || '-' || coalesce(sec.section,'') as cls, subname, "
            "coalesce(subtype,'') as subtype, hours, level1, st.uniqueid "
            "from classsubjects cs, subjects s, classsection sec, subjtype st "
            "where cs.subid = st.uniqueid and cs.classid = sec.classid and s.subid = st.subid "
            "order by sec.class, subname"),
        {}, [](const Recordset& r) {
            // Columns fill the struct in its field order: subname goes to group and subtype goes
            // to subject.
            return Assignment{r.text("cls"),   r.text("subname"), r.text("subtype"),
                              r.text("hours"), r.text("level1"),  r.value("uniqueid").toInt()};
        });
}

Check assign(const QList<Pair>& pairs)
{
    return Db::save([&]() -> Check {
        for (const auto& [classSection, subject] : pairs) {
            // Here a class without sections matches a null section as well as an empty one.
            const auto keys = keysOf(classSection, subject, true);
            if (!keys)
                return keys.check();
            if (!*keys)
                continue;
            // The first failing insert returns from the lambda and ends Db::save with that
            // failure.
            if (const Check failed = assignOne(**keys))
                return failed;
        }
        return {};
    });
}

Result<qint64> periods(const QString& classSection, const QString& subject)
{
    // Unlike assign, only an empty stored section matches a class without sections. A pair that
    // does not resolve counts 0 periods rather than refusing.
    const auto keys = keysOf(classSection, subject, false);
    if (!keys)
        return keys.refusal();
    if (!*keys)
        return qint64(0);
    return Db::number(
        QStringLiteral("select count(*) from timeschedule where classid = ? and subid = ?"),
        {(*keys)->classId, (*keys)->subjectId});
}

Check remove(const QString& classSection, const QString& subject)
{
    const auto steps = [&]() -> Check {
        const auto keys = keysOf(classSection, subject, false);
        if (!keys)
            return keys.check();
        // An unresolved pair is refused here, not skipped as in assign.
        if (!*keys)
            return Refusal{{},
                           QStringLiteral("Record not found"),
                           QStringLiteral("Anavailable Data"),
                           Msg::Icon::Critical};
        const QVariantList values{(*keys)->classId, (*keys)->subjectId};
        // The assignment row is deleted first, then its time-table periods, with the same two ids.
        // A failure on either delete returns from the lambda.
        for (const char* table : {"classsubjects", "timeschedule"}) {
            if (const Check failed = Db::exec(
                    QStringLiteral("delete from %1 where classid = ? and subid = ?").arg(table),
                    values))
                return failed;
        }
        return {};
    };
    return Db::save(steps);
}

} // namespace ClassSubjects
