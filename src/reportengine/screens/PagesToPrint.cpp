/*
 * Turns a print dialog's choice into 0-based page indices, and ties a printout's progress to the
 * printer so that a stop aborts the job and removes a stopped PDF file.
 */
#include "reportengine/screens/PagesToPrint.h"

#include <QFile>
#include <QPrinter>

#include <algorithm>

QList<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPage)
{
    int from = 0;
    int to = pageCount - 1;
    if (printer.printRange() == QPrinter::CurrentPage) {
        // With no pages this gives 0, and the loop below then yields an empty list.
        from = to = std::clamp(currentPage, 0, std::max(0, pageCount - 1));
    } else if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        // A toPage of 0 means up to the last page; a range starting past the end yields no pages.
        to = std::min(pageCount, printer.toPage() > 0 ? printer.toPage() : pageCount) - 1;
    }
    QList<int> pages;
    for (int i = from; i <= to && i < pageCount; ++i)
        pages.append(i);
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

PagePainter::Progress abandonsWhenStopped(QPrinter& printer, PagePainter::Progress progress)
{
    if (!progress)
        return {};
    // The printer is held by reference, so the callback must not outlive it.
    return [&printer, progress = std::move(progress)](int done, int total) {
        if (progress(done, total))
            return true;
        printer.abort();
        return false;
    };
}

void removeStoppedPdf(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
}
