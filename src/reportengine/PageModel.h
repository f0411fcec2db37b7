#pragma once

#include "ReportLayout.h"
#include "sheets/Sheet.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

// One positioned thing on a page, in mm from the page's top-left corner.
struct PageItem {
    enum class Kind { Text, Line, Box, Picture, Squares };

    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    LayoutFont font;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;
    bool border = false; // text: a box around its cell
    double pen = 0.25;
    QImage picture;
    // Squares: rect is a grid of `grid` x `grid` squares, of which `filled` (column, row) are
    // black; drawn as shapes, so a code printed from it stays sharp at any size.
    int grid = 0;
    QList<QPoint> filled;
};

struct Page {
    QList<PageItem> items;
    QStringList texts() const; // the texts in placing order
};

// A report laid out into pages with their final texts.
struct PageModel {
    QString title;
    QSizeF pageSize{210, 297}; // mm
    bool landscape = false;
    bool topHalf = false; // printed on the top half of a sheet twice as tall, cut line below
    QList<Page> pages;
    // The same printout as rows of cells for a spreadsheet, made when asked for.
    std::function<Sheet()> table;

    QStringList texts() const;             // every page's texts
    int pageOf(const QString& text) const; // first page (0-based) holding the text, or -1
};
