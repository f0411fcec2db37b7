/*
 * Keeps three parallel lists, one entry per added column, and joins them into an insert or update
 * statement that Db::exec runs with the collected values.
 */
#include "core/RowWriter.h"

#include "core/Db.h"

RowWriter& RowWriter::add(const char* column, const char* marker, const QVariant& value)
{
    m_columns << QLatin1String(column);
    m_markers << QLatin1String(marker);
    m_values << value;
    return *this;
}

Check RowWriter::insert(const QString& table) const
{
    return Db::exec(QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(table, m_columns.join(u','), m_markers.join(u',')),
                    m_values);
}

Check RowWriter::update(const QString& table, const QString& where,
                        const QVariantList& whereValues) const
{
    QStringList sets;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        sets << m_columns[i] + u'=' + m_markers[i];
    // The set values are bound before the condition's values because their markers come first in
    // the statement text.
    return Db::exec(QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(u','), where),
                    m_values + whereValues);
}
