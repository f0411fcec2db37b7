#include "masters/ClassSubjects.h"

#include "core/ValueHelpers.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"

namespace ClassSubjects
{

std::optional<int> classIdOf(const QString& classSection, const bool allowNullSection)
{
    const QString text = classSection.trimmed();
    const qsizetype dash = text.lastIndexOf(u'-');
    const QString cls = dash < 0 ? text : text.left(dash);
    const QString section = dash < 0 ? QString() : text.mid(dash + 1);
    QVariant id;
    if (!section.isEmpty())
        id = GetValue(QStringLiteral("select classid from classsection where class = ? and "
                                     "section = ?"),
                      {cls, section});
    else if (allowNullSection)
        id = GetValue(QStringLiteral("select classid from classsection where class = ? and "
                                     "(section is null or section = '')"),
                      {cls});
    else
        id = GetValue(
            QStringLiteral("select classid from classsection where class = ? and section = ''"),
            {cls});
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

bool assign(const QString& classSection, const QString& subject)
{
    const auto classId = classIdOf(classSection, true);
    const auto subjectId = SubjectTypeId(subject);
    if (!classId || !subjectId)
        return false;
    return ExecuteSql(
        QStringLiteral("insert into classsubjects (classid,subid,hours,level1) values (?,?,?,?)"),
        {*classId, *subjectId, 0, 1});
}

Removal remove(const QString& classSection, const QString& subject)
{
    const auto classId = classIdOf(classSection, false);
    const auto subjectId = SubjectTypeId(subject);
    if (!classId || !subjectId)
        return Removal::Failed;
    const int uniqueId = *subjectId;
    const int periods = GetValue(QStringLiteral("select count(*) from timeschedule where "
                                                "classid = ? and subid = ?"),
                                 {*classId, uniqueId})
                            .toInt();
    if (periods > 0) {
        const QString question =
            QStringLiteral("A schedule of %1 periods has been allocated to %2 class for %3 "
                           "subject.\nDo you want to delete that schedule ?")
                .arg(periods)
                .arg(classSection.trimmed(), subject.trimmed());
        if (Msg::box(question, {}, Msg::Icon::Question, Msg::Buttons::YesNo) != Msg::Answer::Yes)
            return Removal::Declined;
    }
    Transaction tx;
    const QVariantList keys{*classId, uniqueId};
    if (!ExecuteSql(QStringLiteral("delete from classsubjects where classid = ? and subid = ?"),
                    keys) ||
        !ExecuteSql(QStringLiteral("delete from timeschedule where classid = ? and subid = ?"),
                    keys) ||
        !tx.commit())
        return Removal::Failed;
    return Removal::Removed;
}

} // namespace ClassSubjects
