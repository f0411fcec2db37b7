#pragma once

#include "ReportSymbols.h"

#include <QString>
#include <QVariantList>

#include <optional>

struct SqlText {
    QString sql;
    QVariantList values; // bound in order of the '?' markers
};

// Turns a checked formula into an SQL condition; every literal and formula value is bound.
class SqlCondition
{
public:
    static std::optional<SqlText> translate(const FormulaNode& tree, const ReportSymbols& symbols,
                                            QString* error);
};
