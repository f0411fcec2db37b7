#pragma once

#include "core/Recordset.h"
#include "core/Result.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

// The data layer for logic: reads and changes that report a failure as a Refusal ("Error :"
// and the description, title "Error") and never show anything. A read that fails is never
// "nothing found": callers stop what depends on it and hand the refusal to the screen.
namespace Db
{

// All rows of a select with bound values.
Result<Recordset> read(const QString& sql, const QVariantList& binds = {});

// First column of the first row; a null value when there is no row.
Result<QVariant> value(const QString& sql, const QVariantList& binds = {});

// First column of every row as text, in the select's order: the names a list shows.
Result<QStringList> texts(const QString& sql, const QVariantList& binds = {});

// A row's number and the text a list shows for it.
struct Named {
    int id = 0;
    QString text;
};
// Every row as its text (first column) and its number (second column), in the select's order.
Result<QList<Named>> named(const QString& sql, const QVariantList& binds = {});

// First column of the first row as a whole number (a count, a sum); 0 when there is no row or
// it is null.
Result<qint64> number(const QString& sql, const QVariantList& binds = {});

// Every change runs inside a save (Db::save): outside one it is refused and nothing is written.
// The tables changed are noted and announced once, after the outermost save commits.

// Runs a change with the screens' markers: '?' a text (empty binds ''), #?# a date typed
// as dd/mm/yyyy (empty binds NULL), a bare ? a number (empty binds NULL). Exactly one value per
// marker: a missing or a surplus value runs nothing. Wide rows go through RowWriter.
Check exec(const QString& sql, const QVariantList& values = {});

// Runs a change with plain ? placeholders, the values bound as they are.
Check change(const QString& sql, const QVariantList& binds = {});

// Runs a change the caller prepared and bound on the program's connection (many rows at once).
Check execPrepared(QSqlQuery& query);

// The largest value of the column plus one (1 for an empty table). Read it inside the saving
// transaction. Table and column names come from the code, never from input.
Result<qint64> nextId(const QString& table, const QString& column);

// After a save has written many rows: the server's planner learns the tables' new sizes, so the
// statements that follow in the same save are planned for them (it would plan for the sizes it
// last saw, an empty table after a school's first import). SQLite plans from its indexes and
// needs nothing. Table names come from the code, never from input.
Check refreshPlans(const QStringList& tables);
// The refusal a failed statement gives.
Refusal failure(const QString& description);

// Runs the steps of a save in one transaction: kept when every step went through and the
// commit did; otherwise nothing of it stays and the refusal that stopped it is given (another
// PC saving just now included). Nests: an inner save is kept only with the outer one.
Check save(const std::function<Check()>& steps);

// What keeps a row from being deleted: a count of the rows that use it, and the refusal shown
// when there are any (the count given, for messages that name it).
struct InUse {
    QString countSql;
    QVariantList binds;
    std::function<Refusal(qint64 count)> refusal;
};

// The guarded delete: in one save, refuses while any guard counts a row (or its read fails),
// then runs the deletes. Nothing is deleted on a refusal. The question before it is the
// screen's.
struct Change {
    QString sql; // with the markers of exec
    QVariantList values;
};
Check removeUnlessUsed(const QList<InUse>& guards, const QList<Change>& deletes);

} // namespace Db
