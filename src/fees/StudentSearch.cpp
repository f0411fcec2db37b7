#include "fees/StudentSearch.h"

#include "core/Db.h"
#include "core/DbRows.h"

namespace StudentSearch
{
namespace
{

// The typed text as the start of a like pattern, its own wildcards taken literally.
QString startsWithPattern(const QString& beginning)
{
    QString pattern;
    pattern.reserve(beginning.size() + 1);
    for (const QChar c : beginning.toUpper()) {
        if (c == u'!' || c == u'%' || c == u'_')
            pattern += u'!';
        pattern += c;
    }
    return pattern + u'%';
}

QString joined(const QVariant& first, const QVariant& second)
{
    return first.toString() + u' ' + second.toString();
}

} // namespace

Result<QList<Match>> find(const QString& beginning)
{
    // A left join keeps a student whose class-section is gone; his class shows empty.
    return Db::rows(
        QStringLiteral("select sm.enrolno, sm.fname, sm.lname, sm.fathername, cs.classid, "
                       "cs.class, cs.section from studentmaster sm "
                       "left join classsection cs on cs.classid = sm.classid "
                       "where upper(coalesce(sm.fname, '')) like ? escape '!' "
                       "order by sm.fname, sm.enrolno"),
        {startsWithPattern(beginning)}, [](const Recordset& r) {
            return Match{r.value(0).toString(), joined(r.value(1), r.value(2)),
                         r.value(3).toString(),
                         r.value(4).isNull() ? QString() : joined(r.value(5), r.value(6))};
        });
}

} // namespace StudentSearch
