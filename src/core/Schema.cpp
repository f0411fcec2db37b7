#include "core/Schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace Schema
{

QStringList files()
{
    static const char* const subsystems[] = {"core",       "masters", "students", "fees",
                                             "attendance", "exams",   "calendar", "reports"};
    QStringList list;
    for (const char* sub : subsystems) {
        for (const char* file : {"schema.sql", "seed.sql"}) {
            const QString path =
                QStringLiteral(":/schema/%1/%2").arg(QLatin1String(sub), QLatin1String(file));
            if (QFile::exists(path))
                list << path;
        }
    }
    return list;
}

QStringList statements(const QString& sqlText)
{
    QStringList result;
    QString current;
    static const QRegularExpression endOfStatement(QStringLiteral(R"(;\s*$)"));
    for (const QString& line : sqlText.split(u'\n')) {
        if (line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        current += line + u'\n';
        if (endOfStatement.match(line).hasMatch()) {
            if (!current.trimmed().isEmpty())
                result << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

std::optional<QString> create(QSqlDatabase& db, int version)
{
    if (!db.transaction())
        return db.lastError().text();
    QSqlQuery q(db);
    for (const QString& path : files()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            db.rollback();
            return QStringLiteral("Cannot read %1").arg(path);
        }
        for (const QString& statement : statements(QString::fromUtf8(file.readAll()))) {
            if (!q.exec(statement)) {
                const QString why = QStringLiteral("%1: %2 in\n%3")
                                        .arg(path, q.lastError().text(), statement.left(200));
                db.rollback();
                return why;
            }
        }
    }
    if (!q.exec(QStringLiteral("pragma user_version = %1").arg(version)) || !db.commit()) {
        const QString why = db.lastError().text();
        db.rollback();
        return why;
    }
    return std::nullopt;
}

} // namespace Schema
