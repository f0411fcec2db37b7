/*
 * Checks AttendanceReport against attendance written straight into atnmast and atndtl: counts per
 * code, totals, leave, attended days and percentage text, filtering by session, class, student and
 * date range, print runs kept in atndisplay, the first-name search, agreement with the month grid
 * on a code's alias, and holidays dropping days already marked. Each test builds its own TestDb,
 * resets the day counter that mark uses for atnmast ids, and reads March 2003 through the march
 * helper.
 */
#include "Builders.h"
#include "TestDb.h"

#include "attendance/AttendanceReport.h"
#include "attendance/ClassAttendance.h"
#include "attendance/MonthGrid.h"

#include <QTest>

class TestAttendanceReport : public QObject
{
    Q_OBJECT
private slots:
    void countsByCodeWithPercentage();
    void chooseClassStudentAndPeriod();
    void printRunsAreKeptApart();
    void findByFirstName();
    void gridAndReportReadAMarkAsTheSameCode();
    void holidayIsNoWorkingDayWhateverWasMarked();
};

namespace
{

void addStudent(const QString& enrolno, const QString& session, int classid, const QString& fname)
{
    Builders::Student s;
    s.enrolno = enrolno;
    s.session = session;
    s.classid = classid;
    s.fname = fname;
    Builders::student(s);
}

// Next atnmast id; shared by every call to mark and reset at the start of each test so ids restart
// from 1 in each fresh database.
int dayNo = 0;

// Marks the student with the alias on the given days of March 2003.
void mark(const TestDb& db, int classid, const QString& enrolno, const QString& alias,
          QList<int> days)
{
    // One atnmast row per class and date: an existing day is reused, so marking a second student
    // on the same date adds only an atndtl row.
    for (const int d : days) {
        const QString date = QDate(2003, 3, d).toString(Qt::ISODate);
        QVariant id =
            db.value("select atnid from atnmast where classid = ? and atndt = ?", {classid, date});
        if (id.isNull()) {
            id = ++dayNo;
            db.exec("insert into atnmast (atnid, classid, atndt, session, year) values "
                    "(?, ?, ?, '2002-2003', '2003')",
                    {id, classid, date});
        }
        db.exec("insert into atndtl (atnid, enrolno, alias) values (?, ?, ?)",
                {id, enrolno, alias});
    }
}

QList<int> range(int from, int to)
{
    QList<int> all;
    for (int d = from; d <= to; ++d)
        all << d;
    return all;
}

AttendanceReport::Query march(int classid = 0)
{
    // Session 2002-2003, the given class (0 for all classes), no single student, and all of March
    // with both ends included.
    return {"2002-2003", classid, {}, QDate(2003, 3, 1), QDate(2003, 3, 31)};
}

} // namespace

void TestAttendanceReport::countsByCodeWithPercentage()
{
    TestDb db;
    dayNo = 0;
    const int cls = Builders::classSection("V", "A");
    addStudent("2002-2003/0001", "2002-2003", cls, "ASHA");
    addStudent("2002-2003/0002", "2002-2003", cls, "BINA");
    addStudent("2002-2003/0003", "2002-2003", cls, "CHAND");
    db.exec("insert into codelist (codeid, name, alias, permanent, charge) "
            "values (3, 'HALF DAY', 'H', 'N', 0.5)");
    // ASHA: 20 P, 3 A, 2 L and 2 '*' give total 25 with the '*' days left out, leave 2, and 20
    // attended of 25 = 80.00%.
    mark(db, cls, "2002-2003/0001", "P", range(1, 20));
    mark(db, cls, "2002-2003/0001", "A", range(21, 23));
    mark(db, cls, "2002-2003/0001", "L", {24, 25});
    mark(db, cls, "2002-2003/0001", "*", {26, 27}); // Sundays and holidays count nowhere
    mark(db, cls, "2002-2003/0002", "H", range(1, 4));

    const auto report = AttendanceReport::run(march());
    QVERIFY(report.ok());
    // ABSENT, HALF DAY and PRESENT; L is counted apart as leave and '*' not at all.
    QCOMPARE(report->codes.size(), 3);
    QCOMPARE(report->codes[0].name, QString("ABSENT")); // codes by name
    QCOMPARE(report->codes[1].name, QString("HALF DAY"));
    const auto& asha = report->lines[0];
    QCOMPARE(asha.name, QString("ASHA KUMAR"));
    QCOMPARE(asha.total, 25);
    QCOMPARE(asha.leave, 2);
    QCOMPARE(asha.byCode, QList<int>({3, 0, 20}));
    QCOMPARE(asha.attended, 20.0);
    QCOMPARE(AttendanceReport::percentText(asha), QString("80.00%"));
    QCOMPARE(AttendanceReport::status(*report, asha),
             QString("LEAVE :2   ABSENT:3   HALF DAY:0   PRESENT:20   ATTENDANCE:20   "
                     "Per(%):80.00%  "));
    const auto& bina = report->lines[1];
    QCOMPARE(bina.total, 4);
    // BINA's four H days at charge 0.5 give 2 attended of 4 = 50.00%.
    QCOMPARE(bina.attended, 2.0); // four half days
    QCOMPARE(AttendanceReport::percentText(bina), QString("50.00%"));
    const auto& chand = report->lines[2];
    QVERIFY(!chand.counted); // nothing marked: name only, and no division by zero
    QCOMPARE(chand.percent(), 0.0);
    QCOMPARE(AttendanceReport::percentText(chand), QString());
}

void TestAttendanceReport::chooseClassStudentAndPeriod()
{
    TestDb db;
    dayNo = 0;
    const int a = Builders::classSection("V", "A");
    const int b = Builders::classSection("V", "B");
    addStudent("2002-2003/0001", "2002-2003", a, "ZOYA");
    addStudent("2002-2003/0002", "2002-2003", b, "AMIT");
    addStudent("2001-2002/0009", "2001-2002", a, "OLD");
    mark(db, a, "2002-2003/0001", "A", {3, 4});
    mark(db, b, "2002-2003/0002", "P", {3, 4, 5});

    auto all = AttendanceReport::run(march());
    QCOMPARE(all->lines.size(), 2); // the session's students only, first names in order
    QCOMPARE(all->lines[0].name, QString("AMIT KUMAR"));
    auto classA = AttendanceReport::run(march(a));
    QCOMPARE(classA->lines.size(), 1);
    // Class A alone holds only ZOYA, marked on the 3rd and 4th.
    QCOMPARE(classA->lines[0].total, 2);
    auto one = march();
    one.enrolno = "2002-2003/0002";
    QCOMPARE(AttendanceReport::run(one)->lines.size(), 1);
    auto days = march();
    days.from = QDate(2003, 3, 4);
    days.to = QDate(2003, 3, 4); // both days included
    // The one-day range keeps only the 4th, so AMIT's three days and ZOYA's two each shrink to 1;
    // AMIT comes first by first name.
    QCOMPARE(AttendanceReport::run(days)->lines[0].total, 1);
    QCOMPARE(AttendanceReport::run(days)->lines[1].total, 1);
}

void TestAttendanceReport::printRunsAreKeptApart()
{
    TestDb db;
    dayNo = 0;
    const int a = Builders::classSection("V", "A");
    addStudent("2002-2003/0001", "2002-2003", a, "ZOYA");
    addStudent("2002-2003/0002", "2002-2003", a, "AMIT");
    mark(db, a, "2002-2003/0001", "P", {3, 4});
    const auto report = AttendanceReport::run(march());
    // Each fill of the same report gets its own run id, so clearing one run leaves the other's
    // rows in place.
    const auto first = AttendanceReport::fillPrintRun(*report);
    const auto second = AttendanceReport::fillPrintRun(*report);
    QVERIFY(first.ok() && second.ok());
    QVERIFY(*first != *second);
    QCOMPARE(db.count("atndisplay", "runid = ?", {*first}), 2);
    // seq 2 is ZOYA, the second line after AMIT by first name, and her stored total is 2.
    QCOMPARE(db.value("select studentname from atndisplay where runid = ? and seq = 2", {*first})
                 .toString(),
             QString("ZOYA KUMAR"));
    QCOMPARE(
        db.value("select total from atndisplay where runid = ? and seq = 2", {*first}).toString(),
        QString("2"));
    // clearPrintRun returns no error on success, hence the negation.
    QVERIFY(!AttendanceReport::clearPrintRun(*first));
    QCOMPARE(db.count("atndisplay"), 2); // the other run is untouched
}

void TestAttendanceReport::findByFirstName()
{
    TestDb db;
    addStudent("2002-2003/0001", "2002-2003", 0, "RAJ");
    addStudent("2002-2003/0002", "2002-2003", 0, "RAJ");
    addStudent("2002-2003/0003", "2002-2003", 0, "RAJESH");
    // Without the exact flag raj matches RAJ, RAJ and RAJESH regardless of case; with it only the
    // two RAJ.
    QCOMPARE(AttendanceReport::findByName("2002-2003", "raj", false)->size(), 3);
    QCOMPARE(AttendanceReport::findByName("2002-2003", "RAJ", true)->size(), 2);
    QCOMPARE(AttendanceReport::findByName("2002-2003", "X%", false)->size(), 0);
    // Another session finds nobody even for a name present in this one.
    QCOMPARE(AttendanceReport::findByName("2003-2004", "RAJ", false)->size(), 0);
}

void TestAttendanceReport::gridAndReportReadAMarkAsTheSameCode()
{
    TestDb db;
    dayNo = 0;
    const int cls = Builders::classSection("V", "A");
    addStudent("2002-2003/0001", "2002-2003", cls, "ASHA");
    // Older data: a code given the alias of the delivered PRESENT, in another letter case.
    db.exec("insert into codelist (codeid, name, alias, permanent, charge) "
            "values (3, 'LATE', 'p', 'N', 0.25)");
    mark(db, cls, "2002-2003/0001", "P", range(3, 8));

    const auto sheet = ClassAttendance::load(cls, "2002-2003", 2003, 3, QDate(2010, 1, 1));
    QVERIFY(sheet.ok());
    // The grid reads the six P marks as present, 6/6, not as LATE at charge 0.25.
    QCOMPARE(MonthGrid::total(sheet->rows[0], *MonthGrid::charges()).text(), QString("6/6"));
    const auto report = AttendanceReport::run(march());
    QVERIFY(report.ok());
    QCOMPARE(report->codes[1].name, QString("LATE"));
    // byCode follows the codes in name order, and the report too puts all six marks under PRESENT.
    QCOMPARE(report->lines[0].byCode, QList<int>({0, 0, 6})); // ABSENT, LATE, PRESENT
    QCOMPARE(AttendanceReport::percentText(report->lines[0]), QString("100.00%"));
}

void TestAttendanceReport::holidayIsNoWorkingDayWhateverWasMarked()
{
    TestDb db;
    dayNo = 0;
    const int cls = Builders::classSection("V", "A");
    addStudent("2002-2003/0001", "2002-2003", cls, "ASHA");
    mark(db, cls, "2002-2003/0001", "P", {3, 4, 5, 6});
    mark(db, cls, "2002-2003/0001", "A", {7});
    // Made a holiday after the days were marked.
    db.exec("insert into holidays (holidaytitle, startingdate, endingdate, session, holiday) "
            "values ('FLOOD', '2003-03-04', '2003-03-05', '2002-2003', 1)");
    // FLOOD covers the 4th and 5th, so of the five marked days only the 3rd and 6th (P) and the
    // 7th (A) remain: total 3, byCode {1, 2}, and 2 of 3 = 66.67%.
    const auto line = AttendanceReport::run(march())->lines[0];
    QCOMPARE(line.total, 3);
    QCOMPARE(line.byCode, QList<int>({1, 2}));
    QCOMPARE(AttendanceReport::percentText(line), QString("66.67%"));
}

QTEST_MAIN(TestAttendanceReport)
#include "tst_attendancereport.moc"
