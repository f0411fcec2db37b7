#include "core/DataAccess.h"

#include "core/Db.h"
#include "core/Messages.h"

#include <QComboBox>
#include <QSqlError>
#include <QSqlQuery>

namespace
{

void showError(const QString& description)
{
    Msg::error(QStringLiteral("Error :") + description, QStringLiteral("Error"));
}

} // namespace

Recordset GetRecords(const QString& sql, const QVariantList& binds)
{
    Recordset rs = Recordset::open(sql, binds);
    if (!rs.isOpen())
        showError(rs.error());
    return rs;
}

QVariant GetValue(const QString& sql, const QVariantList& binds)
{
    const Recordset rs = GetRecords(sql, binds);
    return rs.isEmpty() ? QVariant() : rs.value(0);
}

bool ExecuteSqlSilently(const QString& sql, const QVariantList& values, QString* error)
{
    const Check failed = Db::exec(sql, values);
    if (failed && error)
        *error = failed->message.mid(QStringLiteral("Error :").size());
    return !failed;
}

bool ExecuteSql(const QString& sql, const QVariantList& values)
{
    QString error;
    if (ExecuteSqlSilently(sql, values, &error))
        return true;
    showError(error);
    return false;
}

QString SqlQuote(const QVariant& value)
{
    QString text = value.toString();
    return text.replace(u'\'', QStringLiteral("''"));
}

void FillCombo(QComboBox* combo, const QString& sql, const QVariantList& binds)
{
    combo->clear();
    Recordset rs = GetRecords(sql, binds);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        combo->addItem(rs.value(0).toString());
}

void FillComboWithId(QComboBox* combo, const QString& sql, const QVariantList& binds)
{
    combo->clear();
    Recordset rs = GetRecords(sql, binds);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        combo->addItem(rs.value(0).toString(), rs.value(1).toInt());
}

void FillClassCombo(QComboBox* combo)
{
    FillComboWithId(combo, QStringLiteral("select class || '-' || ifnull(section,''), classid "
                                          "from classsection order by sortorder, section"));
}

int NextId(const QString& table, const QString& column)
{
    // Names come from the program's own code, never from input.
    return GetValue(QStringLiteral("select ifnull(max(%2),0)+1 from %1").arg(table, column))
        .toInt();
}

Transaction::Transaction(const QSqlDatabase& db) : m_db(db)
{
    static int counter = 0;
    m_name = QStringLiteral("save_%1").arg(++counter);
    QSqlQuery q(m_db);
    m_active = q.exec(QStringLiteral("savepoint ") + m_name);
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("rollback to ") + m_name);
    q.exec(QStringLiteral("release ") + m_name);
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("release ") + m_name)) {
        showError(q.lastError().text());
        return false;
    }
    m_active = false;
    return true;
}
