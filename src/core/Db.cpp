/*
 * Db's reads and changes, each failure turned into an "Error :" refusal. exec first rewrites the
 * screens' text, date and number markers into plain placeholders with bind values, then hands them
 * to change. change takes a kept statement from StatementCache and runs it through execPrepared.
 * execPrepared refuses any change made while the default connection has no open transaction, and
 * after a write it notes the table or clears the statement cache. save opens that transaction
 * around the caller's steps and commits only when every step went through.
 */
#include "core/Db.h"

#include "core/DataAccess.h"
#include "core/Database.h"
#include "core/DateText.h"
#include "core/StatementCache.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace
{

// A number zero or a false value is not empty; only null and the empty string are.
bool isEmptyValue(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Gives the value bound for a '?' marker: never null, so the column always receives text.
QVariant textValue(const QVariant& v)
{
    // An empty box gives a null QString, which would bind as NULL; a text marker means ''.
    if (v.isNull() || v.toString().isEmpty())
        return QStringLiteral("");
    // A date in a text marker is stored in DateText's stored form, the same form a #?# marker
    // gives.
    if (v.typeId() == QMetaType::QDate)
        return DateText::toStored(v.toDate());
    return v.toString();
}

// The value bound for a #?# marker. It is std::nullopt, with *error set, when typed text is no
// date.
std::optional<QVariant> dateValue(const QVariant& v, QString* error)
{
    // Empty gives a null that is typed as text, so the column receives NULL.
    if (isEmptyValue(v))
        return QVariant(QMetaType(QMetaType::QString));
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return QVariant(DateText::toStored(v.toDate()));
    // Text that DateText::parseScreen rejects stops the whole statement before anything runs.
    const auto d = DateText::parseScreen(v.toString());
    if (!d) {
        *error = QStringLiteral("Invalid date: %1").arg(v.toString());
        return std::nullopt;
    }
    return QVariant(DateText::toStored(*d));
}

// The value bound for a bare ? marker. Empty gives a null typed as Int, and anything else but a
// date binds unchanged.
QVariant bareValue(const QVariant& v)
{
    if (isEmptyValue(v))
        return QVariant(QMetaType(QMetaType::Int));
    if (v.typeId() == QMetaType::QDate)
        return DateText::toStored(v.toDate());
    return v;
}

// Turns the marker text into a statement with plain ? placeholders and the values to bind.
bool bindMarkers(const QString& sql, const QVariantList& values, QString* outSql,
                 QVariantList* binds, QString* error)
{
    // Every ? in the text is a marker, wherever it stands, and values are taken in order. Example:
    // "set a='?', d=#?# where id=?" with {"x", "", 5} becomes "set a=?, d=? where id=?" binding
    // {"x", NULL, 5}.
    QString text;
    text.reserve(sql.size());
    int next = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c != u'?') {
            text += c;
            continue;
        }
        // More markers than values stops before anything is bound, naming the marker counting from
        // 1.
        if (next >= values.size()) {
            *error = QStringLiteral("No value given for marker %1").arg(next + 1);
            return false;
        }
        const QVariant& v = values[next++];
        // A null QChar at either edge makes a marker at the start or end of the text a bare one.
        const QChar before = i > 0 ? sql[i - 1] : QChar();
        const QChar after = i + 1 < sql.size() ? sql[i + 1] : QChar();
        if (before == u'\'' && after == u'\'') {
            // The opening quote or hash was already copied into text, so it is chopped, and ++i
            // then skips the closing one.
            text.chop(1);
            text += u'?';
            ++i;
            *binds << textValue(v);
        } else if (before == u'#' && after == u'#') {
            const auto d = dateValue(v, error);
            if (!d)
                return false;
            text.chop(1);
            text += u'?';
            ++i;
            *binds << *d;
        } else {
            text += u'?';
            *binds << bareValue(v);
        }
    }
    // A value left over means the text lost a marker: the values would land in the wrong places.
    if (next != values.size()) {
        *error = QStringLiteral("%1 values given for %2 markers").arg(values.size()).arg(next);
        return false;
    }
    *outSql = text;
    return true;
}

// The table a change writes, from its own text: the statements are the program's.
QString writtenTable(const QString& sql)
{
    // Takes the name after insert into, update or delete from at the start, lower-cased. "UPDATE
    // Students set" gives "students"; any other opening gives an empty name.
    static const QRegularExpression change(
        QStringLiteral(R"(^\s*(?:insert\s+into|update|delete\s+from)\s+([A-Za-z_][A-Za-z0-9_]*))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = change.match(sql);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Statements that start with create, alter or drop change the tables themselves.
bool changesShape(const QString& sql)
{
    static const QRegularExpression shape(QStringLiteral(R"(^\s*(?:create|alter|drop)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return shape.match(sql).hasMatch();
}

} // namespace

namespace Db
{

// The transaction check comes before exec, so a change outside a save reaches the server not at
// all.
Check execPrepared(QSqlQuery& query)
{
    const QSqlDatabase db = QSqlDatabase::database();
    if (!Database::inTransaction(db))
        return failure(QStringLiteral("A change was made outside a save; nothing was stored."));
    if (!query.exec())
        return failure(query.lastError().text());
    // The written table is noted only after a successful run. A statement that is neither a write
    // nor a shape change leaves both the notes and the cache alone.
    if (const QString table = writtenTable(query.lastQuery()); !table.isEmpty())
        Database::noteWritten(db, table);
    else if (changesShape(query.lastQuery()))
        StatementCache::clear(db); // a kept statement may no longer fit its tables
    return {};
}

// Binds are positional from 0 and run the same transaction check as every other change.
Check change(const QString& sql, const QVariantList& binds)
{
    const QSqlDatabase db = QSqlDatabase::database();
    QString error;
    const auto q = StatementCache::prepare(db, sql, &error);
    if (!q)
        return failure(error);
    for (int i = 0; i < binds.size(); ++i)
        q->bindValue(i, binds.at(i));
    const Check done = execPrepared(*q);
    // finish runs on success and on failure, so the kept statement holds no results when it is
    // used next.
    q->finish();
    return done;
}

// Each table gets its own analyze and the loop stops at the first failure. Tables analysed before
// it stay analysed.
Check refreshPlans(const QStringList& tables)
{
    const QSqlDatabase db = QSqlDatabase::database();
    if (Database::engine(db) != Database::Engine::PostgreSQL)
        return {};
    for (const QString& table : tables) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("analyze ") + table))
            return failure(q.lastError().text());
    }
    return {};
}

// The refusal has no field, so it never counts as a stop in Progress::isCancelled.
Refusal failure(const QString& description)
{
    return {
        {}, QStringLiteral("Error :") + description, QStringLiteral("Error"), Msg::Icon::Critical};
}

Result<Recordset> read(const QString& sql, const QVariantList& binds)
{
    Recordset rs = Recordset::open(sql, binds);
    if (!rs.isOpen())
        return failure(rs.error());
    return rs;
}

// A freshly read recordset stands on its first row, so value(0) is the first column of the first
// row.
Result<QVariant> value(const QString& sql, const QVariantList& binds)
{
    const auto rs = read(sql, binds);
    if (!rs)
        return rs.refusal();
    return rs->isEmpty() ? QVariant() : rs->value(0);
}

// A null in the first column becomes an empty text.
Result<QStringList> texts(const QString& sql, const QVariantList& binds)
{
    auto rs = read(sql, binds);
    if (!rs)
        return rs.refusal();
    QStringList values;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        values << rs->value(0).toString();
    return values;
}

// The text comes from column 0 and the id from column 1; a null id becomes 0.
Result<QList<Named>> named(const QString& sql, const QVariantList& binds)
{
    auto rs = read(sql, binds);
    if (!rs)
        return rs.refusal();
    QList<Named> rows;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        rows.append({rs->value(1).toInt(), rs->value(0).toString()});
    return rows;
}

// A null such as max() over an empty table gives 0, and so does text that is not a number.
Result<qint64> number(const QString& sql, const QVariantList& binds)
{
    const auto v = value(sql, binds);
    if (!v)
        return v.refusal();
    return v->isNull() ? qint64(0) : v->toLongLong();
}

Check exec(const QString& sql, const QVariantList& values)
{
    QString text;
    QVariantList binds;
    QString error;
    // A marker error refuses before any statement is prepared.
    if (!bindMarkers(sql, values, &text, &binds, &error))
        return failure(error);
    return change(text, binds);
}

// %1 is the table and %2 the column. With max 41 this gives 42; on an empty table coalesce turns
// the null max into 0, giving 1.
Result<qint64> nextId(const QString& table, const QString& column)
{
    return number(QStringLiteral("select coalesce(max(%2),0)+1 from %1").arg(table, column));
}

namespace
{

// The statements meant for a transaction that could not begin must not run on their own.
Check begun(const Transaction& tx)
{
    // An active transaction lets the steps run; otherwise the transaction's own error is given, or
    // a fixed text when it has none.
    if (tx.isActive())
        return {};
    return failure(tx.error().isEmpty() ? QStringLiteral("The changes could not be started")
                                        : tx.error());
}

Check commit(Transaction& tx)
{
    if (tx.commit())
        return {};
    return failure(tx.error().isEmpty() ? QStringLiteral("The changes could not be kept")
                                        : tx.error());
}

} // namespace

// Order is begin, steps, commit. When the steps refuse, the function returns without commit and
// the transaction ends uncommitted.
Check save(const std::function<Check()>& steps)
{
    Transaction tx;
    if (const Check failed = begun(tx))
        return failed;
    if (const Check failed = steps())
        return failed;
    return commit(tx);
}

// Guards run in order and the first count above 0 gives that guard's refusal. Deletes run only
// after every guard counted none, and the first that fails stops the rest inside the same save.
Check removeUnlessUsed(const QList<InUse>& guards, const QList<Change>& deletes)
{
    return save([&]() -> Check {
        for (const InUse& guard : guards) {
            const auto count = number(guard.countSql, guard.binds);
            if (!count)
                return count.refusal();
            if (*count > 0)
                return guard.refusal(*count);
        }
        for (const Change& change : deletes) {
            if (const Check failed = exec(change.sql, change.values))
                return failed;
        }
        return {};
    });
}

} // namespace Db
