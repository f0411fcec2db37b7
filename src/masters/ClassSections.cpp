#include "masters/ClassSections.h"

#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"

namespace ClassSections
{

QString text(const QString& cls, const QString& section)
{
    return cls + u'-' + section;
}

QStringList create(const QList<ClassEntry>& classes, const QStringList& sections,
                   const QStringList& listed)
{
    if (classes.isEmpty()) {
        Msg::box(QStringLiteral("Please select at least 1 class to assign!"),
                 QStringLiteral("Incomplete Data"), Msg::Icon::Information);
        return {};
    }
    QStringList known = listed;
    QStringList created;
    // A class without sections is stored with an empty (not null) section.
    const QStringList wanted = sections.isEmpty() ? QStringList{QString()} : sections;
    for (const ClassEntry& cls : classes) {
        for (const QString& section : wanted) {
            const QString shown = text(cls.name, section);
            if (known.contains(shown))
                continue;
            // A failed insert is listed only when the row is there after all.
            if (!ExecuteSql(QStringLiteral("insert into classsection (class,section,sortorder) "
                                           "values ('?','?',?)"),
                            {cls.name, section, cls.sortOrder}) &&
                !classIdOf(shown))
                continue;
            known << shown;
            created << shown;
        }
    }
    return created;
}

std::optional<int> classIdOf(const QString& text)
{
    const QVariant id = GetValue(
        QStringLiteral(
            "select classid from classsection where class || '-' || coalesce(section,'') = ?"),
        {text});
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

bool remove(const QString& text)
{
    const auto classId = classIdOf(text);
    if (!classId) {
        Msg::box(QStringLiteral("Record not found"), QStringLiteral("Anavailable Data"),
                 Msg::Icon::Critical);
        return false;
    }
    const int students =
        GetValue(QStringLiteral("select count(*) from studentdetail where classid = ?"), {*classId})
            .toInt();
    if (students > 0) {
        Msg::box(QStringLiteral("Class assigned to %1 student(s). Can't be Deleted").arg(students),
                 QStringLiteral("Deletion Error"), Msg::Icon::Critical);
        return false;
    }
    if (!ExecuteSql(QStringLiteral("delete from classsection where classid = ?"), {*classId}))
        return false;
    Msg::box(QStringLiteral("Class Deleted"), QStringLiteral("Confirmed"));
    return true;
}

} // namespace ClassSections
