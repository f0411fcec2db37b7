/*
 * Shared pieces of the calendar report screens: the Print and Exit button row, and handing a
 * printout to the report component.
 */
#include "calendar/screens/CalendarPrint.h"

#include "core/Globals.h"
#include "core/screens/ButtonRow.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace CalendarPrint
{

QHBoxLayout* buttons(QWidget* screen, const std::function<void()>& print)
{
    auto* printButton = NamedButton(screen, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    auto* exit = NamedButton(screen, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    // Print runs the screen's own callback, connected with the screen as context.
    QObject::connect(printButton, &QPushButton::clicked, screen, print);
    QObject::connect(exit, &QPushButton::clicked, screen, [screen] { CloseScreen(screen); });
    return ButtonRow({printButton, exit});
}

void run(const QString& file, const QString& title, const QString& selection)
{
    // Every property is set on the prepared report before the Run action, which comes last.
    CryRep& rep = PrepareReport();
    rep.setSelectionFormula(selection);
    rep.setWindowTitle(title);
    rep.setReportFileName(globals().AppFolder + file);
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setAction(CryRep::Action::Run);
}

} // namespace CalendarPrint
