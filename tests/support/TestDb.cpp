#include "TestDb.h"

#include "core/Database.h"
#include "core/Globals.h"
#include "core/Startup.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

TestDb::TestDb()
{
    globals() = ProgramValues{};
    const auto why = Database::open(m_dir.path());
    if (why)
        qWarning("TestDb: %s", qPrintable(*why));
    m_ok = !why;
    if (m_ok)
        LoadProgramValues();
    globals().DataFolder = m_dir.path();
    globals().AppFolder = layoutsFolder();
}

TestDb::~TestDb()
{
    Database::close();
}

QSqlDatabase TestDb::connection() const
{
    return Database::connection();
}

QString TestDb::layoutsFolder()
{
    QString src = qEnvironmentVariable("ORVANTA_SOURCE_DIR");
    if (src.isEmpty())
        src = QStringLiteral(".");
    return src + QStringLiteral("/layouts/");
}

void TestDb::exec(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery q(connection());
    if (!q.prepare(sql))
        QFAIL(qPrintable(QStringLiteral("prepare: %1: %2").arg(sql, q.lastError().text())));
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        QFAIL(qPrintable(QStringLiteral("exec: %1: %2").arg(sql, q.lastError().text())));
}

QVariant TestDb::value(const QString& sql, const QVariantList& binds) const
{
    QSqlQuery q(connection());
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        qWarning("TestDb::value: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

int TestDb::count(const QString& table, const QString& where, const QVariantList& binds) const
{
    const QString sql =
        QStringLiteral("select count(*) from %1%2")
            .arg(table, where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
    return value(sql, binds).toInt();
}
