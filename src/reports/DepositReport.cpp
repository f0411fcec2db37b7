/*
 * Maps the two deposit kinds to their layout file and title, a receipt-date selection, and the
 * period formulas numbered 1 to 3 that the layout shows.
 */
#include "reports/DepositReport.h"

#include "reportengine/FormulaText.h"

namespace DepositReport
{

QString caption(const QString& kind)
{
    if (kind == QLatin1String(Summary))
        return QStringLiteral("Date Wise Deposit Summary");
    if (kind == QLatin1String(Detail))
        return QStringLiteral("Date Wise Deposit Detail");
    return {};
}

std::optional<ReportPrintout> printout(const QString& kind, const QDate& from, const QDate& to)
{
    const bool summary = kind == QLatin1String(Summary);
    // Any text other than the two kind constants, compared exactly, gives no printout; caption
    // gives empty for the same texts.
    if (!summary && kind != QLatin1String(Detail))
        return std::nullopt;
    ReportPrintout p;
    p.file = summary ? QStringLiteral("feedeposit.rpt") : QStringLiteral("feedetail.rpt");
    p.title = caption(kind);
    // With From after To, nothing limits the receipt date and the period formula is blanked, so no
    // dates are printed.
    if (from > to) {
        p.formulas = {{1, QStringLiteral("period"), QString()}};
        return p;
    }
    // The two kinds write their selections differently; both are kept as they are.
    p.selection = summary
                      ? QStringLiteral("{Feemast.ReceiptDt}>=") + FormulaText::date(from) +
                            QStringLiteral(" and {Feemast.ReceiptDt}<=") + FormulaText::date(to)
                      : QStringLiteral("{FEEmast.ReceiptDt}>=") + FormulaText::date(from) +
                            QStringLiteral(" and {Feemast.ReceiptDt}<= ") + FormulaText::date(to);
    // The formulas carry the dates as day/month/year for display, while the selection uses
    // FormulaText::date.
    const QString f = from.toString(QStringLiteral("dd/MM/yyyy"));
    const QString t = to.toString(QStringLiteral("dd/MM/yyyy"));
    p.formulas = {
        {1, QStringLiteral("period"), QStringLiteral("From Date : %1   To Date : %2").arg(f, t)},
        {2, QStringLiteral("FromDate"), f},
        {3, QStringLiteral("ToDate"), t}};
    return p;
}

} // namespace DepositReport
