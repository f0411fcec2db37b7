#pragma once

#include <QList>

class QPrinter;

// The pages a print dialog asked for (0-based): all, a range "from - to" (1-based, cut to the
// report's pages) or the page on view; last page first when the printer says so.
QList<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage);
