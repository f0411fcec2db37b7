/*
 * Reads a session's students, their scheme assignments and a scheme's head percentages, and saves
 * a session's assignments. Assignments are keyed by upper-cased enrolment number, and only the
 * first assignment of each student counts, both when changes are worked out and when rows are
 * written. A save first works out the changed students from the stored rows, then replaces those
 * rows, writes an audit entry and, when asked, rebuilds the dues of the changed students.
 */
#include "fees/StudentSchemes.h"

#include "core/AuditLog.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/ValueHelpers.h"
#include "fees/Dues.h"
#include "fees/Saving.h"

#include <QMap>
#include <QSet>

namespace StudentSchemes
{

// Lists only enrolled students whose number sorts before the value NextSession gives for the
// session. The name joins first and last name and is trimmed, so a missing part leaves no stray
// blank.
Result<QList<Student>> students(const QString& session)
{
    return Db::rows(
        QStringLiteral("select enrolno, coalesce(fname, '') || ' ' || coalesce(lname, '') from "
                       "studentmaster where upper(enrolled) = 'Y' and enrolno < ? order by "
                       "enrolno"),
        {NextSession(session)}, [](const Recordset& r) {
            return Student{r.value(0).toString(), r.value(1).toString().trimmed()};
        });
}

Result<QList<Assignment>> assignments(const QString& session)
{
    // The joins leave out an assignment whose student row or scheme row is missing.
    return Db::rows(
        QStringLiteral("select ef.enrolno, coalesce(sm.fname, '') || ' ' || "
                       "coalesce(sm.lname, ''), em.schemename, ef.schemeid from exemptfee ef "
                       "join studentmaster sm on sm.enrolno = ef.enrolno join exemptschmast em "
                       "on em.schemeid = ef.schemeid where ef.session = ? order by ef.enrolno"),
        {session}, [](const Recordset& r) {
            return Assignment{r.value(0).toString(), r.value(1).toString().trimmed(),
                              r.value(2).toString(), r.value(3).toInt()};
        });
}

Result<QList<QPair<QString, double>>> percentages(int schemeId, const QString& session)
{
    // The scheme must be of the session, and each head must be a head of the same session. Rows
    // come in the heads' sort order, with the head id breaking ties.
    return Db::rows(
        QStringLiteral("select fh.feehead, d.exemptamt from exemptschdtl d join exemptschmast "
                       "es on es.schemeid = d.schemeid join feeheads fh on fh.feeheadid = "
                       "d.feeheadid where es.schemeid = ? and es.session = ? and fh.session = ? "
                       "order by fh.sortorder, fh.feeheadid"),
        {schemeId, session, session}, [](const Recordset& r) {
            return QPair<QString, double>{r.value(0).toString(), r.value(1).toDouble()};
        });
}

namespace
{

// One scheme per student: the first assignment of each counts.
QMap<QString, int> schemeOfStudent(const QList<Assignment>& assignments)
{
    QMap<QString, int> schemes;
    for (const Assignment& a : assignments) {
        // Upper-cased keys make numbers that differ only in letter case the same student. A later
        // assignment of a student already seen is ignored.
        if (!schemes.contains(a.enrolNo.toUpper()))
            schemes.insert(a.enrolNo.toUpper(), a.schemeId);
    }
    return schemes;
}

} // namespace

Result<QStringList> changedStudents(const QString& session, const QList<Assignment>& assignments)
{
    const auto stored = Db::records(
        QStringLiteral("select enrolno, schemeid from exemptfee where session = ?"), {session});
    if (!stored)
        return stored.refusal();
    QMap<QString, int> before;
    // Stored rows are keyed the same upper-cased way. When a student has more than one stored row,
    // the last one read wins in the map.
    for (const QVariantList& r : *stored)
        before.insert(r.value(0).toString().toUpper(), r.value(1).toInt());
    const QMap<QString, int> after = schemeOfStudent(assignments);
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // A student missing from the stored rows is compared as -1 against his scheme id, so he
        // counts as given a scheme. Example: stored {A:2, B:3} and assigned {A:2, C:5} give C here
        // and B in the next loop, sorted to [B, C].
        if (before.value(it.key(), -1) != it.value())
            changed << it.key();
    }
    // Students with a stored scheme and no assignment now have their scheme taken away.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            changed << it.key();
    }
    // Each student appears at most once, in upper case. Both maps hold a key once, and the second
    // loop adds only keys missing from after.
    changed.sort();
    return changed;
}

Check save(const QString& session, const QList<Assignment>& assignments, bool rebuildDues)
{
    // An empty session is refused before any database work.
    if (session.isEmpty())
        return Fees::selectSession(QStringLiteral("CmbSession"));
    return Db::save([&]() -> Check {
        // Read under the save's lock: what another PC stored meanwhile counts too.
        const auto changed = rebuildDues ? changedStudents(session, assignments)
                                         : Result<QStringList>(QStringList());
        // The changed students are read before the stored rows are deleted; read afterwards, every
        // student would count as new. Without rebuildDues the list is empty, so no dues are
        // rebuilt.
        if (!changed)
            return changed.check();
        if (auto failed =
                Db::exec(QStringLiteral("delete from exemptfee where session = '?'"), {session}))
            return failed;
        // Keeps the first assignment of each upper-cased number, the rule schemeOfStudent applies,
        // so the changed list and the rows written agree.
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
        // The count in the audit text is of distinct students written, not of assignments passed
        // in.
        if (auto failed = AuditLog::record(
                {AuditLog::Kind::Exemption,
                 0,
                 0,
                 {},
                 0,
                 QStringLiteral("Students' schemes of session %1 saved (%2 students)")
                     .arg(session)
                     .arg(seen.size())}))
            return failed;
        // Dues are rebuilt only for the changed students, passed by upper-cased number. A failure
        // here becomes the save's result.
        return changed->isEmpty() ? Check{} : GenerateDuesForStudents(*changed);
    });
}

} // namespace StudentSchemes
