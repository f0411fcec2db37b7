#pragma once

#include "FormulaNode.h"

#include <QString>

#include <optional>

struct FormulaParse {
    FormulaPtr tree; // null for an empty formula
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// A formula value handed over by the program: the layout's formula field and its text.
struct FormulaAssignment {
    QString name;
    QString value;
    bool operator==(const FormulaAssignment&) const = default;
};

// A sort field: an optional + or - followed by an expression such as {table.field} or {@name}.
struct SortKey {
    FormulaPtr expression;
    bool descending = false;
};

class FormulaParser
{
public:
    static FormulaParse parse(const QString& text);
    static std::optional<FormulaAssignment> parseAssignment(const QString& text, QString* error);
    static std::optional<SortKey> parseSort(const QString& text, QString* error);
};
