#pragma once

#include "core/Result.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// Inserts many rows into one table with few statements: rows are gathered and written as
// multi-row inserts of a fixed size through one prepared statement, the rest at flush().
// Runs on the program's connection; the caller holds the transaction.
class BatchInsert
{
public:
    BatchInsert(const QString& table, const QStringList& columns, int rowsPerStatement = 100);

    // Adds one row (one value per column, in the order of the columns).
    Check add(const QVariantList& row);
    // Writes the rows still gathered.
    Check flush();

private:
    QString statement(int rows) const;
    Check write(QSqlQuery& query, int rows);

    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    QVariantList m_pending;
    std::optional<QSqlQuery> m_full; // prepared once, for a full batch
};
