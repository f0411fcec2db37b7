#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

// A fresh school.db with the whole real schema in a temporary folder, opened as the program's
// connection for the life of the object. Program-wide values start as after a first start.
class TestDb
{
public:
    TestDb();
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    QSqlDatabase connection() const;
    QString folder() const { return m_dir.path(); }
    bool ok() const { return m_ok; }

    // Test conveniences: run a statement (fails the test on error), read one value, count rows.
    void exec(const QString& sql, const QVariantList& binds = {}) const;
    QVariant value(const QString& sql, const QVariantList& binds = {}) const;
    int count(const QString& table, const QString& where = {},
              const QVariantList& binds = {}) const;

    // The source tree's layouts folder, ending in '/'.
    static QString layoutsFolder();

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};
