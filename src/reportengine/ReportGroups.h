#pragma once

#include "FormulaEvaluator.h"
#include "ReportLayout.h"

#include <QList>

// The groups of a report's sorted rows, per level (outermost first) and row.
struct ReportGroups {
    QList<QList<int>> start; // the first row of the row's group
    QList<QList<int>> end;   // one past the last row of the row's group

    static ReportGroups compute(const ReportLayout& layout, const FormulaEvaluator& eval,
                                int rowCount);

    // The rows an item's summaries cover: its own scope, or those of over=/each=.
    EvalScope itemScope(const ReportLayout& layout, const LayoutItem& item, const EvalScope& scope,
                        int rowCount) const;
};
