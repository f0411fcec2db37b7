#pragma once

#include "FormulaEvaluator.h"
#include "ReportLayout.h"
#include "SqlCondition.h"

#include <QSqlDatabase>

#include <optional>

// Reads a report's rows: the layout's tables and joins, its own condition and the selection.
class ReportQuery
{
public:
    static std::optional<SqlText> statement(const ReportLayout& layout,
                                            const ReportSymbols& symbols,
                                            const FormulaPtr& selection, QString* error);
    static std::optional<ReportRows> run(const SqlText& statement, const ReportSymbols& symbols,
                                         QSqlDatabase db, QString* error);
};
