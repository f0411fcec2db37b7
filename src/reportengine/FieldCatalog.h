#pragma once

#include "ReportLayout.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

enum class ValueType { Text, Number, Date, Bool };

struct FieldInfo {
    QString alias; // as the layout names the table
    QString table; // as the database names it
    QString field; // as the database names it
    ValueType type = ValueType::Text;

    QString sql() const;
    QString reference() const { return QStringLiteral("{%1.%2}").arg(alias, field); }
};

// Every column of the layout's tables under its {alias.field} name, found ignoring letter case.
class FieldCatalog
{
public:
    static std::optional<FieldCatalog> load(const ReportLayout& layout, QSqlDatabase db,
                                            QString* error);

    const FieldInfo* find(const QString& alias, const QString& field) const;
    QString tableName(const QString& alias) const; // the database's spelling

private:
    QHash<QString, FieldInfo> m_fields; // key: lower "alias.field"
    QHash<QString, QString> m_tables;   // lower alias -> table
};
