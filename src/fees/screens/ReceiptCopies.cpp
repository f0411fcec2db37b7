/*
 * Sets up copy counting for a receipt on the report component. count reads how many copies already
 * exist, sets the "copy" formula, and hands the component two callbacks. next reads the count
 * again and renders the stored request with the current mark just before each copy. made records
 * the copy in the receipt book after it is produced.
 */
#include "fees/screens/ReceiptCopies.h"

#include "core/screens/Messages.h"
#include "core/screens/ScreenHelpers.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

namespace ReceiptCopies
{

QString mark(int printed)
{
    // 0 earlier copies gives an empty mark, which makes the original; 1 or more gives "DUPLICATE".
    return printed > 0 ? QStringLiteral("DUPLICATE") : QString();
}

Check count(ReceiptBook::Kind kind, int year, qint64 receiptNo)
{
    CryRep& rep = *ReportComponent();
    const auto printed = ReceiptBook::copies(kind, year, receiptNo);
    // If the count cannot be read, its refusal is returned and no copy callbacks are set on the
    // component.
    if (!printed)
        return printed.check();
    const QString name = QStringLiteral("copy");
    rep.setFormula(Formula, name, mark(*printed));
    // The copy's pages are made when it is taken: another PC may have printed one meanwhile,
    // and the component may serve another printout by then.
    ReportCopies copies;
    // The request is captured by value, so later changes to the component's request do not reach
    // this receipt's pages.
    copies.next = [request = rep.request(), kind, year, receiptNo,
                   name]() mutable -> std::optional<PageModel> {
        const auto before = ReceiptBook::copies(kind, year, receiptNo);
        if (!before) {
            showRefusal(nullptr, before.refusal());
            return std::nullopt;
        }
        request.formulas[Formula] = {name, mark(*before)};
        ReportOutcome outcome = ReportEngine::render(request, QSqlDatabase::database());
        // A render error is shown in a box, and the outcome's model is returned either way.
        if (!outcome.ok())
            Msg::box(outcome.error, QStringLiteral("Error"), Msg::Icon::Critical);
        return std::move(outcome.model);
    };
    copies.made = [kind, year, receiptNo] {
        if (const Check failed = ReceiptBook::countCopy(kind, year, receiptNo))
            showRefusal(nullptr, *failed);
    };
    rep.setCopies(std::move(copies));
    return {};
}

} // namespace ReceiptCopies
