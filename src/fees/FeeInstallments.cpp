/*
 * Loads and stores a session's installments and generates evenly spaced ones. load reads the rows
 * in sort order and sets countLocked when any class fee exists for the session. save requires a
 * session, then runs write inside Db::save. write reloads the stored rows, updates those it keeps,
 * inserts new ones with fresh identifiers and finally has removeUnused delete the left-out ones
 * that nothing references. While the count is locked, write only updates names and due dates,
 * skips new rows and deletes nothing.
 */
#include "fees/FeeInstallments.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "fees/Saving.h"

#include <QSet>

namespace FeeInstallments
{

namespace
{

Result<bool> hasClassFees(const QString& session)
{
    const auto n =
        Db::number(QStringLiteral("select count(*) from classfee where session = ?"), {session});
    if (!n)
        return n.refusal();
    return *n > 0;
}

Result<bool> inUse(int id)
{
    // One query sums five counts, binding the same id once per placeholder; any total above zero
    // means the installment is referenced somewhere.
    const auto n = Db::number(
        QStringLiteral(
            "select (select count(*) from classfee where breakupid = ?) + (select count(*) "
            "from duemast where breakupid = ?) + (select count(*) from exemptedfeemast where "
            "breakupid = ?) + (select count(*) from feemast where breakupid = ?) + (select "
            "count(*) from duegenlog where breakupid = ?)"),
        {id, id, id, id, id});
    if (!n)
        return n.refusal();
    return *n > 0;
}

// Stops at the first referenced installment with a refusal on TxtNo. Deletions already made
// earlier in the loop are left to the surrounding Db::save.
Check removeUnused(const QList<Installment>& stored, const QSet<int>& kept)
{
    for (const Installment& s : stored) {
        if (kept.contains(s.id))
            continue;
        const auto used = inUse(s.id);
        if (!used)
            return used.check();
        if (*used)
            return Refusal{
                QStringLiteral("TxtNo"),
                QStringLiteral("Dues or receipts exist for %1: it cannot be removed").arg(s.name),
                QStringLiteral("Invalid Data"), Msg::Icon::Critical};
        if (auto failed =
                Db::exec(QStringLiteral("delete from feebreakup where breakupid = ?"), {s.id}))
            return failed;
    }
    return {};
}

Check write(const QString& session, const QList<Installment>& rows)
{
    // Reloaded here, not taken from the screen, so identifiers are checked against what the
    // session holds now.
    const auto current = load(session);
    if (!current)
        return current.check();
    QSet<int> storedIds;
    for (const Installment& s : current->rows)
        storedIds.insert(s.id);
    QSet<int> kept;
    // Counts only named rows, so blank rows leave no gaps: rows "A", "", "B" get sort orders 1 and
    // 2.
    int order = 0;
    for (const Installment& r : rows) {
        const QString name = r.name.trimmed();
        if (name.isEmpty())
            continue;
        ++order;
        // An invalid due date is written as empty text.
        const QString due = r.dueDate.isValid() ? DateText::toScreen(r.dueDate) : QString();
        // An id of 0, or one not stored for this session, makes the row count as new.
        if (storedIds.contains(r.id)) {
            kept.insert(r.id);
            const QString sql =
                current->countLocked
                    ? QStringLiteral("update feebreakup set breakup = '?', duedate = #?# where "
                                     "breakupid = ?")
                    : QStringLiteral("update feebreakup set breakup = '?', duedate = #?#, "
                                     "sortorder = ? where breakupid = ?");
            const QVariantList values = current->countLocked ? QVariantList{name, due, r.id}
                                                             : QVariantList{name, due, order, r.id};
            if (auto failed = Db::exec(sql, values))
                return failed;
            continue;
        }
        // New rows are dropped without a message while locked.
        if (current->countLocked)
            continue; // the number of installments cannot change
        const auto id = Db::nextId(QStringLiteral("feebreakup"), QStringLiteral("breakupid"));
        if (!id)
            return id.check();
        if (auto failed = Db::exec(
                QStringLiteral("insert into feebreakup (breakupid, session, breakup, duedate, "
                               "sortorder) values (?, '?', '?', #?#, ?)"),
                {*id, session, name, due, order}))
            return failed;
    }
    if (current->countLocked)
        return {};
    return removeUnused(current->rows, kept);
}

} // namespace

Result<SessionInstallments> load(const QString& session)
{
    const auto rows =
        Db::rows(QStringLiteral("select breakupid, breakup, duedate from feebreakup "
                                "where session = ? order by sortorder, breakupid"),
                 {session}, [](const Recordset& r) {
                     // An unreadable stored date becomes an invalid QDate rather than failing the
                     // load.
                     return Installment{r.value(0).toInt(), r.value(1).toString(),
                                        DateText::fromStored(r.value(2)).value_or(QDate())};
                 });
    if (!rows)
        return rows.refusal();
    SessionInstallments s;
    s.rows = *rows;
    const auto locked = hasClassFees(session);
    if (!locked)
        return locked.refusal();
    s.countLocked = *locked;
    return s;
}

std::optional<QList<Installment>> generate(const QString& typedNumber, const QDate& first,
                                           const QList<Installment>& current)
{
    bool number = false;
    int n = typedNumber.trimmed().toInt(&number);
    // Text that is no number, or a number above 12, yields nothing.
    if (!number || n > 12)
        return std::nullopt;
    // Zero or negative still produces one installment.
    n = std::max(n, 1);
    QList<Installment> rows;
    for (int i = 0; i < n; ++i)
        rows.append({i < current.size() ? current[i].id : 0,
                     QStringLiteral("Installment %1").arg(i + 1), first.addMonths(12 * i / n)});
    return rows;
}

Check save(const QString& session, const QList<Installment>& rows)
{
    // With no session chosen, the refusal points at the CmbYear control.
    if (session.isEmpty())
        return Fees::selectSession(QStringLiteral("CmbYear"));
    return Db::save([&] { return write(session, rows); });
}

} // namespace FeeInstallments
