#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>

// The catalogue of tables and columns on either engine, header-only so the report engine, which
// sits below the core, reads it too.
namespace DatabaseDialect
{

struct TableInfo {
    QString name; // the database's own spelling; empty when there is no such table
    bool isView = false;
};

struct ColumnInfo {
    QString name;
    QString type; // as declared: INTEGER, TEXT, REAL, citext, double precision...
};

inline QString quotedName(const QString& name)
{
    QString n = name;
    return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The table or view of that name, found without regard to case (a connection's temporary work
// table first); nullopt when the catalogue cannot be read.
inline std::optional<TableInfo> findTable(const QSqlDatabase& db, const QString& name)
{
    QSqlQuery q(db);
    if (db.driverName() != QLatin1String("QPSQL")) {
        q.prepare(QStringLiteral("select name, type from sqlite_temp_master where type in "
                                 "('table','view') and name = ? collate nocase union all "
                                 "select name, type from sqlite_master where type in "
                                 "('table','view') and name = ? collate nocase"));
        q.addBindValue(name);
        q.addBindValue(name);
    } else {
        q.prepare(QStringLiteral("select c.relname, case c.relkind when 'v' then 'view' else "
                                 "'table' end from pg_class c where c.oid = to_regclass(?)"));
        q.addBindValue(quotedName(name.toLower()));
    }
    if (!q.exec())
        return std::nullopt;
    if (!q.next())
        return TableInfo{};
    return TableInfo{q.value(0).toString(), q.value(1).toString() == QLatin1String("view")};
}

// The columns of a table or view in their order; nullopt when they cannot be read.
inline std::optional<QList<ColumnInfo>> columns(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q(db);
    int nameColumn = 0;
    if (db.driverName() != QLatin1String("QPSQL")) {
        nameColumn = 1;
        if (!q.exec(QStringLiteral("pragma table_info(%1)").arg(quotedName(table))))
            return std::nullopt;
    } else {
        q.prepare(QStringLiteral("select a.attname, format_type(a.atttypid, a.atttypmod) from "
                                 "pg_attribute a where a.attrelid = to_regclass(?) and "
                                 "a.attnum > 0 and not a.attisdropped order by a.attnum"));
        q.addBindValue(quotedName(table));
        if (!q.exec())
            return std::nullopt;
    }
    QList<ColumnInfo> list;
    while (q.next())
        list.append({q.value(nameColumn).toString(), q.value(nameColumn + 1).toString()});
    return list;
}

} // namespace DatabaseDialect
