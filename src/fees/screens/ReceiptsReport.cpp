#include "fees/screens/ReceiptsReport.h"

#include "core/Globals.h"
#include "core/ValueHelpers.h"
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

} // namespace ReceiptsReport
