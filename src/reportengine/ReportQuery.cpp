/*
 * Builds the report's select statement from the layout's tables and conditions, and runs it into
 * rows. Translated conditions carry placeholders whose values are collected in the order they
 * appear in the text, and run binds them positionally in that order, so the two must stay in step.
 * Each row is read in the order of symbols.columns, the order the select list was built in.
 */
#include "ReportQuery.h"

#include <QSqlError>
#include <QSqlQuery>

namespace
{

// Double quotes inside are doubled: a"b becomes "a""b".
QString quoted(const QString& identifier)
{
    QString inner = identifier;
    return QLatin1Char('"') + inner.replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A null tree adds nothing and succeeds; a translation fault is reported with its place.
bool appendCondition(const FormulaPtr& tree, const ReportSymbols& symbols, const QString& place,
                     QStringList* parts, QVariantList* values, QString* error)
{
    if (!tree)
        return true;
    QString fault;
    const auto sql = SqlCondition::translate(*tree, symbols, &fault);
    if (!sql) {
        *error = QStringLiteral("%1 in %2").arg(fault, place);
        return false;
    }
    parts->append(sql->sql);
    *values += sql->values;
    return true;
}

// Date columns are parsed from their text form as ISO dates; nulls and text that does not parse
// are returned as they came.
QVariant readValue(const QVariant& raw, ValueType type)
{
    if (type != ValueType::Date || raw.isNull())
        return raw;
    const QDate d = FormulaEvaluator::isoDate(raw.toString());
    return d.isValid() ? QVariant(d) : raw;
}

} // namespace

std::optional<SqlText> ReportQuery::statement(const ReportLayout& layout,
                                              const ReportSymbols& symbols,
                                              const FormulaPtr& selection, QString* error)
{
    SqlText out;
    QStringList columns;
    for (const FieldInfo& c : symbols.columns)
        columns.append(c.sql());
    out.sql =
        QStringLiteral("select ") + (columns.isEmpty() ? QStringLiteral("1") : columns.join(u','));
    for (const LayoutTable& t : layout.tables) {
        const QString source =
            quoted(symbols.catalog.tableName(t.alias)) + QStringLiteral(" as ") + quoted(t.alias);
        if (t.join == LayoutTable::Join::From) {
            out.sql += QStringLiteral(" from ") + source;
            continue;
        }
        QStringList on;
        if (!appendCondition(t.on, symbols, QStringLiteral("the join of %1").arg(t.alias), &on,
                             &out.values, error))
            return std::nullopt;
        out.sql += (t.join == LayoutTable::Join::Left ? QStringLiteral(" left join ")
                                                      : QStringLiteral(" join ")) +
                   source + QStringLiteral(" on ") + on.join(QString());
    }
    // The layout's fixed condition comes before the selection, joined by 'and', and their values
    // follow the join values in the same order.
    QStringList where;
    if (!appendCondition(layout.where, symbols, QStringLiteral("the layout's 'where'"), &where,
                         &out.values, error) ||
        !appendCondition(selection, symbols, QStringLiteral("the selection formula"), &where,
                         &out.values, error))
        return std::nullopt;
    if (!where.isEmpty())
        out.sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    return out;
}

std::optional<ReportRows> ReportQuery::run(const SqlText& statement, const ReportSymbols& symbols,
                                           QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    // Rows are read once from front to back, so the query needs no backward movement.
    q.setForwardOnly(true);
    if (!q.prepare(statement.sql)) {
        *error = QStringLiteral("the data cannot be read: %1").arg(q.lastError().text());
        return std::nullopt;
    }
    for (const QVariant& v : statement.values)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = QStringLiteral("the data cannot be read: %1").arg(q.lastError().text());
        return std::nullopt;
    }
    ReportRows rows;
    const int count = int(symbols.columns.size());
    while (q.next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row.append(readValue(q.value(i), symbols.columns.at(i).type));
        rows.append(row);
    }
    return rows;
}
