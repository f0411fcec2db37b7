#pragma once

#include "PageModel.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <QList>

class QPainter;
class QPagedPaintDevice;

// The one routine that draws pages, whether onto the preview, a printer or a PDF file.
class PagePainter
{
public:
    static QFont font(const LayoutFont& font);

    // mm kept free inside a bordered cell on either side of its text.
    static constexpr double cellPadding = 0.6;

    // Draws a page with the painter's origin at the page's top-left corner.
    static void paint(QPainter& painter, const Page& page, double dotsPerMm);
    static void paintCutLine(QPainter& painter, const QSizeF& page, double dotsPerMm);

    // The given pages (0-based, in this order; empty: every page), one per sheet; the
    // device's page layout is set here.
    static bool print(const PageModel& model, QPagedPaintDevice& device,
                      const QList<int>& pages = {});

    // Returns an error text, empty on success.
    static QString writePdf(const PageModel& model, const QString& path);
};
