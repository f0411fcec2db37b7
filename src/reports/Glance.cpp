/*
 * Gathers a session's dashboard as it stands on a given day. Fees covers the day's and month's
 * collections by pay mode, each installment's fell-due and collected sums, what is owed by class,
 * the largest balances and the month's cancellations. Students counts those on the rolls,
 * admissions, transfer certificates and waiting registrations. Attendance covers each class's
 * marks, holidays and teachers on leave, and Calendar lists holidays and tests ahead. read reads
 * the rolls once and hands them to both students and attendance; with nobody on the rolls it
 * returns only the setup steps still missing. The first refusal ends each read.
 */
#include "reports/Glance.h"

#include "attendance/MonthGrid.h"
#include "core/AuditLog.h"
#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "fees/PayMode.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <tuple>

namespace Glance
{
namespace
{

QString stored(const QDate& day)
{
    return DateText::toStored(day);
}

std::optional<QDate> dateOf(const QVariant& value)
{
    return value.isNull() ? std::nullopt : DateText::fromStored(value);
}

QString classSection(const QVariant& cls, const QVariant& section)
{
    const QString s = section.toString().trimmed();
    // Class "V" with section "A" gives "V-A"; a blank section gives just "V", with no dash.
    return s.isEmpty() ? cls.toString().trimmed() : cls.toString().trimmed() + u'-' + s;
}

QString personName(const QVariant& first, const QVariant& last)
{
    // The outer trim removes the joining space when either name part is blank.
    return (first.toString().trimmed() + u' ' + last.toString().trimmed()).trimmed();
}

// Dues and receipts are `d`; `o` is the row of the student's own generation of the
// installment, whose due date is his own.
const QString OwnDate =
    QStringLiteral(" left join duegenlog o on o.session = d.session and o.breakupid = "
                   "d.breakupid and o.enrolno = d.enrolno");

// The installments of the session, each with the due date its dues were generated with for all
// students, else its own.
struct Term {
    int id = 0;
    QString name;
    std::optional<QDate> dueDate;
    // The comparison is strict, so an installment due today has not fallen due yet; one with no
    // date never falls due.
    bool fellDue(const QDate& today) const { return dueDate && *dueDate < today; }
};

Result<QList<Term>> terms(const QString& session)
{
    // The subquery takes the latest due date among the generation rows made for all students
    // (those whose enrolno is null or empty). The coalesce falls back to the installment's own due
    // date. The session is bound twice, once for each placeholder.
    return Db::rows(
        QStringLiteral("select b.breakupid, b.breakup, coalesce(g.duedate, b.duedate) from "
                       "feebreakup b left join (select breakupid, max(duedate) as duedate from "
                       "duegenlog where session = ? and (enrolno is null or enrolno = '') group "
                       "by breakupid) g on g.breakupid = b.breakupid where b.session = ? order by "
                       "b.sortorder, b.breakupid"),
        {session, session}, [](const Recordset& r) {
            return Term{r.value(0).toInt(), r.value(1).toString(), dateOf(r.value(2))};
        });
}

// The condition that `d` fell due before the day: by its student's own due date, else by its
// installment's. The installments are known, so the second needs no row-by-row look-up.
struct Condition {
    QString sql;
    QVariantList binds;
};

// Terms 3 and 5 past due give "((o.duedate is null and d.breakupid in (?, ?)) or o.duedate < ?)"
// with binds 3, 5 and today, in placeholder order. The text refers to `o` and `d`, so the query
// must include OwnDate. Callers put their own earlier binds before these.
Condition fellDue(const QList<Term>& terms, const QDate& today)
{
    QStringList marks;
    QVariantList binds;
    for (const Term& t : terms) {
        if (t.fellDue(today)) {
            marks << QStringLiteral("?");
            binds << t.id;
        }
    }
    const QString fallen =
        marks.isEmpty()
            ? QStringLiteral("1 = 0")
            : QStringLiteral("d.breakupid in (%1)").arg(marks.join(QStringLiteral(", ")));
    binds << stored(today);
    return {QStringLiteral("((o.duedate is null and %1) or o.duedate < ?)").arg(fallen), binds};
}

// Said of the column itself, not of an expression over it, so that it compares without regard
// to letter case on both engines and an index holding the column serves it.
const QString Valid = QStringLiteral("(%1cancelled is null or %1cancelled <> 'Y')");

// Each row is paymode, bank flag, receipt count and amount. Several rows can map to one mode (rows
// for today and for earlier days, for example), so they are summed. The result follows the order
// of PayMode::all and leaves out modes with no rows.
Collection byMode(const QList<QVariantList>& rows)
{
    QHash<PayMode::Mode, ModeTotal> byMode;
    for (const QVariantList& r : rows) {
        const PayMode::Mode mode = PayMode::stored(r.value(0).toString(), r.value(1).toInt() != 0);
        ModeTotal& t = byMode[mode];
        t.mode = PayMode::name(mode);
        t.receipts += r.value(2).toInt();
        t.amount += r.value(3).toLongLong();
    }
    Collection c;
    for (const PayMode::Mode mode : PayMode::all()) {
        if (byMode.contains(mode))
            c.byMode << byMode.value(mode);
    }
    return c;
}

// The day's and the month's valid receipts in one pass over the month.
Result<std::pair<Collection, Collection>> collections(const QDate& monthStart, const QDate& today)
{
    // Grouping by the today flag splits each mode into its rows of today and of earlier days. The
    // month total takes all rows, today's included, so one query serves both. The binds are today
    // for the case expression, then the month's first day and today for the range.
    const auto rs = Db::records(
        QStringLiteral("select paymode, bank, count(*), sum(total), ofday from (select paymode, "
                       "coalesce(bybank, 0) as bank, total, case when receiptdt >= ? then 1 else "
                       "0 end as ofday from feemast where receiptdt >= ? and receiptdt <= ? and ") +
            Valid.arg(QString()) + QStringLiteral(") r group by paymode, bank, ofday"),
        {stored(today), stored(monthStart), stored(today)});
    if (!rs)
        return rs.refusal();
    QList<QVariantList> ofToday;
    for (const QVariantList& r : *rs) {
        if (r.value(4).toInt() == 1)
            ofToday << r;
    }
    return std::pair{byMode(ofToday), byMode(*rs)};
}

QHash<int, qint64> byTerm(const QList<QVariantList>& rows)
{
    QHash<int, qint64> sums;
    // Sums the amount column per installment id over possibly several rows.
    for (const QVariantList& r : rows)
        sums[r.value(0).toInt()] += r.value(1).toLongLong();
    return sums;
}

// A receipt paid its total less its late fee on the heads of its due. Receipts are many, so
// those of students with a due date of their own are counted apart, not looked up one by one
// (the few generation rows are read first, as the cross join keeps them on SQLite).
Result<QHash<int, qint64>> paidFellDue(const QString& session, const QList<Term>& all,
                                       const QDate& today)
{
    // Every valid receipt of the session counts, late fee excluded, per installment, whatever the
    // student's due date.
    const auto paid = Db::records(
        QStringLiteral("select breakupid, sum(total - coalesce(Latefee, 0)) from feemast where "
                       "Session = ? and ") +
            Valid.arg(QString()) + QStringLiteral(" group by breakupid"),
        {session});
    if (!paid)
        return paid.refusal();
    // Restricts to students with their own dated generation row, grouped by that date, so one
    // installment may come back in several rows.
    const auto own = Db::records(
        QStringLiteral("select d.breakupid, o.duedate, sum(d.total - coalesce(d.Latefee, 0)) from "
                       "duegenlog o cross join feemast d where d.enrolno = o.enrolno and "
                       "d.Session = o.session and d.breakupid = o.breakupid and o.session = ? and "
                       "coalesce(o.enrolno, '') <> '' and o.duedate is not null and ") +
            Valid.arg(QStringLiteral("d.")) + QStringLiteral(" group by d.breakupid, o.duedate"),
        {session});
    if (!own)
        return own.refusal();
    QHash<int, qint64> sums;
    const QHash<int, qint64> total = byTerm(*paid);
    // Starts each installment that fell due by its own date at its full receipts; installments not
    // yet due start absent, which reads as zero.
    for (const Term& t : all) {
        if (t.fellDue(today))
            sums[t.id] = total.value(t.id);
    }
    // Moves the own-date students across. Their receipts leave an installment that fell due, and
    // return only if their own date has passed. For example, an installment past due with 1000
    // paid, of which 200 came from students whose own date is still ahead, sums to 800. An
    // installment not yet due, whose own-date students' dates passed with 150 paid, sums to 150.
    for (const QVariantList& r : *own) {
        const int id = r.value(0).toInt();
        const auto term = std::ranges::find(all, id, &Term::id);
        if (term != all.end() && term->fellDue(today))
            sums[id] -= r.value(2).toLongLong();
        if (dateOf(r.value(1)).value_or(today) < today)
            sums[id] += r.value(2).toLongLong();
    }
    return sums;
}

// The class-section a due's student is in for the session, else the one the due was made for.
const QString DueClass =
    QStringLiteral(" left join studentdetail sd on sd.enrolno = d.enrolno and sd.session = "
                   "d.session left join classsection cs on cs.classid = coalesce(sd.classid, "
                   "d.classid)");

// What is still owed of the dues that fell due, by installment and class, in one pass: the
// installments and the classes are each summed from it.
struct Owed {
    int breakupId = 0;
    QString cls;
    std::optional<qint64> order; // the class's place; none for dues of no class
    qint64 amount = 0;
};

Result<QList<Owed>> owed(const QString& session, const Condition& fell)
{
    // One row per installment and class. min(sortorder) gives the class's place, and dues with no
    // class come back with a null class and a null order. fell.sql needs `o` from OwnDate, and its
    // binds follow the session bind.
    return Db::rows(
        QStringLiteral("select d.breakupid, cs.class, min(cs.sortorder), sum(d.total) from "
                       "duemast d") +
            OwnDate + DueClass + QStringLiteral(" where d.session = ? and ") + fell.sql +
            QStringLiteral(" group by d.breakupid, cs.class"),
        QVariantList{session} + fell.binds, [](const Recordset& r) {
            return Owed{r.value(0).toInt(), r.value(1).toString(),
                        r.value(2).isNull() ? std::nullopt
                                            : std::optional<qint64>(r.value(2).toLongLong()),
                        r.value(3).toLongLong()};
        });
}

QList<Installment> installments(const QList<Term>& all, const QList<Owed>& owing,
                                const QHash<int, qint64>& paid)
{
    // Each installment shows what was collected on it since it fell due, plus what is still owed:
    // their sum is what fell due. Every term is listed in term order, even one with nothing, which
    // then has a fell-due of 0 and no percentage.
    QHash<int, qint64> owedBy;
    for (const Owed& o : owing)
        owedBy[o.breakupId] += o.amount;
    QList<Installment> list;
    for (const Term& t : all) {
        Installment i;
        i.name = t.name;
        i.dueDate = t.dueDate;
        i.collected = paid.value(t.id);
        i.fellDue = i.collected + owedBy.value(t.id);
        list << i;
    }
    return list;
}

// By class in class order, the classes that owe nothing left out.
QList<ClassAmount> outstandingByClass(const QList<Owed>& owing)
{
    // owed gives one row per installment for each class, so rows are merged by class name,
    // ignoring letter case. A class's place is the smallest order seen; dues of no class have an
    // empty name and keep the largest order, so they sort last.
    struct Row {
        ClassAmount amount;
        qint64 order = std::numeric_limits<qint64>::max();
    };
    QList<Row> rows;
    for (const Owed& o : owing) {
        auto row = std::ranges::find_if(rows, [&](const Row& r) {
            return r.amount.cls.compare(o.cls, Qt::CaseInsensitive) == 0;
        });
        if (row == rows.end()) {
            rows << Row{{o.cls, 0}};
            row = rows.end() - 1;
        }
        row->amount.amount += o.amount;
        row->order = std::min(row->order, o.order.value_or(row->order));
    }
    // Drops classes whose dues sum to zero, including any whose amounts cancel each other out.
    rows.removeIf([](const Row& r) { return r.amount.amount == 0; });
    std::ranges::stable_sort(rows, [](const Row& a, const Row& b) {
        return std::tie(a.order, a.amount.cls) < std::tie(b.order, b.amount.cls);
    });
    QList<ClassAmount> all;
    for (const Row& r : rows)
        all << r.amount;
    return all;
}

Result<QList<Balance>> largest(const QString& session, const Condition& fell)
{
    // The inner query ranks students by what they owe on dues that fell due, keeping the first
    // LargestBalances with a positive sum, ties by enrolment number. Names and class are joined
    // after the limit, so only those few rows are looked up. The binds are the session, the
    // fell-due binds, then the session again for studentdetail.
    const QString sql =
        QStringLiteral("select x.enrolno, x.owed, sm.fname, sm.lname, cs.class, cs.section, "
                       "sm.fphone, sm.mphone from (select d.enrolno, sum(d.total) as owed from "
                       "duemast d") +
        OwnDate + QStringLiteral(" where d.session = ? and ") + fell.sql +
        QStringLiteral(" group by d.enrolno having sum(d.total) > 0 order by owed desc, "
                       "d.enrolno limit %1) x left join studentmaster sm on sm.enrolno = "
                       "x.enrolno left join studentdetail sd on sd.enrolno = x.enrolno and "
                       "sd.session = ? left join classsection cs on cs.classid = sd.classid "
                       "order by x.owed desc, x.enrolno")
            .arg(LargestBalances);
    return Db::rows(
        sql, QVariantList{session} + fell.binds + QVariantList{session}, [](const Recordset& r) {
            Balance b;
            b.enrolNo = r.value(0).toString();
            b.amount = r.value(1).toLongLong();
            b.name = personName(r.value(2), r.value(3));
            // The class comes only from the student's placement for the session; an unplaced
            // student shows none.
            b.classSection = r.value(4).isNull() ? QString() : classSection(r.value(4), r.value(5));
            const QString father = r.value(6).toString().trimmed();
            // The father's phone is used, and the mother's only when his is blank.
            b.phone = father.isEmpty() ? r.value(7).toString().trimmed() : father;
            return b;
        });
}

// Cancellations are dated by the log that records them: the receipt keeps only its own date.
Result<QList<Cancelled>> cancelled(const QDate& from, const QDate& today)
{
    // The log time runs up to but not including the start of the next day, so any time today
    // counts. Only receipts still marked cancelled are listed.
    return Db::rows(
        QStringLiteral("select a.receiptno, a.year, a.loggedat, f.receiptdt, f.enrolno, "
                       "sm.fname, sm.lname, f.total, f.Reason from auditlog a join feemast f on "
                       "f.ReceiptNo = a.receiptno and f.Year = a.year left join studentmaster sm "
                       "on sm.enrolno = f.enrolno where a.kind = ? and a.loggedat >= ? and "
                       "a.loggedat < ? and f.cancelled = 'Y' order by "
                       "a.loggedat, a.logid"),
        {AuditLog::Kind::Cancellation, stored(from), stored(today.addDays(1))},
        [](const Recordset& r) {
            Cancelled c;
            c.receiptNo = r.value(0).toLongLong();
            c.year = r.value(1).toInt();
            // The first ten characters of the logged time are taken as its date; one that cannot
            // be read becomes an invalid QDate.
            c.cancelledOn = dateOf(r.value(2).toString().left(10)).value_or(QDate());
            c.receiptDate = dateOf(r.value(3));
            c.enrolNo = r.value(4).toString();
            c.name = personName(r.value(5), r.value(6));
            c.amount = r.value(7).toLongLong();
            c.reason = r.value(8).toString();
            return c;
        });
}

// Students on the rolls of the session: placed in a class-section for it and not gone with a
// certificate.
const QString OnRolls =
    QStringLiteral(" from studentdetail sd join studentmaster sm on sm.enrolno = sd.enrolno join "
                   "classsection cs on cs.classid = sd.classid where sd.session = ? and "
                   "sm.enrolled = 'Y'");

Result<QList<Roll>> rolls(const QString& session)
{
    // The first letter of sex, upper-cased, is counted as M or F. others is the rest of the count,
    // so a blank or any other value falls there.
    return Db::rows(
        QStringLiteral("select cs.classid, cs.class, cs.section, sum(case when "
                       "upper(substr(sm.sex, 1, 1)) = 'M' then 1 else 0 end), sum(case when "
                       "upper(substr(sm.sex, 1, 1)) = 'F' then 1 else 0 end), count(*)") +
            OnRolls +
            QStringLiteral(" group by cs.classid, cs.class, cs.section, cs.sortorder order by "
                           "cs.sortorder, cs.section, cs.classid"),
        {session}, [](const Recordset& r) {
            Roll roll;
            roll.classid = r.value(0).toInt();
            roll.classSection = classSection(r.value(1), r.value(2));
            roll.boys = r.value(3).toInt();
            roll.girls = r.value(4).toInt();
            roll.others = r.value(5).toInt() - roll.boys - roll.girls;
            return roll;
        });
}

// A mark that is a day of school: not blank, not a Sunday or holiday painted on the grid.
const QString Marked = QStringLiteral("d.alias <> '' and d.alias <> '*'");

// The part of a day each mark counts absent, as the month grid counts it: its code's charge,
// and a whole day more for leave.
Result<QHash<QString, double>> absence()
{
    // An alias listed more than once takes its largest charge. Keys are trimmed and upper-cased to
    // match the lookup in marksByDay.
    const auto codes =
        Db::records(QStringLiteral("select alias, max(charge) from codelist group by alias"));
    if (!codes)
        return codes.refusal();
    QHash<QString, double> charges;
    for (const QVariantList& r : *codes)
        charges[r.value(0).toString().trimmed().toUpper()] = r.value(1).toDouble();
    // Leave is charged a day more than its code, or exactly one day if codelist has no "L". A
    // charge of 0 for L makes 4 leave marks count 4 marked and 0 attended.
    charges[QStringLiteral("L")] += 1;
    return charges;
}

struct DayMarks {
    QDate day;
    int classid = 0;
    Marks marks;
};

// Marks of every class-section and school day from `from` to the day, from the marks the
// database keeps counted by day row and mark, charged here; blank marks and the "*" of a Sunday
// or holiday painted on the grid are no school day.
Result<QList<DayMarks>> marksByDay(const QDate& from, const QDate& today)
{
    // Each row holds a day row's count of one alias. attended adds n times one less the charge, so
    // 30 marks of a code charged 0 add 30, and 4 marks charged 0.5 add 2. An alias missing from
    // codelist is charged nothing.
    const auto charges = absence();
    if (!charges)
        return charges.refusal();
    const auto counts = Db::records(
        QStringLiteral("select m.atnid, m.atndt, m.classid, d.alias, d.marks from atnmast m "
                       "join atncount d on d.atnid = m.atnid where m.atndt >= ? and "
                       "m.atndt <= ? and ") +
            MonthGrid::workingDay(QStringLiteral("m.atndt")),
        {stored(from), stored(today)});
    if (!counts)
        return counts.refusal();
    QHash<int, DayMarks> byRow;
    for (const QVariantList& r : *counts) {
        const QString alias = r.value(3).toString();
        // The skip tests the alias as stored, while the charge lookup uses it trimmed and
        // upper-cased.
        if (alias.isEmpty() || alias == u'*')
            continue;
        auto row = byRow.find(r.value(0).toInt());
        if (row == byRow.end())
            row = byRow.insert(
                r.value(0).toInt(),
                DayMarks{dateOf(r.value(1)).value_or(QDate()), r.value(2).toInt(), {}});
        const int n = r.value(4).toInt();
        row->marks.marked += n;
        row->marks.attended += n * (1 - charges->value(alias.trimmed().toUpper(), 0.0));
    }
    // The list follows the hash's order, not day order; attendanceOf files each entry by its day
    // and class.
    return QList<DayMarks>(byRow.cbegin(), byRow.cend());
}

// The first of the last school days with marks, looked for up to half a year back.
Result<std::optional<QDate>> firstOfLastDays(const QDate& today)
{
    // Distinct working days with at least one real mark, newest first, at most SchoolDays of them.
    // The last one returned is the oldest of those days.
    const auto days = Db::texts(
        QStringLiteral("select m.atndt from atnmast m where m.atndt >= ? and m.atndt <= ? and ") +
            MonthGrid::workingDay(QStringLiteral("m.atndt")) +
            QStringLiteral(" and exists (select 1 from atncount d where d.atnid = m.atnid and ") +
            Marked +
            QStringLiteral(") group by m.atndt order by m.atndt desc limit %1").arg(SchoolDays),
        {stored(today.addDays(-183)), stored(today)});
    if (!days)
        return days.refusal();
    if (days->isEmpty())
        return std::optional<QDate>{};
    return DateText::fromStored(days->last());
}

Result<std::optional<QString>> holidayOn(const QDate& today)
{
    // Of several holidays covering today, the title of the first, by the holiday column descending
    // then id, is used.
    const auto title = Db::texts(QStringLiteral("select holidaytitle from holidays where "
                                                "startingdate <= ? and endingdate >= ? order by "
                                                "holiday desc, holidayid"),
                                 {stored(today), stored(today)});
    if (!title)
        return title.refusal();
    if (!title->isEmpty())
        return std::optional<QString>(title->first().trimmed());
    // A Sunday is named only when no holiday row covers the day.
    if (today.dayOfWeek() == Qt::Sunday)
        return std::optional<QString>(QStringLiteral("Sunday"));
    return std::optional<QString>{};
}

Result<QList<TeacherLeave>> teachersOnLeave(const QDate& today)
{
    // Every leave whose range takes in today, whatever its mode.
    return Db::rows(
        QStringLiteral("select t.Teachername, l.modetype, l.fromdate, l.todate from "
                       "teacherattendence l join teachers t on t.teacherid = l.teacherid where "
                       "l.fromdate <= ? and l.todate >= ? order by t.Teachername, l.fromdate"),
        {stored(today), stored(today)}, [](const Recordset& r) {
            return TeacherLeave{r.value(0).toString().trimmed(), r.value(1).toString().trimmed(),
                                dateOf(r.value(2)).value_or(QDate()),
                                dateOf(r.value(3)).value_or(QDate())};
        });
}

void add(Marks& to, const Marks& more)
{
    to.marked += more.marked;
    to.attended += more.attended;
}

} // namespace

qint64 Collection::amount() const
{
    qint64 sum = 0;
    for (const ModeTotal& m : byMode)
        sum += m.amount;
    return sum;
}

int Collection::receipts() const
{
    int sum = 0;
    for (const ModeTotal& m : byMode)
        sum += m.receipts;
    return sum;
}

std::optional<double> Installment::percent() const
{
    // None when nothing fell due, so there is no division by zero.
    if (fellDue <= 0)
        return std::nullopt;
    return 100.0 * double(collected) / double(fellDue);
}

qint64 Fees::fellDue() const
{
    qint64 sum = 0;
    for (const Installment& i : installments)
        sum += i.fellDue;
    return sum;
}

qint64 Fees::collected() const
{
    qint64 sum = 0;
    for (const Installment& i : installments)
        sum += i.collected;
    return sum;
}

int Students::onRolls() const
{
    int sum = 0;
    for (const Roll& r : rolls)
        sum += r.total();
    return sum;
}

std::optional<double> Marks::percent() const
{
    // None for a class or day with no marks.
    if (marked <= 0)
        return std::nullopt;
    return 100.0 * attended / marked;
}

int Attendance::marked() const
{
    // Counts the classes on the rolls that have any mark today.
    return int(std::ranges::count_if(today, [](const ClassDay& c) { return c.today.has_value(); }));
}

std::optional<std::pair<QDate, QDate>> sessionSpan(const QString& session)
{
    // Only the form "four digits-four digits" is read, and the second year is not checked. Year Y
    // gives the first of April of Y to the thirty-first of March of Y+1.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{4})$"));
    const auto m = form.match(session.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int first = m.captured(1).toInt();
    return std::pair{QDate(first, 4, 1), QDate(first + 1, 3, 31)};
}

Result<Fees> fees(const QString& session, const QDate& today)
{
    Fees f;
    // Both the month's collections and the cancellations run from the first of today's month.
    const QDate monthStart(today.year(), today.month(), 1);
    const auto taken = collections(monthStart, today);
    if (!taken)
        return taken.refusal();
    std::tie(f.today, f.month) = *taken;
    const auto all = terms(session);
    if (!all)
        return all.refusal();
    // The condition is built once and shared by owed and largest, so both count the same dues as
    // fallen due.
    const Condition fell = fellDue(*all, today);
    const auto owing = owed(session, fell);
    if (!owing)
        return owing.refusal();
    const auto paid = paidFellDue(session, *all, today);
    if (!paid)
        return paid.refusal();
    f.installments = installments(*all, *owing, *paid);
    f.outstandingByClass = outstandingByClass(*owing);
    auto top = largest(session, fell);
    if (!top)
        return top.refusal();
    f.largest = *top;
    auto gone = cancelled(monthStart, today);
    if (!gone)
        return gone.refusal();
    f.cancelled = *gone;
    return f;
}

namespace
{

Result<Students> studentsOn(const QList<Roll>& onRolls, const QString& session, const QDate& today)
{
    Students s;
    s.rolls = onRolls;
    // Admissions count the students whose record carries the session.
    const auto admitted = Db::number(
        QStringLiteral("select count(*) from studentmaster where session = ?"), {session});
    if (!admitted)
        return admitted.refusal();
    s.admissions = int(*admitted);
    const auto span = sessionSpan(session);
    // A session not in the year form narrows the certificate count to today.
    const QDate from = span ? span->first : today;
    const QDate to = span ? span->second : today;
    const auto tcs =
        Db::number(QStringLiteral("select count(*) from tc where tcdate >= ? and tcdate <= ?"),
                   {stored(from), stored(to)});
    if (!tcs)
        return tcs.refusal();
    s.tcs = int(*tcs);
    // The session comparison is on text, so it takes registrations for this session and any later
    // one; a null admitted counts as not admitted.
    const auto waiting =
        Db::number(QStringLiteral("select count(*) from registration where session >= ? and "
                                  "upper(coalesce(admitted, 'N')) <> 'Y'"),
                   {session});
    if (!waiting)
        return waiting.refusal();
    s.registrationsWaiting = int(*waiting);
    return s;
}

// Declared ahead so that attendance can call it; it is defined below.
Result<Attendance> attendanceOf(const QList<Roll>& onRolls, const QDate& today);

} // namespace

Result<Students> students(const QString& session, const QDate& today)
{
    // Reads the rolls itself; read reads them once and passes them to studentsOn.
    const auto r = rolls(session);
    if (!r)
        return r.refusal();
    return studentsOn(*r, session, today);
}

Result<Attendance> attendance(const QString& session, const QDate& today)
{
    const auto r = rolls(session);
    if (!r)
        return r.refusal();
    return attendanceOf(*r, today);
}

namespace
{

Result<Attendance> attendanceOf(const QList<Roll>& onRolls, const QDate& today)
{
    Attendance a;
    const auto holiday = holidayOn(today);
    if (!holiday)
        return holiday.refusal();
    a.holiday = *holiday;
    const QList<Roll>* r = &onRolls;
    const auto first = firstOfLastDays(today);
    if (!first)
        return first.refusal();
    const QDate monthStart(today.year(), today.month(), 1);
    // One read covers both the month and the last school days by starting at the earlier of the
    // two.
    const QDate from = first->has_value() ? std::min(**first, monthStart) : monthStart;
    const auto marks = marksByDay(from, today);
    if (!marks)
        return marks.refusal();
    QHash<int, Marks> ofToday, ofMonth;
    QMap<QDate, Marks> byDay;
    for (const DayMarks& m : *marks) {
        if (m.day == today)
            add(ofToday[m.classid], m.marks);
        if (m.day >= monthStart)
            add(ofMonth[m.classid], m.marks);
        // Only days from the first of the last school days go into lastDays, and QMap keeps them
        // in date order. Marks of classes not on the rolls still count here.
        if (first->has_value() && m.day >= **first)
            add(byDay[m.day], m.marks);
    }
    for (const Roll& roll : *r) {
        // A class with no marks today keeps none, so it is not counted by marked; its month value
        // defaults to empty marks.
        ClassDay day{roll.classid, roll.classSection, roll.total(), std::nullopt};
        if (ofToday.contains(roll.classid))
            day.today = ofToday.value(roll.classid);
        a.today << day;
        a.month << ClassMonth{roll.classSection, ofMonth.value(roll.classid)};
    }
    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it)
        a.lastDays << SchoolDay{it.key(), it.value()};
    const auto leave = teachersOnLeave(today);
    if (!leave)
        return leave.refusal();
    a.teachersOnLeave = *leave;
    return a;
}

} // namespace

Result<Calendar> calendar(const QString& session, const QDate& today)
{
    Calendar c;
    // A holiday is listed if any part of it falls in the CalendarDays starting today. The window's
    // last day is bound against the starting date, and today against the ending date.
    auto coming = Db::rows(
        QStringLiteral("select holidaytitle, startingdate, endingdate, holiday from holidays "
                       "where startingdate <= ? and endingdate >= ? order by startingdate, "
                       "holidayid"),
        {stored(today.addDays(CalendarDays - 1)), stored(today)}, [](const Recordset& r) {
            return CalendarDay{r.value(0).toString().trimmed(),
                               dateOf(r.value(1)).value_or(QDate()),
                               dateOf(r.value(2)).value_or(QDate()), r.value(3).toInt() != 0};
        });
    if (!coming)
        return coming.refusal();
    c.coming = *coming;
    // A term may be kept under several categories: each test once, on its term's first date.
    auto tests = Db::rows(
        QStringLiteral("select min(e.date1), t.term, cs.class, cs.section, s.subname || "
                       "coalesce(st.subtype, ''), cs.sortorder, t.testid from test t join "
                       "exammaster e on e.examname = t.term and e.session = t.session left join "
                       "classsection cs on cs.classid = t.classid left join subjtype st on "
                       "st.uniqueid = t.subjectid left join subjects s on s.subid = st.subid "
                       "where t.session = ? and e.date1 >= ? and e.date1 <= ? group by "
                       "t.testid, t.term, cs.class, cs.section, s.subname, st.subtype, "
                       "cs.sortorder order by min(e.date1), cs.sortorder, cs.section, t.testid"),
        {session, stored(today), stored(today.addDays(TestDays - 1))}, [](const Recordset& r) {
            return AnnouncedTest{dateOf(r.value(0)).value_or(QDate()), r.value(1).toString(),
                                 classSection(r.value(2), r.value(3)),
                                 r.value(4).toString().trimmed()};
        });
    if (!tests)
        return tests.refusal();
    c.tests = *tests;
    return c;
}

Result<QList<SetupStep>> setupSteps(const QString& session)
{
    // Each step is a count; a zero lists the step with its help page, in the order written. The
    // first failed count ends the check.
    struct Step {
        const char* what;
        const char* page;
        QString sql;
        QVariantList binds;
    };
    const QList<Step> steps{
        {"School details",
         "01-school-details.md",
         QStringLiteral("select count(*) from libdtl where coalesce(libname, '') <> ''"),
         {}},
        {"Classes and sections",
         "02-classes-and-sections.md",
         QStringLiteral("select count(*) from classsection"),
         {}},
        {"Fee heads",
         "04-fee-heads.md",
         QStringLiteral("select count(*) from feeheads where session = ?"),
         {session}},
        {"Installments",
         "05-installments.md",
         QStringLiteral("select count(*) from feebreakup where session = ?"),
         {session}},
        {"Class fees",
         "06-class-fees.md",
         QStringLiteral("select count(*) from classfee where session = ?"),
         {session}},
        {"Admit the students",
         "10-admit-a-student.md",
         QStringLiteral("select count(*)") + OnRolls,
         {session}},
    };
    QList<SetupStep> missing;
    for (const Step& s : steps) {
        const auto n = Db::number(s.sql, s.binds);
        if (!n)
            return n.refusal();
        if (*n == 0)
            missing << SetupStep{QString::fromLatin1(s.what), QString::fromLatin1(s.page)};
    }
    return missing;
}

Result<View> read(const QString& session, const QDate& today)
{
    View v;
    v.session = session;
    v.today = today;
    const auto onRolls = rolls(session);
    if (!onRolls)
        return onRolls.refusal();
    // With nobody on the rolls, only the missing steps are filled in, and fees, students,
    // attendance and calendar stay at their defaults.
    if (onRolls->isEmpty()) {
        auto steps = setupSteps(session);
        if (!steps)
            return steps.refusal();
        v.toSetUp = *steps;
        return v;
    }
    auto f = fees(session, today);
    if (!f)
        return f.refusal();
    v.fees = *f;
    auto s = studentsOn(*onRolls, session, today);
    if (!s)
        return s.refusal();
    v.students = *s;
    auto a = attendanceOf(*onRolls, today);
    if (!a)
        return a.refusal();
    v.attendance = *a;
    auto c = calendar(session, today);
    if (!c)
        return c.refusal();
    v.calendar = *c;
    return v;
}

const QStringList& tables()
{
    // Built once, on the first call, and returned by reference.
    static const QStringList all{
        QStringLiteral("feemast"),       QStringLiteral("feedtl"),
        QStringLiteral("duemast"),       QStringLiteral("duedtl"),
        QStringLiteral("duegenlog"),     QStringLiteral("feebreakup"),
        QStringLiteral("feeheads"),      QStringLiteral("classfee"),
        QStringLiteral("auditlog"),      QStringLiteral("studentmaster"),
        QStringLiteral("studentdetail"), QStringLiteral("classsection"),
        QStringLiteral("registration"),  QStringLiteral("tc"),
        QStringLiteral("atnmast"),       QStringLiteral("atndtl"),
        QStringLiteral("codelist"),      QStringLiteral("teacherattendence"),
        QStringLiteral("teachers"),      QStringLiteral("holidays"),
        QStringLiteral("test"),          QStringLiteral("exammaster"),
        QStringLiteral("subjects"),      QStringLiteral("subjtype"),
        QStringLiteral("libdtl"),
    };
    return all;
}

} // namespace Glance
