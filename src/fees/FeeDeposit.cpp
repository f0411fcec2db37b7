/*
 * Takes a fee payment typed at the counter and stores it as a numbered receipt. It also reads what
 * the screen shows beforehand: heads, installments, students, the due and its late fee. deposit
 * runs checkTyped outside any transaction. Inside Db::save it then reads the newest receipt and
 * the due again, checks each head against that due, takes the financial year and a receipt number,
 * and writes the feemast row. After that come the feedtl rows and the change to duemast and
 * duedtl, then an audit record and generaladmn's last receipt number. The first refusal returned
 * inside the save ends it. Typed boxes stay text and are read through typedAmount each time they
 * are used.
 */
#include "fees/FeeDeposit.h"

#include "core/Amount.h"
#include "core/AuditLog.h"
#include "core/DateText.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "core/ReceiptBook.h"
#include "core/RowWriter.h"
#include "core/Startup.h"
#include "core/ValueHelpers.h"
#include "fees/FeeMath.h"

#include <QMap>
#include <algorithm>

namespace FeeDeposit
{

namespace
{

// A number far above any amount: what a box holding too many digits reads as.
constexpr qint64 Huge = 1'000'000'000'000LL;

Refusal exceeding(const Typed& t)
{
    return {t.field, t.head + QStringLiteral(" exceeding due fee"), QStringLiteral("Error in Free"),
            Msg::Icon::Critical};
}

Refusal invalid(const QString& field, const QString& message)
{
    return {field, message, QStringLiteral("Invalid Data"), Msg::Icon::Critical};
}

// A box that does not hold an amount, by the name the clerk sees beside it.
Check checkBox(const QString& field, const QString& name, const QString& text)
{
    // The sign is tested before typedAmount so that "-5" gets the negative message; typedAmount
    // refuses it too, but would only give the digits message.
    if (text.trimmed().startsWith(u'-'))
        return invalid(field, name + QStringLiteral(" can not be negative"));
    if (!typedAmount(text))
        return invalid(field, name + QStringLiteral(" must be whole rupees, in the digits 0 to 9"));
    return {};
}

// Each head against what is due on it now.
Check checkAgainstDue(const Payment& p, const Due& due)
{
    // A head with no due row has amountOf 0, so any positive amount on it is refused. When no due
    // is stored, deposit passes an empty Due, which refuses every positive head. Example: 500 due
    // on a head and 600 typed in its box is refused, naming that box.
    for (const Typed& t : p.amounts)
        if (typedAmount(t.text).value_or(0) > due.amountOf(t.headId))
            return exceeding(t);
    return {};
}

qint64 headsPaid(const Payment& p)
{
    // Sums only the head boxes, never the late fee. A box that typedAmount cannot read counts as 0
    // here.
    qint64 paid = 0;
    for (const Typed& t : p.amounts)
        paid += typedAmount(t.text).value_or(0);
    return paid;
}

Check insertReceipt(const Payment& p, const Stored& s, qint64 late, const Student& st,
                    qint64 balance, const QDate& today)
{
    // latefeeto is what lateFee later reads as max(latefeeto), so the installment's next receipt
    // charges only the days after this one's date.
    const QDate lateTo = p.receiptDate.isValid() ? p.receiptDate : today;
    // Cheque number and bank are stored only for the cheque mode. For other modes chqdate falls
    // back to today, and bybank is 0 only for cash.
    const bool cheque = p.mode == PayMode::Mode::Cheque;
    return RowWriter()
        .number("ReceiptNo", s.receiptNo)
        .date("receiptdt", DateText::toScreen(today))
        .number("Year", s.year)
        .text("Session", p.session)
        .number("breakupid", p.breakupId)
        .text("enrolno", p.enrolNo)
        .number("total", s.total)
        .number("bybank", p.mode == PayMode::Mode::Cash ? 0 : 1)
        .text("paymode", PayMode::code(p.mode))
        .text("payref", PayMode::storedReference(p.mode, p.reference))
        .text("chqno", cheque ? p.chequeNo.trimmed() : QString())
        .text("bank", cheque ? p.bank.trimmed() : QString())
        .date("chqdate", DateText::toScreen(cheque ? p.chequeDate : today))
        .number("Latefee", late)
        .date("latefeeto", DateText::toScreen(lateTo))
        .number("balance", balance)
        .text("route", st.route)
        .text("pickuppoint", st.pickup)
        .text("droppoint", st.drop)
        .text("class", st.classSection)
        .text("cancelled", QStringLiteral("N"))
        .insert(QStringLiteral("feemast"));
}

// The heads paid, and the due reduced by them or cleared when they pay all of it.
Check payHeads(const Payment& p, const Stored& s, const std::optional<Due>& due)
{
    // part is true only when a due exists and the heads pay less than its total. Then each head's
    // duedtl row is reduced by its amount. Example: a due of 600 + 400 paid as 600 + 0 brings the
    // first row to 0, and duemast goes from 1000 to 600.
    const qint64 paid = headsPaid(p);
    const bool part = due && paid < due->total();
    for (const Typed& t : p.amounts) {
        const qint64 amount = typedAmount(t.text).value_or(0);
        // Empty or zero boxes write no feedtl row and leave their due row as it is.
        if (amount <= 0)
            continue;
        if (auto failed = Db::exec(QStringLiteral("insert into feedtl (receiptno,year,feeheadid,"
                                                  "amount) values (?,?,?,?)"),
                                   {s.receiptNo, s.year, t.headId, amount}))
            return failed;
        if (part)
            if (auto failed = Db::exec(QStringLiteral("update duedtl set amount = amount - ? "
                                                      "where dueid=? and feeheadid=?"),
                                       {amount, due->dueId, t.headId}))
                return failed;
    }
    // With no due stored there is nothing to reduce. A payment of 0 on the heads leaves the due
    // untouched.
    if (!due || paid == 0)
        return {};
    if (part) {
        if (auto failed = Db::exec(QStringLiteral("update duemast set total = total - ? where "
                                                  "dueid=?"),
                                   {paid, due->dueId}))
            return failed;
        // Rows brought to 0 are removed, so the due lists only the heads still owed.
        return Db::exec(QStringLiteral("delete from duedtl where dueid=? and amount=0"),
                        {due->dueId});
    }
    // Heads paying the whole total clear the due: its master row and all its detail rows are
    // deleted.
    if (auto failed = Db::exec(QStringLiteral("delete from duemast where dueid=?"), {due->dueId}))
        return failed;
    return Db::exec(QStringLiteral("delete from duedtl where dueid=?"), {due->dueId});
}

Refusal enterDetails()
{
    return {{},
            QStringLiteral("Enter Details"),
            QStringLiteral("Incomplete Data"),
            Msg::Icon::Information};
}

// A receipt pays something of one student's installment; its late fee never comes alone.
Check checkPaysTheInstallment(const Payment& p)
{
    const QString incomplete = QStringLiteral("Incomplete Data");
    if (p.enrolNo.trimmed().isEmpty())
        return Refusal{QStringLiteral("CmbEnrol"),
                       QStringLiteral("Choose the student whose fee is paid"), incomplete,
                       Msg::Icon::Information};
    // Any positive head passes. Otherwise a positive late fee alone is refused, naming the first
    // head box, and all-zero boxes give "Enter Details".
    if (headsPaid(p) > 0)
        return {};
    if (typedAmount(p.lateFee).value_or(0) > 0)
        return Refusal{p.amounts.isEmpty() ? QString() : p.amounts.first().field,
                       QStringLiteral("A late fee is received only with an amount of the "
                                      "installment; enter what is paid of it"),
                       incomplete, Msg::Icon::Information};
    return enterDetails();
}

// Another PC saved a receipt of the installment after this payment's amounts were shown.
Check checkNotPaidMeanwhile(const Payment& p)
{
    // A payment without Seen skips the check, because there is no earlier view to compare with.
    if (!p.seen)
        return {};
    const auto now = lastReceipt(p.session, p.breakupId, p.enrolNo);
    if (!now)
        return now.check();
    // Keys compare as (year, receipt number) pairs. Example: with seen year Y receipt 120, a
    // current receipt 121 of year Y is newer and refuses the payment, while receipt 120 passes.
    // Any receipt now when none was seen also refuses it.
    const auto order = [](const Receipts::Key& k) { return std::pair(k.year, k.receiptNo); };
    const auto& seen = p.seen->lastReceipt;
    if (!*now || (seen && order(**now) <= order(*seen)))
        return {};
    return Refusal{{},
                   QStringLiteral("This installment was paid on receipt %1/%2 after you opened "
                                  "it; nothing was saved.")
                       .arg((*now)->receiptNo)
                       .arg((*now)->year),
                   QLatin1String(PaidMeanwhile),
                   Msg::Icon::Information};
}

// The way of paying and its reference: every way but cash leaves one.
Check checkPaidBy(const Payment& p)
{
    const QString incomplete = QStringLiteral("Incomplete Data");
    // A cheque or draft needs its number, bank and date. The other modes are judged by
    // PayMode::referenceProblem, and its message is shown against txtPayRef.
    if (p.mode == PayMode::Mode::Cheque) {
        if (p.chequeNo.trimmed().isEmpty())
            return Refusal{QStringLiteral("txtchqDD"),
                           QStringLiteral("Enter the number of the cheque or draft"), incomplete,
                           Msg::Icon::Information};
        if (p.bank.trimmed().isEmpty())
            return Refusal{QStringLiteral("txtBankName"),
                           QStringLiteral("Enter the bank of the cheque or draft"), incomplete,
                           Msg::Icon::Information};
        if (!p.chequeDate.isValid())
            return Refusal{QStringLiteral("DtChqDD"),
                           QStringLiteral("Enter the date of the cheque or draft"), incomplete,
                           Msg::Icon::Information};
        return {};
    }
    if (const auto problem = PayMode::referenceProblem(p.mode, p.reference))
        return invalid(QStringLiteral("txtPayRef"), *problem);
    return {};
}

} // namespace

qint64 Due::total() const
{
    qint64 sum = 0;
    for (const HeadDue& h : heads)
        sum += h.amount;
    return sum;
}

// Returns the first row of the head. A head missing from the due reads as 0.
qint64 Due::amountOf(int headId) const
{
    for (const HeadDue& h : heads)
        if (h.headId == headId)
            return h.amount;
    return 0;
}

Result<QList<Item>> heads(const QString& session)
{
    return Db::named(
        QStringLiteral("select feehead,feeheadid from feeheads where session = ? order "
                       "by sortorder, feeheadid"),
        {session});
}

Result<QList<Item>> installments(const QString& session)
{
    return Db::named(QStringLiteral("select breakup,breakupid from feebreakup where session = ? "
                                    "order by sortorder, breakupid"),
                     {session});
}

Result<QStringList> enrolNumbers(const QString& session)
{
    // Keeps the enrolment numbers that sort, as stored values, below what NextSession gives for
    // the session.
    const auto rs = Db::read(
        QStringLiteral("select enrolno from studentmaster where enrolno < ? order by enrolno"),
        {NextSession(session)});
    if (!rs)
        return rs.refusal();
    QStringList all;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        all << r.value(0).toString();
    return all;
}

Result<std::optional<Student>> student(const QString& enrolNo)
{
    const auto rs = Db::read(
        QStringLiteral(
            "select sm.fname, sm.lname, sm.fathername, cs.class, cs.section, sm.route, "
            "p.location, d.location from studentmaster sm left join classsection cs on "
            "cs.classid = sm.classid left join stoppagemaster p on p.stoppageno = sm.pickuppoint "
            "left join stoppagemaster d on d.stoppageno = sm.droppoint where sm.enrolno = ?"),
        {enrolNo});
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty())
        return std::optional<Student>{};
    const Recordset& r = *rs;
    Student s;
    // Trimming after the join keeps a missing last name from leaving a trailing space.
    s.name = (r.value(0).toString() + u' ' + r.value(1).toString()).trimmed();
    s.fatherName = r.value(2).toString();
    // The class text is built only when the class join found a row; otherwise it stays empty.
    if (!r.value(3).isNull())
        s.classSection = r.value(3).toString() + u'-' + r.value(4).toString();
    s.route = r.value(5).toString().trimmed();
    // Stoppages are read only for a student with a non-blank route, so a stale pickup or drop is
    // not shown without transport.
    if (!s.route.isEmpty()) {
        s.pickup = r.value(6).toString();
        s.drop = r.value(7).toString();
    }
    return std::optional<Student>{s};
}

Result<std::optional<Due>> due(const QString& session, const QString& enrolNo, int breakupId)
{
    const auto ids = Db::read(QStringLiteral("select dueid from duemast where session = ? and "
                                             "enrolno = ? and breakupid = ?"),
                              {session, enrolNo, breakupId});
    if (!ids)
        return ids.refusal();
    // No due or several dues both give nothing. deposit then treats the installment as owing
    // nothing on every head.
    if (ids->recordCount() != 1)
        return std::optional<Due>{};
    Due d;
    d.dueId = ids->value(0).toLongLong();
    // fh.session = ? keeps only detail rows whose head belongs to this session, listed in the
    // heads' order.
    const auto rows = Db::read(
        QStringLiteral("select fh.feehead, dd.amount, fh.feeheadid from duedtl dd join feeheads "
                       "fh on dd.feeheadid = fh.feeheadid where dd.dueid = ? and fh.session = ? "
                       "order by fh.sortorder, fh.feeheadid"),
        {d.dueId, session});
    if (!rows)
        return rows.refusal();
    for (Recordset r = *rows; !r.eof(); r.moveNext())
        d.heads.append({r.value(2).toInt(), r.value(0).toString(), r.value(1).toLongLong()});
    return std::optional<Due>{d};
}

Result<std::optional<QDate>> dueDate(const QString& session, int breakupId, const QString& enrolNo)
{
    // The student's own row sorts after the installment's ('' first) only when asked for.
    const auto rs = Db::read(
        QStringLiteral("select duedate from duegenlog where session = ? and breakupid = ? and "
                       "(enrolno = ? or enrolno = '' or enrolno is null) order by case when "
                       "enrolno = ? then 0 else 1 end, enrolno"),
        {session, breakupId, enrolNo, enrolNo});
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty())
        return std::optional<QDate>{};
    return DateText::fromStored(rs->value(0));
}

Result<qint64> lateFeePerDay()
{
    const auto v = Db::value(QStringLiteral("select latefee from generaladmn"));
    if (!v)
        return v.refusal();
    // The setting is stored as a number and turned into rupees by Amount::rupees.
    return Amount::rupees(v->toDouble());
}

qint64 LateFee::days() const
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // A receipt date before the start gives 0 days rather than a negative count. Example: starting
    // on day 10 and received on day 22, daysTo gives 12, and with perDay 5 why() reads "12 days
    // late x 5".
    return std::max<qint64>(0, from.daysTo(to));
}

qint64 LateFee::amount() const
{
    return days() * perDay;
}

QString LateFee::why() const
{
    // Empty both when no day is late and when no per-day fee is set.
    if (amount() <= 0)
        return {};
    return QStringLiteral("%1 day%2 late x %3")
        .arg(days())
        .arg(days() == 1 ? QString() : QStringLiteral("s"))
        .arg(perDay);
}

Result<LateFee> lateFee(const QString& session, int breakupId, const QString& enrolNo,
                        const QDate& dueDate, const QDate& receiptDate)
{
    const auto perDay = lateFeePerDay();
    if (!perDay)
        return perDay.refusal();
    // The admission and the days the installment's receipts already charged for, as stored.
    const auto rs = Db::read(
        QStringLiteral("select (select joindate from studentmaster where enrolno = ?), (select "
                       "max(latefeeto) from feemast where enrolno = ? and Session = ? and "
                       "breakupid = ? and upper(coalesce(cancelled, 'N')) <> 'Y')"),
        {enrolNo, enrolNo, session, breakupId});
    if (!rs)
        return rs.refusal();
    // A null or unreadable stored date becomes an invalid QDate, which lateFeeFrom ignores.
    const auto day = [&](int column) {
        return DateText::fromStored(rs->value(column)).value_or(QDate());
    };
    return lateFeeFrom(dueDate, day(0), day(1), receiptDate, *perDay);
}

LateFee lateFeeFrom(const QDate& dueDate, const QDate& admitted, const QDate& chargedTo,
                    const QDate& receiptDate, qint64 perDay)
{
    LateFee late;
    late.from = dueDate;
    late.to = receiptDate;
    late.perDay = perDay;
    // A child owes nothing for the days before he came, as if his fees fell due that day.
    for (const QDate& day : {admitted, chargedTo}) {
        if (late.from.isValid() && day.isValid() && day > late.from)
            late.from = day;
    }
    return late;
}

Result<std::optional<Receipts::Key>> lastReceipt(const QString& session, int breakupId,
                                                 const QString& enrolNo)
{
    // Newest means the highest Year, then the highest ReceiptNo, matching the order
    // checkNotPaidMeanwhile compares.
    const auto rs = Db::read(
        QStringLiteral("select ReceiptNo, Year from feemast where enrolno = ? and Session = ? and "
                       "breakupid = ? and upper(coalesce(cancelled, 'N')) <> 'Y' order by Year "
                       "desc, ReceiptNo desc"),
        {enrolNo, session, breakupId});
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty())
        return std::optional<Receipts::Key>{};
    return std::optional<Receipts::Key>{
        Receipts::Key{rs->value(0).toLongLong(), rs->value(1).toInt()}};
}

Result<qint64> proposedReceiptNo()
{
    const auto year = StoredFinancialYear(globals().FinancialYear);
    if (!year)
        return year.refusal();
    // Only a proposal: deposit takes its own number inside the save, so the number stored can
    // differ.
    return ReceiptBook::proposed(ReceiptBook::Kind::Fee, *year);
}

Result<QList<Outstanding>> outstanding(const QString& enrolNo)
{
    // Only dues with a positive total are listed, across every session.
    const auto rs = Db::read(
        QStringLiteral("select dm.session, dm.breakupid, fb.breakup, dm.total from duemast dm "
                       "join feebreakup fb on dm.breakupid = fb.breakupid where dm.enrolno = ? "
                       "and dm.total > 0 order by dm.session, fb.sortorder, fb.breakupid"),
        {enrolNo});
    if (!rs)
        return rs.refusal();
    QList<Outstanding> all;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        all.append({r.value(0).toString(), r.value(1).toInt(), r.value(2).toString(),
                    r.value(3).toLongLong()});
    return all;
}

std::optional<qint64> typedAmount(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return 0;
    // A run of ASCII digits that Amount::whole does not accept reads as Huge. It then fails the
    // due and range checks instead of being reported as malformed; anything else it rejects gives
    // nothing.
    if (const auto amount = Amount::whole(t))
        return amount;
    const bool digitsOnly =
        std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digitsOnly ? std::optional<qint64>(Huge) : std::nullopt;
}

Check checkTyped(const Payment& payment)
{
    for (const Typed& t : payment.amounts)
        if (auto refused = checkBox(t.field, t.head, t.text))
            return refused;
    const QString late = QStringLiteral("txtLate");
    if (auto refused = checkBox(late, QStringLiteral("Late Fee"), payment.lateFee))
        return refused;
    // checkBox has already refused any box typedAmount cannot read, so a value is present here.
    if (*typedAmount(payment.lateFee) > FeeMath::MaxAmount)
        return invalid(late,
                       QStringLiteral("Late Fee can not be more than %1").arg(FeeMath::MaxAmount));
    return checkPaidBy(payment);
}

std::optional<qint64> typedTotal(const Payment& payment)
{
    auto total = typedAmount(payment.lateFee);
    for (const Typed& t : payment.amounts) {
        const auto amount = typedAmount(t.text);
        // A single unreadable box, head or late fee, makes the whole total nothing.
        if (!total || !amount)
            return std::nullopt;
        *total += *amount;
    }
    return total;
}

Result<Stored> deposit(const Payment& p, const QDate& today)
{
    if (auto refused = checkTyped(p))
        return *refused;
    Stored s;
    // Every read the checks below depend on is done again inside the save, so the checks use the
    // stored state of the moment rather than what the screen loaded.
    const Check failed = Db::save([&]() -> Check {
        // Read again under the save's lock: another PC may have taken money meanwhile.
        if (auto refused = checkNotPaidMeanwhile(p))
            return refused;
        const auto owed = due(p.session, p.enrolNo, p.breakupId);
        if (!owed)
            return owed.check();
        // With no stored due an empty Due is used, so any positive head is refused as exceeding
        // it.
        if (auto refused = checkAgainstDue(p, owed->value_or(Due{})))
            return refused;
        if (auto refused = checkPaysTheInstallment(p))
            return refused;
        // The stored total includes the late fee. Boxes were already checked, so the value_or
        // fallback does not apply.
        s.total = typedTotal(p).value_or(0);
        const auto st = student(p.enrolNo);
        if (!st)
            return st.check();
        if (!st->has_value())
            return Refusal{
                QStringLiteral("CmbEnrol"),
                QStringLiteral("No student has the enrolment number %1").arg(p.enrolNo.trimmed()),
                QStringLiteral("Incomplete Data"), Msg::Icon::Information};
        const auto year = StoredFinancialYear(globals().FinancialYear);
        if (!year)
            return year.check();
        s.year = *year;
        // The number is taken only after every check has passed.
        const auto no = ReceiptBook::take(ReceiptBook::Kind::Fee, s.year);
        if (!no)
            return no.check();
        s.receiptNo = *no;
        // balance is the due total minus the heads paid, never below 0. Example: a due of 1000
        // with 600 paid stores 400.
        if (auto failed = insertReceipt(
                p, s, *typedAmount(p.lateFee), **st,
                std::max<qint64>(0, owed->value_or(Due{}).total() - headsPaid(p)), today))
            return *failed;
        if (auto failed = payHeads(p, s, *owed))
            return *failed;
        if (auto failed =
                AuditLog::record({AuditLog::Kind::Deposit, s.receiptNo, s.year, p.enrolNo, s.total,
                                  QStringLiteral("Session %1, installment %2%3")
                                      .arg(p.session)
                                      .arg(p.breakupId)
                                      .arg(p.mode == PayMode::Mode::Cash
                                               ? QString()
                                               : QStringLiteral(", ") + PayMode::code(p.mode))}))
            return *failed;
        // Records this receipt as the last one issued.
        if (auto failed = Db::exec(QStringLiteral("update generaladmn set lastadmrecptno = ?"),
                                   {s.receiptNo}))
            return *failed;
        return {};
    });
    if (failed)
        return *failed;
    return s;
}

} // namespace FeeDeposit
