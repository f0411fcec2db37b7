#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// One node of a parsed formula: selections, computed fields, item values and conditions.
// A chain of operators of one precedence (a or b or c, a + b - c) is one Binary node with every
// operand in args, so a long selection makes a wide tree, never a deep one.
struct FormulaNode {
    enum class Kind { Field, FormulaRef, Text, Number, Call, Unary, Binary };

    // How deep parentheses, functions, signs and formulas within formulas may nest; the parser,
    // the binder and the SQL translator refuse anything deeper.
    static constexpr int MaxDepth = 64;

    Kind kind = Kind::Text;
    QString table; // Field: table or alias as written
    QString name;  // Field: field; FormulaRef: formula name; Call: function; Unary/Binary: operator
    QStringList ops; // Binary: the operator before each operand after the first
    QString text;    // Text literal
    double number = 0;
    QList<std::shared_ptr<FormulaNode>> args;
    int position = 0; // offset in the source text, for messages
    int depth = 1;    // levels of this node and the deepest operand under it

    // Filled when the tree is checked against a report's data.
    int column = -1;

    QString reference() const { return QStringLiteral("{%1.%2}").arg(table, name); }
    QString opBefore(qsizetype operand) const { return ops.value(operand - 1, name); }
};

using FormulaPtr = std::shared_ptr<FormulaNode>;
