#pragma once

#include "ReportSymbols.h"

#include <QSet>
#include <QString>

// Checks a formula against a report's data and ties each field to the column that carries it.
class FormulaBinder
{
public:
    enum class Use {
        Selection, // becomes SQL: no summaries, no page values
        Row,       // one row at a time: no summaries
        Band       // anything, summaries over the band's rows
    };

    explicit FormulaBinder(ReportSymbols& symbols) : m_symbols(symbols) {}

    bool bind(const FormulaPtr& tree, Use use, QString* error);

    static bool isAggregate(const QString& function);
    static bool isPageValue(const QString& function);

private:
    bool bindNode(FormulaNode& node, Use use, bool insideAggregate, int level, QString* error);
    bool bindField(FormulaNode& node, QString* error);
    bool bindFormulaRef(FormulaNode& node, Use use, bool insideAggregate, int level,
                        QString* error);
    bool checkCall(const FormulaNode& node, Use use, bool insideAggregate, QString* error) const;

    ReportSymbols& m_symbols;
    QSet<QString> m_inProgress;
};
