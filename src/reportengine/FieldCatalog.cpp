#include "FieldCatalog.h"

#include <QSqlQuery>
#include <QVariant>

namespace
{

QString quoted(const QString& identifier)
{
    QString inner = identifier;
    return QLatin1Char('"') + inner.replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

ValueType typeOf(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return ValueType::Date;
    if (t.contains(QLatin1String("BOOL")) || t == QLatin1String("BIT") ||
        t.contains(QLatin1String("YESNO")))
        return ValueType::Bool;
    static const char* const numeric[] = {"INT",  "REAL", "NUM",   "DOUB",
                                          "FLOA", "DEC",  "MONEY", "CURRENCY"};
    for (const char* n : numeric)
        if (t.contains(QLatin1String(n)))
            return ValueType::Number;
    return ValueType::Text;
}

struct FoundTable {
    QString name; // the table's own spelling; empty when the database has no such table
    bool isView = false;
};

FoundTable findTable(QSqlDatabase db, const QString& name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select name, type from sqlite_master where type in ('table','view') "
                             "and name = ? collate nocase"));
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString() == QLatin1String("view")};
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
        const FoundTable found = findTable(db, t.table);
        const QString& table = found.name;
        if (table.isEmpty()) {
            *error = QStringLiteral("the database has no table '%1'").arg(t.table);
            return std::nullopt;
        }
        if (catalog.m_tables.contains(t.alias.toLower())) {
            *error = QStringLiteral("the name '%1' is used for two tables").arg(t.alias);
            return std::nullopt;
        }
        catalog.m_tables.insert(t.alias.toLower(), table);
        QSqlQuery q(db);
        q.exec(QStringLiteral("pragma table_info(%1)").arg(quoted(table)));
        while (q.next()) {
            FieldInfo info{t.alias, table, q.value(1).toString(), typeOf(q.value(2).toString())};
            catalog.m_fields.insert((t.alias + QLatin1Char('.') + info.field).toLower(), info);
        }
        // Work tables without a key print in the order their rows were written.
        const QString rowid = (t.alias + QStringLiteral(".rowid")).toLower();
        if (!found.isView && !catalog.m_fields.contains(rowid))
            catalog.m_fields.insert(rowid,
                                    {t.alias, table, QStringLiteral("rowid"), ValueType::Number});
    }
    return catalog;
}

const FieldInfo* FieldCatalog::find(const QString& alias, const QString& field) const
{
    const auto it = m_fields.constFind((alias + QLatin1Char('.') + field).toLower());
    return it == m_fields.cend() ? nullptr : &it.value();
}

QString FieldCatalog::tableName(const QString& alias) const
{
    return m_tables.value(alias.toLower());
}
