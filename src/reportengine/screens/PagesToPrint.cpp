#include "reportengine/screens/PagesToPrint.h"

#include <QPrinter>

#include <algorithm>

QList<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage)
{
    int from = 0;
    int to = pageCount - 1;
    if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = std::clamp(currentPage, 0, std::max(0, pageCount - 1));
    } else if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = std::min(pageCount, printer.toPage() > 0 ? printer.toPage() : pageCount) - 1;
    }
    QList<int> pages;
    for (int i = from; i <= to && i < pageCount; ++i)
        pages.append(i);
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    return pages;
}
