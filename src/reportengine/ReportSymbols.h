#pragma once

#include "FieldCatalog.h"
#include "FormulaNode.h"

#include <QHash>
#include <QList>
#include <QString>

// What a report's formulas may name: its columns, the formula values and the computed fields.
struct ReportSymbols {
    FieldCatalog catalog;
    QList<FieldInfo> columns;            // the columns read from the database; FormulaNode::column
    QHash<QString, QString> formulas;    // lower name -> value
    QHash<QString, FormulaPtr> computed; // lower name -> expression
    QString title;                       // the printout's title, reporttitle()
    int memoSlots = 0; // computed fields evaluated once per row (FormulaNode::memoSlot)
};
