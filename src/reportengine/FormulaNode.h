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
    // Operators and functions by number, so a row's evaluation compares no names.
    enum class Op : quint8 {
        None,
        And,
        Or,
        Eq,
        Ne,
        Lt,
        Gt,
        Le,
        Ge,
        Add,
        Sub,
        Mul,
        Div,
        Concat,
        Not,
        Negate
    };
    enum class Fn : quint8 {
        None,
        Sum,
        Count,
        Min,
        Max,
        Avg,
        PageNumber,
        TotalPages,
        PrintDate,
        RecordNumber,
        RunningSum,
        Repeated,
        ReportTitle,
        Date,
        Month,
        Year,
        Day,
        Iif,
        IsNull,
        Val,
        TrimRight,
        Trim,
        Upper,
        Lower,
        Len,
        ToText
    };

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
    Op op = Op::None;                    // Unary, Binary: the operator (of the first operand pair)
    QList<Op> opsBefore;                 // Binary: the operator before each operand after the first
    Fn fn = Fn::None;                    // Call
    bool isConstant = false;             // FormulaRef: a formula field, whose value is constant
    QString constant;                    // its value
    const FormulaNode* target = nullptr; // FormulaRef: the computed field's expression
    // The value depends on the row alone (no summary, page or running value), so a computed
    // field of this kind is evaluated once per row however often it is named.
    bool rowOnly = false;
    int memoSlot = -1; // computed expressions that depend on the row alone: their slot

    QString reference() const { return QStringLiteral("{%1.%2}").arg(table, name); }
    QString opBefore(qsizetype operand) const { return ops.value(operand - 1, name); }
};

using FormulaPtr = std::shared_ptr<FormulaNode>;
