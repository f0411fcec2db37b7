/*
 * Edits and stores a session's class fee table: one amount per installment, class-section and
 * non-transport head. load gives the installments, every class-section, the heads and the stored
 * rows. The screen changes that list in memory through amount, checkChosen, add and overwrite, and
 * save replaces all of the session's classfee rows with it in one Db::save. copyPrevious instead
 * fills an empty session from the session a year earlier: it copies heads and installments under
 * new ids and remaps the class fees onto them. Each save also writes one audit row.
 */
#include "fees/FeeAllotment.h"

#include "core/AuditLog.h"
#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "fees/FeeMath.h"
#include "fees/Saving.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace FeeAllotment
{

namespace
{

// Linear search. A null QString means the id is not in the list, and load and replace both test
// for exactly that with isNull.
QString nameOf(const QList<Item>& items, int id)
{
    for (const Item& i : items) {
        if (i.id == id)
            return i.text;
    }
    return {};
}

// load and replace share these two queries, so a save accepts exactly the installments and heads
// that loading shows. Each query selects the name first and the id second.
const QString InstallmentsSql = QStringLiteral(
    "select breakup, breakupid from feebreakup where session = ? order by sortorder, breakupid");
// A head with transportfee 'Y' in either case is left out. A null flag counts as 'N', so such a
// head stays in.
const QString HeadsSql =
    QStringLiteral("select feehead, feeheadid from feeheads where session = ? and "
                   "upper(coalesce(transportfee, 'N')) <> 'Y' order by sortorder, feeheadid");

Refusal copyError(const QString& message)
{
    return {{}, message, QStringLiteral("Error in Process"), Msg::Icon::Critical};
}

Refusal duplicate(const QString& message, const QString& session)
{
    return {QStringLiteral("CmbYear"), message + session, QStringLiteral("Duplicate Data"),
            Msg::Icon::Critical};
}

// The table name is pasted into the SQL. Only the fixed names in this file reach it.
Result<qint64> count(const QString& table, const QString& session)
{
    return Db::number(QStringLiteral("select count(*) from %1 where session = ?").arg(table),
                      {session});
}

// The previous session must have class fees, heads and installments, checked in that order. After
// that the target session must have no heads and no installments. Its existing classfee rows are
// not counted.
Check checkCopy(const QString& session, const QString& previous)
{
    const struct {
        const char* table;
        const char* message;
    } sources[] = {{"classfee", "No Class fee is defined for previous session"},
                   {"feeheads", "No Fee Head is defined for previous session"},
                   {"feebreakup", "No Instalment is defined for previous session"}};
    for (const auto& s : sources) {
        const auto n = count(QLatin1String(s.table), previous);
        if (!n)
            return n.check();
        if (*n == 0)
            return copyError(QLatin1String(s.message));
    }
    const auto heads = count(QStringLiteral("feeheads"), session);
    if (!heads)
        return heads.check();
    if (*heads > 0)
        return duplicate(QStringLiteral("Fee Heads are already defined for this session : "),
                         session);
    const auto installments = count(QStringLiteral("feebreakup"), session);
    if (!installments)
        return installments.check();
    if (*installments > 0)
        return duplicate(QStringLiteral("Fee Installments are already defined for this session : "),
                         session);
    return {};
}

// Copies the rows of one table into the session with new identifiers; gives the new
// identifier of every old one (an old row maps to the first new row of its name).
Result<QHash<int, int>> copyRows(const QString& session, const QString& previous, bool heads)
{
    const QString table = heads ? QStringLiteral("feeheads") : QStringLiteral("feebreakup");
    const QString idColumn = heads ? QStringLiteral("feeheadid") : QStringLiteral("breakupid");
    const QString sql =
        heads ? QStringLiteral("select feeheadid, feehead, sortorder, transportfee, "
                               "admissionfee from feeheads where session = ? order by "
                               "sortorder, feeheadid")
              : QStringLiteral("select breakupid, breakup, sortorder, duedate from feebreakup "
                               "where session = ? order by sortorder, breakupid");
    const auto rows = Db::records(sql, {previous});
    if (!rows)
        return rows.refusal();
    QHash<QString, int> byName;
    QHash<int, int> map;
    for (const QVariantList& r : *rows) {
        const QString name = r.value(1).toString();
        if (const auto it = byName.constFind(name.toUpper()); it != byName.constEnd()) {
            map.insert(r.value(0).toInt(), *it);
            continue;
        }
        const auto id = Db::nextId(table, idColumn);
        if (!id)
            return id.refusal();
        Check failed;
        if (heads) {
            failed = Db::exec(QStringLiteral("insert into feeheads (session, feeheadid, "
                                             "feehead, sortorder, transportfee, admissionfee) "
                                             "values ('?', ?, '?', ?, '?', '?')"),
                              {session, *id, name, r.value(2), r.value(3), r.value(4)});
        } else {
            // The due date moves forward one year, so a due of 10/04/2003 becomes 10/04/2004. A
            // date that DateText cannot read is stored as an empty string.
            const auto due = DateText::fromStored(r.value(3));
            failed = Db::exec(QStringLiteral("insert into feebreakup (session, breakupid, "
                                             "duedate, breakup, sortorder) values ('?', ?, #?#, "
                                             "'?', ?)"),
                              {session, *id, due ? DateText::toScreen(due->addYears(1)) : QString(),
                               name, r.value(2)});
        }
        if (failed)
            return *failed;
        byName.insert(name.toUpper(), int(*id));
        map.insert(r.value(0).toInt(), int(*id));
    }
    return map;
}

Check copy(const QString& session, const QString& previous)
{
    if (auto refused = checkCopy(session, previous))
        return refused;
    // Heads are copied before installments, and both are copied before the class fees, because the
    // class fees are remapped through the two id maps.
    const auto heads = copyRows(session, previous, true);
    if (!heads)
        return heads.check();
    const auto installments = copyRows(session, previous, false);
    if (!installments)
        return installments.check();
    const auto rows = Db::records(QStringLiteral("select classid, breakupid, feeheadid, amount "
                                                 "from classfee where session = ? order by "
                                                 "feeheadid"),
                                  {previous});
    if (!rows)
        return rows.check();
    QSet<QString> copied;
    for (const QVariantList& r : *rows) {
        // QHash::value gives 0 for an id that is missing from the map. That means the class fee's
        // head or installment did not belong to the previous session.
        const int head = heads->value(r.value(2).toInt());
        const int installment = installments->value(r.value(1).toInt());
        if (head == 0 || installment == 0)
            continue; // its head or installment was not of that session
        // Two old heads of one name became one head: its first amount stands.
        const QString key =
            QStringLiteral("%1/%2/%3").arg(r.value(0).toInt()).arg(installment).arg(head);
        if (copied.contains(key))
            continue;
        copied.insert(key);
        if (auto failed = Db::exec(QStringLiteral("insert into classfee (session, classid, "
                                                  "breakupid, feeheadid, amount) values ('?', "
                                                  "?, ?, ?, ?)"),
                                   {session, r.value(0), installment, head, r.value(3)}))
            return failed;
    }
    return {};
}

// Deletes every classfee row of the session and then inserts the rows again. It relies on the
// enclosing Db::save to undo the delete when a later amount is refused.
Check replace(const QString& session, const QList<Row>& rows)
{
    const auto installments = Db::named(InstallmentsSql, {session});
    if (!installments)
        return installments.check();
    const auto heads = Db::named(HeadsSql, {session});
    if (!heads)
        return heads.check();
    if (auto failed =
            Db::exec(QStringLiteral("delete from classfee where session = '?'"), {session}))
        return failed;
    QList<Row> stored;
    for (const Row& r : rows) {
        // A row whose installment or head is no longer in the session (or whose head is a
        // transport head) is skipped silently. The class id is not checked.
        const bool known =
            !nameOf(*installments, r.breakupId).isNull() && !nameOf(*heads, r.headId).isNull();
        // When the list repeats a combination, the first one is stored and the later ones are
        // dropped.
        const bool repeated = std::any_of(stored.cbegin(), stored.cend(),
                                          [&](const Row& s) { return s.sameCombination(r); });
        if (!known || repeated)
            continue;
        // Amounts must lie within 1 to FeeMath::MaxAmount. A single bad amount refuses the whole
        // save.
        if (r.amount < 1 || r.amount > FeeMath::MaxAmount)
            return Refusal{QStringLiteral("TxtFee"), QStringLiteral("Enter fee amount"),
                           QStringLiteral("Incomplete Data"), Msg::Icon::Information};
        if (auto failed = Db::exec(QStringLiteral("insert into classfee (classid, breakupid, "
                                                  "feeheadid, amount, session) values (?, ?, "
                                                  "?, ?, '?')"),
                                   {r.classId, r.breakupId, r.headId, r.amount, session}))
            return failed;
        stored.append(r);
    }
    return {};
}

} // namespace

QString Structure::installmentName(int id) const
{
    return nameOf(installments, id);
}

QString Structure::className(int id) const
{
    return nameOf(classes, id);
}

QString Structure::headName(int id) const
{
    return nameOf(heads, id);
}

// Classes are read without a session filter. Stored rows are kept only when both their installment
// and their head appear in the loaded lists, so the class fees of transport heads are left out.
Result<Structure> load(const QString& session)
{
    Structure s;
    const auto installments = Db::named(InstallmentsSql, {session});
    if (!installments)
        return installments.refusal();
    s.installments = *installments;
    const auto classes =
        Db::named(QStringLiteral("select class || '-' || coalesce(section, ''), classid from "
                                 "classsection order by sortorder, section"),
                  {});
    if (!classes)
        return classes.refusal();
    s.classes = *classes;
    const auto heads = Db::named(HeadsSql, {session});
    if (!heads)
        return heads.refusal();
    s.heads = *heads;
    const auto rows = Db::rows(QStringLiteral("select breakupid, classid, feeheadid, amount "
                                              "from classfee where session = ?"),
                               {session}, [](const Recordset& r) {
                                   return Row{r.value(0).toInt(), r.value(1).toInt(),
                                              r.value(2).toInt(), r.value(3).toInt()};
                               });
    if (!rows)
        return rows.refusal();
    for (const Row& row : *rows) {
        if (!s.installmentName(row.breakupId).isNull() && !s.headName(row.headId).isNull())
            s.rows.append(row);
    }
    return s;
}

// When FeeMath::parseAmount rejects the text, the text is read again as a whole number. This only
// decides which message to show: a number above the maximum says so, and anything else (empty,
// text, too small) asks for an amount.
Result<int> amount(const QString& typed)
{
    if (const auto a = FeeMath::parseAmount(typed))
        return *a;
    bool number = false;
    const qint64 n = typed.trimmed().toLongLong(&number);
    if (number && n > FeeMath::MaxAmount)
        return Refusal{QStringLiteral("TxtFee"),
                       QStringLiteral("Fee amount cannot be more than %1").arg(FeeMath::MaxAmount),
                       QStringLiteral("Invalid Data"), Msg::Icon::Information};
    return Refusal{QStringLiteral("TxtFee"), QStringLiteral("Enter fee amount"),
                   QStringLiteral("Incomplete Data"), Msg::Icon::Information};
}

Check checkChosen(const QList<int>& installments, const QList<int>& classes,
                  const QList<int>& heads)
{
    if (installments.isEmpty() || classes.isEmpty() || heads.isEmpty())
        return Refusal{{},
                       QStringLiteral("Select installments, classes and fee heads to add"),
                       QStringLiteral("Incomplete Data"),
                       Msg::Icon::Information};
    return {};
}

// Works through installments, then classes, then heads. For example, 2 installments × 3 classes ×
// 1 head gives 6 combinations, and each one is either appended, overwritten or reported as a
// clash.
QList<Clash> add(QList<Row>& rows, const QList<int>& installments, const QList<int>& classes,
                 const QList<int>& heads, int amount, bool overwriting)
{
    QList<Clash> clashes;
    for (const int b : installments) {
        for (const int c : classes) {
            for (const int h : heads) {
                const Row row{b, c, h, amount};
                const auto it = std::find_if(rows.begin(), rows.end(),
                                             [&](const Row& r) { return r.sameCombination(row); });
                // A clash leaves the list unchanged. It carries the new amount in its row and the
                // existing amount as oldAmount, so the caller can later pass it to overwrite.
                if (it == rows.end())
                    rows.append(row);
                else if (overwriting)
                    it->amount = amount;
                else
                    clashes.append({row, it->amount});
            }
        }
    }
    return clashes;
}

void overwrite(QList<Row>& rows, const QList<Clash>& chosen)
{
    for (const Clash& c : chosen) {
        // Every listed row with the same combination takes the new amount, including repeats of
        // that combination.
        for (Row& r : rows) {
            if (r.sameCombination(c.row))
                r.amount = c.row.amount;
        }
    }
}

Check save(const QString& session, const QList<Row>& rows)
{
    // An empty session is refused before any transaction starts.
    if (session.isEmpty())
        return Fees::selectSession(QStringLiteral("CmbYear"));
    return Db::save([&]() -> Check {
        if (auto failed = replace(session, rows))
            return failed;
        // The count in the log is the number of rows passed in, including any that replace
        // skipped.
        return AuditLog::record({AuditLog::Kind::FeeAmount,
                                 0,
                                 0,
                                 {},
                                 0,
                                 QStringLiteral("Class fees of session %1 saved (%2 amounts)")
                                     .arg(session)
                                     .arg(rows.size())});
    });
}

// Only a nine-character session is handled. Each year is read from its four characters and lowered
// by one, so "2003-2004" gives "2002-2003". Any other length gives an empty string.
QString previousSession(const QString& session)
{
    if (session.size() != 9)
        return {};
    return QStringLiteral("%1-%2")
        .arg(session.left(4).toInt() - 1)
        .arg(session.right(4).toInt() - 1);
}

Check copyPrevious(const QString& session)
{
    if (session.isEmpty())
        return Refusal{QStringLiteral("CmbYear"), QStringLiteral("select session"),
                       QStringLiteral("Incomplete Data"), Msg::Icon::Information};
    // The copy and its audit row share one save, so a refusal from checkCopy or a failed insert
    // keeps nothing.
    return Db::save([&]() -> Check {
        if (auto failed = copy(session, previousSession(session)))
            return failed;
        return AuditLog::record({AuditLog::Kind::FeeAmount,
                                 0,
                                 0,
                                 {},
                                 0,
                                 QStringLiteral("Fee structure of session %1 copied from %2")
                                     .arg(session, previousSession(session))});
    });
}

} // namespace FeeAllotment
