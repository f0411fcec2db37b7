/*
 * Generates the dues of an installment. For each charged student it deletes what the last run
 * left, then writes a duemast row when he owes something, duedtl rows per head, and an
 * exemptedfeemast/exemptedfeedtl pair for what his scheme waives. generateInside handles one
 * installment: it takes the next ids, removes old rows, reads the students, class fees, waivers
 * and transport head, and feeds DueWriter, which buffers rows in BatchInsert and numbers them
 * itself. Students without a scheme have their whole-number class fee rows inserted by one
 * set-based statement. The three public functions run this inside Db::save, sharing a Carried so
 * ids and session reads pass from one installment to the next.
 */
#include "fees/Dues.h"

#include "core/Amount.h"
#include "core/AuditLog.h"
#include "core/BatchInsert.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/Progress.h"
#include "fees/FeeMath.h"

#include <QHash>
#include <QList>
#include <QMap>

#include <cmath>

namespace
{

struct ClassFee {
    int headId = 0;
    qint64 amount = 0;
    bool admissionOnly = false;
    bool whole = true; // stored as a whole number: the set-based insert may copy it
};

// transport is the larger of the pickup and drop stoppage fees, or 0 unless both points are known
// stoppages. classId is passed to the inserts as read.
struct Charged {
    QString enrolNo;
    QVariant classId;
    qint64 transport = 0;
};

// Some students of the session (a promotion's class), or none: the scope decides.
using Students = QStringList;

// The students the scope charges: enrolled, placed in the session, no valid receipt for the
// installment (one not cancelled that paid some of it beside its late fee). Binds: session,
// session, installment [, enrolment number(s)].
QString chargedWhere(const DuesScope& s, const Students& some)
{
    // An enrolment number in the scope wins over a list of students; with neither, the whole
    // session is charged.
    QString limit;
    if (!s.enrolNo.isEmpty())
        limit = QStringLiteral(" and sm.enrolno = ?");
    else if (!some.isEmpty())
        limit = QStringLiteral(" and sm.enrolno in (%1)")
                    .arg(QStringList(some.size(), QStringLiteral("?")).join(u','));
    // The query this text ends must name studentmaster sm and studentdetail sd, as both callers
    // here do.
    return QStringLiteral(
               "sd.session = ? and upper(sm.enrolled) = 'Y' and not exists (select 1 from "
               "feemast f where f.enrolno = sm.enrolno and f.session = ? and f.breakupid = ? "
               "and upper(coalesce(f.cancelled, 'N')) <> 'Y' and coalesce(f.total, 0) - "
               "coalesce(f.Latefee, 0) > 0)") +
           limit;
}

QVariantList chargedBinds(const DuesScope& s, const Students& some)
{
    // The order follows chargedWhere's placeholders: session twice, then installment, then the
    // students.
    QVariantList b{s.session, s.session, s.breakupId};
    if (!s.enrolNo.isEmpty())
        b << s.enrolNo;
    else
        for (const QString& e : some)
            b << e;
    return b;
}

Check run(const QString& sql, const QVariantList& binds)
{
    return Db::change(sql, binds);
}

// Removes what the last generation made for the students about to be charged again.
Check removePrevious(const DuesScope& s, const Students& some)
{
    // The charged set is recomputed as a subquery inside each delete, so what is removed matches
    // the students chargedStudents() will read next.
    const QString charged =
        QStringLiteral("select sm.enrolno from studentmaster sm join studentdetail sd on "
                       "sd.enrolno = sm.enrolno where ") +
        chargedWhere(s, some);
    // Session and installment of the outer where come first because %1 puts the subquery after
    // them. dues and exempted have the same placeholders, so all four statements share this list.
    const QVariantList binds = QVariantList{s.session, s.breakupId} + chargedBinds(s, some);
    const QString dues =
        QStringLiteral("select dueid from duemast where session = ? and breakupid = ? and "
                       "enrolno in (%1)")
            .arg(charged);
    const QString exempted =
        QStringLiteral("select exemptid from exemptedfeemast where session = ? and breakupid = "
                       "? and enrolno in (%1)")
            .arg(charged);
    // Detail rows must go before their masters: their deletes find the ids through duemast and
    // exemptedfeemast, which would find nothing once the masters were gone.
    const QStringList statements{
        QStringLiteral("delete from duedtl where dueid in (%1)").arg(dues),
        QStringLiteral("delete from duemast where dueid in (%1)").arg(dues),
        QStringLiteral("delete from exemptedfeedtl where exemptid in (%1)").arg(exempted),
        QStringLiteral("delete from exemptedfeemast where exemptid in (%1)").arg(exempted),
    };
    for (const QString& sql : statements) {
        if (auto failed = run(sql, binds))
            return failed;
    }
    return {};
}

Result<QList<Charged>> chargedStudents(const DuesScope& s, const Students& some)
{
    // Sorted by enrolment number, which is the order dues are numbered in within each group of
    // generateInside.
    return Db::rows(
        QStringLiteral(
            "select sm.enrolno, sd.classid, case when s1.stoppageno is null or s2.stoppageno is "
            "null then 0 when coalesce(s1.fee, 0) > coalesce(s2.fee, 0) then coalesce(s1.fee, "
            "0) else coalesce(s2.fee, 0) end from studentmaster sm join studentdetail sd on "
            "sd.enrolno = sm.enrolno left join stoppagemaster s1 on s1.stoppageno = "
            "sm.pickuppoint left join stoppagemaster s2 on s2.stoppageno = sm.droppoint where ") +
            chargedWhere(s, some) + QStringLiteral(" order by sm.enrolno"),
        chargedBinds(s, some), [](const Recordset& r) {
            return Charged{r.value(0).toString(), r.value(1), r.value(2).toLongLong()};
        });
}

// Class fees of the installment per class-section, heads in their order.
Result<QHash<int, QList<ClassFee>>> classFees(const DuesScope& s)
{
    // Transport heads are left out of class fees; transport is charged per student from his
    // stoppages.
    QString sql = QStringLiteral(
        "select cf.classid, cf.feeheadid, cf.amount, fh.admissionfee from classfee cf join "
        "feeheads fh on fh.feeheadid = cf.feeheadid where cf.session = ? and cf.breakupid = ? "
        "and upper(coalesce(fh.transportfee, 'N')) <> 'Y'");
    QVariantList binds{s.session, s.breakupId};
    // With one student, only his class's fees are read; otherwise every class of the installment.
    if (!s.enrolNo.isEmpty()) {
        // One student (an admission): his class alone.
        sql += QStringLiteral(" and cf.classid in (select classid from studentdetail where "
                              "enrolno = ? and session = ?)");
        binds << s.enrolNo << s.session;
    }
    const auto rows = Db::records(
        sql + QStringLiteral(" order by cf.classid, fh.sortorder, fh.feeheadid"), binds);
    if (!rows)
        return rows.refusal();
    QHash<int, QList<ClassFee>> fees;
    for (const QVariantList& r : *rows) {
        const QString admission = r.value(3).toString().toUpper();
        // classFeesBySet's statement also matches only 'N' or 'Y', so the set insert skips the
        // same heads.
        if (admission != u"N" && admission != u"Y")
            continue; // neither flag: never charged
        // whole compares the stored value with its floor: 1200.0 is whole, while 1200.5 is not and
        // goes row by row through student().
        const double stored = r.value(2).toDouble();
        fees[r.value(0).toInt()].append({r.value(1).toInt(), Amount::rupees(stored),
                                         admission == u"Y", stored == std::floor(stored)});
    }
    return fees;
}

// Percentage waived per student and head, from the scheme each holds for the session.
Result<QHash<QString, QHash<int, double>>> waivers(const DuesScope& s)
{
    QString sql = QStringLiteral("select ef.enrolno, d.feeheadid, d.exemptamt from exemptfee ef "
                                 "join exemptschdtl d on d.schemeid = ef.schemeid where "
                                 "ef.session = ?");
    QVariantList binds{s.session};
    if (!s.enrolNo.isEmpty()) {
        sql += QStringLiteral(" and ef.enrolno = ?");
        binds << s.enrolNo;
    }
    const auto rows = Db::records(sql, binds);
    if (!rows)
        return rows.refusal();
    QHash<QString, QHash<int, double>> all;
    for (const QVariantList& r : *rows) {
        // Keys are upper-cased enrolment numbers, matching the toUpper() lookups in
        // generateInside.
        auto& heads = all[r.value(0).toString().toUpper()];
        const int head = r.value(1).toInt();
        if (!heads.contains(head)) // the first row of a head counts
            heads.insert(head, r.value(2).toDouble());
    }
    return all;
}

class DueWriter
{
public:
    // Each written due or waiver takes the next number and advances it, so one writer's dues are
    // consecutive from nextDue. classFeesBySet relies on this.
    DueWriter(const DuesScope& scope, qint64 nextDue, qint64 nextExempt)
        : m_scope(scope), m_nextDue(nextDue), m_nextExempt(nextExempt)
    {
    }

    // A student's due; with classFeesBySet, the detail rows of his class fees are left to
    // classFeesBySet() and only his transport row is written here.
    Check student(const Charged& st, const QList<ClassFee>& fees, int transportHead,
                  const QHash<int, double>& pct, bool classFeesBySet)
    {
        // A student is admitted in the session when the first nine characters of his enrolment
        // number equal the session, compared without case. Admission-only heads go to him alone.
        const bool admittedNow =
            st.enrolNo.left(9).compare(m_scope.session, Qt::CaseInsensitive) == 0;
        // m_heads holds only the current student's lines, which write() then sums and writes.
        m_heads.clear();
        for (const ClassFee& f : fees) {
            if (!f.admissionOnly || admittedNow)
                charge(f.headId, f.amount, pct, classFeesBySet && f.whole);
        }
        // Transport needs both a positive fee and a transport head for the session. It is never
        // done by set, because classFeesBySet reads classfee only.
        if (st.transport > 0 && transportHead > 0)
            charge(transportHead, st.transport, pct, false);
        return write(st);
    }

    // The class fee rows of the dues from firstDue on, in one statement: the same heads and
    // amounts student() charged them (no waiver, amount above 0, admission-only heads only to
    // those admitted in the session). A fraction, which must be rounded, is student()'s.
    Check classFeesBySet(qint64 firstDue)
    {
        // If no due was numbered since firstDue, there are no rows to copy.
        if (firstDue >= m_nextDue)
            return {};
        // The duemast rows must be in the table before the statement joins on them. Only m_dueMast
        // is flushed; the detail buffers wait for finish(). The id range firstDue..m_nextDue-1
        // covers only the dues numbered from firstDue on.
        if (auto failed = m_dueMast.flush())
            return failed;
        // The new dues are read first, whatever a planner without fresh statistics would
        // guess about the rows just inserted.
        return run(
            QStringLiteral(
                "insert into duedtl (dueid, feeheadid, amount) with d as materialized "
                "(select dueid, classid, enrolno from duemast where dueid between ? and ?) "
                "select d.dueid, cf.feeheadid, cf.amount from d join classfee cf on "
                "cf.classid = d.classid join feeheads fh on fh.feeheadid = cf.feeheadid "
                "where cf.session = ? and cf.breakupid = ? and cf.amount > 0 and cf.amount = "
                "cast(cf.amount as integer) and "
                "upper(coalesce(fh.transportfee, 'N')) <> 'Y' and (upper(fh.admissionfee) "
                "= 'N' or (upper(fh.admissionfee) = 'Y' and substr(d.enrolno, 1, 9) = ?))"),
            {firstDue, m_nextDue - 1, m_scope.session, m_scope.breakupId, m_scope.session});
    }

    qint64 nextDue() const { return m_nextDue; }
    qint64 nextExempt() const { return m_nextExempt; }

    Check finish()
    {
        // Masters are flushed before their details, and the first failure stops the rest.
        for (BatchInsert* b : {&m_dueMast, &m_dueDtl, &m_exMast, &m_exDtl}) {
            if (auto failed = b->flush())
                return failed;
        }
        return {};
    }

private:
    // One charged head of the current student. net is what he owes after the waiver, and waived is
    // what his scheme takes off.
    struct Line {
        int head;
        qint64 net;
        qint64 waived;
        bool bySet; // its detail row is written by classFeesBySet()
    };

    void charge(int head, qint64 amount, const QHash<int, double>& pct, bool bySet)
    {
        // Amounts of zero or less are not charged and take no waiver.
        if (amount <= 0)
            return;
        // FeeMath::waiver gets the head's percentage, which is 0 when the scheme has none for it.
        // net is the remainder, so net plus waived always equals amount.
        const qint64 waived = FeeMath::waiver(amount, pct.value(head, 0.0));
        m_heads.append({head, amount - waived, waived, bySet});
    }

    Check write(const Charged& st)
    {
        qint64 total = 0;
        qint64 waivedTotal = 0;
        for (const Line& l : m_heads) {
            total += l.net;
            waivedTotal += l.waived;
        }
        // A due is written only when something is owed after waivers. A student waived in full
        // gets no duemast row but still gets his exemption below.
        if (total > 0) {
            const qint64 id = m_nextDue++;
            if (auto failed = m_dueMast.add(
                    {id, m_scope.session, st.classId, st.enrolNo, m_scope.breakupId, total}))
                return failed;
            for (const Line& l : m_heads) {
                // By-set lines count in the total, but their duedtl rows come from classFeesBySet.
                if (l.net <= 0 || l.bySet)
                    continue;
                if (auto failed = m_dueDtl.add({id, l.head, l.net}))
                    return failed;
            }
        }
        // Waivers take their own number, whether or not a due was written.
        if (waivedTotal > 0) {
            const qint64 id = m_nextExempt++;
            if (auto failed =
                    m_exMast.add({id, st.enrolNo, st.classId, m_scope.session, m_scope.breakupId}))
                return failed;
            for (const Line& l : m_heads) {
                if (l.waived <= 0)
                    continue;
                if (auto failed = m_exDtl.add({id, l.head, l.waived}))
                    return failed;
            }
        }
        return {};
    }

    // Holds a reference, so the scope must outlive the writer, as it does in generateInside.
    const DuesScope& m_scope;
    qint64 m_nextDue;
    qint64 m_nextExempt;
    QList<Line> m_heads;
    BatchInsert m_dueMast{QStringLiteral("duemast"),
                          {QStringLiteral("dueid"), QStringLiteral("session"),
                           QStringLiteral("classid"), QStringLiteral("enrolno"),
                           QStringLiteral("breakupid"), QStringLiteral("total")}};
    BatchInsert m_dueDtl{
        QStringLiteral("duedtl"),
        {QStringLiteral("dueid"), QStringLiteral("feeheadid"), QStringLiteral("amount")}};
    BatchInsert m_exMast{QStringLiteral("exemptedfeemast"),
                         {QStringLiteral("exemptid"), QStringLiteral("enrolno"),
                          QStringLiteral("classid"), QStringLiteral("session"),
                          QStringLiteral("breakupid")}};
    BatchInsert m_exDtl{
        QStringLiteral("exemptedfeedtl"),
        {QStringLiteral("exemptid"), QStringLiteral("feeheadid"), QStringLiteral("amount")}};
};

// What one save generating several installments reads once: the next numbers, carried on from
// the installment before, and the session's waivers and transport head. On a server each read
// saved is a round trip.
struct Carried {
    // Unset until read from the table; afterwards, the next numbers left by the previous
    // installment's writer.
    std::optional<qint64> nextDue;
    std::optional<qint64> nextExempt;
    QString session; // the session and student (if one) of the reads below
    QString enrolNo;
    // Set by readSession, and reused while the session and student stay the same.
    std::optional<QHash<QString, QHash<int, double>>> waivers;
    std::optional<QVariant> transport;
};

Check readSession(const DuesScope& scope, Carried& c)
{
    // A later installment of the same session and student reuses both reads; a change of either
    // reads them again.
    if (c.waivers && c.session == scope.session && c.enrolNo == scope.enrolNo)
        return {};
    const auto pct = waivers(scope);
    if (!pct)
        return pct.check();
    // Takes the session's first transport head by sort order.
    const auto transport =
        Db::value(QStringLiteral("select feeheadid from feeheads where session = ? and "
                                 "upper(transportfee) = 'Y' order by sortorder, feeheadid"),
                  {scope.session});
    if (!transport)
        return transport.check();
    c.session = scope.session;
    c.enrolNo = scope.enrolNo;
    c.waivers = *pct;
    c.transport = *transport;
    return {};
}

// some limits the run to a list of students, and scope.enrolNo to one. Carried takes the writer's
// next numbers only when the whole run succeeds.
Check generateInside(const DuesScope& scope, Carried& carried, const Students& some = {},
                     const Progress& progress = {})
{
    // Taken before the old rows go, so a rebuilt due never takes a number just given up.
    if (!carried.nextDue) {
        const auto next = Db::nextId(QStringLiteral("duemast"), QStringLiteral("dueid"));
        if (!next)
            return next.check();
        carried.nextDue = *next;
    }
    if (!carried.nextExempt) {
        const auto next = Db::nextId(QStringLiteral("exemptedfeemast"), QStringLiteral("exemptid"));
        if (!next)
            return next.check();
        carried.nextExempt = *next;
    }
    // nextDue is also the first due of this run, which classFeesBySet needs as its lower bound.
    const auto nextDue = carried.nextDue;
    const auto nextExempt = carried.nextExempt;
    if (auto failed = removePrevious(scope, some))
        return failed;
    const auto students = chargedStudents(scope, some);
    if (!students)
        return students.check();
    const auto fees = classFees(scope);
    if (!fees)
        return fees.check();
    if (auto failed = readSession(scope, carried))
        return failed;
    const auto& pct = carried.waivers;
    const auto& transport = carried.transport;

    DueWriter writer(scope, *nextDue, *nextExempt);
    // static so the lambda can return a reference to it. A class with no fees for the installment
    // is charged transport only.
    static const QList<ClassFee> none;
    static const QHash<int, double> noWaiver;
    const auto classFeesOf = [&](const Charged& st) -> const QList<ClassFee>& {
        const auto it = fees->constFind(st.classId.toInt());
        return it == fees->constEnd() ? none : *it;
    };
    const qint64 total = students->size();
    qint64 done = 0;
    // Step 0 is reported before any write, so a run can be cancelled at once.
    if (!progress.step(done, total))
        return Progress::cancelled();
    // Students without a scheme first: their class fee rows are one statement. Those with
    // one are written row by row, waiver beside.
    QList<const Charged*> withScheme;
    for (const Charged& st : *students) {
        if (pct->contains(st.enrolNo.toUpper())) {
            withScheme << &st;
            continue;
        }
        // With no waiver and bySet asked, his whole-number class fee rows are left to
        // classFeesBySet.
        if (auto failed = writer.student(st, classFeesOf(st), transport->toInt(), noWaiver, true))
            return failed;
        if (!progress.step(++done, total))
            return Progress::cancelled();
    }
    // This must come after every student without a scheme and before any with one, so the due id
    // range holds only dues whose class fee rows the set statement may write.
    if (auto failed = writer.classFeesBySet(*nextDue))
        return failed;
    for (const Charged* st : std::as_const(withScheme)) {
        // Each of these is written row by row with his own percentages, and none by set.
        if (auto failed = writer.student(*st, classFeesOf(*st), transport->toInt(),
                                         pct->value(st->enrolNo.toUpper()), false))
            return failed;
        if (!progress.step(++done, total))
            return Progress::cancelled();
    }
    if (auto failed = writer.finish())
        return failed;
    // The next installment in the same save continues this numbering.
    carried.nextDue = writer.nextDue();
    carried.nextExempt = writer.nextExempt();
    return {};
}

} // namespace

// Generates one installment for the scope inside Db::save. A failure or a cancel returns before
// the audit record is written.
Check GenerateDues(const DuesScope& scope, const Progress& progress)
{
    return Db::save([&]() -> Check {
        Carried carried;
        if (auto failed = generateInside(scope, carried, {}, progress))
            return failed;
        if (auto failed = AuditLog::record({AuditLog::Kind::DuesGenerated, 0, 0, scope.enrolNo, 0,
                                            QStringLiteral("Session %1, installment %2")
                                                .arg(scope.session)
                                                .arg(scope.breakupId)}))
            return failed;
        return {};
    });
}

Check GenerateDuesForStudent(const QString& enrolNo)
{
    return Db::save([&]() -> Check {
        // Finds every installment he has a due for, plus each one logged for everybody (empty
        // enrolno) in his current session, else his session. union drops repeats.
        const auto rows = Db::records(
            QStringLiteral(
                "select session, breakupid from duemast where enrolno = ? union select l.session, "
                "l.breakupid from duegenlog l join studentmaster sm on l.session = "
                "coalesce(sm.currentsession, sm.session) where sm.enrolno = ? and l.enrolno = ''"),
            {enrolNo, enrolNo});
        if (!rows)
            return rows.check();
        Carried carried;
        // Each installment is rebuilt for him alone, and the shared Carried keeps the numbering
        // running.
        for (const QVariantList& r : *rows) {
            if (auto failed =
                    generateInside({r.value(0).toString(), r.value(1).toInt(), enrolNo}, carried))
                return failed;
        }
        if (auto failed = AuditLog::record({AuditLog::Kind::DuesGenerated, 0, 0, enrolNo, 0,
                                            QStringLiteral("The student's dues rebuilt")}))
            return failed;
        return {};
    });
}

Check GenerateDuesForStudents(const QStringList& enrolNos)
{
    return Db::save([&]() -> Check {
        // Which of the students each installment rebuilds, as GenerateDuesForStudent would.
        QMap<std::pair<QString, int>, QStringList> installments;
        constexpr qsizetype Chunk = 500; // bound values per statement stay few
        for (qsizetype from = 0; from < enrolNos.size(); from += Chunk) {
            const QStringList part = enrolNos.mid(from, Chunk);
            // One '?' per student in the chunk. The binds are passed twice because %1 appears
            // twice in the query.
            const QString in = QStringList(part.size(), QStringLiteral("?")).join(u',');
            QVariantList binds;
            for (const QString& e : part)
                binds << e;
            const auto rows = Db::records(
                QStringLiteral("select enrolno, session, breakupid from duemast where enrolno in "
                               "(%1) union select sm.enrolno, l.session, l.breakupid from "
                               "duegenlog l join studentmaster sm on l.session = "
                               "coalesce(sm.currentsession, sm.session) where sm.enrolno in (%1) "
                               "and l.enrolno = ''")
                    .arg(in),
                binds + binds);
            if (!rows)
                return rows.check();
            for (const QVariantList& r : *rows) {
                // Groups the students by session and installment, with each student once per
                // group, compared without case.
                QStringList& who = installments[{r.value(1).toString(), r.value(2).toInt()}];
                if (!who.contains(r.value(0).toString(), Qt::CaseInsensitive))
                    who << r.value(0).toString();
            }
        }
        Carried carried;
        for (auto it = installments.cbegin(); it != installments.cend(); ++it) {
            // Each generation takes at most Chunk students, so chargedWhere's in list stays within
            // the bound.
            for (qsizetype from = 0; from < it.value().size(); from += Chunk) {
                if (auto failed = generateInside({it.key().first, it.key().second, QString()},
                                                 carried, it.value().mid(from, Chunk)))
                    return failed;
            }
        }
        return {};
    });
}
