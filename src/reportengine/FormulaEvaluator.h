#pragma once

#include "ReportSymbols.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QVariant>

#include <vector>

using ReportRows = QList<QVariantList>;

// Where a formula is evaluated: the current row, the rows its summaries cover, the page.
struct EvalScope {
    int row = -1;
    int first = 0; // summaries cover rows [first, last)
    int last = 0;
    int page = 0;
    int pages = 0;
    QDate printDate;
    bool repeated = false; // a group header printed again on the next page
    // With it, summaries take only the rows that begin a group (firstOf[row] == row): a value
    // of a receipt joined to its several lines is counted once.
    const QList<int>* firstOf = nullptr;
};

// Evaluates checked formulas on the rows read for a report.
class FormulaEvaluator
{
public:
    FormulaEvaluator(const ReportSymbols& symbols, const ReportRows& rows)
        : m_symbols(symbols), m_rows(rows), m_memo(size_t(symbols.memoSlots))
    {
    }

    QVariant evaluate(const FormulaNode& node, const EvalScope& scope) const;
    // A Field node's value as the row holds it, without a copy.
    const QVariant& fieldValue(const FormulaNode& node, const EvalScope& scope) const;

    static bool truth(const QVariant& value);
    static int compare(const QVariant& a, const QVariant& b); // nulls first, text ignoring case
    static QString format(const QVariant& value, const QString& format);
    static bool isNumeric(const QVariant& value);
    static QDate dateValue(const QVariant& value); // invalid when the value is no date
    // The yyyy-MM-dd date the text starts with, as the database keeps dates; invalid when none.
    static QDate isoDate(const QString& text);

private:
    QVariant call(const FormulaNode& node, const EvalScope& scope) const;
    QVariant aggregate(const FormulaNode& node, const EvalScope& scope) const;
    QVariant binary(const FormulaNode& node, const EvalScope& scope) const;
    QVariant comparison(const FormulaNode& node, const QVariant& a, const QVariant& b) const;
    static QVariant arithmetic(FormulaNode::Op op, const QVariant& a, const QVariant& b);
    static bool isLiteral(const FormulaNode& node);
    QVariant formulaRef(const FormulaNode& node, const EvalScope& scope) const;

    QVariant runningSum(const FormulaNode& node, const EvalScope& scope) const;

    const ReportSymbols& m_symbols;
    const ReportRows& m_rows;
    // Running sums go on from the row before: one step per row, not the group again.
    struct Running {
        int first = -1;
        int row = -1;
        double sum = 0;
    };
    mutable QHash<const FormulaNode*, Running> m_running;
    // Each row's value of a computed field that depends on the row alone, kept for the whole
    // run: a row's detail and every summary over it take the same value.
    struct Memo {
        std::vector<QVariant> values;
        std::vector<bool> known;
    };
    mutable std::vector<Memo> m_memo;
};
