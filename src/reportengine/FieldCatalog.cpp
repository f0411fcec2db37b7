/*
 * Builds, for one report layout, a lookup of every column of the tables the layout names, keyed by
 * lower-case "alias.field" so lookups ignore letter case, and keeps each alias's table in the
 * database's own spelling. load() stops with a message at the first table it cannot find, alias
 * used twice, or table whose columns cannot be read. After loading, find() and tableName() answer
 * the binder's questions about fields and aliases.
 */
#include "FieldCatalog.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QVariant>

namespace
{

QString quoted(const QString& identifier)
{
    // A copy is needed because QString::replace changes the string in place; embedded quotes are
    // doubled, so a"b becomes "a""b".
    QString inner = identifier;
    return QLatin1Char('"') + inner.replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

ValueType typeOf(const QSqlField& field)
{
    // Date-time columns read as Date, and every type not listed, text included, falls to Text.
    switch (field.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ValueType::Date;
    case QMetaType::Bool:
        return ValueType::Bool;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return ValueType::Number;
    default:
        return ValueType::Text;
    }
}

// The table or view of that name, ignoring letter case, in the database's own spelling.
QString findTable(QSqlDatabase db, const QString& name)
{
    // AllTables takes in views as well as tables; the first name matching without regard to case
    // wins.
    const QStringList tables = db.tables(QSql::AllTables);
    for (const QString& t : tables)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

} // namespace

QString FieldInfo::sql() const
{
    return quoted(alias) + QLatin1Char('.') + quoted(field);
}

std::optional<FieldCatalog> FieldCatalog::load(const ReportLayout& layout, QSqlDatabase db,
                                               QString* error)
{
    FieldCatalog catalog;
    for (const LayoutTable& t : layout.tables) {
        const QString table = findTable(db, t.table);
        if (table.isEmpty()) {
            *error = QStringLiteral("the database has no table '%1'").arg(t.table);
            return std::nullopt;
        }
        // Aliases compare ignoring case, so "S" and "s" count as the same name.
        if (catalog.m_tables.contains(t.alias.toLower())) {
            *error = QStringLiteral("the name '%1' is used for two tables").arg(t.alias);
            return std::nullopt;
        }
        // Recorded before the columns are read; a failure below discards the whole catalog anyway.
        catalog.m_tables.insert(t.alias.toLower(), table);
        const QSqlRecord record = db.record(table);
        if (record.isEmpty()) {
            *error = QStringLiteral("the columns of table '%1' cannot be read").arg(table);
            return std::nullopt;
        }
        for (int i = 0; i < record.count(); ++i) {
            FieldInfo info{t.alias, table, record.fieldName(i), typeOf(record.field(i))};
            // The key joins the layout's alias with the database's column name, both lowered, so
            // {S.Name} and {s.NAME} find the same entry.
            catalog.m_fields.insert((t.alias + QLatin1Char('.') + info.field).toLower(), info);
        }
    }
    return catalog;
}

const FieldInfo* FieldCatalog::find(const QString& alias, const QString& field) const
{
    const auto it = m_fields.constFind((alias + QLatin1Char('.') + field).toLower());
    // The pointer is into the hash, so it stays usable only while the catalog is neither changed
    // nor destroyed.
    return it == m_fields.cend() ? nullptr : &it.value();
}

QString FieldCatalog::tableName(const QString& alias) const
{
    // An unknown alias gives an empty name, which the binder uses to tell a missing table from a
    // missing field.
    return m_tables.value(alias.toLower());
}
