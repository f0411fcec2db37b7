#include "fees/StudentSchemes.h"

#include "core/AuditLog.h"
#include "core/Db.h"
#include "core/ValueHelpers.h"
#include "fees/Saving.h"

#include <QSet>

namespace StudentSchemes
{

Result<QList<Student>> students(const QString& session)
{
    const auto rs = Db::read(
        QStringLiteral("select enrolno, coalesce(fname, '') || ' ' || coalesce(lname, '') from "
                       "studentmaster where upper(enrolled) = 'Y' and enrolno < ? order by "
                       "enrolno"),
        {NextSession(session)});
    if (!rs)
        return rs.refusal();
    QList<Student> all;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        all.append({r.value(0).toString(), r.value(1).toString().trimmed()});
    return all;
}

Result<QList<Assignment>> assignments(const QString& session)
{
    const auto rs = Db::read(
        QStringLiteral("select ef.enrolno, coalesce(sm.fname, '') || ' ' || "
                       "coalesce(sm.lname, ''), em.schemename, ef.schemeid from exemptfee ef "
                       "join studentmaster sm on sm.enrolno = ef.enrolno join exemptschmast em "
                       "on em.schemeid = ef.schemeid where ef.session = ? order by ef.enrolno"),
        {session});
    if (!rs)
        return rs.refusal();
    QList<Assignment> all;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        all.append({r.value(0).toString(), r.value(1).toString().trimmed(), r.value(2).toString(),
                    r.value(3).toInt()});
    return all;
}

Result<QList<QPair<QString, double>>> percentages(int schemeId, const QString& session)
{
    const auto rs = Db::read(
        QStringLiteral("select fh.feehead, d.exemptamt from exemptschdtl d join exemptschmast "
                       "es on es.schemeid = d.schemeid join feeheads fh on fh.feeheadid = "
                       "d.feeheadid where es.schemeid = ? and es.session = ? and fh.session = ? "
                       "order by fh.sortorder, fh.feeheadid"),
        {schemeId, session, session});
    if (!rs)
        return rs.refusal();
    QList<QPair<QString, double>> all;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        all.append({r.value(0).toString(), r.value(1).toDouble()});
    return all;
}

Check save(const QString& session, const QList<Assignment>& assignments)
{
    if (session.isEmpty())
        return Fees::selectSession(QStringLiteral("CmbSession"));
    return Fees::inTransaction(
        [&]() -> Check {
            if (auto failed = Db::exec(QStringLiteral("delete from exemptfee where session = '?'"),
                                       {session}))
                return failed;
            QSet<QString> seen;
            for (const Assignment& a : assignments) {
                if (seen.contains(a.enrolNo.toUpper()))
                    continue; // one scheme per student and session
                seen.insert(a.enrolNo.toUpper());
                if (auto failed = Db::exec(QStringLiteral("insert into exemptfee (enrolno, "
                                                          "schemeid, session) values ('?', ?, "
                                                          "'?')"),
                                           {a.enrolNo, a.schemeId, session}))
                    return failed;
            }
            return AuditLog::record({AuditLog::Kind::Exemption,
                                     0,
                                     0,
                                     {},
                                     0,
                                     QStringLiteral("Students' schemes of session %1 saved (%2 "
                                                    "students)")
                                         .arg(session)
                                         .arg(seen.size())});
        },
        {QStringLiteral("exemptfee")});
}

} // namespace StudentSchemes
