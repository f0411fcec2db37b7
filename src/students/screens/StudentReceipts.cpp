/*
 * Prints the receipts of the application and registration counters through the shared report
 * component. Both kinds go through prepare, which points the component at the layout in the
 * program folder, selects the one receipt by its number and returns the check of the copy count.
 * The print functions run the report only when that check passes. The two questions ask whether to
 * print a receipt just stored and which receipt to print.
 */
#include "students/screens/StudentReceipts.h"

#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/screens/ReceiptCopies.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/FormulaText.h"

namespace StudentReceipts
{
namespace
{

// Selection, layout and window are set before the copies are counted, so a refused count leaves
// the component filled in but never run.
Check prepare(const char* layout, const QString& selection, const QString& title,
              ReceiptBook::Kind kind, qint64 receiptNo)
{
    CryRep& rep = PrepareReport();
    rep.setSelectionFormula(selection);
    rep.setFormula(0, QStringLiteral("libname"), globals().SchoolName);
    rep.setReportFileName(globals().AppFolder + QLatin1String(layout));
    rep.setWindowTitle(title);
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setDestination(CryRep::Destination::Preview);
    // Numbered across all years: the year plays no part in telling their copies apart.
    return ReceiptCopies::count(kind, 0, receiptNo);
}

} // namespace

Check prepareApplication(qint64 receiptNo, const QString& title)
{
    return prepare(ApplicationLayout,
                   QStringLiteral("{Application.ReceiptNo}=") + FormulaText::number(receiptNo),
                   title, ReceiptBook::Kind::Application, receiptNo);
}

Check prepareRegistration(qint64 receiptNo, const QString& title)
{
    return prepare(RegistrationLayout,
                   QStringLiteral("{registration.ReceiptNo}=") + FormulaText::number(receiptNo),
                   title, ReceiptBook::Kind::Registration, receiptNo);
}

void printApplication(qint64 receiptNo, const QString& title)
{
    // A check that does not pass leaves the action unset, so nothing reaches the preview.
    if (passed(nullptr, prepareApplication(receiptNo, title)))
        ReportComponent()->setAction(CryRep::Action::Run);
}

void printRegistration(qint64 receiptNo, const QString& title)
{
    if (passed(nullptr, prepareRegistration(receiptNo, title)))
        ReportComponent()->setAction(CryRep::Action::Run);
}

bool askToPrint(const QString& stored)
{
    return Msg::box(stored + QStringLiteral("\nPrint Receipt"), {}, Msg::Icon::None,
                    Msg::Buttons::YesNo) == Msg::Answer::Yes;
}

std::optional<qint64> askReceiptNo()
{
    const auto typed = Msg::input(QStringLiteral("enter the ReceiptNo"));
    if (!typed)
        return std::nullopt;
    // Text that is not a number converts to 0, so "abc", "0" and "-5" all give no receipt number,
    // just like a cancelled box.
    const qint64 receiptNo = typed->trimmed().toLongLong();
    if (receiptNo <= 0)
        return std::nullopt;
    return receiptNo;
}

} // namespace StudentReceipts
