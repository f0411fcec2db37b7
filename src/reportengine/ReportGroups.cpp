/*
 * Finds group breaks in already sorted rows and narrows evaluation scopes to them. compute
 * evaluates every group key for every row, then records per level and row where that row's group
 * starts and ends; itemScope reads those tables to give a summary item the whole report, the
 * current row's named group, or the start table of its each= group.
 */
#include "ReportGroups.h"

ReportGroups ReportGroups::compute(const ReportLayout& layout, const FormulaEvaluator& eval,
                                   int rowCount)
{
    const int n = rowCount;
    const int levels = int(layout.groups.size());
    QList<QVariantList> keys(levels);
    for (int g = 0; g < levels; ++g) {
        for (int r = 0; r < n; ++r) {
            EvalScope scope;
            scope.row = r;
            scope.last = n;
            keys[g].append(eval.evaluate(*layout.groups.at(g).key, scope));
        }
    }
    ReportGroups out;
    out.start = QList<QList<int>>(levels, QList<int>(n, 0));
    out.end = QList<QList<int>>(levels, QList<int>(n, n));
    for (int g = 0; g < levels; ++g) {
        for (int r = 0; r < n; ++r) {
            // A row opens a group at level g when any key at this level or an outer one changes,
            // so an outer break restarts every inner group: keys A,A,B over x,y,y give inner
            // starts 0,1,2.
            bool starts = r == 0;
            for (int outer = 0; outer <= g && !starts; ++outer)
                starts = FormulaEvaluator::compare(keys[outer][r], keys[outer][r - 1]) != 0;
            out.start[g][r] = starts ? r : out.start[g][r - 1];
        }
        // Filled backwards, each row takes the next row's end while both share a start.
        for (int r = n - 1; r >= 0; --r)
            out.end[g][r] =
                (r + 1 < n && out.start[g][r + 1] == out.start[g][r]) ? out.end[g][r + 1] : r + 1;
    }
    return out;
}

EvalScope ReportGroups::itemScope(const ReportLayout& layout, const LayoutItem& item,
                                  const EvalScope& scope, int rowCount) const
{
    EvalScope out = scope;
    for (int g = 0; g < layout.groups.size() && !item.each.isEmpty(); ++g) {
        if (layout.groups.at(g).name.compare(item.each, Qt::CaseInsensitive) == 0)
            out.firstOf = &start[g];
    }
    if (item.over.isEmpty())
        return out;
    if (item.over.compare(QLatin1String("report"), Qt::CaseInsensitive) == 0) {
        out.first = 0;
        out.last = rowCount;
        return out;
    }
    for (int g = 0; g < layout.groups.size(); ++g) {
        if (layout.groups.at(g).name.compare(item.over, Qt::CaseInsensitive) != 0 || scope.row < 0)
            continue;
        out.first = start[g][scope.row];
        out.last = end[g][scope.row];
    }
    return out;
}
