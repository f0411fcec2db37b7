/*
 * Tests MonthGrid, the month sheet of per-person rows of day marks and paints used for both class
 * and teacher attendance, through loads and saves of ClassAttendance and TeacherAttendance. Loads
 * paint leave, holidays and Sundays as L and *, put P on today when today lies in the month shown,
 * and read back stored marks. Saves write one day row per date and class, and one stored mark per
 * shown person for each day holding a mark, leaving out marks after today. Totals count working
 * days less each mark's charge.
 */
#include "Builders.h"
#include "TestDb.h"

#include "attendance/ClassAttendance.h"
#include "attendance/MonthGrid.h"
#include "attendance/TeacherAttendance.h"

#include <QTest>

using MonthGrid::Paint;

class TestMonthGrid : public QObject
{
    Q_OBJECT
private slots:
    void daysOfFebruary();
    void leaveAndHolidaysPaintEveryDayTheyOverlap();
    void totalsCountChargesAndLeave();
    void keysAfterTodayIgnoredClicksAnyDay();
    void todaysPresentOnlyInTodaysMonth();
    void savedAbsenceSurvivesLaterLeave();
    void savingTwiceKeepsOneDayRow();
    void noMarkIsStoredForADayNotYetCome();
    void studentMovedAwayKeepsHisMarks();
    void failingStatementChangesNothing();
    void teachersJoinedAfterThe28thAreLeftOut();
    void teacherLeaveIsNeverCoveredByStoredMarks();
};

namespace
{

// Class V in the given section, A by default.
int classV(const QString& section = QStringLiteral("A"))
{
    return Builders::classSection(QStringLiteral("V"), section);
}

// The default today, in 2010, lies after every date used, so no day is still to come and no P for
// today appears. A refused load is logged and gives an empty sheet.
MonthGrid::Sheet loadClass(int classid, int year, int month, const QDate& today = QDate(2010, 1, 1))
{
    const auto sheet =
        ClassAttendance::load(classid, QStringLiteral("2002-2003"), year, month, today);
    if (!sheet) {
        qWarning() << sheet.refusal().message;
        return {};
    }
    return *sheet;
}

// Writes an empty mark as "." so a row reads as one string such as "L*LL".
QString marks(const MonthGrid::Row& row)
{
    QString s;
    for (const QString& m : row.marks)
        s += m.isEmpty() ? QStringLiteral(".") : m;
    return s;
}

// Stores a still-working teacher whose uniqueid is "T" followed by the id, with the date of
// joining as given text.
void addTeacher(const TestDb& db, int id, const QString& name, const QString& doj)
{
    db.exec("insert into teachers (teacherid, uniqueid, teachername, doj, stillworking) "
            "values (?, ?, ?, ?, 'Y')",
            {id, QString("T%1").arg(id), name, doj});
}

} // namespace

void TestMonthGrid::daysOfFebruary()
{
    // days() follows the calendar: 2004 is a leap year and 2002 is not.
    QCOMPARE(MonthGrid::blank(2004, 2, {}).days(), 29);
    QCOMPARE(MonthGrid::blank(2002, 2, {}).days(), 28);
    QCOMPARE(MonthGrid::blank(2003, 4, {}).days(), 30);
    QCOMPARE(MonthGrid::blank(2003, 12, {}).days(), 31);
}

void TestMonthGrid::leaveAndHolidaysPaintEveryDayTheyOverlap()
{
    TestDb db;
    const int cls = classV();
    Builders::student("2002-2003/0001", cls, "ASHA");
    db.exec("insert into studentleave (leaveid, enrolno, startingdate, endingdate, reason) "
            "values (1, '2002-2003/0001', '2003-01-25', '2003-02-10', 'MEDICAL')");
    db.exec("insert into holidays (holidaytitle, startingdate, endingdate, session, holiday) "
            "values ('WINTER', '2002-12-20', '2003-02-05', '2002-2003', 1)");

    // January 2003: the holiday covers every day; no leave shows under it.
    auto jan = loadClass(cls, 2003, 1);
    // The WINTER holiday, 20 December to 5 February, covers all of January and shows over the
    // leave from 25 January.
    QCOMPARE(jan.rows.size(), 1);
    QCOMPARE(marks(jan.rows[0]), QString(31, u'*'));
    for (int d = 1; d <= 31; ++d)
        QCOMPARE(jan.rows[0].paints[d - 1], Paint::Holiday);

    // February: leave to the 10th, Sundays 2, 9, 16, 23, an event on 20 and 21.
    db.exec("delete from holidays");
    db.exec("insert into holidays (holidaytitle, startingdate, endingdate, session, holiday) "
            "values ('SPORTS', '2003-02-20', '2003-02-21', '2002-2003', 0)");
    auto feb = loadClass(cls, 2003, 2);
    // Trace: 1 L, 2 Sunday *, 3 to 8 L, 9 Sunday *, 10 L (the leave's end), 11 to 15 blank, 16 *,
    // 20 and 21 * for the event, 23 *.
    QCOMPARE(marks(feb.rows[0]), QString("L*LLLLLL*L.....*...**.*....."));
    QCOMPARE(feb.rows[0].paints[0], Paint::Leave);
    QCOMPARE(feb.rows[0].paints[8], Paint::Sunday);
    QCOMPARE(feb.rows[0].paints[19], Paint::Holiday); // an event marks its days too
    QCOMPARE(feb.rows[0].paints[10], Paint::None);

    // January again without the holiday: leave 25 to 31 (26 is a Sunday).
    jan = loadClass(cls, 2003, 1);
    // From the 25th: L, the Sunday 26th as *, then L to the 31st.
    QCOMPARE(marks(jan.rows[0]).mid(24), QString("L*LLLLL"));
}

void TestMonthGrid::totalsCountChargesAndLeave()
{
    TestDb db;
    // A user code H charged half a day.
    db.exec("insert into codelist (codeid, name, alias, permanent, charge) "
            "values (3, 'HALF DAY', 'H', 'N', 0.5)");
    // charges maps each code to its charge and must load for the totals.
    const auto charges = MonthGrid::charges();
    QVERIFY(charges.ok());
    // Each total is attended over working days. Working days are the marks other than * and blank,
    // and attended is that less each mark's charge, L costing a whole day. Example: 25 working
    // days less 0.5 for H, 2 for the two A's and 1 for L gives 21.5/25.
    struct Case {
        QString marks;
        QString total;
    } cases[] = {
        {QString(22, u'P') + "AAL" + "******", "22/25"},
        {QString(21, u'P') + "HAAL" + "***", "21.5/25"},
        {"HHHH", "2/4"},
        {"*..*", "0/0"},
        {"PLX", "2/3"}, // a mark without a code is a working day with no absence
    };
    for (const Case& c : cases) {
        MonthGrid::Row row;
        for (const QChar ch : c.marks)
            row.marks << (ch == u'.' ? QString() : QString(ch));
        QCOMPARE(MonthGrid::total(row, *charges).text(), c.total);
    }
}

void TestMonthGrid::keysAfterTodayIgnoredClicksAnyDay()
{
    // A blank April 2003 sheet with one row, key E1, name ASHA.
    auto sheet = MonthGrid::blank(2003, 4, {{"E1", "ASHA"}});
    sheet.rows[0].marks[2] = "L";
    sheet.rows[0].marks[5] = "*";
    sheet.rows[0].marks[20] = "A";
    const QDate today(2003, 4, 15);
    // Days are numbered from 1. Today, the 15th, may be typed and the 16th may not. Days holding L
    // or *, rows out of range and months before today's are also refused.
    QVERIFY(MonthGrid::canType(sheet, 0, 15, today));
    QVERIFY(!MonthGrid::canType(sheet, 0, 16, today));
    QVERIFY(!MonthGrid::canType(sheet, 0, 3, today));              // leave
    QVERIFY(!MonthGrid::canType(sheet, 0, 6, today));              // Sunday
    QVERIFY(!MonthGrid::canType(sheet, 1, 1, today));              // no such row
    QVERIFY(MonthGrid::canType(sheet, 0, 30, QDate(2004, 1, 1)));  // a later year
    QVERIFY(!MonthGrid::canType(sheet, 0, 1, QDate(2003, 3, 31))); // an earlier month
    // A click toggles whatever the date.
    QCOMPARE(MonthGrid::toggled(sheet.rows[0].marks[20]), QString("P"));
    // toggled swaps A and P and leaves an empty mark and L as they are.
    QCOMPARE(MonthGrid::toggled("P"), QString("A"));
    QCOMPARE(MonthGrid::toggled(""), QString(""));
    QCOMPARE(MonthGrid::toggled("L"), QString("L"));
}

void TestMonthGrid::todaysPresentOnlyInTodaysMonth()
{
    TestDb db;
    const int cls = classV();
    Builders::student("2002-2003/0001", cls, "ASHA");
    Builders::student("2002-2003/0002", cls, "BINA");
    db.exec("insert into studentleave (leaveid, enrolno, startingdate, endingdate, reason) "
            "values (1, '2002-2003/0002', '2003-04-15', '2003-04-15', ' FEVER')");
    // With today the 15th, the free student gets P on that day, the student on leave keeps L, and
    // the 14th stays empty.
    const auto april = loadClass(cls, 2003, 4, QDate(2003, 4, 15));
    QCOMPARE(april.rows[0].marks[14], QString("P"));
    QCOMPARE(april.rows[1].marks[14], QString("L"));
    QCOMPARE(april.rows[0].marks[13], QString());
    // The same month of another year gets no "P".
    const auto before = loadClass(cls, 2002, 4, QDate(2003, 4, 15));
    // April 2002 lies before today's month, so it gets no P.
    QCOMPARE(before.rows[0].marks[14], QString());
}

void TestMonthGrid::savedAbsenceSurvivesLaterLeave()
{
    TestDb db;
    const int cls = classV();
    Builders::student("2002-2003/0001", cls, "ASHA");
    auto sheet = loadClass(cls, 2003, 3);
    // Index 10 is 11 March; day 10 is left blank and so no mark is stored for it.
    sheet.rows[0].marks[10] = "A"; // 11 March
    sheet.rows[0].marks[11] = "P";
    QVERIFY(!ClassAttendance::save(sheet));
    db.exec("insert into studentleave (leaveid, enrolno, startingdate, endingdate, reason) "
            "values (1, '2002-2003/0001', '2003-03-10', '2003-03-12', ' FEVER')");
    const auto again = loadClass(cls, 2003, 3);
    // After the leave of 10 to 12 is added, the saved A and P show on the 11th and 12th while the
    // unsaved 10th shows L. The 11th is still painted as leave.
    QCOMPARE(again.rows[0].marks.mid(9, 3), QList<QString>({"L", "A", "P"}));
    QCOMPARE(again.rows[0].paints[10], Paint::Leave);
    // Sundays come back as painted days after a save.
    QCOMPARE(again.rows[0].marks[1], QString("*"));
}

void TestMonthGrid::savingTwiceKeepsOneDayRow()
{
    TestDb db;
    const int cls = classV();
    const int other = classV("B");
    Builders::student("2002-2003/0001", cls, "ASHA");
    Builders::student("2002-2003/0002", other, "BINA");
    // Class B is saved first so its day rows sit beside class A's.
    auto b = loadClass(other, 2003, 3);
    b.rows[0].marks[3] = "A";
    QVERIFY(!ClassAttendance::save(b));

    auto sheet = loadClass(cls, 2003, 3);
    sheet.rows[0].marks[3] = "A";
    QVERIFY(!ClassAttendance::save(sheet));
    sheet = loadClass(cls, 2003, 3);
    sheet.rows[0].marks[4] = "A";
    QVERIFY(!ClassAttendance::save(sheet));
    // Both saves of class A reuse its 31 day rows rather than add more.
    QCOMPARE(db.count("atnmast", "classid = ?", {cls}), 31);
    QCOMPARE(db.value("select count(distinct atndt) from atnmast where classid = ?", {cls}).toInt(),
             31);
    // Every day written once per student: the 31 days less the unmarked ones.
    const int marked = int(std::count_if(sheet.rows[0].marks.begin(), sheet.rows[0].marks.end(),
                                         [](const QString& m) { return !m.isEmpty(); }));
    QCOMPARE(db.count("atndtl", "enrolno = '2002-2003/0001'"), marked);
    // Each day row carries the session and the calendar year of its month.
    QCOMPARE(db.value("select session || '/' || year from atnmast where classid = ? and "
                      "atndt = '2003-03-04'",
                      {cls})
                 .toString(),
             QString("2002-2003/2003"));
    // The other class is untouched.
    QCOMPARE(db.count("atnmast", "classid = ?", {other}), 31);
    QCOMPARE(loadClass(other, 2003, 3).rows[0].marks[3], QString("A"));
    QCOMPARE(loadClass(cls, 2003, 3).rows[0].marks.mid(3, 2), QList<QString>({"A", "A"}));
}

void TestMonthGrid::noMarkIsStoredForADayNotYetCome()
{
    TestDb db;
    const int cls = classV();
    Builders::student("2002-2003/0001", cls, "ASHA");
    db.exec("insert into studentleave (leaveid, enrolno, startingdate, endingdate, reason) "
            "values (1, '2002-2003/0001', '2003-03-14', '2003-03-20', ' FEVER')");
    // Today is the 15th and the leave runs 14 to 20, so its L reaches into the days still to come.
    auto sheet = loadClass(cls, 2003, 3, QDate(2003, 3, 15));
    sheet.rows[0].marks[12] = "A";
    // Marks stored on later days by an earlier save go too.
    db.exec("insert into atnmast (atnid, classid, atndt, session, year) values "
            "(90, ?, '2003-03-25', '2002-2003', '2003')",
            {cls});
    // A P on the 25th, planted as if by an earlier save, lies after today.
    db.exec("insert into atndtl (atnid, enrolno, alias) values (90, '2002-2003/0001', 'P')");
    QVERIFY(!ClassAttendance::save(sheet));
    // The save keeps 31 day rows but leaves no mark after the 15th, so the planted P is gone.
    QCOMPARE(db.count("atnmast", "classid = ?", {cls}), 31);
    QCOMPARE(db.value("select max(m.atndt) from atnmast m inner join atndtl d on "
                      "d.atnid = m.atnid")
                 .toString(),
             QString("2003-03-15"));
    QCOMPARE(db.value("select count(*) from atndtl d inner join atnmast m on m.atnid = d.atnid "
                      "where m.atndt >= '2003-03-14' and d.alias = 'L'")
                 .toInt(),
             2); // the leave's days up to today
    // Days 12 to 15: blank, the A typed for the 13th, then L on the 14th and 15th.
    QCOMPARE(marks(loadClass(cls, 2003, 3, QDate(2003, 3, 15)).rows[0]).mid(11, 4),
             QString(".ALL"));
}

void TestMonthGrid::studentMovedAwayKeepsHisMarks()
{
    TestDb db;
    const int cls = classV();
    const int other = classV("B");
    Builders::student("2002-2003/0001", cls, "ASHA");
    Builders::student("2002-2003/0002", cls, "BINA");
    auto sheet = loadClass(cls, 2003, 3);
    sheet.rows[1].marks[3] = "A";
    QVERIFY(!ClassAttendance::save(sheet));
    // BINA moves to class B in both tables, so class A's sheet now shows only ASHA.
    db.exec("update studentdetail set classid = ? where enrolno = '2002-2003/0002'", {other});
    db.exec("update studentmaster set classid = ? where enrolno = '2002-2003/0002'", {other});

    sheet = loadClass(cls, 2003, 3);
    QCOMPARE(sheet.rows.size(), 1);
    sheet.rows[0].marks[3] = "A";
    QVERIFY(!ClassAttendance::save(sheet));
    // Saving class A without BINA does not clear her stored A on the 4th.
    QCOMPARE(db.value("select d.alias from atndtl d inner join atnmast m on m.atnid = d.atnid "
                      "where d.enrolno = '2002-2003/0002' and m.atndt = '2003-03-04'")
                 .toString(),
             QString("A"));
    QCOMPARE(db.count("atnmast", "classid = ?", {cls}), 31);
}

void TestMonthGrid::failingStatementChangesNothing()
{
    TestDb db;
    const int cls = classV();
    Builders::student("2002-2003/0001", cls, "ASHA");
    Builders::student("2002-2003/0002", cls, "BINA");
    // A stored day row for 5 March with an A for ASHA, made before the save.
    db.exec("insert into atnmast (atnid, classid, atndt, session, year) values "
            "(99, ?, '2003-03-05', '2002-2003', '2003')",
            {cls});
    db.exec("insert into atndtl (atnid, enrolno, alias) values (99, '2002-2003/0001', 'A')");
    // A second day row of one year cannot be stored: the save fails once the shown students'
    // marks are cleared and the stored day is rewritten.
    db.exec("create unique index atnmast_one_year on atnmast (year)");
    auto sheet = loadClass(cls, 2003, 3);
    sheet.rows[0].marks[0] = "A";
    sheet.rows[1].marks[0] = "P";
    // The failed save returns a message starting "Error :" and leaves the existing day row and its
    // mark as they were.
    const auto why = ClassAttendance::save(sheet);
    QVERIFY(why.has_value());
    QVERIFY(why->message.startsWith("Error :"));
    QCOMPARE(db.count("atnmast"), 1);
    QCOMPARE(db.value("select alias from atndtl where atnid = 99").toString(), QString("A"));
    // Index 4 is the 5th, where the stored A still shows.
    QCOMPARE(loadClass(cls, 2003, 3).rows[0].marks[4], QString("A"));
}

void TestMonthGrid::teachersJoinedAfterThe28thAreLeftOut()
{
    TestDb db;
    // MEERA joined on 29 April, after the 28th, so April leaves her out. RAVI no longer works, so
    // he is left out too.
    addTeacher(db, 1, "MEERA", "2003-04-29");
    addTeacher(db, 2, "ANIL", "2001-06-01");
    addTeacher(db, 3, "RAVI", "2001-06-01");
    db.exec("update teachers set stillworking = 'N' where teacherid = 3");
    // A date of joining never given keeps nobody off the grid.
    db.exec("insert into teachers (teacherid, uniqueid, teachername, stillworking) "
            "values (4, 'T4', 'BALU', 'Y')");
    // BALU has no date of joining and CHITRA an empty one, and both are still listed.
    db.exec("insert into teachers (teacherid, uniqueid, teachername, doj, stillworking) "
            "values (5, 'T5', 'CHITRA', '', 'Y')");
    auto april = TeacherAttendance::load("2002-2003", 2003, 4, QDate(2010, 1, 1));
    QVERIFY(april.ok());
    QCOMPARE(april->rows.size(), 3);
    QCOMPARE(april->rows[0].name, QString("ANIL"));
    QCOMPARE(april->rows[1].name, QString("BALU"));
    QCOMPARE(april->rows[2].name, QString("CHITRA"));
    // In May MEERA is listed fourth, with her teacherid as the row key.
    auto may = TeacherAttendance::load("2003-2004", 2003, 5, QDate(2010, 1, 1));
    QCOMPARE(may->rows.size(), 4);
    QCOMPARE(may->rows[3].key, QString("1"));
}

void TestMonthGrid::teacherLeaveIsNeverCoveredByStoredMarks()
{
    TestDb db;
    addTeacher(db, 7, "ANIL", "2001-06-01");
    auto sheet = TeacherAttendance::load("2002-2003", 2003, 4, QDate(2003, 4, 15));
    // Today is 15 April, which gets P.
    QCOMPARE(sheet->rows[0].marks[14], QString("P"));
    sheet->rows[0].marks[10] = "A";
    QVERIFY(!TeacherAttendance::save(*sheet));
    QVERIFY(!TeacherAttendance::save(*sheet));
    // Saving twice keeps 30 April day rows and one stored A.
    QCOMPARE(db.count("teacheratnmast"), 30);
    QCOMPARE(db.count("teacheratndtl", "teacherid = 7 and alias = 'A'"), 1);
    // Leave from 30 March to 12 April, periods 0 to 8.
    db.exec("insert into teacherattendence (teacherid, modetype, fromperiod, toperiod, "
            "fromdate, todate) values (7, 'Leave', '0', '8', '2003-03-30', '2003-04-12')");
    sheet = TeacherAttendance::load("2002-2003", 2003, 4, QDate(2003, 4, 15));
    // The leave's L shows over the A stored for the 11th, and April 6, a Sunday inside the leave,
    // is not one of its L days.
    QCOMPARE(sheet->rows[0].marks[10], QString("L"));
    QCOMPARE(sheet->rows[0].marks[0], QString("L")); // a leave begun in March
    QCOMPARE(MonthGrid::total(sheet->rows[0], *MonthGrid::charges()).text(),
             QString("1/12")); // 11 days of leave and today's P
}

QTEST_MAIN(TestMonthGrid)
#include "tst_monthgrid.moc"
