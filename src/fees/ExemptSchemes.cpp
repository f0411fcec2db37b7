/*
 * Keeps the exemption schemes of each session: a named scheme in exemptschmast with one waived
 * percentage per fee head in exemptschdtl. The read functions give a session's schemes, blank
 * lines for all its heads, or a stored scheme's lines joined to their heads, and overview gathers
 * one line list per scheme. saveNew and saveEdit first validate through checkScheme and then write
 * inside one Db::save that also records an audit row, so a failing insert leaves nothing half
 * stored. An edit deletes the scheme and rewrites it under the same id, and is refused while any
 * exemptfee row refers to it.
 */
#include "fees/ExemptSchemes.h"

#include "core/AuditLog.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "fees/FeeMath.h"
#include "fees/Saving.h"

namespace ExemptSchemes
{

namespace
{

// Each query must select head id, head name and exemptamt in that order. A null exemptamt, which
// newLines always selects, becomes a null percent, so the line shows nothing typed.
Result<QList<Line>> readLines(const QString& sql, const QVariantList& binds)
{
    return Db::rows(sql, binds, [](const Recordset& r) {
        return Line{r.value(0).toInt(), r.value(1).toString(),
                    r.isNull(QStringLiteral("exemptamt")) ? QString() : r.value(2).toString()};
    });
}

// Checks run in order (name, then session, then each line in turn), so only the first problem is
// reported. A name of spaces counts as empty.
Check checkScheme(const QString& session, const QString& name, const QList<Line>& lines)
{
    if (name.trimmed().isEmpty())
        return Refusal{
            QStringLiteral("TxtScheme"), QStringLiteral("Enter Scheme Name"), {}, Msg::Icon::None};
    if (session.isEmpty())
        return Fees::selectSession(QStringLiteral("CmbSession"));
    // Every percent must pass FeeMath::parsePercent, which is why write can dereference the parsed
    // value without checking it again.
    for (const Line& l : lines) {
        if (!FeeMath::parsePercent(l.percent))
            return Refusal{
                QStringLiteral("Msf1"),
                QStringLiteral("Exempt (%) of %1 must be a number from 0 to 100").arg(l.head),
                QStringLiteral("Invalid Data"), Msg::Icon::Critical};
    }
    return {};
}

// Writes the master row and then one detail row per line, stopping at the first failed insert. It
// must run inside a Db::save so that a partial write is not kept.
Check write(int id, const QString& session, const QString& name, const QList<Line>& lines)
{
    if (auto failed = Db::exec(QStringLiteral("insert into exemptschmast (schemeid, schemename, "
                                              "session) values (?, '?', '?')"),
                               {id, name.trimmed(), session}))
        return failed;
    for (const Line& l : lines) {
        if (auto failed = Db::exec(QStringLiteral("insert into exemptschdtl (schemeid, "
                                                  "feeheadid, exemptamt, session) values (?, ?, "
                                                  "?, '?')"),
                                   {id, l.headId, *FeeMath::parsePercent(l.percent), session}))
            return failed;
    }
    return {};
}

} // namespace

Result<QList<Scheme>> schemes(const QString& session)
{
    return Db::rows(QStringLiteral("select schemeid, schemename from exemptschmast "
                                   "where session = ? order by schemename, schemeid"),
                    {session}, [](const Recordset& r) {
                        return Scheme{r.value(0).toInt(), r.value(1).toString()};
                    });
}

// Every head of the session, in its sort order, with a null percent so a new scheme starts blank.
Result<QList<Line>> newLines(const QString& session)
{
    return readLines(QStringLiteral("select feeheadid, feehead, null as exemptamt from feeheads "
                                    "where session = ? order by sortorder, feeheadid"),
                     {session});
}

// Only the heads stored with the scheme come back, so a head added to the session later is not
// among them.
Result<QList<Line>> lines(int schemeId)
{
    return readLines(QStringLiteral("select d.feeheadid, h.feehead, d.exemptamt from "
                                    "exemptschdtl d join feeheads h on h.feeheadid = "
                                    "d.feeheadid where d.schemeid = ? order by h.sortorder, "
                                    "h.feeheadid"),
                     {schemeId});
}

// One lines query per scheme. Any failure drops the whole list and passes back that query's
// refusal.
Result<QList<Overview>> overview(const QString& session)
{
    const auto all = schemes(session);
    if (!all)
        return all.refusal();
    QList<Overview> result;
    for (const Scheme& s : *all) {
        const auto l = lines(s.id);
        if (!l)
            return l.refusal();
        result.append({s, *l});
    }
    return result;
}

// Validation happens before the save starts, so a refused scheme opens no transaction.
Result<int> saveNew(const QString& session, const QString& name, const QList<Line>& lines)
{
    if (auto refused = checkScheme(session, name, lines))
        return *refused;
    int id = 0;
    const Check failed = Db::save([&]() -> Check {
        // The id is taken inside the save, in the same transaction as the rows that use it. It is
        // returned only when the whole save succeeds.
        const auto next = Db::nextId(QStringLiteral("exemptschmast"), QStringLiteral("schemeid"));
        if (!next)
            return next.check();
        id = int(*next);
        if (auto failed = write(id, session, name, lines))
            return failed;
        return AuditLog::record(
            {AuditLog::Kind::Exemption,
             0,
             0,
             {},
             0,
             QStringLiteral("Scheme %1 of session %2 added").arg(name, session)});
    });
    if (failed)
        return *failed;
    return id;
}

Check saveEdit(int schemeId, const QString& session, const QString& name, const QList<Line>& lines)
{
    if (auto refused = checkScheme(session, name, lines))
        return refused;
    return Db::save([&]() -> Check {
        // The held check comes before any delete. Nothing is removed while a student's exemptfee
        // row still names the scheme.
        const auto held = Db::number(
            QStringLiteral("select count(*) from exemptfee where schemeid = ?"), {schemeId});
        if (!held)
            return held.check();
        if (*held > 0)
            return Refusal{
                {},
                QStringLiteral("Related Entries Exsist,Remove Related Entries ! Try Again"),
                {},
                Msg::Icon::None};
        // Detail rows are deleted before the master row. write then recreates both under the same
        // schemeId, so that id stays valid.
        for (const char* table : {"exemptschdtl", "exemptschmast"}) {
            if (auto failed = Db::exec(
                    QStringLiteral("delete from %1 where schemeid = ?").arg(QLatin1String(table)),
                    {schemeId}))
                return failed;
        }
        if (auto failed = write(schemeId, session, name, lines))
            return failed;
        return AuditLog::record(
            {AuditLog::Kind::Exemption,
             0,
             0,
             {},
             0,
             QStringLiteral("Scheme %1 of session %2 changed").arg(name, session)});
    });
}

} // namespace ExemptSchemes
