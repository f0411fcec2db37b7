#include "core/StudentFind.h"

#include "core/Db.h"
#include "core/DbRows.h"

#include <QStringList>

namespace StudentFind
{
namespace
{

// Enough words for a full name with the father's; more only slow the find down.
constexpr int MostWords = 6;

// The word as a "contains" pattern, its own wildcards taken literally.
QString containsPattern(const QString& word)
{
    QString pattern = QStringLiteral("%");
    for (const QChar c : word.toLower()) {
        if (c == u'!' || c == u'%' || c == u'_')
            pattern += u'!';
        pattern += c;
    }
    return pattern + u'%';
}

// One word anywhere in any of the columns the office may know a student by.
QString wordCondition()
{
    static const char* const columns[] = {"sm.fname",      "sm.lname",         "sm.fathername",
                                          "sm.mothername", "sm.fphone",        "sm.mphone",
                                          "sm.enrolno",    "sm.registrationno"};
    QStringList tests;
    for (const char* column : columns)
        tests << QStringLiteral("lower(coalesce(%1, '')) like ? escape '!'")
                     .arg(QLatin1String(column));
    return u'(' + tests.join(QStringLiteral(" or ")) + u')';
}

} // namespace

Result<Matches> find(const QString& text)
{
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts).mid(0, MostWords);
    if (words.isEmpty())
        return Matches{};
    QStringList conditions;
    QVariantList binds;
    for (const QString& word : words) {
        conditions << wordCondition();
        for (int i = 0; i < 8; ++i)
            binds << containsPattern(word);
    }
    // A left join keeps a student whose class-section is gone; one row past the most listed
    // tells that there are more.
    const QString sql =
        QStringLiteral("select sm.enrolno, sm.fname, sm.lname, cs.class, cs.section, "
                       "sm.fathername, sm.enrolled from studentmaster sm "
                       "left join classsection cs on cs.classid = sm.classid where %1 "
                       "order by case when sm.enrolled = 'Y' then 0 else 1 end, "
                       "sm.fname, sm.lname, sm.enrolno limit %2")
            .arg(conditions.join(QStringLiteral(" and ")))
            .arg(MostListed + 1);
    auto found = Db::rows(sql, binds, [](const Recordset& r) {
        const QString cls =
            r.value(3).isNull() ? QString() : r.value(3).toString() + u'-' + r.value(4).toString();
        return Match{r.value(0).toString(),
                     (r.value(1).toString() + u' ' + r.value(2).toString()).trimmed(), cls,
                     r.value(5).toString(), r.value(6).toString().toUpper() != u"Y"};
    });
    if (!found)
        return found.refusal();
    Matches matches{std::move(*found), false};
    if (matches.students.size() > MostListed) {
        matches.students.resize(MostListed);
        matches.more = true;
    }
    return matches;
}

} // namespace StudentFind
