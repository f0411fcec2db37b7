#pragma once

#include "core/Result.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>

// A wide row named column by column: the insert is built from the list, so a column and its
// value cannot drift apart. Values are bound with the markers of Db::exec.
class RowWriter
{
public:
    RowWriter& text(const char* column, const QString& value) { return add(column, "'?'", value); }
    // A date typed as dd/mm/yyyy (empty stores NULL).
    RowWriter& date(const char* column, const QString& value) { return add(column, "#?#", value); }
    RowWriter& number(const char* column, qint64 value) { return add(column, "?", value); }

    // Table name from the code, never from input.
    Check insert(const QString& table) const;
    // Sets the columns on the rows the condition picks; the condition has its own markers and
    // values ("teacherid = ?", {id}).
    Check update(const QString& table, const QString& where, const QVariantList& whereValues) const;

private:
    RowWriter& add(const char* column, const char* marker, const QVariant& value);

    QStringList m_columns;
    QStringList m_markers;
    QVariantList m_values;
};
