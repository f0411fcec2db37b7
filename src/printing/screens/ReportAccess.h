#pragma once

#include "reportengine/PagePainter.h"

class CryRep;

// The progress box a long printout shows, with a count and Cancel.
PagePainter::CountShown PrintoutCount();

// The main window's report component, shared by every printout.
void SetReportComponent(CryRep* component);
CryRep* ReportComponent();

// Resets the component before a printout: formula 0 carries the school's name, formulas 1 to 4,
// the selection and sort fields 0 and 1 are emptied, the preview window is the destination.
// Returns the component, so a printout goes on setting its own file, title and selection.
CryRep& PrepareReport();
