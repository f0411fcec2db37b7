/*
 * Loads and saves a session's fee heads. save first checks the typed rows: names, sort orders and
 * the single transport head. Inside Db::save it then reloads the stored heads and matches new rows
 * to them by name. Each row is updated or inserted, and stored heads left off the screen are
 * deleted unless other tables still use them. makeRoom helps the screen by shifting sort orders
 * when a typed one clashes.
 */
#include "fees/FeeHeads.h"

#include "core/Db.h"
#include "core/DbRows.h"
#include "fees/Saving.h"

#include <QSet>

namespace FeeHeads
{

namespace
{

Refusal refusal(const QString& field, const QString& message, const QString& title,
                Msg::Icon icon = Msg::Icon::Critical)
{
    return {field, message, title, icon};
}

// Names are compared trimmed and upper-cased, so "Tuition" and " tuition" clash. The box named is
// the row's own, through its index. The session is checked after the rows, so row errors are shown
// first.
Check checkRows(const QString& session, const QList<Head>& rows)
{
    QSet<QString> earlier;
    int transports = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QString name = rows[i].name.trimmed();
        const QString field = QStringLiteral("TxtHead%1").arg(i);
        if (name.isEmpty())
            return refusal(field, QStringLiteral("Enter Fee Head"),
                           QStringLiteral("Incomplete Data"));
        if (earlier.contains(name.toUpper()))
            return refusal(field, QStringLiteral("Duplicate Heads Present\n") + name,
                           QStringLiteral("Duplicate Data"));
        earlier.insert(name.toUpper());
        bool number = false;
        rows[i].sortOrder.trimmed().toInt(&number);
        if (!number)
            return refusal(QStringLiteral("TxtSortOrder%1").arg(i),
                           QStringLiteral("Enter a whole number for Sort Order"),
                           QStringLiteral("Invalid Data"));
        transports += rows[i].transport ? 1 : 0;
    }
    if (transports > 1)
        return refusal({}, QStringLiteral("Only one head can be the Transport Fee"),
                       QStringLiteral("Invalid Data"));
    if (session.isEmpty())
        return Fees::selectSession(QStringLiteral("CmbYear"));
    return {};
}

QString flag(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// Rows added again under the name of a stored head take that head back.
QList<Head> matchStored(QList<Head> rows, const QList<Head>& stored)
{
    QSet<int> onScreen;
    for (const Head& r : rows)
        onScreen.insert(r.id);
    for (Head& r : rows) {
        if (r.id != 0)
            continue;
        for (const Head& s : stored) {
            if (!onScreen.contains(s.id) &&
                s.name.trimmed().compare(r.name.trimmed(), Qt::CaseInsensitive) == 0) {
                r.id = s.id;
                onScreen.insert(s.id);
                break;
            }
        }
    }
    return rows;
}

Result<bool> inUse(int id)
{
    // Adds up references from class fees, dues, exemption details and receipt details. Any
    // positive sum means the head is in use.
    const auto n = Db::number(
        QStringLiteral(
            "select (select count(*) from classfee where feeheadid = ?) + (select count(*) "
            "from duedtl where feeheadid = ?) + (select count(*) from exemptedfeedtl where "
            "feeheadid = ?) + (select count(*) from feedtl where feeheadid = ?)"),
        {id, id, id, id});
    if (!n)
        return n.refusal();
    return *n > 0;
}

Check write(const QString& session, const QList<Head>& rows, const QList<Head>& stored)
{
    // kept collects the ids still on screen. Every stored head outside it is a candidate for
    // deletion, which happens only after all rows are written.
    QSet<int> kept;
    for (const Head& r : rows) {
        const QVariantList values{r.name.trimmed(), r.sortOrder.trimmed().toInt(),
                                  flag(r.transport), flag(r.admission)};
        if (r.id != 0) {
            kept.insert(r.id);
            if (auto failed = Db::exec(
                    QStringLiteral("update feeheads set feehead = '?', sortorder = ?, "
                                   "transportfee = '?', admissionfee = '?' where feeheadid = ? "
                                   "and session = '?'"),
                    values + QVariantList{r.id, session}))
                return failed;
            continue;
        }
        // Each new head takes its id from Db::nextId just before its insert.
        const auto id = Db::nextId(QStringLiteral("feeheads"), QStringLiteral("feeheadid"));
        if (!id)
            return id.check();
        if (auto failed = Db::exec(
                QStringLiteral("insert into feeheads (feeheadid, session, feehead, sortorder, "
                               "transportfee, admissionfee) values (?, '?', '?', ?, '?', '?')"),
                QVariantList{*id, session} + values))
            return failed;
    }
    for (const Head& s : stored) {
        if (kept.contains(s.id))
            continue;
        const auto used = inUse(s.id);
        if (!used)
            return used.check();
        // A head still referenced stops the save at that head, with no field named.
        if (*used)
            return Refusal{{},
                           QStringLiteral("Realted Entries Exsist You Cannot Delete Head"),
                           {},
                           Msg::Icon::None};
        // A scheme's percentage of a head that is gone means nothing.
        for (const char* table : {"exemptschdtl", "feeheads"}) {
            if (auto failed = Db::exec(
                    QStringLiteral("delete from %1 where feeheadid = ?").arg(QLatin1String(table)),
                    {s.id}))
                return failed;
        }
    }
    return {};
}

} // namespace

Result<QList<Head>> load(const QString& session)
{
    return Db::rows(QStringLiteral("select feehead, sortorder, transportfee, "
                                   "admissionfee, feeheadid from feeheads where "
                                   "session = ? order by sortorder, feeheadid"),
                    {session}, [](const Recordset& r) {
                        return Head{r.value(4).toInt(), r.value(0).toString(),
                                    r.value(1).toString(), r.value(2).toString().toUpper() == u"Y",
                                    r.value(3).toString().toUpper() == u"Y"};
                    });
}

Check save(const QString& session, const QList<Head>& typed)
{
    if (auto refused = checkRows(session, typed))
        return refused;
    return Db::save([&]() -> Check {
        const auto stored = load(session);
        if (!stored)
            return stored.check();
        return write(session, matchStored(typed, *stored), *stored);
    });
}

QStringList makeRoom(const QStringList& orders, int row)
{
    bool number = false;
    const int typed = orders.value(row).trimmed().toInt(&number);
    if (!number)
        return orders;
    bool clash = false;
    for (int i = 0; i < orders.size(); ++i) {
        bool isNumber = false;
        const int n = orders[i].trimmed().toInt(&isNumber);
        clash = clash || (i != row && isNumber && n == typed);
    }
    if (!clash)
        return orders;
    QStringList moved = orders;
    for (int i = 0; i < moved.size(); ++i) {
        bool isNumber = false;
        const int n = moved[i].trimmed().toInt(&isNumber);
        if (i != row && isNumber && n >= typed)
            moved[i] = QString::number(n + 1);
    }
    return moved;
}

} // namespace FeeHeads
