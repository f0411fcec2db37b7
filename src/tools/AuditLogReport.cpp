/*
 * Turns the audit log screen's filter into the report's selection formula and into a caption
 * naming the period, user and kind. It then fills the component for auditlog.rpt without running
 * it. A filter part that is invalid or empty adds nothing to either text.
 */
#include "tools/AuditLogReport.h"

#include "core/DateText.h"
#include "reportengine/CryRep.h"
#include "reportengine/FormulaText.h"

#include <QDir>

namespace AuditLogReport
{

QString selection(const AuditLog::Filter& f)
{
    // The log keeps its times as yyyy-MM-dd HH:mm:ss text, which sorts as time does.
    QStringList parts;
    // A bare yyyy-MM-dd day sorts before every time on that day, so the whole from day is
    // included.
    if (f.from.isValid())
        parts << QStringLiteral("{auditlog.loggedat} >= ") +
                     FormulaText::quoted(f.from.toString(QStringLiteral("yyyy-MM-dd")));
    // The bound is the day after the to date, compared with "<", so every time on the to day
    // itself is kept.
    if (f.to.isValid())
        parts << QStringLiteral("{auditlog.loggedat} < ") +
                     FormulaText::quoted(f.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    if (!f.user.isEmpty())
        parts << FormulaText::equals(QStringLiteral("{auditlog.username}"), f.user);
    if (!f.kind.isEmpty())
        parts << FormulaText::equals(QStringLiteral("{auditlog.kind}"), f.kind);
    // A filter with no parts gives an empty formula.
    return parts.join(QStringLiteral(" and "));
}

QString period(const AuditLog::Filter& f)
{
    QStringList parts;
    // A missing end is written as "the start" or "today", so an open range still reads as one
    // period.
    if (f.from.isValid() || f.to.isValid())
        parts << QStringLiteral("From %1 to %2")
                     .arg(f.from.isValid() ? DateText::toScreen(f.from)
                                           : QStringLiteral("the start"),
                          f.to.isValid() ? DateText::toScreen(f.to) : QStringLiteral("today"));
    if (!f.user.isEmpty())
        parts << QStringLiteral("User %1").arg(f.user);
    if (!f.kind.isEmpty())
        parts << f.kind;
    // "All operations" appears only when no part was added.
    return parts.isEmpty() ? QStringLiteral("All operations") : parts.join(QStringLiteral(", "));
}

void prepare(CryRep& rep, const QString& layoutsFolder, const AuditLog::Filter& filter)
{
    rep.setReportFileName(QDir(layoutsFolder).filePath(QStringLiteral("auditlog.rpt")));
    rep.setWindowTitle(QStringLiteral("Audit Log"));
    rep.setSelectionFormula(selection(filter));
    rep.setFormula(1, QStringLiteral("period"), period(filter));
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setDestination(CryRep::Destination::Preview);
}

} // namespace AuditLogReport
