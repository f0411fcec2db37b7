/*
 * Reads fee receipts with the heads they paid, lists a student's receipts, and cancels a receipt
 * by returning its amounts to the student's dues. cancel runs inside Db::save, in this order:
 * find, refuse a missing or already cancelled receipt, putBack, mark the receipt cancelled, then
 * write an audit entry. putBack adds the heads to the student's oldest due for that session and
 * installment, or creates a due when none exists. sessionDueAfter, list, validTotal and years
 * serve the screens.
 */
#include "fees/Receipts.h"

#include "core/AuditLog.h"
#include "core/DateText.h"
#include "core/Db.h"

namespace Receipts
{

namespace
{

Receipt fromRow(const Recordset& r)
{
    Receipt x;
    // Columns are read by name from the fm.* row, with the student's names joined in.
    x.key = {r.value(QStringLiteral("ReceiptNo")).toLongLong(),
             r.value(QStringLiteral("Year")).toInt()};
    x.date = DateText::fromStored(r.value(QStringLiteral("receiptdt"))).value_or(QDate());
    x.session = r.text(QStringLiteral("Session"));
    x.breakupId = r.value(QStringLiteral("breakupid")).toInt();
    x.enrolNo = r.text(QStringLiteral("enrolno"));
    // Trimmed so a missing first or last name leaves no stray space.
    x.name = (r.text(QStringLiteral("fname")) + u' ' + r.text(QStringLiteral("lname"))).trimmed();
    x.fatherName = r.text(QStringLiteral("fathername"));
    x.total = r.value(QStringLiteral("total")).toLongLong();
    x.lateFee = r.value(QStringLiteral("Latefee")).toLongLong();
    // Rows without a stored mode fall back on bybank: nonzero means cheque, otherwise cash.
    x.mode = PayMode::stored(r.text(QStringLiteral("paymode")),
                             r.value(QStringLiteral("bybank")).toInt() != 0);
    x.reference = r.text(QStringLiteral("payref"));
    x.chequeNo = r.text(QStringLiteral("chqno"));
    x.bank = r.text(QStringLiteral("bank"));
    x.chequeDate = DateText::fromStored(r.value(QStringLiteral("chqdate"))).value_or(QDate());
    x.route = r.text(QStringLiteral("route"));
    x.pickup = r.text(QStringLiteral("pickuppoint"));
    x.drop = r.text(QStringLiteral("droppoint"));
    x.classSection = r.text(QStringLiteral("class"));
    // Only "Y", in any case and ignoring blanks, counts as cancelled; empty or null does not.
    x.cancelled = r.text(QStringLiteral("cancelled")).trimmed().toUpper() == u"Y";
    x.reason = r.text(QStringLiteral("Reason"));
    return x;
}

Result<QList<Paid>> headsPaid(const Key& key)
{
    // The left join keeps a head that has no feeheads row, giving it an empty name. Heads come in
    // head sort order, then by id.
    const auto rs = Db::read(
        QStringLiteral("select fd.feeheadid, fh.feehead, fd.amount from feedtl fd left join "
                       "feeheads fh on fh.feeheadid = fd.feeheadid where fd.receiptno = ? and "
                       "fd.year = ? order by fh.sortorder, fd.feeheadid"),
        {key.receiptNo, key.year});
    if (!rs)
        return rs.refusal();
    QList<Paid> all;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        all.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toLongLong()});
    return all;
}

// The student's class-section in the receipt's session: his placement of that session, else
// the class written on the receipt.
Result<QVariant> classOf(const Receipt& r)
{
    const auto placed = Db::value(
        QStringLiteral("select classid from studentdetail where enrolno = ? and session = ?"),
        {r.enrolNo, r.session});
    // Returns on a failed read, or when a placement was found. Only a null value goes on to the
    // class written on the receipt.
    if (!placed || !placed->isNull())
        return placed;
    // Splits at the first dash: "X-A" looks up class "X", section "A". Text without a dash gives a
    // null class id.
    const qsizetype dash = r.classSection.indexOf(u'-');
    if (dash < 0)
        return QVariant();
    return Db::value(
        QStringLiteral("select classid from classsection where class = ? and section = ?"),
        {r.classSection.left(dash), r.classSection.mid(dash + 1)});
}

Check newDue(const Receipt& r)
{
    const auto id = Db::nextId(QStringLiteral("duemast"), QStringLiteral("dueid"));
    if (!id)
        return id.check();
    const auto classId = classOf(r);
    if (!classId)
        return classId.check();
    // The new due's total is the sum of the heads' amounts.
    qint64 sum = 0;
    for (const Paid& p : r.heads)
        sum += p.amount;
    if (auto failed = Db::exec(QStringLiteral("insert into duemast (dueid,session,classid,enrolno,"
                                              "breakupid,total) values (?,'?',?,'?',?,?)"),
                               {*id, r.session, *classId, r.enrolNo, r.breakupId, sum}))
        return failed;
    for (const Paid& p : r.heads)
        if (auto failed = Db::exec(QStringLiteral("insert into duedtl (dueid,feeheadid,amount) "
                                                  "values (?,?,?)"),
                                   {*id, p.headId, p.amount}))
            return failed;
    return {};
}

Check addToDue(const Receipt& r, qint64 dueId)
{
    // Each head either raises its existing due line or gets a new one. The due's total rises by
    // every head, so heads of 500 and 200 add 700.
    for (const Paid& p : r.heads) {
        const auto rows = Db::number(
            QStringLiteral("select count(*) from duedtl where dueid = ? and feeheadid = ?"),
            {dueId, p.headId});
        if (!rows)
            return rows.check();
        const Check failed =
            *rows > 0 ? Db::exec(QStringLiteral("update duedtl set amount=amount+? where dueid=? "
                                                "and feeheadid=?"),
                                 {p.amount, dueId, p.headId})
                      : Db::exec(QStringLiteral("insert into duedtl (dueid,feeheadid,amount) "
                                                "values (?,?,?)"),
                                 {dueId, p.headId, p.amount});
        if (failed)
            return failed;
        if (auto f = Db::exec(QStringLiteral("update duemast set total=total+? where dueid=?"),
                              {p.amount, dueId}))
            return f;
    }
    return {};
}

Check putBack(const Receipt& r)
{
    // When several dues match, the lowest dueid receives the amounts.
    const auto ids = Db::read(QStringLiteral("select dueid from duemast where enrolno = ? and "
                                             "session = ? and breakupid = ? order by dueid"),
                              {r.enrolNo, r.session, r.breakupId});
    if (!ids)
        return ids.check();
    if (ids->isEmpty())
        return newDue(r);
    return addToDue(r, ids->value(0).toLongLong());
}

} // namespace

Result<qint64> sessionDueAfter(const Key& key)
{
    // Adds the student's dues now stored for the receipt's session to what later uncancelled
    // receipts of that session paid. Later means a higher year, or the same year and a higher
    // number. Example: dues 1,000 plus a later receipt of 300 gives 1,300.
    return Db::number(
        QStringLiteral(
            "select coalesce((select sum(d.total) from duemast d where d.enrolno = r.enrolno and "
            "d.session = r.Session), 0) + coalesce((select sum(t.amount) from feedtl t join "
            "feemast m on m.ReceiptNo = t.receiptno and m.Year = t.year where m.enrolno = "
            "r.enrolno and m.Session = r.Session and upper(coalesce(m.cancelled, 'N')) <> 'Y' and "
            "(m.Year > r.Year or (m.Year = r.Year and m.ReceiptNo > r.ReceiptNo))), 0) from "
            "feemast r where r.ReceiptNo = ? and r.Year = ?"),
        {key.receiptNo, key.year});
}

Refusal noSuchReceipt(const QString& field)
{
    return {field, QStringLiteral("No such Receipt exists"), QStringLiteral("Unavailable Data"),
            Msg::Icon::Critical};
}

Result<std::optional<Receipt>> find(const Key& key)
{
    const auto rs = Db::read(
        QStringLiteral("select fm.*, sm.fname, sm.lname, sm.fathername from feemast fm left join "
                       "studentmaster sm on sm.enrolno = fm.enrolno where fm.ReceiptNo = ? and "
                       "fm.Year = ?"),
        {key.receiptNo, key.year});
    if (!rs)
        return rs.refusal();
    // An unknown key is an empty result, not a refusal; callers choose the message, such as
    // noSuchReceipt.
    if (rs->isEmpty())
        return std::optional<Receipt>{};
    Receipt r = fromRow(*rs);
    const auto heads = headsPaid(key);
    if (!heads)
        return heads.refusal();
    r.heads = *heads;
    return std::optional<Receipt>{r};
}

Check cancel(const Key& key, const QString& reason)
{
    // The whole cancellation is one Db::save call. Each step returns its failure at once, so later
    // steps do not run.
    return Db::save([&]() -> Check {
        // Read under the save's lock, so two PCs cannot both cancel it.
        const auto found = find(key);
        if (!found)
            return found.check();
        if (!found->has_value())
            return noSuchReceipt(QStringLiteral("txtRecptNo"));
        const Receipt& r = **found;
        // A second cancellation is refused with an information icon and no control to focus.
        if (r.cancelled)
            return Refusal{{},
                           QStringLiteral("Receipt already cancelled"),
                           QStringLiteral("Note"),
                           Msg::Icon::Information};
        // Dues are restored before the receipt is marked, both inside the same save.
        if (auto failed = putBack(r))
            return failed;
        if (auto failed = Db::exec(QStringLiteral("update feemast set cancelled='Y',Reason='?' "
                                                  "where ReceiptNo = ? and Year = ?"),
                                   {reason, key.receiptNo, key.year}))
            return failed;
        // The audit entry carries the receipt's stored total and the reason given.
        if (auto failed = AuditLog::record({AuditLog::Kind::Cancellation, key.receiptNo, key.year,
                                            r.enrolNo, r.total, reason}))
            return failed;
        return {};
    });
}

Result<QList<Row>> list(const QString& enrolNo, const QString& session,
                        const std::optional<Period>& period)
{
    // The inner join on installment id and session leaves out receipts whose installment is not
    // found for that session.
    QString sql = QStringLiteral(
        "select fm.receiptdt, fm.ReceiptNo, fm.Year, fb.breakup, fm.total, fm.Session, fm.bybank, "
        "fm.chqno, fm.bank, fm.chqdate, fm.cancelled, fm.paymode, fm.payref from feemast fm join "
        "feebreakup fb on "
        "fm.breakupid = fb.breakupid and fm.Session = fb.session where fm.enrolno = ? and "
        "fm.Session = ?");
    QVariantList binds{enrolNo, session};
    // Both period ends are inclusive.
    if (period) {
        sql += QStringLiteral(" and fm.receiptdt >= ? and fm.receiptdt <= ?");
        binds << DateText::toStored(period->from) << DateText::toStored(period->to);
    }
    // Newest first; receipts on the same date are ordered by year, then number, both descending.
    sql += QStringLiteral(" order by fm.receiptdt desc, fm.Year desc, fm.ReceiptNo desc");
    const auto rs = Db::read(sql, binds);
    if (!rs)
        return rs.refusal();
    QList<Row> all;
    for (Recordset r = *rs; !r.eof(); r.moveNext()) {
        Row row;
        row.date = DateText::fromStored(r.value(0)).value_or(QDate());
        row.key = {r.value(1).toLongLong(), r.value(2).toInt()};
        row.installment = r.value(3).toString();
        row.total = r.value(4).toLongLong();
        row.session = r.value(5).toString();
        // Column 11 is paymode and column 6 is bybank, as in the select list.
        row.mode = PayMode::stored(r.value(11).toString(), r.value(6).toInt() != 0);
        row.reference = r.value(12).toString();
        row.chequeNo = r.value(7).toString();
        row.bank = r.value(8).toString();
        row.chequeDate = DateText::fromStored(r.value(9)).value_or(QDate());
        row.cancelled = r.value(10).toString().trimmed().toUpper() == u"Y";
        all.append(row);
    }
    return all;
}

qint64 validTotal(const QList<Row>& rows)
{
    qint64 sum = 0;
    // Cancelled receipts add nothing.
    for (const Row& r : rows)
        if (!r.cancelled)
            sum += r.total;
    return sum;
}

Result<QList<int>> years(int current)
{
    const auto rs =
        Db::read(QStringLiteral("select distinct Year from feemast order by Year desc"));
    if (!rs)
        return rs.refusal();
    QList<int> all;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        all << r.value(0).toInt();
    // A current year without receipts is still offered. Stored 2024 and 2023 with current 2025
    // give 2025, 2024, 2023. Zero or less adds nothing.
    if (current > 0 && !all.contains(current)) {
        all << current;
        std::sort(all.begin(), all.end(), std::greater<>());
    }
    return all;
}

} // namespace Receipts
