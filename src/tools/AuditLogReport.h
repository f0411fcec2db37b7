#pragma once

#include "core/AuditLog.h"

class CryRep;

// The printout of the audit log: the rows the screen's filter shows.
namespace AuditLogReport
{

QString selection(const AuditLog::Filter& filter);
QString period(const AuditLog::Filter& filter);
// Fills the report component for auditlog.rpt; the caller runs it.
void prepare(CryRep& rep, const QString& layoutsFolder, const AuditLog::Filter& filter);

} // namespace AuditLogReport
