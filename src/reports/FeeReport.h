#pragma once

#include "core/Result.h"
#include "reports/ReportPrintout.h"

#include <QDate>
#include <QStringList>
#include <optional>

// Dues, waivers and cancelled receipts of a session, an installment and a class-section.
namespace FeeReport
{

inline constexpr const char* Dues = "FEEDUE";
inline constexpr const char* Exempted = "EXEMPTFEE";
inline constexpr const char* Cancelled = "CANCELLED";

// What the user chose; an empty text is the list's empty entry (everything).
struct Choice {
    QString session;
    QString installment;
    QString classSection; // "class-section" as the class list shows it
};

// The class list is offered for every kind but the cancelled receipts.
bool offersClass(const QString& kind);

// The class-sections as "class-section", in class order, an empty entry first.
Result<QStringList> classes();
// The installments of the session in their order, an empty entry first.
Result<QStringList> installments(const QString& session);
// The session list: an empty entry (all sessions), then every session.
QStringList sessions();
// The session shown at first: the one that starts in today's calendar year.
QString startingSession(const QDate& today);

std::optional<ReportPrintout> printout(const QString& kind, const Choice& choice);

} // namespace FeeReport
