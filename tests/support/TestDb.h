#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

// A fresh database with the whole real schema, opened as the program's connection for the life
// of the object. Program-wide values start as after a first start. The engine comes from the
// environment: ORVANTA_TEST_SERVER (a libpq connection string without dbname) gives a new
// PostgreSQL database cloned from a template made once per cluster; otherwise a school.db in a
// temporary folder. The temporary folder exists on both.
class TestDb
{
public:
    // The server connection string of the tests, empty for SQLite.
    static QString server();
    static bool onServer() { return !server().isEmpty(); }
    // Connection string of the test's own server database (empty on SQLite).
    QString conninfo() const { return m_conninfo; }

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

    // Fault injection: from now on every `event` ("insert", "update", "update of COLUMN",
    // "delete") on the table fails with "disk full", or only the rows where `when` holds (a
    // condition on new.COLUMN / old.COLUMN).
    void failOn(const QString& event, const QString& table, const QString& when = {});
    // Ends every failure failOn began.
    void stopFailing();

    // Another program holds the table (on SQLite the whole file, as SQLite locks) until
    // stopHolding(); the test's connection gives up waiting for it within a moment.
    void hold(const QString& table);
    void stopHolding();

    // The source tree's layouts folder, ending in '/'.
    static QString layoutsFolder();
    // Points the settings at a folder of this test program's own, never the user's.
    static void useOwnSettings();

private:
    QTemporaryDir m_dir;
    QString m_database;
    QString m_conninfo;
    QStringList m_failures; // "trigger table" of each failOn
    QString m_holder;       // connection name of hold()
    bool m_ok = false;
};
