#include "core/DataAccess.h"

#include "core/Database.h"
#include "core/Db.h"
#include "core/Messages.h"
#include "core/Startup.h"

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
    FillComboWithId(combo, QStringLiteral("select class || '-' || coalesce(section,''), classid "
                                          "from classsection order by sortorder, section"));
}

int NextId(const QString& table, const QString& column)
{
    // Names come from the program's own code, never from input.
    return GetValue(QStringLiteral("select coalesce(max(%2),0)+1 from %1").arg(table, column))
        .toInt();
}

Transaction::Transaction(const QSqlDatabase& db) : m_db(db)
{
    QString error;
    const bool outermost = !Database::inTransaction(m_db);
    m_active = Database::begin(m_db, &error);
    if (!m_active)
        qWarning("Transaction: %s", qPrintable(error));
    // Another PC may have changed the session or closed the financial year meanwhile; the save
    // works with what is stored now.
    if (m_active && outermost && m_db.connectionName() == Database::connection().connectionName())
        RefreshSharedValues();
}

Transaction::~Transaction()
{
    if (m_active)
        Database::rollback(m_db);
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    QString error;
    if (!Database::commit(m_db, &error)) {
        showError(error);
        return false;
    }
    m_active = false;
    return true;
}
