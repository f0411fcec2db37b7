#pragma once

#include "reports/ReportPrintout.h"

#include <QString>
#include <functional>

class CryRep;
class QDateEdit;
class QLayout;
class QWidget;

// Pieces every report selection screen shares.
namespace ReportScreenParts
{

// "&Print" and "E&xit" with their tooltips, right-aligned; Exit closes the screen.
QLayout* printAndExit(QWidget* screen, const std::function<void()>& print);

// A date picker showing today, typed and shown as dd/mm/yyyy.
QDateEdit* datePicker(QWidget* parent, const QString& name);

// Hands the printout to the report component in the usual order, ready to run.
CryRep& prepare(const ReportPrintout& printout);
// The same, then runs it.
void run(const ReportPrintout& printout);

} // namespace ReportScreenParts
