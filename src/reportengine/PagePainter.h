#pragma once

#include "PageModel.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <QList>

#include <functional>

class QPageLayout;
class QPainter;
class QPagedPaintDevice;

// The one routine that draws pages, whether onto the preview, a printer or a PDF file.
class PagePainter
{
public:
    static QFont font(const LayoutFont& font);

    // mm kept free inside a bordered cell on either side of its text.
    static constexpr double cellPadding = 0.6;
    // Dots per inch of a PDF file's page.
    static constexpr int pdfResolution = 600;

    // The sheet a page of the model is printed on, without margins.
    static QPageLayout sheetLayout(const PageModel& model);

    // Draws a page with the painter's origin at the page's top-left corner.
    static void paint(QPainter& painter, const Page& page, double dotsPerMm);
    static void paintCutLine(QPainter& painter, const QSizeF& page, double dotsPerMm);

    // Told pages done of total after each page; answers false to stop. The engine stands
    // alone, so the screens adapt their own progress bar to this.
    using Progress = std::function<bool(int done, int total)>;
    // Shows a count with Cancel for as long as the Progress it gives lives; text holds %1 for
    // the pages done and %2 for all of them.
    using CountShown = std::function<Progress(const QString& text)>;
    // A printout of more pages than this shows its count. `stopped` is set when Cancel is pressed.
    static constexpr int CountedAbove = 200;
    static Progress counted(const CountShown& shown, int pages, const QString& text, bool& stopped);

    // The given pages (0-based, in this order; empty: every page), one per sheet; the
    // device's page layout is set here. False when stopped.
    static bool print(const PageModel& model, QPagedPaintDevice& device,
                      const QList<int>& pages = {}, const Progress& progress = {});

    // Returns an error text, empty on success. Stopped, it writes nothing.
    static QString writePdf(const PageModel& model, const QString& path,
                            const Progress& progress = {});
    // The PDF file drawn through QPainter, as the preview and printers draw; writePdf's way for
    // what PdfDocument cannot draw. Empty when stopped.
    static QByteArray paintedPdf(const PageModel& model, const Progress& progress = {});
};
