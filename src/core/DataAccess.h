#pragma once

#include <QSqlDatabase>
#include <QString>

// All or nothing: statements run while one is alive are kept only if commit() is called.
// Nests (a save may call another routine that opens its own). The tables its changes wrote are
// announced once, after the outermost commit. Logic saves through Db::save, not this.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase& db = QSqlDatabase::database());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the store refused to keep the work (error() says why); nothing is kept then.
    bool commit();
    bool isActive() const { return m_active; }
    QString error() const { return m_error; }

private:
    QSqlDatabase m_db;
    QString m_error;
    bool m_active = false;
};
