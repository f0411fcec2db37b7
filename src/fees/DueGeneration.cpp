/*
 * Checks a dues scope, generates the installment's dues and records the run in duegenlog. The log
 * row is either a whole-session row with an empty enrolment number or one student's own row.
 * generate and changeDueDate first check the session and installment, then do their work inside
 * Db::save. dueDateShown reads the logged date back, with fallbacks when none is logged.
 * generated, summary and enrolNumbers are plain reads for the screen.
 */
#include "fees/DueGeneration.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/ValueHelpers.h"

namespace DueGeneration
{

namespace
{

Refusal insufficient(const QString& field, const QString& message)
{
    return {field, message, QStringLiteral("Insuffecient Parameters"), Msg::Icon::Information};
}

Check checkScope(const DuesScope& scope, const QString& sessionMessage,
                 const QString& installmentMessage)
{
    // The session is checked before the installment, so with both missing only the session refusal
    // is given, naming CmbSession as the field.
    if (scope.session.isEmpty())
        return insufficient(QStringLiteral("CmbSession"), sessionMessage);
    if (scope.breakupId == 0)
        return insufficient(QStringLiteral("CmbBreakup"), installmentMessage);
    // An empty Check lets the caller go on.
    return {};
}

// The log's enrolment number of the scope: '' for every student, never NULL.
QString logKey(const DuesScope& scope)
{
    return scope.enrolNo.isEmpty() ? QStringLiteral("") : scope.enrolNo;
}

Result<bool> hasOwnLog(const DuesScope& scope)
{
    // The lookup is keyed by logKey, so an empty enrolment number matches only the whole-session
    // row, not any student's row.
    const auto n = Db::number(QStringLiteral("select count(*) from duegenlog where session = ? "
                                             "and breakupid = ? and enrolno = ?"),
                              {scope.session, scope.breakupId, logKey(scope)});
    if (!n)
        return n.refusal();
    return *n > 0;
}

Check updateLog(const DuesScope& scope, const QDate& dueDate, const QDate& today)
{
    return Db::exec(QStringLiteral("update duegenlog set gendate = #?#, duedate = #?# where "
                                   "session = '?' and breakupid = ? and enrolno = '?'"),
                    {today, dueDate, scope.session, scope.breakupId, scope.enrolNo});
}

Check log(const DuesScope& scope, const QDate& dueDate, const QDate& today)
{
    // An existing log row has its dates rewritten; otherwise a new row is inserted.
    const auto own = hasOwnLog(scope);
    if (!own)
        return own.check();
    if (*own)
        return updateLog(scope, dueDate, today);
    return Db::exec(QStringLiteral("insert into duegenlog (session, breakupid, gendate, "
                                   "duedate, enrolno) values ('?', ?, #?#, #?#, '?')"),
                    {scope.session, scope.breakupId, today, dueDate, scope.enrolNo});
}

} // namespace

Check generate(const DuesScope& scope, const QDate& dueDate, const QDate& today,
               const Progress& progress)
{
    if (auto refused = checkScope(scope, QStringLiteral("Select session to generate due"),
                                  QStringLiteral("Select installment to generate due")))
        return refused;
    // GenerateDues runs first, and the log is written only when it succeeds. Both steps sit in one
    // Db::save, whose Check is returned.
    return Db::save([&]() -> Check {
        if (auto failed = GenerateDues(scope, progress))
            return failed;
        return log(scope, dueDate, today);
    });
}

Check changeDueDate(const DuesScope& scope, const QDate& dueDate, const QDate& today)
{
    if (auto refused = checkScope(scope, QStringLiteral("Select session to change due date"),
                                  QStringLiteral("Select installment change due date")))
        return refused;
    // One student's own date is changed only when he has his own log row, else nothing
    // would change and the screen would still say it did.
    const auto own = hasOwnLog(scope);
    // A failed lookup is returned as is, before the existence test.
    if (!own)
        return own.check();
    if (!*own)
        return Refusal{{},
                       QStringLiteral("Due is not generated for given parameters"),
                       QStringLiteral("Due not generated"),
                       Msg::Icon::Information};
    return Db::save([&] { return updateLog(scope, dueDate, today); });
}

Result<QDate> dueDateShown(const DuesScope& scope, const QDate& today)
{
    QString sql =
        QStringLiteral("select duedate from duegenlog where session = ? and breakupid = ?");
    QVariantList binds{scope.session, scope.breakupId};
    // One student's date comes only from his own row. For the whole installment every row is read,
    // and sorting by enrolno puts the empty-key session row ahead of the students' rows.
    if (!scope.enrolNo.isEmpty()) {
        sql += QStringLiteral(" and enrolno = ?");
        binds << scope.enrolNo;
    } else {
        sql += QStringLiteral(" order by enrolno"); // the whole session's row first
    }
    const auto logged = Db::read(sql, binds);
    if (!logged)
        return logged.refusal();
    // Only the first row counts. A logged date that cannot be read falls through to the
    // installment's date, as if nothing were logged.
    if (!logged->isEmpty()) {
        if (const auto d = DateText::fromStored(logged->value(0)))
            return *d;
    }
    const auto own = Db::value(QStringLiteral("select duedate from feebreakup where session = ? "
                                              "and breakupid = ?"),
                               {scope.session, scope.breakupId});
    if (!own)
        return own.refusal();
    const auto d = DateText::fromStored(*own);
    // With nothing logged, the installment's own due date plus 10 days is shown, so 05/04 gives
    // 15/04. With no readable installment date either, today plus 10 days is shown.
    return (d ? *d : today).addDays(10);
}

Result<bool> generated(const QString& session, int breakupId)
{
    // Rows of any enrolment number are counted, so one student's log alone makes the installment
    // count as generated.
    const auto n = Db::number(
        QStringLiteral("select count(*) from duegenlog where session = ? and breakupid = ?"),
        {session, breakupId});
    if (!n)
        return n.refusal();
    return *n > 0;
}

Result<QList<ClassDues>> summary(const QString& session, int breakupId)
{
    // Only dues above zero are counted. The label joins class and section with a hyphen, and an
    // empty section leaves a trailing one, as in "V-". Classes come in their sortorder.
    return Db::rows(
        QStringLiteral("select cs.class || '-' || coalesce(cs.section, ''), count(*), "
                       "sum(dm.total) from duemast dm join classsection cs on cs.classid = "
                       "dm.classid where dm.session = ? and dm.breakupid = ? and dm.total > 0 "
                       "group by cs.class, cs.section, cs.sortorder order by cs.sortorder, "
                       "cs.section"),
        {session, breakupId}, [](const Recordset& r) {
            return ClassDues{r.value(0).toString(), r.value(1).toLongLong(),
                             r.value(2).toLongLong()};
        });
}

Result<QStringList> enrolNumbers(const QString& session)
{
    // Enrolment numbers are compared as text against NextSession's value for the session, and the
    // enrolled flag matches 'Y' in either case.
    return Db::texts(QStringLiteral("select enrolno from studentmaster where "
                                    "upper(enrolled) = 'Y' and enrolno < ? order by "
                                    "enrolno"),
                     {NextSession(session)});
}

} // namespace DueGeneration
