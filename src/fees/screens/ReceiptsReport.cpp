/*
 * Puts the fee receipt on the shared report component. fill sets the record selection, the
 * formulas and the layout. prepare adds copy counting and preview settings on top of fill. print
 * and printNow run the receipt to the preview or to the default printer, and writePdf renders it
 * with only fill applied. offerToPrint and askAndPrint are the dialogs that lead into these calls.
 */
#include "fees/screens/ReceiptsReport.h"

#include "core/Amount.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/Messages.h"
#include "fees/screens/ReceiptCopies.h"
#include "fees/screens/ReceiptToParent.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/FormulaText.h"

namespace ReceiptsReport
{

namespace
{

// Formula slots used here are 0 libname, 1 number and 3 sessiondue; slot 2 is
// ReceiptCopies::Formula, "copy".
constexpr int SessionDue = 3; // the index of the formula "sessiondue"

// The request of the receipt, copies aside.
Check fill(const Receipts::Key& key)
{
    const auto found = Receipts::find(key);
    if (!found)
        return found.check();
    // A key that matches no receipt is refused before the component is touched.
    if (!found->has_value())
        return Receipts::noSuchReceipt({});
    CryRep& rep = PrepareReport();
    // Numbers start again each financial year: the year keeps other years' receipts out.
    rep.setSelectionFormula(QStringLiteral("{feemast.ReceiptNo}=") +
                            FormulaText::number(key.receiptNo) +
                            QStringLiteral(" and {feemast.Year}=") + FormulaText::number(key.year));
    rep.setFormula(0, QStringLiteral("libname"), globals().SchoolName);
    // The total in words is followed by "Only".
    rep.setFormula(1, QStringLiteral("number"),
                   AmountInWords((*found)->total) + QStringLiteral("Only"));
    const auto sessionDue = Receipts::sessionDueAfter(key);
    // If the session's due amount cannot be read, fill stops with that refusal and the layout and
    // title are not set.
    if (!sessionDue)
        return sessionDue.check();
    rep.setFormula(SessionDue, QStringLiteral("sessiondue"), QString::number(*sessionDue));
    rep.setReportFileName(globals().AppFolder + QLatin1String(Layout));
    rep.setWindowTitle(QStringLiteral("Fee receipt"));
    return {};
}

} // namespace

Check prepare(const Receipts::Key& key)
{
    // A refusal from fill stops the call before copy counting is set.
    if (auto refused = fill(key))
        return refused;
    CryRep& rep = *ReportComponent();
    // Last: each copy is made from the request as it stands now, layout and all.
    if (auto failed = ReceiptCopies::count(ReceiptBook::Kind::Fee, key.year, key.receiptNo))
        return failed;
    rep.setWindowState(CryRep::WindowState::Maximised);
    // Preview is the destination left by prepare; printNow replaces it.
    rep.setDestination(CryRep::Destination::Preview);
    return {};
}

Check print(const Receipts::Key& key)
{
    if (auto refused = prepare(key))
        return refused;
    ReportComponent()->setAction(CryRep::Action::Run);
    return {};
}

Check printNow(const Receipts::Key& key)
{
    if (auto refused = prepare(key))
        return refused;
    CryRep& rep = *ReportComponent();
    rep.setDestination(CryRep::Destination::DefaultPrinter);
    rep.setAction(CryRep::Action::Run);
    return {};
}

Check offerToPrint(const Receipts::Key& key)
{
    const Msg::Answer answer =
        Msg::box(QStringLiteral("Fee Deposited\n\nPrint the receipt?"), QStringLiteral("Confirmed"),
                 Msg::Icon::Question, Msg::Buttons::YesNo);
    // A failed print returns at once and the parent is not offered the receipt; answering No skips
    // printing but still goes on to the parent.
    if (answer == Msg::Answer::Yes)
        if (const Check failed = printNow(key))
            return failed;
    return ReceiptToParent::offer(key);
}

Check writePdf(const Receipts::Key& key, const QString& path)
{
    if (auto refused = fill(key))
        return refused;
    // Only fill runs here, so this call neither counts a copy nor sets the "copy" formula.
    if (!ReportComponent()->renderToPdf(path))
        return Refusal{{},
                       QStringLiteral("The receipt could not be made as a PDF."),
                       QStringLiteral("Error"),
                       Msg::Icon::Critical};
    return {};
}

Check askAndPrint(const std::optional<Receipts::Key>& proposed)
{
    const auto number = Msg::input(QStringLiteral("enter the ReceiptNo"), {},
                                   proposed ? QString::number(proposed->receiptNo) : QString());
    // Cancelling, or text whose Amount::leading is not above zero, ends quietly with success.
    if (!number || Amount::leading(*number) <= 0)
        return {};
    // The year offered is the given key's year, or else globals().FinancialYear.
    const int proposedYear = proposed ? proposed->year : globals().FinancialYear;
    const auto year =
        Msg::input(QStringLiteral("enter the Financial Year"), {}, QString::number(proposedYear));
    if (!year || Amount::leading(*year) <= 0)
        return {};
    // Both answers go through Amount::leading, and the year is narrowed to int for the key.
    return print({Amount::leading(*number), int(Amount::leading(*year))});
}

} // namespace ReceiptsReport
