/*
 * Copies every table of a folder's SQLite file into an empty PostgreSQL database. copyToServer
 * opens the file, holds it alone and opens a second, named connection to the server. copyInto
 * checks that the server is empty and prepares it, then opens a server transaction and a read
 * transaction on the file. copyAll builds the schema, clears the rows and copies each table in
 * batches through copyTable and insertRows, then moves the key sequences. Any failure rolls the
 * server back and clears the counts, so the server ends with either every table or none of them.
 */
#include "core/DatabaseCopy.h"

#include "core/Database.h"
#include "core/DatabaseDialect.h"
#include "core/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace DatabaseCopy
{
namespace
{

// Name of the server connection, so it can be closed by name once the QSqlDatabase handle has left
// its scope.
const QString Target = QStringLiteral("copy-target");
// Rows per insert statement; each statement binds rows times columns values, e.g. 100 rows of 12
// columns bind 1200 parameters.
constexpr int RowsPerInsert = 100;

// Row count of a table, or nullopt when the query fails or gives no row; used to compare the
// server's rows with the rows read.
std::optional<qint64> countRows(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select count(*) from %1").arg(table)) || !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

// Columns of the target that hold no text: an empty text of the file goes there as null.
QSet<QString> nonTextColumns(const QSqlDatabase& target, const QString& table)
{
    QSet<QString> names;
    for (const auto& c :
         DatabaseDialect::columns(target, table).value_or(QList<DatabaseDialect::ColumnInfo>{})) {
        // A declared type counts as text when it contains "text" in any case, so both TEXT and
        // citext do. An unreadable column list gives an empty set, and then no empty text is
        // turned into null. Names are lowered to match the lowered lookup in insertRows.
        if (!c.type.contains(QLatin1String("text"), Qt::CaseInsensitive))
            names.insert(c.name.toLower());
    }
    return names;
}

// Inserts a batch with one multi-row statement that has a placeholder group per row, e.g. 3
// columns and 2 rows give "values (?,?,?),(?,?,?)"; values are bound row by row in the same order.
// An empty batch succeeds without a query, so copyTable can flush its last batch whatever its
// size.
std::optional<QString> insertRows(const QSqlDatabase& target, const QString& table,
                                  const QStringList& columns, const QList<QVariantList>& rows,
                                  const QSet<QString>& nonText)
{
    if (rows.isEmpty())
        return std::nullopt;
    QStringList quotedColumns;
    // Column names are lowered before quoting, like the table names of the copy, because quoting
    // would otherwise keep the file's spelling.
    for (const QString& c : columns)
        quotedColumns << DatabaseDialect::quotedName(c.toLower());
    const QString one = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
    QSqlQuery q(target);
    const QString sql =
        QStringLiteral("insert into %1 (%2) values %3")
            .arg(table, quotedColumns.join(u','), QStringList(rows.size(), one).join(u','));
    if (!q.prepare(sql))
        return q.lastError().text();
    for (const QVariantList& row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            const QVariant& v = row[i];
            // An empty text bound to a non-text column goes in as null, since PostgreSQL does not
            // take '' as a number or a date.
            const bool emptyNumber = nonText.contains(columns[i].toLower()) &&
                                     v.typeId() == QMetaType::QString && v.toString().isEmpty();
            q.addBindValue(emptyNumber ? QVariant() : v);
        }
    }
    if (!q.exec())
        return QStringLiteral("%1: %2").arg(table, q.lastError().text());
    return std::nullopt;
}

// Reads the file's table forward-only and writes it in batches of RowsPerInsert, counting the rows
// read in count->source; e.g. 250 rows go as inserts of 100, 100 and 50. It then counts the
// server's rows and fails unless the two numbers match.
std::optional<QString> copyTable(const QSqlDatabase& source, const QSqlDatabase& target,
                                 const QString& table, TableCount* count)
{
    QSqlQuery read(source);
    read.setForwardOnly(true);
    // main.: the file's own rows, not this connection's temporary work tables.
    if (!read.exec(QStringLiteral("select * from main.%1").arg(table)))
        return read.lastError().text();
    const QSqlRecord record = read.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    const QSet<QString> nonText = nonTextColumns(target, table);
    QList<QVariantList> batch;
    while (read.next()) {
        QVariantList row;
        for (int i = 0; i < columns.size(); ++i)
            row << (read.isNull(i) ? QVariant() : read.value(i));
        batch << row;
        ++count->source;
        if (batch.size() == RowsPerInsert) {
            if (auto why = insertRows(target, table, columns, batch, nonText))
                return why;
            batch.clear();
        }
    }
    // next() returns false both after the last row and on a read error, so the error is checked
    // here; otherwise a failed read would pass as the end of the table.
    if (read.lastError().isValid())
        return read.lastError().text();
    if (auto why = insertRows(target, table, columns, batch, nonText))
        return why;
    // The server table holds only the rows of this copy, because copyAll emptied it first inside
    // the same open transaction.
    const auto copied = countRows(target, table);
    if (!copied)
        return QStringLiteral("the rows of %1 cannot be counted").arg(table);
    count->copied = *copied;
    if (count->copied != count->source)
        return QStringLiteral("%1: %2 rows in the file, %3 on the server")
            .arg(table)
            .arg(count->source)
            .arg(count->copied);
    return std::nullopt;
}

// progress is asked before each table and once more after the last, so it sees 0, 1, ... n of n. A
// false answer ends the copy with the cancelled message, and the caller rolls back.
std::optional<QString> copyAll(const QSqlDatabase& source, const QSqlDatabase& target,
                               QList<TableCount>* counts, const Progress& progress)
{
    const auto tables = DatabaseDialect::tables(source);
    if (!tables)
        return QStringLiteral("The tables of the file cannot be read.");
    if (auto why = Schema::create(target))
        return why;
    QStringList names = *tables;
    // schemaversion is neither cleared nor copied, so the server keeps whatever Schema::create
    // left in it.
    names.removeIf([](const QString& t) {
        return t.compare(QLatin1String("schemaversion"), Qt::CaseInsensitive) == 0;
    });
    // The file lists its tables in the order they were made, referenced ones first: the
    // delivered rows go in the reverse order, the file's rows in that order.
    QSqlQuery clear(target);
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        if (!clear.exec(QStringLiteral("delete from %1").arg(it->toLower())))
            return clear.lastError().text();
    }
    // Kept tables were cleared above but are not copied; their triggers fill them as the rows they
    // count arrive.
    names.removeIf([](const QString& t) {
        return DatabaseDialect::keptTables().contains(t, Qt::CaseInsensitive);
    });
    for (const QString& table : names) {
        // counts->size() is the number of tables already done, so the step before table k reports
        // k of the total.
        if (!progress.step(counts->size(), names.size()))
            return Progress::cancelled().message;
        TableCount count{table.toLower()};
        if (auto why = copyTable(source, target, table.toLower(), &count))
            return why;
        counts->append(count);
    }
    if (!progress.step(counts->size(), names.size()))
        return Progress::cancelled().message;
    QString error;
    // The rows arrived with their own keys, so the sequences must move past them or the next
    // insert on the server would reuse a key.
    if (!DatabaseDialect::syncKeySequences(target, &error))
        return error;
    return std::nullopt;
}

// Runs the copy inside one server transaction and one read transaction on the file, and ends both
// on every path. The counts are cleared on failure, so a caller never sees partial counts.
std::optional<QString> copyInto(const QSqlDatabase& target, QList<TableCount>* counts,
                                const Progress& progress)
{
    QSqlQuery q(target);
    // Server notices below warning level are not sent to this connection.
    q.exec(QStringLiteral("set client_min_messages = warning"));
    const auto present = DatabaseDialect::tables(target);
    if (!present)
        return QStringLiteral("The server database cannot be read: %1").arg(q.lastError().text());
    // A server that has any table is refused before anything is written, e.g. a database with 3
    // tables gives "it has 3 tables".
    if (!present->isEmpty())
        return QStringLiteral("The server database is not empty (it has %1 tables); nothing "
                              "was copied. Copy into a new, empty database.")
            .arg(present->size());
    QString error;
    if (!DatabaseDialect::prepareServer(target, &error))
        return QStringLiteral("The server database cannot be prepared: %1").arg(error);
    if (!Database::begin(target, &error))
        return error;
    // One read transaction on the file: every table is read as of the same moment.
    const QSqlDatabase source = Database::connection();
    QSqlQuery snapshot(source);
    if (!snapshot.exec(QStringLiteral("begin"))) {
        Database::rollback(target);
        return QStringLiteral("The file cannot be read: %1").arg(snapshot.lastError().text());
    }
    // The guard rolls back the file's read transaction on every return, success included; the file
    // was only read.
    const auto endSnapshot =
        qScopeGuard([&snapshot] { snapshot.exec(QStringLiteral("rollback")); });
    if (auto why = copyAll(source, target, counts, progress)) {
        // Rolling back the server undoes the schema made by copyAll as well as its rows, since
        // PostgreSQL schema statements are part of the transaction.
        Database::rollback(target);
        counts->clear();
        return QStringLiteral("Nothing was copied: %1").arg(*why);
    }
    if (!Database::commit(target, &error)) {
        // A failed commit is still rolled back and the counts cleared, so the reason given stays
        // true.
        Database::rollback(target);
        counts->clear();
        return QStringLiteral("Nothing was copied: %1").arg(error);
    }
    return std::nullopt;
}

} // namespace

// Opens the folder's file, refuses to go on when another program holds it, and copies over a
// second, named connection. After a successful open, both connections are closed on every path.
std::optional<QString> copyToServer(const QString& folder, const QString& conninfo,
                                    QList<TableCount>* counts, const Progress& progress)
{
    const QString path = QDir(folder).filePath(QLatin1String(Database::FileName));
    if (!QFileInfo::exists(path))
        return QStringLiteral("There is no %1 in %2 to copy.")
            .arg(QLatin1String(Database::FileName), folder);
    if (auto why = Database::open(folder))
        return why;
    // No other program may write to the file while it is copied.
    if (const auto others = Database::holdAlone()) {
        Database::close();
        return QStringLiteral("%1 is in use by %2; nothing was copied. Close Orvanta there and "
                              "copy again.")
            .arg(path, *others);
    }
    std::optional<QString> why;
    {
        QSqlDatabase target = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), Target);
        target.setConnectOptions(Database::conninfoKeywords(conninfo));
        if (!target.open())
            why = QStringLiteral("The database server cannot be reached or refused the login: %1")
                      .arg(Database::loginFailure(target.lastError(), conninfo));
        else
            why = copyInto(target, counts, progress);
    }
    Database::close(Target);
    Database::close();
    return why;
}

// Takes the argument after --copy-to-server as conninfo. It returns 2 for bad usage and 1 when the
// copy fails, with the reason on stderr. Otherwise it prints a table of counts on stdout and
// returns 0.
int runCommandLine(const QStringList& arguments)
{
    const qsizetype i = arguments.indexOf(QStringLiteral("--copy-to-server"));
    // Refused when the flag is missing or is the last argument, with no conninfo after it.
    if (i < 0 || i + 1 >= arguments.size()) {
        std::fprintf(stderr, "usage: orvanta --data DIR --copy-to-server CONNINFO\n");
        return 2;
    }
    QList<TableCount> counts;
    const QString folder = Database::resolveDataFolder(arguments);
    // The count on the terminal, on one line rewritten as the tables go.
    const Progress shown([](qint64 done, qint64 total) {
        std::fprintf(stderr, "\rTables copied: %lld of %lld", static_cast<long long>(done),
                     static_cast<long long>(total));
        if (done == total)
            std::fprintf(stderr, "\n");
        return true;
    });
    if (const auto why = copyToServer(folder, arguments[i + 1], &counts, shown)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    // The table name is left-aligned in 24 characters and the two counts are right-aligned in 10.
    std::printf("%-24s %10s %10s\n", "table", "file", "server");
    for (const TableCount& c : counts)
        std::printf("%-24s %10lld %10lld\n", qPrintable(c.table), c.source, c.copied);
    std::printf("Every table of %s was copied to the server.\n",
                qPrintable(QDir(folder).filePath(QLatin1String(Database::FileName))));
    return 0;
}

} // namespace DatabaseCopy
