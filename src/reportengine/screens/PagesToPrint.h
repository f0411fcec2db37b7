#pragma once

#include "reportengine/PagePainter.h"

#include <QList>

class QPrinter;

// The pages a print dialog asked for (0-based): all, a range "from - to" (1-based, cut to the
// report's pages) or the page on view; last page first when the printer says so.
QList<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage);

// The progress of a printout on this printer: once it is stopped the job is abandoned, so
// nothing half-printed reaches the printer.
PagePainter::Progress abandonsWhenStopped(QPrinter& printer, PagePainter::Progress progress);
// After a stopped printout: the part of a PDF printed into is removed.
void removeStoppedPdf(const QPrinter& printer);
