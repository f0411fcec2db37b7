#pragma once

#include "FormulaEvaluator.h"
#include "ReportGroups.h"
#include "ReportLayout.h"
#include "sheets/Sheet.h"

#include <QDate>
#include <QRectF>

// A printout as a table for a spreadsheet: one column for each item of the detail band, the
// page header's lines once at the top (titles, then the column headings), each group's header
// and footer lines and the report footer as rows of their own, with every item under the column
// it stands over on paper. Amounts are numbers of two decimals, dates are dates; page numbers,
// the page footer, lines and pictures are left out.
class ReportSheet
{
public:
    ReportSheet(const ReportLayout& layout, const ReportSymbols& symbols, const ReportRows& rows,
                QDate printDate);

    Sheet make(const QString& title);

    // A value as a typed cell, by the item's format.
    static SheetCell cellOf(const QVariant& value, const QString& format);

private:
    struct Column {
        QRectF rect;
        const LayoutBand* band; // the detail band the column is of
        const LayoutItem* item;
        int cell; // the cell of a cells item, else 0
    };

    void findColumns();
    QList<QRectF> cellRects(const LayoutItem& item) const;
    int columnFor(const QRectF& rect, Qt::Alignment align) const;
    void emitBands(LayoutBand::Kind kind, const QString& group, const EvalScope& scope);
    void emitLines(const LayoutBand& band, const EvalScope& scope);
    void emitDetail(const LayoutBand& band, const EvalScope& scope);
    void emitGroup(int level, int first, int last);
    QList<SheetCell> itemCells(const LayoutItem& item, const EvalScope& scope) const;
    void addRow(const QList<SheetCell>& row);
    EvalScope scopeFor(int row, int first, int last) const;

    const ReportLayout& m_layout;
    const ReportRows& m_rows;
    FormulaEvaluator m_eval;
    QDate m_printDate;
    ReportGroups m_groups;
    QList<Column> m_columns; // left to right
    Sheet m_sheet;
};
