#pragma once

#include "FormulaNode.h"

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Text smaller than this cannot be read on paper: layouts may not ask for it and nothing is
// shrunk below it.
inline constexpr double MinimumTextSize = 7; // points

struct LayoutFont {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
};

struct LayoutItem {
    enum class Kind {
        Text,
        Field,
        Formula,
        Summary,
        PageNumber,
        PageOfPages,
        PrintDate,
        Line,
        Box,
        Picture,
        Cells
    };

    Kind kind = Kind::Text;
    QRectF rect; // mm, relative to the band's top-left corner
    QString text;
    FormulaPtr value; // field, formula, summary, picture path
    // Cells: one value per cell, in order, and how many of them print; the cells share the
    // item's width equally.
    QList<FormulaPtr> cells;
    FormulaPtr cellCount;
    double lastCellWidth = 0; // mm; 0: the last cell is as wide as the others
    FormulaPtr visible;       // null: always shown
    QString format;           // date, money, number, integer, or empty
    QString over;             // summaries: a group name or "report"; empty: the band's own scope
    QString each;             // summaries: count each group of this name once, by its first row
    LayoutFont font;
    Qt::Alignment align = Qt::AlignLeft;
    // Single-line text wider than its box: cut with "...", made smaller, or cut at the edge.
    enum class Fit { Ellipsis, Shrink, Clip };

    bool grow = false; // can grow: wraps and makes the band taller
    bool wrap = false; // wraps inside its box, which stays as tall as it is (labels)
    Fit fit = Fit::Ellipsis;
    bool stretch = false; // lines and boxes: taller by as much as the band grew
    bool move = false;    // moves down by as much as the band grew
    bool span = false;    // text: runs on over the empty text cells just right of it
    bool border = false;  // text: a box around its cell
    double pen = 0.25;    // mm, lines, boxes and borders
    int line = 0;         // in the layout file
};

struct LayoutBand {
    enum class Kind {
        ReportHeader,
        PageHeader,
        GroupHeader,
        Detail,
        GroupFooter,
        ReportFooter,
        PageFooter
    };

    Kind kind = Kind::Detail;
    QString group; // group headers and footers
    double height = 0;
    int columns = 1;   // detail bands: rows side by side, as labels on a sheet
    double across = 0; // mm from one column to the next; 0: the page width shared out

    FormulaPtr visible;
    QList<LayoutItem> items;
};

struct LayoutGroup {
    QString name;
    FormulaPtr key;
    bool descending = false;
    bool newPage = false;
    bool keepTogether = false;
    bool repeatHeader = false; // the header is printed again on a page the group continues on
};

struct LayoutTable {
    enum class Join { From, Inner, Left };

    Join join = Join::From;
    QString table;
    QString alias; // the name used in {alias.field}; the table's name when none is given
    FormulaPtr on;
};

struct LayoutFormula {
    QString name;
    QString value; // the default
};

struct LayoutComputed {
    QString name;
    FormulaPtr expression;
};

struct LayoutSort {
    FormulaPtr expression;
    bool descending = false;
};

struct ReportLayout {
    QString filePath;
    QString title;
    QSizeF pageSize{210, 297}; // mm, already turned for landscape
    bool landscape = false;
    bool topHalf = false; // the page is the top half of the sheet, with a cut line below
    QMarginsF margins{15, 12, 15, 12}; // mm: left, top, right, bottom
    LayoutFont font;
    QList<LayoutTable> tables;
    FormulaPtr where; // the layout's own fixed condition
    QList<LayoutFormula> formulas;
    QList<LayoutComputed> computed;
    QList<LayoutSort> sorts;
    QList<LayoutGroup> groups; // outermost first
    QList<LayoutBand> bands;
};
