/*
 * Collects rows for one table and writes them as multi-row insert statements. add appends each
 * row's values to a flat pending list. Once that list holds rowsPerStatement rows, add writes them
 * with a full-size statement that is prepared once and reused. flush writes whatever is left with
 * a statement sized to it, so it must follow the last add or those rows are never written.
 */
#include "core/BatchInsert.h"

#include "core/Db.h"
#include "core/StatementCache.h"

#include <QSqlDatabase>
#include <QSqlError>

BatchInsert::BatchInsert(const QString& table, const QStringList& columns, int rowsPerStatement)
    : m_table(table), m_columns(columns), m_rowsPerStatement(rowsPerStatement)
{
}

QString BatchInsert::statement(int rows) const
{
    const QString one =
        QStringLiteral("(") + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
    // With columns a,b and 3 rows this gives: insert into t (a,b) values (?,?),(?,?),(?,?).
    return QStringLiteral("insert into %1 (%2) values ").arg(m_table, m_columns.join(u',')) +
           QStringList(rows, one).join(u',');
}

Check BatchInsert::write(QSqlQuery& query, int rows)
{
    const qsizetype count = qsizetype(rows) * m_columns.size();
    for (qsizetype i = 0; i < count; ++i)
        query.bindValue(int(i), m_pending.at(i));
    // On failure nothing is taken off the pending list.
    if (const Check failed = Db::execPrepared(query))
        return failed;
    if (count == m_pending.size())
        m_pending.clear();
    else
        m_pending.remove(0, count);
    return {};
}

Check BatchInsert::add(const QVariantList& row)
{
    m_pending += row;
    // Counted in values, not rows: with 3 columns and 100 rows per statement, the write comes at
    // 300 values.
    if (m_pending.size() < qsizetype(m_rowsPerStatement) * m_columns.size())
        return {};
    if (!m_full) {
        m_full.emplace(QSqlDatabase::database());
        if (!m_full->prepare(statement(m_rowsPerStatement))) {
            const QString why = m_full->lastError().text();
            // Dropped so that the next full batch tries to prepare again.
            m_full.reset();
            return Db::failure(why);
        }
    }
    return write(*m_full, m_rowsPerStatement);
}

Check BatchInsert::flush()
{
    if (m_pending.isEmpty())
        return {};
    const int rows = int(m_pending.size() / m_columns.size());
    // Kept: the same short batch recurs, one per student when his dues are rebuilt.
    QString why;
    const auto query = StatementCache::prepare(QSqlDatabase::database(), statement(rows), &why);
    if (!query)
        return Db::failure(why);
    const Check written = write(*query, rows);
    query->finish();
    return written;
}
