#pragma once

#include "core/Result.h"
#include "core/screens/ScreenHelpers.h"

#include <QString>
#include <functional>

class QHBoxLayout;
class QWidget;

// Printing from the calendar's report screens.
namespace CalendarPrint
{

// "&Print" (CmdPrint) and "E&xit" (CmdExit) at the right of a row; Exit closes the screen.
QHBoxLayout* buttons(QWidget* screen, const std::function<void()>& print);

// Hands the layout file, title and selection to the report component and runs it maximised.
void run(const QString& file, const QString& title, const QString& selection);

// Runs the printout (file, title, selection), or shows why there is none.
template <typename Printout> void run(QWidget* screen, const Result<Printout>& printout)
{
    if (!printout) {
        showRefusal(screen, printout.refusal());
        return;
    }
    run(printout->file, printout->title, printout->selection);
}

} // namespace CalendarPrint
