/*
 * Checks every figure from Glance (fees, students, attendance, the calendar and the whole read)
 * against an independent SQL query over the same database. initTestCase builds a sample school
 * once and adds payments, a late due generation, a cancellation, a leaving certificate,
 * registrations, attendance marks and calendar rows, and every slot reads that shared state. Qt
 * runs the slots in declaration order, and that order matters. The attendance slot removes the
 * sports week and puts it back for the teachers slot. The failed-read slot must run before the
 * empty-school slot, because the empty-school slot destroys the shared database.
 */
#include "TestDb.h"
#include "WholeDue.h"

#include "core/DbRows.h"
#include "core/Globals.h"
#include "fees/DueGeneration.h"
#include "fees/FeeDeposit.h"
#include "fees/Receipts.h"
#include "reports/Glance.h"
#include "tools/SampleSchool.h"

#include <QMap>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

// Every figure of the school at a glance, read from a sample school, against the same figure
// worked out here in SQL of its own.
namespace
{

// Every query and Glance call below is bound to this session.
const QString Session = SampleSchool::CurrentSession;
// A Friday: July's attendance is marked up to it; the second installment fell due on the 20th.
const QDate Today(2026, 7, 31);

// Renders dates in the ISO form the SQL here compares as text, so textual order and date order
// agree.
QString iso(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// The day a student's due of an installment falls due: his own generation's, else the
// installment's generation's, else the installment's.
QString dueDay(const QString& row)
{
    // %1 is the alias of a row with session, breakupid and enrolno columns. coalesce keeps the
    // first non-null of three lookups: a generation made for this student alone, a generation for
    // the whole installment (empty enrolno), and the installment's own date. m_late has the first
    // kind of row, so his second due falls after Today while the other students fall back to the
    // installment-wide date.
    return QStringLiteral(
               "coalesce((select g.duedate from duegenlog g where g.session = %1.session and "
               "g.breakupid = %1.breakupid and g.enrolno = %1.enrolno), (select g.duedate from "
               "duegenlog g where g.session = %1.session and g.breakupid = %1.breakupid and "
               "g.enrolno = ''), (select b.duedate from feebreakup b where b.breakupid = "
               "%1.breakupid))")
        .arg(row);
}

} // namespace

// Slots share one database built in initTestCase, and several slots change it, so each one relies
// on the slots run before it.
class TestGlance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void collectionIsValidReceiptsByMode();
    void installmentsCompareCollectedWithWhatFellDue();
    void outstandingIsWhatFellDueAndIsOwed();
    void cancelledThisMonthComeFromTheLog();
    void rollsCountBoysAndGirlsStillOnThem();
    void admissionsCertificatesAndRegistrations();
    void attendanceTodayMonthAndLastSchoolDays();
    void teachersOnLeaveAndTheDaysAhead();
    // Declared before the empty-school slot so that it still finds the full sample school.
    void failedReadRefusesTheView();
    // Resets the shared database, so it must stay the last slot.
    void emptySchoolSaysWhatToSetUpFirst();

private:
    // Returns the first value of a query as an integer. A null result, such as a sum over no rows,
    // converts to 0.
    qint64 number(const QString& sql, const QVariantList& binds = {}) const
    {
        return m_db->value(sql, binds).toLongLong();
    }
    // Deposits a student's whole due on one installment in the given mode and on the given day.
    void pay(const QString& enrolNo, int breakupId, PayMode::Mode mode, const QDate& on);

    // Owns the test database for the whole run. The library calls take no handle and read whatever
    // database this object provides.
    std::unique_ptr<TestDb> m_db;
    // Installment ids in the order FeeDeposit returns them. Index i is compared with
    // fees->installments[i], so both lists must share that order.
    QList<int> m_terms;
    QString m_late;         // a student whose second installment falls due after the day
    QString m_left;         // a student who left with a certificate
    // Receipt number and year of the cancelled receipt, filled in initTestCase.
    Receipts::Key m_gone{}; // a receipt cancelled
};

void TestGlance::pay(const QString& enrolNo, int breakupId, PayMode::Mode mode, const QDate& on)
{
    // A failed QVERIFY here returns only from pay, and initTestCase carries on after recording the
    // failure.
    auto p = wholeDuePayment(Session, enrolNo, breakupId, on);
    QVERIFY(p);
    p->mode = mode;
    // Only UPI payments carry a reference here.
    if (mode == PayMode::Mode::Upi)
        p->reference = QStringLiteral("412345678901");
    // The result is true on success. refusal() is read only when the deposit failed.
    const auto stored = FeeDeposit::deposit(*p, on);
    QVERIFY2(stored, stored ? "" : qPrintable(stored.refusal().message));
}

void TestGlance::initTestCase()
{
    // Must exist before the sample school is built, since the building writes into it.
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->ok());
    // Check is empty on success and carries a message on failure, hence the negated test.
    const Check built = SampleSchool::build({60, 11});
    QVERIFY2(!built, built ? qPrintable(built->message) : "");
    // Keeps any code that reads the global current session in step with Session.
    globals().CurrentSession = Session;
    const auto terms = FeeDeposit::installments(Session);
    // At least two installments are needed because m_terms[1] is used throughout.
    QVERIFY(terms && terms->size() >= 2);
    for (const auto& t : *terms)
        m_terms << t.id;
    const auto students = DueGeneration::enrolNumbers(Session);
    // Students at indices 0 to 4 each get a distinct role below.
    QVERIFY(students && students->size() > 10);

    // Paid today in cash and by UPI, a part of it on the second installment.
    pay(students->at(0), m_terms[1], PayMode::Mode::Cash, Today);
    pay(students->at(1), m_terms[1], PayMode::Mode::Upi, Today);
    // This receipt, three days back, is the one cancelled below. The month is left with only
    // today's two receipts.
    pay(students->at(2), m_terms[1], PayMode::Mode::Cash, Today.addDays(-3));
    // One student's second installment was generated for him alone, due after the day.
    m_late = students->at(3);
    // This per-student row wins the first branch of dueDay. His second installment therefore falls
    // due after Today but before the later day read in the installments test.
    m_db->exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) values "
               "(?, ?, '2026-07-25', '2026-08-20', ?)",
               {Session, m_terms[1], m_late});
    // A cancellation, dated by the log on the day it is made.
    const QDate earlier = Today.addDays(-3);
    // Takes the lowest receipt number issued that day.
    const auto r =
        m_db->value("select min(ReceiptNo) from feemast where receiptdt = ?", {iso(earlier)});
    // A receipt is keyed by number and year, so the year is read from the same receipt.
    m_gone = {r.toLongLong(), int(number("select Year from feemast where ReceiptNo = ? and "
                                         "receiptdt = ?",
                                         {r, iso(earlier)}))};
    // cancel returns an empty value on success, like Check.
    QVERIFY(!Receipts::cancel(m_gone, QStringLiteral("WRONG STUDENT")));

    // A student gone with a certificate this session.
    m_left = students->at(4);
    // The 'N' flag takes him off the rolls, while his studentdetail row stays, which the rolls
    // test relies on.
    m_db->exec("update studentmaster set enrolled = 'N' where enrolno = ?", {m_left});
    m_db->exec("insert into tc (tcdate, enrolno, name) values ('2026-07-10', ?, 'LEFT')", {m_left});
    // This certificate is dated outside the session, so students->tcs must stay at one.
    m_db->exec("insert into tc (tcdate, enrolno, name) values ('2026-03-10', 'OLD', 'OLD')");
    // Registrations waiting: this session, the next, and one of last session not counted.
    m_db->exec("insert into registration (receiptno, session, registrationno, applicantfname, "
               "admitted) values (9001, ?, 'X/1', 'A', 'N'), (9002, '2027-2028', 'X/2', 'B', "
               "null), (9003, '2025-2026', 'X/3', 'C', 'N')",
               {Session});

    // Attendance: a half-day code and a day of leave today; one class not yet marked; a day
    // that became a holiday after it was marked.
    m_db->exec("insert into codelist (codeid, name, alias, permanent, charge) values "
               "(90, 'HALF DAY', 'H', 'N', 0.5)");
    // The lowest class marked today receives the half-day and leave marks below.
    const auto firstClass =
        m_db->value("select min(classid) from atnmast where atndt = ?", {iso(Today)});
    const auto dayRow = m_db->value("select atnid from atnmast where classid = ? and atndt = ?",
                                    {firstClass, iso(Today)});
    // The test's own sum counts an H mark as 1 − 0.5 = 0.5 present.
    m_db->exec("update atndtl set alias = 'H' where atnid = ? and enrolno = (select "
               "min(enrolno) from atndtl where atnid = ?)",
               {dayRow, dayRow});
    // The test's own sum takes a whole day off for an L mark.
    m_db->exec("update atndtl set alias = 'L' where atnid = ? and enrolno = (select "
               "max(enrolno) from atndtl where atnid = ?)",
               {dayRow, dayRow});
    // The highest class marked today loses its marks. It must differ from firstClass so the half
    // day and leave stay in the counts.
    const auto unmarked =
        m_db->value("select max(classid) from atnmast where atndt = ?", {iso(Today)});
    QVERIFY(unmarked != firstClass);
    // The atnmast row stays but has no detail rows, so Glance should report no marks today for
    // that class.
    m_db->exec("delete from atndtl where atnid = (select atnid from atnmast where classid = ? "
               "and atndt = ?)",
               {unmarked, iso(Today)});
    // The rain holiday falls on a marked day, which every day query must then skip. The sports
    // week has holiday = 0, an event that spans Today. Of the two later holidays, only the first
    // starts inside the fortnight the calendar test reads.
    m_db->exec("insert into holidays (holidaytitle, startingdate, endingdate, session, holiday) "
               "values ('RAIN', '2026-07-15', '2026-07-15', ?, 1), ('SPORTS WEEK', "
               "'2026-07-29', '2026-08-01', ?, 0), ('FOUNDERS DAY', '2026-08-13', "
               "'2026-08-13', ?, 1), ('INDEPENDENCE DAY', '2026-08-15', '2026-08-15', ?, 1)",
               {Session, Session, Session, Session});
    // Sports week is an event: its marks are no school days, as the month grid counts them.
}

// Today's and the month's collections must match uncancelled receipts summed per payment mode.
void TestGlance::collectionIsValidReceiptsByMode()
{
    const auto fees = Glance::fees(Session, Today);
    QVERIFY(fees);
    // Sums and counts uncancelled receipts from `from` through Today for each stored mode. Modes
    // with no receipt are left out, so Glance must omit them too.
    const auto expected = [&](const QDate& from) {
        QMap<QString, std::pair<qint64, int>> byMode;
        for (const char* mode : {"cash", "cheque", "upi"}) {
            const qint64 amount = number("select coalesce(sum(total), 0) from feemast where "
                                         "receiptdt between ? and ? and cancelled = 'N' and "
                                         "paymode = ?",
                                         {iso(from), iso(Today), mode});
            const int count = int(number("select count(*) from feemast where receiptdt between "
                                         "? and ? and cancelled = 'N' and paymode = ?",
                                         {iso(from), iso(Today), mode}));
            if (count)
                byMode.insert(PayMode::name(PayMode::stored(mode, false)), {amount, count});
        }
        return byMode;
    };
    // Reshapes Glance's list into the same map, so QCOMPARE checks modes, amounts and counts
    // together.
    const auto got = [](const Glance::Collection& c) {
        QMap<QString, std::pair<qint64, int>> byMode;
        for (const auto& m : c.byMode)
            byMode.insert(m.mode, {m.amount, m.receipts});
        return byMode;
    };
    QCOMPARE(got(fees->today), expected(Today));
    QCOMPARE(got(fees->month), expected(QDate(2026, 7, 1)));
    // Today's cash and UPI receipts; the month's third was cancelled.
    QCOMPARE(fees->today.receipts(), 2);
    // Two modes appear today: cash and UPI.
    QCOMPARE(fees->today.byMode.size(), 2);
    QCOMPARE(fees->month.receipts(), 2);
}

// Each installment's collected and fallen-due amounts are rebuilt from dues and receipts whose due
// day is before Today.
void TestGlance::installmentsCompareCollectedWithWhatFellDue()
{
    const auto fees = Glance::fees(Session, Today);
    QVERIFY(fees);
    QCOMPARE(fees->installments.size(), m_terms.size());
    for (int i = 0; i < m_terms.size(); ++i) {
        const QVariantList b{Session, m_terms[i], iso(Today)};
        // What is still owed on dues whose due day is strictly before Today. A due falling on
        // Today itself has not yet fallen due.
        const qint64 owed = number("select coalesce(sum(dd.amount), 0) from duedtl dd join "
                                   "duemast dm on dm.dueid = dd.dueid where dm.session = ? and "
                                   "dm.breakupid = ? and " +
                                       dueDay("dm") + " < ?",
                                   b);
        // Uncancelled collections on the same installment, taken only from students whose due has
        // fallen.
        const qint64 paid = number("select coalesce(sum(fd.amount), 0) from feedtl fd join "
                                   "feemast fm on fm.ReceiptNo = fd.receiptno and fm.Year = "
                                   "fd.year where fm.Session = ? and fm.breakupid = ? and "
                                   "fm.cancelled = 'N' and " +
                                       dueDay("fm") + " < ?",
                                   b);
        const auto& got = fees->installments[i];
        QCOMPARE(got.collected, paid);
        // duedtl is taken as the balance still owed, so collections are added back. For example,
        // 100 still owed plus 400 collected gives 500 fallen due and 80 percent.
        QCOMPARE(got.fellDue, owed + paid);
    }
    // The first installment: most of it paid; the second fell due, little of it paid; the rest
    // not yet due.
    QVERIFY(*fees->installments[0].percent() > 50);
    QVERIFY(*fees->installments[1].percent() < 10);
    QVERIFY(fees->installments[1].fellDue > 0);
    for (int i = 2; i < m_terms.size(); ++i)
        QVERIFY(!fees->installments[i].percent());
    // The student whose own due date is later owes nothing fallen due on the second.
    const qint64 his = number("select sum(total) from duemast where enrolno = ? and breakupid = ?",
                              {m_late, m_terms[1]});
    QVERIFY(his > 0);
    // Read on a day past his own due date.
    const auto before = Glance::fees(Session, QDate(2026, 8, 21));
    QVERIFY(before);
    // Every other student's second due had already fallen by Today, so the rise is his due alone.
    const qint64 secondLater = before->installments[1].fellDue - fees->installments[1].fellDue;
    QCOMPARE(secondLater, his);
}

// Outstanding per class and the largest balances must match dues fallen before Today.
void TestGlance::outstandingIsWhatFellDueAndIsOwed()
{
    const auto fees = Glance::fees(Session, Today);
    QVERIFY(fees);
    // Per class, as the students sit this session.
    const auto rows = Db::records(
        "select cs.class, sum(dd.amount) from duemast dm join duedtl dd on dd.dueid = dm.dueid "
        "join studentdetail sd on sd.enrolno = dm.enrolno and sd.session = dm.session join "
        "classsection cs on cs.classid = sd.classid where dm.session = ? and " +
            dueDay("dm") + " < ? group by cs.class",
        {Session, iso(Today)});
    QVERIFY(rows);
    QMap<QString, qint64> expected, got;
    for (const auto& r : *rows)
        if (r.value(1).toLongLong() != 0)
            expected.insert(r.value(0).toString(), r.value(1).toLongLong());
    for (const auto& c : fees->outstandingByClass)
        got.insert(c.cls, c.amount);
    QCOMPARE(got, expected);
    // In class order.
    QStringList order;
    for (const auto& c : fees->outstandingByClass)
        order << c.cls;
    // A class sorts by the lowest sortorder among its sections. The classes Glance lists are
    // filtered from this order and must appear in it.
    const auto classes = Db::texts("select class from classsection group by class order by "
                                   "min(sortorder)");
    QVERIFY(classes);
    QStringList inOrder;
    for (const QString& c : *classes)
        if (order.contains(c))
            inOrder << c;
    QCOMPARE(order, inOrder);

    // The twenty largest balances, largest first, with the phone to call.
    const auto top = Db::records(
        "select dm.enrolno, sum(dd.amount) from duemast dm join duedtl dd on dd.dueid = "
        "dm.dueid where dm.session = ? and " +
            dueDay("dm") + " < ? group by dm.enrolno order by 2 desc, 1 limit 20",
        {Session, iso(Today)});
    QVERIFY(top);
    QCOMPARE(fees->largest.size(), top->size());
    for (int i = 0; i < top->size(); ++i) {
        QCOMPARE(fees->largest[i].enrolNo, top->at(i).value(0).toString());
        QCOMPARE(fees->largest[i].amount, top->at(i).value(1).toLongLong());
    }
    const auto& first = fees->largest.first();
    // The phone shown is the fphone column of studentmaster.
    QCOMPARE(first.phone,
             m_db->value("select fphone from studentmaster where enrolno = ?", {first.enrolNo})
                 .toString());
    QVERIFY(!first.classSection.isEmpty());
    QVERIFY(!first.name.isEmpty());
}

// The cancellation's audit entry is stamped by the real clock, not by Today.
void TestGlance::cancelledThisMonthComeFromTheLog()
{
    // The log dates the cancellation by the clock, so the month is this one.
    const QDate now = QDate::currentDate();
    const auto fees = Glance::fees(Session, now);
    QVERIFY(fees);
    // Counts cancellations logged from the first of the current month.
    const qint64 expected =
        number("select count(*) from auditlog where kind = 'RECEIPT CANCELLED' and loggedat >= ?",
               {iso(QDate(now.year(), now.month(), 1))});
    QCOMPARE(fees->cancelled.size(), expected);
    // The receipt cancelled in initTestCase must appear with its reason and a positive amount.
    QVERIFY(std::ranges::any_of(fees->cancelled, [&](const Glance::Cancelled& c) {
        return c.receiptNo == m_gone.receiptNo && c.year == m_gone.year &&
               c.reason == u"WRONG STUDENT" && c.amount > 0;
    }));
    // A month before any cancellation has none.
    const auto july = Glance::fees(Session, Today);
    QVERIFY(july);
    QVERIFY(july->cancelled.isEmpty());
}

// Rolls count only students still enrolled, split by the sex column.
void TestGlance::rollsCountBoysAndGirlsStillOnThem()
{
    const auto students = Glance::students(Session, Today);
    QVERIFY(students);
    // onRolls is the session's studentdetail rows whose student is still enrolled.
    QCOMPARE(students->onRolls(),
             int(number("select count(*) from studentdetail where session = ? and enrolno in "
                        "(select enrolno from studentmaster where enrolled = 'Y')",
                        {Session})));
    for (const auto& r : students->rolls) {
        const auto count = [&](const char* sex) {
            return int(number("select count(*) from studentdetail sd join studentmaster sm on "
                              "sm.enrolno = sd.enrolno where sd.session = ? and sd.classid = ? "
                              "and sm.enrolled = 'Y' and sm.sex = ?",
                              {Session, r.classid, sex}));
        };
        QCOMPARE(r.boys, count("M"));
        QCOMPARE(r.girls, count("F"));
        // Only 'M' and 'F' occur in this sample, so the third count must be zero.
        QCOMPARE(r.others, 0);
    }
    // The leaver keeps his studentdetail row, so his class can still be found.
    const int leftClass = int(number(
        "select classid from studentdetail where enrolno = ? and session = ?", {m_left, Session}));
    const auto leftRoll = std::ranges::find(students->rolls, leftClass, &Glance::Roll::classid);
    QVERIFY(leftRoll != students->rolls.end());
    // His class's total is its session rows less the one student who left.
    QCOMPARE(leftRoll->total(), int(number("select count(*) from studentdetail where classid = ? "
                                           "and session = ?",
                                           {leftClass, Session})) -
                                    1);
}

// Admissions, leaving certificates and waiting registrations for the session.
void TestGlance::admissionsCertificatesAndRegistrations()
{
    const auto students = Glance::students(Session, Today);
    QVERIFY(students);
    // Admissions are the enrolment numbers that begin with the session and a slash.
    QCOMPARE(
        students->admissions,
        int(number("select count(*) from studentmaster where enrolno like ?", {Session + "/%"})));
    QVERIFY(students->admissions > 0);
    QCOMPARE(students->tcs, 1);
    QCOMPARE(students->registrationsWaiting,
             int(number("select count(*) from registration where session in (?, '2027-2028') "
                        "and coalesce(admitted, 'N') <> 'Y'",
                        {Session})));
    // The two rows inserted for this session and the next must both be counted.
    QVERIFY(students->registrationsWaiting >= 2);
}

// Attendance today, for the month and over the last school days, against the test's own sums.
void TestGlance::attendanceTodayMonthAndLastSchoolDays()
{
    const auto a = Glance::attendance(Session, Today);
    QVERIFY(a);
    // holiday names the calendar row covering the day, even when it is an event rather than a
    // holiday.
    QCOMPARE(a->holiday.value_or(QString()), QString("SPORTS WEEK"));
    // Absence charged by the codes; leave counts absent; blank, Sunday and holiday marks and
    // days of the calendar are no school days.
    const QString attended =
        "select count(*), coalesce(sum(1 - coalesce((select max(c.charge) from codelist c where "
        "c.alias = d.alias), 0) - case when d.alias = 'L' then 1 else 0 end), 0) from atndtl d "
        "join atnmast m on m.atnid = d.atnid where d.alias not in ('', '*') and not exists "
        "(select 1 from holidays h where m.atndt between h.startingdate and h.endingdate) ";
    // A failed query yields −1 counts so that every comparison fails visibly.
    const auto marks = [&](const QString& where, const QVariantList& binds) {
        const auto rows = Db::records(attended + where, binds);
        return rows ? std::pair{rows->at(0).value(0).toInt(), rows->at(0).value(1).toDouble()}
                    : std::pair{-1, -1.0};
    };
    // Today falls in the sports week: an event, so nothing counts today.
    QVERIFY(std::ranges::none_of(a->today, [](const auto& c) { return c.today.has_value(); }));

    // Monday of the same week, a school day before the sports week starts.
    const QDate monday(2026, 7, 27);
    const auto b = Glance::attendance(Session, monday);
    QVERIFY(b);
    // Every class appears whatever the day.
    QCOMPARE(b->today.size(), a->today.size());
    for (const auto& c : b->today) {
        const auto [n, present] =
            marks("and m.classid = ? and m.atndt = ?", {c.classid, iso(monday)});
        QVERIFY(c.today);
        QCOMPARE(c.today->marked, n);
        QCOMPARE(c.today->attended, present);
        const auto [month, monthPresent] = marks(
            "and m.classid = ? and m.atndt between '2026-07-01' and ?", {c.classid, iso(monday)});
        // Each class's month figures are matched by its class-section name.
        const auto it =
            std::ranges::find(b->month, c.classSection, &Glance::ClassMonth::classSection);
        QCOMPARE(it->marks.marked, month);
        QCOMPARE(it->marks.attended, monthPresent);
    }
    // The last school days: July's marked days but the holiday and the sports week, oldest
    // first, each the whole school's.
    const auto days = Db::texts("select distinct m.atndt from atnmast m join atndtl d on d.atnid "
                                "= m.atnid where d.alias not in ('', '*') and m.atndt <= ? and "
                                "not exists (select 1 from holidays h where m.atndt between "
                                "h.startingdate and h.endingdate) order by 1",
                                {iso(Today)});
    QVERIFY(days);
    // The rain day was marked but is a holiday, so it must not count.
    QVERIFY(!days->contains("2026-07-15"));
    // Keeps the newest thirty days in oldest-first order. For example, 40 days drop the first 10,
    // and fewer than 30 keep them all.
    const QStringList last = days->mid(std::max<qsizetype>(0, days->size() - 30));
    QCOMPARE(a->lastDays.size(), last.size());
    for (int i = 0; i < last.size(); ++i) {
        QCOMPARE(iso(a->lastDays[i].day), last[i]);
        const auto [n, present] = marks("and m.atndt = ?", {last[i]});
        QCOMPARE(a->lastDays[i].marks.marked, n);
        QCOMPARE(a->lastDays[i].marks.attended, present);
    }

    // Today's marks, with a half day, a day of leave and a class not yet marked.
    m_db->exec("delete from holidays where holidaytitle = 'SPORTS WEEK'");
    const auto c = Glance::attendance(Session, Today);
    QVERIFY(c);
    int unmarked = 0;
    for (const auto& day : c->today) {
        // Only the class whose marks were deleted should lack marks today.
        if (!day.today) {
            ++unmarked;
            QCOMPARE(marks("and m.classid = ? and m.atndt = ?", {day.classid, iso(Today)}).first,
                     0);
            continue;
        }
        const auto [n, present] =
            marks("and m.classid = ? and m.atndt = ?", {day.classid, iso(Today)});
        QCOMPARE(day.today->marked, n);
        QCOMPARE(day.today->attended, present);
    }
    QCOMPARE(unmarked, 1);
    // marked() counts the classes that have marks today.
    QCOMPARE(c->marked(), c->today.size() - 1);
    // Whole marks add whole numbers and the single H adds 0.5. The remainder after dividing by 1
    // is therefore 0.5, for example 30.5 giving 0.5.
    const double fraction =
        std::fmod(std::accumulate(c->today.begin(), c->today.end(), 0.0,
                                  [](double s, const auto& d) {
                                      return s + (d.today ? d.today->attended : 0);
                                  }),
                  1.0);
    QCOMPARE(fraction, 0.5);
    // Restores the sports week, which the teachers slot expects first in the calendar.
    m_db->exec("insert into holidays (holidaytitle, startingdate, endingdate, session, holiday) "
               "values ('SPORTS WEEK', '2026-07-29', '2026-08-01', ?, 0)",
               {Session});
    // Sunday is no school day.
    const auto sunday = Glance::attendance(Session, QDate(2026, 7, 26));
    QVERIFY(sunday);
    QCOMPARE(sunday->holiday.value_or(QString()), QString("Sunday"));
}

// Teachers on leave today, the fortnight's calendar and the week's tests.
void TestGlance::teachersOnLeaveAndTheDaysAhead()
{
    const auto teachers = m_db->value("select min(teacherid) from teachers");
    // The casual leave spans Today. The medical leave ends the day before, so exactly one teacher
    // is on leave.
    m_db->exec("insert into teacherattendence (teacherid, modetype, fromdate, todate) values "
               "(?, 'CASUAL', '2026-07-30', '2026-08-02'), (?, 'MEDICAL', '2026-07-20', "
               "'2026-07-30')",
               {teachers, teachers});
    // Only the unit test starts inside the week ahead. The half-yearly starts exactly seven days
    // after Today, which the strict bound excludes.
    m_db->exec("insert into exammaster (examname, category, include, session, sortorder, date1, "
               "date2) values ('UNIT TEST 2', 'UNIT', 1, ?, 1, '2026-08-06', '2026-08-20'), "
               "('HALF YEARLY', 'TERM', 1, ?, 2, '2026-08-07', '2026-09-30')",
               {Session, Session});
    const auto classid = m_db->value("select min(classid) from classsection");
    // A test row joins its exam through term = examname, and each exam has one test here.
    m_db->exec("insert into test (testid, term, classid, subjectid, maxmarks, minmarks, "
               "include, session) values (1, 'UNIT TEST 2', ?, (select min(uniqueid) from "
               "subjtype), 25, 9, 'Y', ?), (2, 'HALF YEARLY', ?, (select min(uniqueid) from "
               "subjtype), 80, 27, 'Y', ?)",
               {classid, Session, classid, Session});

    const auto a = Glance::attendance(Session, Today);
    QVERIFY(a);
    // Leave counts when Today lies between fromdate and todate, both days inclusive.
    QCOMPARE(a->teachersOnLeave.size(),
             int(number("select count(*) from teacherattendence where ? between fromdate and "
                        "todate",
                        {iso(Today)})));
    QCOMPARE(a->teachersOnLeave.size(), 1);
    QCOMPARE(a->teachersOnLeave[0].kind, QString("CASUAL"));
    QCOMPARE(a->teachersOnLeave[0].to, QDate(2026, 8, 2));

    const auto c = Glance::calendar(Session, Today);
    QVERIFY(c);
    QStringList titles;
    for (const auto& d : c->coming)
        titles << d.title;
    // Rows overlapping the next fourteen days, so the sports week, already begun, still shows.
    // They are ordered by start day.
    const auto expected =
        Db::texts("select holidaytitle from holidays where endingdate >= ? and startingdate < ? "
                  "order by startingdate",
                  {iso(Today), iso(Today.addDays(14))});
    QVERIFY(expected);
    QCOMPARE(titles, *expected);
    QCOMPARE(titles, QStringList({"SPORTS WEEK", "FOUNDERS DAY"}));
    // The sports week comes first and is an event, not a holiday.
    QVERIFY(!c->coming[0].holiday);
    // Tests whose exam starts on or after Today and before seven days later.
    QCOMPARE(c->tests.size(),
             int(number("select count(*) from test t where t.session = ? and exists (select 1 "
                        "from exammaster e where e.examname = t.term and e.date1 >= ? and "
                        "e.date1 < ?)",
                        {Session, iso(Today), iso(Today.addDays(7))})));
    QCOMPARE(c->tests.size(), 1);
    QCOMPARE(c->tests[0].term, QString("UNIT TEST 2"));
    QCOMPARE(c->tests[0].date, QDate(2026, 8, 6));
    QVERIFY(!c->tests[0].subject.isEmpty());
}

// Destroys the sample school's database and reads a fresh empty one in its place.
void TestGlance::emptySchoolSaysWhatToSetUpFirst()
{
    m_db.reset();
    TestDb empty;
    // Even an empty school must read successfully and list what to set up.
    const auto view = Glance::read(Session, Today);
    QVERIFY(view);
    QVERIFY(view->toSetUp.size() >= 2);
    QCOMPARE(view->toSetUp.first().what, QString("School details"));
    QCOMPARE(view->toSetUp.last().what, QString("Admit the students"));
    for (const auto& step : view->toSetUp)
        QVERIFY(!step.page.isEmpty());
    QVERIFY(view->fees.installments.isEmpty());
    QVERIFY(view->students.rolls.isEmpty());
}

// A whole read succeeds on the sample school, and a broken table refuses it.
void TestGlance::failedReadRefusesTheView()
{
    const auto whole = Glance::read(Session, Today);
    QVERIFY(whole);
    QVERIFY(whole->toSetUp.isEmpty());
    QVERIFY(whole->students.onRolls() > 0);
    // Renaming a table makes the read fail.
    m_db->exec("alter table atncount rename to atncount_away");
    const auto view = Glance::read(Session, Today);
    // Renamed back before any check, so a failing QVERIFY cannot leave the table missing.
    m_db->exec("alter table atncount_away rename to atncount");
    QVERIFY(!view);
    // The refusal carries the database error text.
    QVERIFY(view.refusal().message.startsWith("Error :"));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestGlance)
#include "tst_glance.moc"
