/*
 * Stores class and section pairs in classsection and finds them by the text "class-section", the
 * form the screens show. create inserts every missing pair of the chosen classes and sections
 * inside one save. classIdOf turns that text into a row id. remove deletes the row unless it is
 * already gone or students are placed in it.
 */
#include "masters/ClassSections.h"

#include "core/Db.h"
#include "core/DbRows.h"

namespace ClassSections
{
namespace
{

// The SQL form of text(): class "V" with section "A" gives "V-A", and with an empty or null
// section gives "V-".
const QString Shown = QStringLiteral("class || '-' || coalesce(section,'')");

} // namespace

QString text(const QString& cls, const QString& section)
{
    // Must produce the same text as Shown, because create compares against list() and the lookups
    // match on Shown.
    return cls + u'-' + section;
}

Result<QList<ClassEntry>> classes()
{
    // Classes come ordered by their sortorder.
    return Db::rows(QStringLiteral("select class, sortorder from class order by sortorder"), {},
                    [](const Recordset& r) {
                        return ClassEntry{r.text("class"), r.value("sortorder").toInt()};
                    });
}

Result<QStringList> list()
{
    // Rows are ordered by the class's sortorder, then by section.
    return Db::texts(
        QStringLiteral("select %1 from classsection order by sortorder, section").arg(Shown));
}

Result<QStringList> create(const QList<ClassEntry>& classes, const QStringList& sections)
{
    // An empty class list is refused, with LvwClass as the control the refusal names; an empty
    // section list is allowed and handled inside the save.
    if (classes.isEmpty())
        return Refusal{QStringLiteral("LvwClass"),
                       QStringLiteral("Please select at least 1 class to assign!"),
                       QStringLiteral("Incomplete Data"), Msg::Icon::Information};
    QStringList created;
    const Check failed = Db::save([&]() -> Check {
        auto known = list(); // read inside the save: another PC may have made some meanwhile
        if (!known)
            return known.refusal();
        // A class without sections is stored with an empty (not null) section.
        const QStringList wanted = sections.isEmpty() ? QStringList{QString()} : sections;
        for (const ClassEntry& cls : classes) {
            for (const QString& section : wanted) {
                const QString shown = text(cls.name, section);
                // Pairs are compared as text. An existing pair is skipped, and a section listed
                // twice is inserted once, because each new text is added to known.
                if (known->contains(shown))
                    continue;
                // The first failed insert ends both loops, and its refusal becomes the save's
                // result.
                if (const Check failed = Db::exec(QStringLiteral("insert into classsection "
                                                                 "(class,section,sortorder) "
                                                                 "values ('?','?',?)"),
                                                  {cls.name, section, cls.sortOrder}))
                    return failed;
                *known << shown;
                // created holds only the new texts, in class order and then section order.
                created << shown;
            }
        }
        return {};
    });
    if (failed)
        return *failed;
    // An empty list means every pair already existed.
    return created;
}

Result<std::optional<int>> classIdOf(const QString& text)
{
    const auto id = Db::value(
        QStringLiteral("select classid from classsection where %1 = ?").arg(Shown), {text});
    if (!id)
        return id.refusal();
    // A text that matches no row gives an empty optional rather than a refusal.
    if (id->isNull())
        return std::optional<int>();
    return std::optional<int>(id->toInt());
}

Check remove(const QString& text)
{
    const QString classId =
        QStringLiteral("(select classid from classsection where %1 = ?)").arg(Shown);
    // The query yields 1 when no row has this text and 0 otherwise, which turns a missing row into
    // a count like the students count below.
    const Db::InUse missing{
        QStringLiteral("select case when count(*) = 0 then 1 else 0 end from classsection "
                       "where %1 = ?")
            .arg(Shown),
        {text},
        [](qint64) {
            return Refusal{{},
                           QStringLiteral("Record not found"),
                           QStringLiteral("Anavailable Data"),
                           Msg::Icon::Critical};
        }};
    // Counts the students whose classid is the one this text names.
    const Db::InUse placed{
        QStringLiteral("select count(*) from studentdetail where classid in ") + classId,
        {text},
        [](qint64 students) {
            return Refusal{
                {},
                QStringLiteral("Class assigned to %1 student(s). Can't be Deleted").arg(students),
                QStringLiteral("Deletion Error"),
                Msg::Icon::Critical};
        }};
    // The two checks and the delete each bind the same text to their one placeholder.
    return Db::removeUnlessUsed(
        {missing, placed},
        {{QStringLiteral("delete from classsection where classid in ") + classId, {text}}});
}

} // namespace ClassSections
