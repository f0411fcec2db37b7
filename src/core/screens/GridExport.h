#pragma once

#include "sheets/SheetFile.h"

#include <QObject>

class QAbstractItemView;
class QPoint;

// Right click on a list grid offers Export: its rows as they are shown, to an XLSX or CSV
// file. Headings (the grid's fixed rows or its header) are bold; a shown date becomes a date,
// an amount (1,250.00) a number of two decimals, a right-aligned whole number a number; all
// else stays text. Hidden rows and columns and blank rows are left out.
class GridExport : public QObject
{
    Q_OBJECT

public:
    // Gives the view its right-click menu; the helper is the view's child.
    static void install(QAbstractItemView* view);
    // Gives it to every table and tree on a screen (a calendar's day table is none of them).
    static void installOnGrids(QWidget* screen);

    static Sheet sheetOf(const QAbstractItemView& view);
    // The fault, empty when the file was written.
    static QString write(const QAbstractItemView& view, SheetFile::Format format,
                         const QString& path);
    // A shown text as the cell a spreadsheet should have.
    static SheetCell cellOf(const QString& text, Qt::Alignment align);

private:
    explicit GridExport(QAbstractItemView* view);
    void showMenu(const QPoint& at);
    void ask(SheetFile::Format format);

    QAbstractItemView* m_view;
};
