/*
 * Moves chosen students from their class in one session into a class of the same or a later
 * session. save checks the sessions, then inside one Db::save reports progress, checks each
 * student through obstacle and places him. It then rebuilds the dues of all the students moved.
 * Any refusal or cancel ends the save, and every failure names its student through notPromoted.
 */
#include "students/Promotion.h"

#include "core/Db.h"
#include "core/DbRows.h"
#include "fees/Dues.h"

namespace Promotion
{
namespace
{

// Every failure of a promotion becomes this one message, with the student's name and enrolment
// number, focused on the field lvwTo.
Refusal notPromoted(const Move& m, const QString& why)
{
    return {QStringLiteral("lvwTo"),
            QStringLiteral("%1 (%2) cannot be promoted: %3\nNothing has been saved.")
                .arg(m.name, m.enrolno, why),
            QStringLiteral("Error"), Msg::Icon::Critical};
}

// Why the student may not be placed in the to-session, read inside the save.
Result<QString> obstacle(const Move& m, const QString& toSession)
{
    // An empty text means the student can be placed. A database failure comes back as a refusal,
    // which promoteOne turns into the same message.
    const auto rs = Db::read(
        QStringLiteral("select enrolled, currentsession from studentmaster where enrolno = ?"),
        {m.enrolno});
    if (!rs)
        return rs.refusal();
    if (rs->eof())
        return QStringLiteral("the student is no longer in the student master.");
    if (rs->value(0).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("the student has left the school (transfer certificate).");
    // Sessions compare as text, so a student whose current session sorts after toSession is not
    // moved back.
    if (rs->value(1).toString() > toSession)
        return QStringLiteral("the student is already in the later session %1.")
            .arg(rs->value(1).toString());
    const auto cls = Db::number(
        QStringLiteral("select count(*) from classsection where classid = ?"), {m.classid});
    if (!cls)
        return cls.refusal();
    if (*cls == 0)
        return QStringLiteral("the class-section %1 no longer exists.").arg(m.classText);
    return QString();
}

// A second promotion into the same session updates that session's studentdetail row instead of
// adding another. studentmaster then carries toSession and the new class as current.
Check place(const Move& m, const QString& toSession)
{
    const auto held = Db::number(
        QStringLiteral("select count(*) from studentdetail where enrolno = ? and session = ?"),
        {m.enrolno, toSession});
    if (!held)
        return held.check();
    if (*held > 0) {
        if (auto failed = Db::exec(QStringLiteral("update studentdetail set classid = ? where "
                                                  "enrolno = '?' and session = '?'"),
                                   {m.classid, m.enrolno, toSession}))
            return failed;
    } else if (auto failed = Db::exec(QStringLiteral("insert into studentdetail (enrolno, "
                                                     "session, classid) values ('?','?',?)"),
                                      {m.enrolno, toSession, m.classid})) {
        return failed;
    }
    return Db::exec(QStringLiteral("update studentmaster set currentsession = '?', classid = ? "
                                   "where enrolno = '?'"),
                    {toSession, m.classid, m.enrolno});
}

// The class's dues in one pass per installment; when that fails, student by student, so the
// message names the one whose dues cannot be written.
Check rebuildDues(const QList<Move>& moves)
{
    QStringList all;
    for (const Move& m : moves)
        all << m.enrolno;
    // A falsy result from GenerateDuesForStudents means success. The pass student by student runs
    // only after the class-wide pass failed.
    if (!GenerateDuesForStudents(all))
        return {};
    for (const Move& m : moves) {
        if (auto failed = GenerateDuesForStudent(m.enrolno))
            return notPromoted(m, failed->message);
    }
    return {};
}

Check promoteOne(const Move& m, const QString& toSession)
{
    const auto why = obstacle(m, toSession);
    if (!why)
        return notPromoted(m, why.refusal().message);
    if (!why->isEmpty())
        return notPromoted(m, *why);
    if (auto failed = place(m, toSession))
        return notPromoted(m, failed->message);
    return {};
}

} // namespace

Result<QList<Student>> students(const QString& session, int classid)
{
    return Db::rows(
        QStringLiteral("select sm.enrolno, trim(coalesce(sm.fname, '') || ' ' || "
                       "coalesce(sm.lname, '')) as name from studentmaster sm where sm.classid = "
                       "? and sm.currentsession = ? and sm.enrolled = 'Y' order by sm.enrolno"),
        {classid, session}, [](const Recordset& r) {
            return Student{r.value(0).toString(), r.value(1).toString()};
        });
}

Check checkSessions(const QString& fromSession, const QString& toSession)
{
    // Sessions compare as text, and an equal toSession passes.
    if (toSession < fromSession)
        return Refusal{QStringLiteral("TxtSession"),
                       QStringLiteral("Enter Next or Same Session as From"),
                       QStringLiteral("Invalid Data"), Msg::Icon::Critical};
    return {};
}

Check checkMove(const QString& fromSession, const QString& toSession, int toClassId)
{
    if (auto refused = checkSessions(fromSession, toSession))
        return refused;
    if (toClassId <= 0)
        return Refusal{QStringLiteral("CmbToClass"), QStringLiteral("Select To-Class"),
                       QStringLiteral("Incomplete Data"), Msg::Icon::Information};
    return {};
}

Check save(const QString& fromSession, const QString& toSession, const QList<Move>& moves,
           const Progress& progress)
{
    if (auto refused = checkSessions(fromSession, toSession))
        return refused;
    // With no students chosen, nothing is written and no progress is reported.
    if (moves.isEmpty())
        return {};
    return Db::save([&]() -> Check {
        const qint64 total = moves.size();
        qint64 done = 0;
        for (const Move& m : moves) {
            // progress.step is asked before each student, with the count done so far; a false
            // answer cancels the save and the whole save is dropped.
            if (!progress.step(done, total))
                return Progress::cancelled();
            if (auto failed = promoteOne(m, toSession))
                return failed;
            ++done;
        }
        // Dues are rebuilt once, after every student has been placed.
        if (auto failed = rebuildDues(moves))
            return failed;
        // The last word before the save keeps it: stopped here, nothing is stored either.
        return progress.step(total, total) ? Check{} : Check{Progress::cancelled()};
    });
}

} // namespace Promotion
