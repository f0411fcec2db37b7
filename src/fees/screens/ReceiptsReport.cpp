#include "fees/screens/ReceiptsReport.h"

#include "core/Amount.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/Messages.h"
#include "fees/screens/ReceiptCopies.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/FormulaText.h"

namespace ReceiptsReport
{

Check prepare(const Receipts::Key& key)
{
    const auto found = Receipts::find(key);
    if (!found)
        return found.check();
    if (!found->has_value())
        return Receipts::noSuchReceipt({});
    CryRep& rep = PrepareReport();
    // Numbers start again each financial year: the year keeps other years' receipts out.
    rep.setSelectionFormula(QStringLiteral("{feemast.ReceiptNo}=") +
                            FormulaText::number(key.receiptNo) +
                            QStringLiteral(" and {feemast.Year}=") + FormulaText::number(key.year));
    rep.setFormula(0, QStringLiteral("libname"), globals().SchoolName);
    rep.setFormula(1, QStringLiteral("number"),
                   AmountInWords((*found)->total) + QStringLiteral("Only"));
    if (auto failed = ReceiptCopies::count(ReceiptBook::Kind::Fee, key.year, key.receiptNo))
        return failed;
    rep.setReportFileName(globals().AppFolder + QLatin1String(Layout));
    rep.setWindowTitle(QStringLiteral("Fee receipt"));
    rep.setWindowState(CryRep::WindowState::Maximised);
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

Check askAndPrint(const std::optional<Receipts::Key>& proposed)
{
    const auto number = Msg::input(QStringLiteral("enter the ReceiptNo"), {},
                                   proposed ? QString::number(proposed->receiptNo) : QString());
    if (!number || Amount::leading(*number) <= 0)
        return {};
    const int proposedYear = proposed ? proposed->year : globals().FinancialYear;
    const auto year =
        Msg::input(QStringLiteral("enter the Financial Year"), {}, QString::number(proposedYear));
    if (!year || Amount::leading(*year) <= 0)
        return {};
    return print({Amount::leading(*number), int(Amount::leading(*year))});
}

} // namespace ReceiptsReport
