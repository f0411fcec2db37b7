#pragma once

#include <QList>
#include <QString>

#include <memory>

// One node of a parsed formula: selections, computed fields, item values and conditions.
struct FormulaNode {
    enum class Kind { Field, FormulaRef, Text, Number, Call, Unary, Binary };

    Kind kind = Kind::Text;
    QString table; // Field: table or alias as written
    QString name;  // Field: field; FormulaRef: formula name; Call: function; Unary/Binary: operator
    QString text;  // Text literal
    double number = 0;
    QList<std::shared_ptr<FormulaNode>> args;
    int position = 0; // offset in the source text, for messages

    // Filled when the tree is checked against a report's data.
    int column = -1;

    QString reference() const { return QStringLiteral("{%1.%2}").arg(table, name); }
};

using FormulaPtr = std::shared_ptr<FormulaNode>;
