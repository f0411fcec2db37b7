/*
 * Builds the due notices of one installment from the database. make() looks up the installment by
 * name and the class-section by its text, refusing either when it is not stored. It then reads the
 * due dates, the owing students and each due's unpaid heads in three queries, and joins them by
 * enrolment number and due id. A student whose heads add to nothing gets no notice. sender()
 * gathers the school's name, its one-line address and its UPI payee for the heading.
 */
#include "fees/DueNotices.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "masters/ClassSections.h"
#include "masters/SchoolSettings.h"

#include <QHash>

namespace DueNotices
{

namespace
{

Refusal notThere(const QString& field, const QString& message)
{
    return {field, message, QStringLiteral("Invalid Data"), Msg::Icon::Critical};
}

// The installment named, as stored.
Result<Db::Named> installment(const Choice& c)
{
    // Several rows may share the name. Ordering by sortorder, then id, decides which one is taken,
    // and the name is matched trimmed.
    const auto rows = Db::named(QStringLiteral("select breakup, breakupid from feebreakup where "
                                               "session = ? and breakup = ? order by sortorder, "
                                               "breakupid"),
                                {c.session, c.installment.trimmed()});
    if (!rows)
        return rows.refusal();
    if (rows->isEmpty())
        return notThere(QStringLiteral("CmbInstalment"),
                        QStringLiteral("Session %1 has no installment \"%2\"")
                            .arg(c.session, c.installment.trimmed()));
    return rows->first();
}

// The class-section chosen; nothing for every class.
Result<std::optional<int>> classId(const Choice& c)
{
    // A blank or all-space class-section means every class. That is an empty optional inside a
    // successful result, which is told apart from a refusal.
    if (c.classSection.trimmed().isEmpty())
        return std::optional<int>();
    const auto id = ClassSections::classIdOf(c.classSection.trimmed());
    if (!id)
        return id.refusal();
    if (!*id)
        return notThere(
            QStringLiteral("CmbClass"),
            QStringLiteral("There is no class-section \"%1\"").arg(c.classSection.trimmed()));
    return *id;
}

// The logged due dates of the installment: the students' own, and under "" everybody's.
Result<QHash<QString, QDate>> dueDates(const QString& session, int breakupId)
{
    using Row = std::pair<QString, QDate>;
    // The third column only orders the rows. Log rows (0) come before the installment's own date
    // from feebreakup (1), which is filed under the empty key. coalesce files a log row with no
    // student under that same key, so the log row is seen first.
    const auto rows = Db::rows(
        QStringLiteral("select coalesce(enrolno, ''), duedate, 0 from duegenlog where session = "
                       "? and breakupid = ? union all select '', duedate, 1 from feebreakup "
                       "where breakupid = ? order by 3"),
        {session, breakupId, breakupId}, [](const Recordset& r) {
            return Row{r.value(0).toString(), DateText::fromStored(r.value(1)).value_or(QDate())};
        });
    if (!rows)
        return rows.refusal();
    // The log's row for everybody wins over the installment's own date, which comes last.
    QHash<QString, QDate> dates;
    // Only the first valid date per key is kept, and an unreadable date never fills a key. E.g.
    // log ('', 1 Apr) then feebreakup ('', 10 Apr) gives '' -> 1 Apr.
    for (const Row& row : *rows)
        if (!dates.contains(row.first) && row.second.isValid())
            dates.insert(row.first, row.second);
    return dates;
}

// One owing student as read. dueId links him to headsDue(), while admitted and chargedTo feed the
// late-fee sum in make().
struct Owing {
    qint64 dueId = 0;
    Notice notice;
    QDate admitted;
    QDate chargedTo;
};

// Only dues above 0 of enrolled students are read. chargedTo is the latest late-fee-to date on his
// receipts for the installment that are not cancelled, and null when there is none.
Result<QList<Owing>> owing(const QString& session, int breakupId, std::optional<int> classId)
{
    // A student's class is his placement of the session, else the one his due was made for.
    QString sql = QStringLiteral(
        "select dm.dueid, dm.enrolno, sm.fname, sm.lname, sm.fathername, cs.class, cs.section, "
        "sm.joindate, (select max(f.latefeeto) from feemast f where f.enrolno = dm.enrolno and "
        "f.Session = dm.session and f.breakupid = dm.breakupid and "
        "upper(coalesce(f.cancelled, 'N')) <> 'Y') from duemast dm join studentmaster sm on "
        "sm.enrolno = dm.enrolno left join studentdetail sd on sd.enrolno = dm.enrolno and "
        "sd.session = dm.session left join classsection cs on cs.classid = "
        "coalesce(sd.classid, dm.classid) where dm.session = ? and dm.breakupid = ? and "
        "dm.total > 0 and sm.enrolled = 'Y'");
    QVariantList binds{session, breakupId};
    // The class filter tests cs, so it drops students who have no class at all. Without the filter
    // they stay, with an empty class.
    if (classId) {
        sql += QStringLiteral(" and cs.classid = ?");
        binds << *classId;
    }
    sql += QStringLiteral(" order by cs.sortorder, cs.class, cs.section, dm.enrolno, dm.dueid");
    return Db::rows(sql, binds, [](const Recordset& r) {
        Owing o;
        o.dueId = r.value(0).toLongLong();
        o.notice.enrolNo = r.value(1).toString();
        o.notice.name = (r.value(2).toString() + u' ' + r.value(3).toString()).simplified();
        o.notice.fatherName = r.value(4).toString().simplified();
        if (!r.value(5).isNull())
            o.notice.classSection =
                ClassSections::text(r.value(5).toString(), r.value(6).toString());
        o.admitted = DateText::fromStored(r.value(7)).value_or(QDate());
        o.chargedTo = DateText::fromStored(r.value(8)).value_or(QDate());
        return o;
    });
}

// The heads still due of every due of the installment, by due.
Result<QHash<qint64, QList<Line>>> headsDue(const QString& session, int breakupId)
{
    using Row = std::pair<qint64, Line>;
    // Reads the whole installment in one query, not one per student. Heads of 0 or less are
    // dropped, and each due's heads come in head order.
    const auto rows = Db::rows(
        QStringLiteral("select dd.dueid, fh.feehead, dd.amount from duedtl dd join duemast dm on "
                       "dm.dueid = dd.dueid join feeheads fh on fh.feeheadid = dd.feeheadid "
                       "where dm.session = ? and dm.breakupid = ? and dd.amount > 0 order by "
                       "dd.dueid, fh.sortorder, fh.feeheadid"),
        {session, breakupId}, [](const Recordset& r) {
            return Row{r.value(0).toLongLong(),
                       Line{r.value(1).toString(), r.value(2).toLongLong()}};
        });
    if (!rows)
        return rows.refusal();
    QHash<qint64, QList<Line>> byDue;
    // A due with no positive head gets no entry here, and value() in make() then gives it an empty
    // list.
    for (const Row& row : *rows)
        byDue[row.first].append(row.second);
    return byDue;
}

} // namespace

qint64 Notice::owed() const
{
    qint64 sum = 0;
    for (const Line& l : heads)
        sum += l.amount;
    return sum;
}

QDate defaultLastDate(const QDate& asOf)
{
    return asOf.addDays(7);
}

Result<Batch> make(const Choice& c)
{
    const auto chosen = installment(c);
    if (!chosen)
        return chosen.refusal();
    const int breakupId = chosen->id;
    const auto cls = classId(c);
    if (!cls)
        return cls.refusal();
    const auto perDay = FeeDeposit::lateFeePerDay();
    if (!perDay)
        return perDay.refusal();
    const auto dates = dueDates(c.session, breakupId);
    if (!dates)
        return dates.refusal();
    const auto students = owing(c.session, breakupId, *cls);
    if (!students)
        return students.refusal();
    const auto heads = headsDue(c.session, breakupId);
    if (!heads)
        return heads.refusal();
    Batch batch{c.session, chosen->text, c.asOf, c.lastDate, {}};
    for (const Owing& o : *students) {
        Notice n = o.notice;
        // A due with no positive head left sums to 0 and is skipped, even though owing() read its
        // total as above 0.
        n.heads = heads->value(o.dueId);
        if (n.owed() <= 0)
            continue;
        // Takes the student's own logged date, else the everybody date, else an invalid date when
        // neither is stored.
        n.dueDate = dates->value(n.enrolNo, dates->value(QString()));
        n.late = FeeDeposit::lateFeeFrom(n.dueDate, o.admitted, o.chargedTo, c.asOf, *perDay);
        batch.notices.append(n);
    }
    return batch;
}

Result<Sender> sender()
{
    const auto school = SchoolSettings::loadSchoolDetails();
    if (!school)
        return school.refusal();
    const auto upi = SchoolSettings::upiPayee();
    if (!upi)
        return upi.refusal();
    Sender s;
    // No stored school details leave school and address empty. No UPI payee leaves upiId unset.
    if (*school) {
        const SchoolSettings::SchoolDetails& d = **school;
        s.school = d.name.simplified();
        QStringList parts;
        // Blank parts are skipped so the address never reads ', ,'. E.g. add1 'Main Rd', add2 ''
        // and city 'Town' give 'Main Rd, Town'.
        for (const QString& part : {d.add1, d.add2, d.city, d.state})
            if (!part.simplified().isEmpty())
                parts << part.simplified();
        s.address = parts.join(QStringLiteral(", "));
    }
    if (*upi) {
        s.upiId = (*upi)->id;
        s.upiName = (*upi)->name.isEmpty() ? s.school : (*upi)->name;
    }
    return s;
}

QString paymentNote(const Batch& batch, const Notice& notice)
{
    // E.g. enrolment E1, installment Q1 and name A B give 'E1 Q1 A B'.
    return QStringLiteral("%1 %2 %3").arg(notice.enrolNo, batch.installment, notice.name);
}

} // namespace DueNotices
