#include "fees/StudentSearch.h"

#include "core/Db.h"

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
    auto rs =
        Db::read(QStringLiteral("select sm.enrolno, sm.fname, sm.lname, sm.fathername, cs.classid, "
                                "cs.class, cs.section from studentmaster sm "
                                "left join classsection cs on cs.classid = sm.classid "
                                "where upper(coalesce(sm.fname, '')) like ? escape '!' "
                                "order by sm.fname, sm.enrolno"),
                 {startsWithPattern(beginning)});
    if (!rs)
        return rs.refusal();
    QList<Match> matches;
    matches.reserve(rs->recordCount());
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        matches << Match{rs->value(0).toString(), joined(rs->value(1), rs->value(2)),
                         rs->value(3).toString(),
                         rs->value(4).isNull() ? QString() : joined(rs->value(5), rs->value(6))};
    }
    return matches;
}

} // namespace StudentSearch
