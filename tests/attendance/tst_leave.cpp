/*
 * Tests student and teacher leave: clashes between date ranges of one person, how a chosen reason
 * and a remark are stored, and how cancelling a student leave depends on the class days already
 * saved. It also checks that cutting or removing a leave takes its stored L marks along.
 * ClassAttendance::save writes the L marks that StudentLeave::cutTo and remove later trim. Each
 * test builds its data in its own TestDb, so expected ids and counts start from nothing.
 */
#include "Builders.h"
#include "TestDb.h"

#include "attendance/ClassAttendance.h"
#include "attendance/StudentLeave.h"
#include "attendance/TeacherLeave.h"
#include "core/Db.h"

#include <QTest>

class TestLeave : public QObject
{
    Q_OBJECT
private slots:
    void overlappingStudentLeaveIsRefused();
    void reasonIsChoiceBlankRemark();
    void cancellingFollowsSavedAttendance();
    void changedLeaveTakesItsMarksAlong();
    void teacherLeaveClashesAndDeletes();
};

namespace
{
const QString Enrol = QStringLiteral("2002-2003/0001");

// Takes day, month, year in that order so the cases read like the dd/mm/yyyy dates the messages
// quote.
QDate dmy(int d, int m, int y)
{
    return QDate(y, m, d);
}

} // namespace

void TestLeave::overlappingStudentLeaveIsRefused()
{
    TestDb db;
    // The stored leave, 10 to 12 March, that every case below is measured against.
    QVERIFY(!StudentLeave::add(Enrol, dmy(10, 3, 2003), dmy(12, 3, 2003), "MEDICAL", ""));
    // Any range sharing at least one day with 10 to 12 March is refused, touching ends included,
    // and so is one enclosing it. Only 13 to 14 shares no day and is stored.
    struct Case {
        QDate from, to;
        bool stored;
    } cases[] = {
        {dmy(12, 3, 2003), dmy(14, 3, 2003), false},
        {dmy(1, 3, 2003), dmy(31, 3, 2003), false}, // encloses the stored leave
        {dmy(11, 3, 2003), dmy(11, 3, 2003), false},
        {dmy(8, 3, 2003), dmy(10, 3, 2003), false},
        {dmy(13, 3, 2003), dmy(14, 3, 2003), true},
    };
    for (const Case& c : cases) {
        const auto why = StudentLeave::add(Enrol, c.from, c.to, "MEDICAL", "");
        QCOMPARE(!why.has_value(), c.stored);
        if (why) {
            // The refusal quotes the stored leave's dates, not the requested ones.
            QCOMPARE(why->message, QString("Already taken leave between10/03/2003 and 12/03/2003"));
            QCOMPARE(why->title, QString("Duplicate Data"));
            QCOMPARE(why->icon, Msg::Icon::Information);
        }
    }
    // Two rows now: 10 to 12 and 13 to 14, numbered 1 and 2.
    QCOMPARE(db.count("studentleave"), 2);
    QCOMPARE(db.value("select max(leaveid) from studentleave").toInt(), 2);
    // Another student's leave on the same days is his own affair.
    QVERIFY(!StudentLeave::add("2002-2003/0002", dmy(10, 3, 2003), dmy(12, 3, 2003), "X", ""));

    // A to-date before the from-date is refused with its own message.
    const auto backwards = StudentLeave::add(Enrol, dmy(20, 3, 2003), dmy(19, 3, 2003), "X", "");
    QVERIFY(backwards.has_value());
    QCOMPARE(backwards->message, QString("'To date' should be greater than 'from date'"));
    // An empty enrolment number is refused, as is a leave with no reason chosen and a remark of
    // only a space.
    QCOMPARE(StudentLeave::add("", dmy(1, 4, 2003), dmy(1, 4, 2003), "X", "")->message,
             QString("Select Student"));
    QCOMPARE(StudentLeave::add(Enrol, dmy(1, 4, 2003), dmy(1, 4, 2003), "", " ")->message,
             QString("Either Select Reason or Give Reason for Leave"));
    // Of this block only the other student's leave was stored, making three rows.
    QCOMPARE(db.count("studentleave"), 3);
}

void TestLeave::reasonIsChoiceBlankRemark()
{
    TestDb db;
    // The reason is stored as the choice and the remark joined by one space. With no choice it
    // starts with that space, and an apostrophe in the remark is kept as given.
    QVERIFY(!StudentLeave::add(Enrol, dmy(1, 3, 2003), dmy(1, 3, 2003), "MEDICAL", "FEVER"));
    QVERIFY(!StudentLeave::add(Enrol, dmy(2, 3, 2003), dmy(2, 3, 2003), "", "IT'S ?"));
    const auto leaves = StudentLeave::leaves(Enrol);
    QVERIFY(leaves.ok());
    QCOMPARE(leaves->size(), 2);
    QCOMPARE(leaves->at(0).reason, QString(" IT'S ?")); // newest first
    QCOMPARE(leaves->at(1).reason, QString("MEDICAL FEVER"));
    // Dates are stored as ISO text.
    QCOMPARE(db.value("select startingdate from studentleave where leaveid = 1").toString(),
             QString("2003-03-01"));
}

void TestLeave::cancellingFollowsSavedAttendance()
{
    TestDb db;
    const int cls = Builders::classSection("V", "A");
    const QDate today = dmy(15, 3, 2003);
    // Builds leave id 1 in 2003, March unless another month is given, with no reason.
    auto leaveOf = [](int from, int to, int month = 3) {
        return StudentLeave::Leave{1, dmy(from, month, 2003), dmy(to, month, 2003), {}};
    };
    // Nothing saved: deleted outright.
    auto plan = StudentLeave::planCancel(cls, leaveOf(10, 20), today);
    // With no day row stored for the class, nothing limits the cancel.
    QCOMPARE(plan->kind, StudentLeave::CancelKind::Delete);
    // March saved up to today: a day row, a Sunday or a leave painted later is no day marked.
    for (int d = 1; d <= 31; ++d) {
        // One day row per March day for the class, atnid equal to the day. The student is marked P
        // on 1 to 15, * on the 23rd and L on the 24th, so the 15th is the last day marked.
        db.exec("insert into atnmast (atnid, classid, atndt, session, year) values (?, ?, ?, "
                "'2002-2003', '2003')",
                {d, cls, dmy(d, 3, 2003).toString(Qt::ISODate)});
        const QString mark = d <= 15 ? "P" : d == 23 ? "*" : d == 24 ? "L" : "";
        if (!mark.isEmpty())
            db.exec("insert into atndtl (atnid, enrolno, alias) values (?, ?, ?)",
                    {d, Enrol, mark});
    }
    plan = StudentLeave::planCancel(cls, leaveOf(10, 20), today);
    // The leave 10 to 20 runs past the last marked day, the 15th, so it is to be cut back to that
    // day rather than deleted.
    QCOMPARE(plan->kind, StudentLeave::CancelKind::CutToToday);
    QCOMPARE(plan->lastSaved, dmy(15, 3, 2003));
    // A leave lying wholly on or before the last marked day cannot be cancelled at all.
    plan = StudentLeave::planCancel(cls, leaveOf(10, 12), today);
    QVERIFY(!plan);
    QCOMPARE(plan.refusal().message, QString("Leaves before date 15/03/2003 cannot be deleted "));
    QCOMPARE(plan.refusal().title, QString("Deletion Error"));
    // Starting after the last day marked, it goes whole, whether it is still to come or not.
    plan = StudentLeave::planCancel(cls, leaveOf(20, 25), today);
    QCOMPARE(plan->kind, StudentLeave::CancelKind::Delete);
    // Moving today to the 25th changes nothing: the last marked day is still the 15th.
    plan = StudentLeave::planCancel(cls, leaveOf(20, 22), dmy(25, 3, 2003));
    QCOMPARE(plan->kind, StudentLeave::CancelKind::Delete);
    plan = StudentLeave::planCancel(cls, leaveOf(2, 5, 4), today); // after the saved days
    QCOMPARE(plan->kind, StudentLeave::CancelKind::Delete);
    // Another class's saved days do not count.
    plan = StudentLeave::planCancel(cls + 1, leaveOf(10, 20), today);
    QCOMPARE(plan->kind, StudentLeave::CancelKind::Delete);

    // Real leaves: id 1 from 10 to 20 March and id 2 from 25 to 28.
    QVERIFY(!StudentLeave::add(Enrol, dmy(10, 3, 2003), dmy(20, 3, 2003), "X", ""));
    QVERIFY(!StudentLeave::add(Enrol, dmy(25, 3, 2003), dmy(28, 3, 2003), "X", ""));
    // cutTo moves only leave 1's end to the given day.
    QVERIFY(!StudentLeave::cutTo(1, today));
    QCOMPARE(db.value("select endingdate from studentleave where leaveid = 1").toString(),
             QString("2003-03-15"));
    QCOMPARE(db.value("select endingdate from studentleave where leaveid = 2").toString(),
             QString("2003-03-28"));
    // remove deletes by leave id.
    QVERIFY(!StudentLeave::remove(2));
    QCOMPARE(db.count("studentleave"), 1);
}

void TestLeave::changedLeaveTakesItsMarksAlong()
{
    TestDb db;
    const int cls = Builders::classSection("V", "A");
    // Two students of class V-A, each given leave from 10 to 14 March.
    for (const QString& enrol : {Enrol, QStringLiteral("2002-2003/0002")}) {
        Builders::Student s;
        s.enrolno = enrol;
        s.classid = cls;
        s.fname = enrol.right(1);
        Builders::student(s);
        QVERIFY(!StudentLeave::add(enrol, dmy(10, 3, 2003), dmy(14, 3, 2003), "X", ""));
    }
    // March saved with both leaves painted: the save stores their "L" marks.
    const auto sheet = ClassAttendance::load(cls, "2002-2003", 2003, 3, dmy(31, 3, 2003));
    QVERIFY(!ClassAttendance::save(*sheet));
    // Lists the two-digit day of each stored L mark of one student in date order, read straight
    // from atndtl joined to atnmast.
    const auto leaveDays = [](const QString& enrol) {
        QStringList days;
        const auto rs = Db::texts("select m.atndt from atndtl d inner join atnmast m on "
                                  "m.atnid = d.atnid where d.enrolno = ? and d.alias = 'L' "
                                  "order by m.atndt",
                                  {enrol});
        for (const QString& day : *rs)
            days << day.right(2);
        return days;
    };
    QCOMPARE(leaveDays(Enrol), QStringList({"10", "11", "12", "13", "14"}));

    // Cutting to the 11th drops the stored L marks of the 12th to the 14th, and removing the leave
    // below drops the rest.
    QVERIFY(!StudentLeave::cutTo(1, dmy(11, 3, 2003)));
    QCOMPARE(leaveDays(Enrol), QStringList({"10", "11"}));
    QVERIFY(!StudentLeave::remove(1));
    QCOMPARE(leaveDays(Enrol), QStringList());
    QCOMPARE(leaveDays("2002-2003/0002").size(), 5); // another student's leave is his own
    // A leave cut before it starts keeps no day.
    QVERIFY(!StudentLeave::cutTo(2, dmy(1, 3, 2003)));
    QCOMPARE(leaveDays("2002-2003/0002"), QStringList());
}

void TestLeave::teacherLeaveClashesAndDeletes()
{
    TestDb db;
    // Two teachers share a name but not an id.
    db.exec("insert into teachers (teacherid, uniqueid, teachername) values (4, 'T4', 'ANIL')");
    db.exec("insert into teachers (teacherid, uniqueid, teachername) values (5, 'T5', 'ANIL')");
    // The stored leave, 10 to 12 April, for teacher 4.
    QVERIFY(!TeacherLeave::add(4, dmy(10, 4, 2003), dmy(12, 4, 2003)));
    // As for students, any shared day clashes, ends and enclosure included. Only 13 to 15 is
    // stored.
    struct Case {
        QDate from, to;
        bool stored;
    } cases[] = {
        {dmy(12, 4, 2003), dmy(15, 4, 2003), false},
        {dmy(11, 4, 2003), dmy(15, 4, 2003), false},
        {dmy(1, 4, 2003), dmy(30, 4, 2003), false}, // encloses
        {dmy(13, 4, 2003), dmy(15, 4, 2003), true},
    };
    for (const Case& c : cases) {
        const auto why = TeacherLeave::add(4, c.from, c.to);
        QCOMPARE(!why.has_value(), c.stored);
        if (why)
            QCOMPARE(why->message, QString("Leave dates clashing already entered leave "
                                           "information\nLeave from date 10/04/2003 to date "
                                           "12/04/2003"));
    }
    // A namesake is another teacher.
    QVERIFY(!TeacherLeave::add(5, dmy(10, 4, 2003), dmy(12, 4, 2003)));
    // A backward range is refused under the title Invalid Data, while a one-day leave is stored.
    QCOMPARE(TeacherLeave::add(4, dmy(20, 4, 2003), dmy(19, 4, 2003))->title,
             QString("Invalid Data"));
    QVERIFY(!TeacherLeave::add(4, dmy(20, 4, 2003), dmy(20, 4, 2003))); // one day
    // Four leaves: teacher 4's 10 to 12, 13 to 15 and 20 April, and teacher 5's. The 20 April
    // leave, stored last and starting latest, comes first.
    const auto all = TeacherLeave::all();
    QCOMPARE(all->size(), 4);
    QCOMPARE(all->first().from, dmy(20, 4, 2003));
    // A leave is stored as modetype Leave over periods 0 to 8, concatenated here into one string.
    QCOMPARE(db.value("select modetype || fromperiod || toperiod from teacherattendence "
                      "where teacherid = 5")
                 .toString(),
             QString("Leave08"));
    // remove finds the leave by teacher and from-date, so teacher 5's leave on the same dates
    // stays.
    QVERIFY(!TeacherLeave::remove(4, dmy(10, 4, 2003)));
    QCOMPARE(db.count("teacherattendence", "teacherid = 4"), 2);
    QCOMPARE(db.count("teacherattendence", "teacherid = 5"), 1);
}

QTEST_MAIN(TestLeave)
#include "tst_leave.moc"
