/*
 * Checks the builders that turn stored terms, tests and marks into reports. These are the grade
 * sheet with its totals, ranks and statistics, the monthly sheet of terms outside the final
 * credit, and the class performance ranking with its chart. The local School helper seeds one
 * class section with numbered subjects and writes terms, tests and marks straight into the tables.
 * Each test therefore states its data by hand and compares the builders' results and refusal
 * messages against numbers worked out from that data.
 */
#include "Builders.h"
#include "TestDb.h"

#include "exams/ClassPerformance.h"
#include "exams/GradeSheet.h"
#include "exams/MonthlySheet.h"

#include <QTest>

class TestExamSheets : public QObject
{
    Q_OBJECT
private slots:
    void gradeSheetTotalsRanksAndStatistics();
    void gradeSheetRefusals();
    void monthlySheetTermsAgainstTheirOwnMaximum();
    void monthlySheetWithNothingToShowIsRefused();
    void classPerformanceSharesRanks();
    void classPerformanceFullMarksAreAHundredPercent();
};

namespace
{

const QString Session = QStringLiteral("2002-2003");

class School
{
public:
    // Creates class VII-B and one subject per count, named SUB1, SUB2 and so on, each with an
    // empty subject type. The subject-type keys are kept in order so that tests can pick a subject
    // by index.
    School(const TestDb& db, int subjects) : m_db(db)
    {
        m_classid = Builders::classSection("VII", "B");
        for (int i = 0; i < subjects; ++i) {
            const QString name = QStringLiteral("SUB%1").arg(i + 1);
            db.exec("insert into subjects (subname) values (?)", {name});
            const int subid =
                db.value("select subid from subjects where subname = ?", {name}).toInt();
            db.exec("insert into subjtype (subid, subtype) values (?, '')", {subid});
            // max(uniqueid) is the row just inserted, since subject types are added one at a time.
            m_keys << db.value("select max(uniqueid) from subjtype").toInt();
            db.exec("insert into classsubjects (classid, subid) values (?, ?)",
                    {m_classid, m_keys.last()});
        }
    }
    // Inserts a term under the fixed category 'X', storing include as 1 or 0 along with the given
    // sort order.
    void term(const QString& name, int order, bool include)
    {
        m_db.exec("insert into exammaster (examname, category, include, session, sortorder) "
                  "values (?, 'X', ?, ?, ?)",
                  {name, include ? 1 : 0, Session, order});
    }
    // Announces a test with the next free id (1 on an empty table) and min marks 0; subject is an
    // index into the constructor's subjects, and include and session default to Y and Session.
    int test(const QString& term, int subject, int max, const QString& include = "Y",
             const QString& session = Session)
    {
        const int id = m_db.value("select coalesce(max(testid), 0) + 1 from test").toInt();
        m_db.exec("insert into test (testid, term, classid, subjectid, maxmarks, minmarks, "
                  "include, session) values (?, ?, ?, ?, ?, 0, ?, ?)",
                  {id, term, m_classid, m_keys[subject], max, include, session});
        return id;
    }
    // A negative mark records an absence as 0 marks with present 'n'; any other mark is stored
    // with 'y'.
    void mark(int testid, const QString& enrolno, int marks)
    {
        m_db.exec("insert into marks (testid, enrolno, marks, present) values (?, ?, ?, ?)",
                  {testid, enrolno, qMax(marks, 0), marks < 0 ? "n" : "y"});
    }
    void student(const QString& enrolno, const QString& fname)
    {
        Builders::Student s;
        s.enrolno = enrolno;
        s.classid = m_classid;
        s.fname = fname;
        Builders::student(s);
    }
    int classid() const { return m_classid; }

private:
    // Held by reference, so a School must not outlive the TestDb it was built with.
    const TestDb& m_db;
    int m_classid = 0;
    QList<int> m_keys;
};

} // namespace

void TestExamSheets::gradeSheetTotalsRanksAndStatistics()
{
    TestDb db;
    School school(db, 3);
    const int a = school.test("HALF", 0, 50);
    const int b = school.test("HALF", 1, 50);
    const int c = school.test("HALF", 2, 100, "N"); // shown grey, counted nowhere but its column
    school.student("2002-2003/0001", "ZOYA");
    school.student("2002-2003/0002", "ARUN");
    school.student("2002-2003/0003", "MEENA");
    // Rows are students and columns are subjects; -1 makes the second student absent in SUB1.
    const QList<QList<int>> marks = {{40, 30, 90}, {-1, 50, 10}, {30, 20, 60}};
    const QStringList enrolnos = {"2002-2003/0001", "2002-2003/0002", "2002-2003/0003"};
    for (int i = 0; i < 3; ++i) {
        school.mark(a, enrolnos[i], marks[i][0]);
        school.mark(b, enrolnos[i], marks[i][1]);
        school.mark(c, enrolnos[i], marks[i][2]);
    }
    const auto sheet = GradeSheet::build(Session, "HALF", school.classid());
    QVERIFY(sheet);
    // The maximum total is 50 + 50 = 100; the N test's 100 is left out.
    QCOMPARE(sheet->maximumTotal, 100);
    QVERIFY(!sheet->subjects[2].counted);
    // First-name order: ARUN, MEENA, ZOYA.
    QCOMPARE(sheet->students[0].name, QString("ARUN KUMAR"));
    QCOMPARE(sheet->students[0].marks[0], QString("ABS"));
    QCOMPARE(sheet->students[0].total, 50); // absent counts 0; the maximum still counts
    QCOMPARE(sheet->students[0].percentage, 50.0);
    QCOMPARE(sheet->students[1].total, 50);
    // Totals are ZOYA 40 + 30 = 70, ARUN 0 + 50 = 50 and MEENA 30 + 20 = 50, so ZOYA ranks 1 and
    // the tie at 50 takes ranks 2 and 3 in list order.
    QCOMPARE(sheet->students[2].rank, 1);
    QCOMPARE(sheet->students[0].rank, 2); // equal totals: consecutive ranks
    QCOMPARE(sheet->students[1].rank, 3);
    QCOMPARE(sheet->totals.highest, 70);
    QCOMPARE(sheet->totals.lowest, 50); // from the data
    // (70 + 50 + 50) / 3 = 56.666…, which the sheet gives rounded to two places as 56.67.
    QCOMPARE(sheet->totals.average, 56.67);
    QCOMPARE(sheet->perSubject[2].highest, 90); // grey marks count in the statistics
    QCOMPARE(sheet->perSubject[0].lowest, 0);
    // SUB1 averages (0 + 30 + 40) / 3 = 23.33, the absence counting as 0 and setting the lowest.
    QCOMPARE(sheet->perSubject[0].average, 23.33);
    // Expected values for sheet row 2, ZOYA: 40/50 = 80, 30/50 = 60 and 90/100 = 90, each against
    // its own maximum, the uncounted column included.
    const auto chart = GradeSheet::subjectPercentages(*sheet, 2);
    QCOMPARE(chart, QList<double>({80.0, 60.0, 90.0}));
}

void TestExamSheets::gradeSheetRefusals()
{
    TestDb db;
    School school(db, 1);
    // An empty session, an empty term and class id 0 are each refused with the matching prompt.
    QCOMPARE(GradeSheet::build("", "HALF", 1).refusal().message, QString("Select Session"));
    QCOMPARE(GradeSheet::build(Session, "", 1).refusal().message, QString("Select Term"));
    QCOMPARE(GradeSheet::build(Session, "HALF", 0).refusal().message, QString("Select Class"));
    // With a class but no students, the sheet is refused.
    QCOMPARE(GradeSheet::build(Session, "HALF", school.classid()).refusal().message,
             QString("Student Not Found For This Class"));
    // A term none of whose tests counts would be all zeros with ranks.
    school.student("2002-2003/0001", "RAM");
    // The only test is flagged N, so nothing counts and the refusal points at the include tick.
    school.mark(school.test("HALF", 0, 50, "N"), "2002-2003/0001", 40);
    const auto none = GradeSheet::build(Session, "HALF", school.classid());
    QVERIFY(!none);
    QVERIFY2(none.refusal().message.contains("Tick \"Include in Final Credit\""),
             qPrintable(none.refusal().message));
}

// Schools name monthly terms "2ND UNIT": the name is a heading, never a mark.
void TestExamSheets::monthlySheetTermsAgainstTheirOwnMaximum()
{
    TestDb db;
    School school(db, 4);
    // Two terms with include off and one with it on; only the two with include off become columns.
    school.term("2ND UNIT", 1, false);
    school.term("3RD UNIT", 2, false);
    school.term("HALF", 3, true); // counted on the mark sheet, not monthly
    school.student("2002-2003/0001", "RAM");
    const QList<int> unit2 = {24, 22, 18, 18};
    for (int s = 0; s < 4; ++s) {
        // 2ND UNIT has max 25 per subject: 24 + 22 + 18 + 18 = 82 of 100. 3RD UNIT has max 50:
        // SUB1 is absent and the rest score 10 each, giving 30 of 200.
        school.mark(school.test("2ND UNIT", s, 25), "2002-2003/0001", unit2[s]);
        school.mark(school.test("3RD UNIT", s, 50), "2002-2003/0001", s == 0 ? -1 : 10);
        school.test("2ND UNIT", s, 99, "Y", "2001-2002"); // another session's maximum
    }
    const auto sheets = MonthlySheet::build(Session, school.classid());
    QVERIFY(sheets);
    QCOMPARE(sheets->size(), 1);
    // printable gives an empty optional when there is nothing to refuse.
    QVERIFY(!MonthlySheet::printable(sheets->first()));
    const auto& grid = sheets->first().grid;
    // The header row has empty columns at 2 and 5 on either side of the term headings.
    QCOMPARE(grid[0], QStringList({"Subject", "Max. Marks", "", "2ND UNIT", "3RD UNIT", ""}));
    QCOMPARE(grid[1][0], QString("SUB1 "));
    QCOMPARE(grid[1][4], QString("0")); // an absence shows 0
    const int total = 1 + 4 + 3;
    QCOMPARE(grid[total][0], QString("Total Marks"));
    QCOMPARE(grid[total][1], QString("100"));
    QCOMPARE(grid[total][3], QString("82"));
    // The row under the total holds the percentage: 82 / 100 = 82.00 for 2ND UNIT.
    QCOMPARE(grid[total + 1][3], QString("82.00"));
    QCOMPARE(grid[total][4], QString("30"));
    QCOMPARE(grid[total + 1][4], QString("15.00")); // against its own 200, not 100
    // Sixteen rows in all, matching the 16 detail rows written below.
    QCOMPARE(grid.size(), 1 + 4 + 11);

    // writeWorkTables gives an empty result on success. It stores one master row and one detail
    // row per grid row, so sortorder 9, the percentage row, holds 82.00 in col3.
    QVERIFY(!MonthlySheet::writeWorkTables(*sheets));
    QCOMPARE(db.count("monthmaster"), 1);
    QCOMPARE(db.count("monthdetail"), 16);
    QCOMPARE(db.value("select col3 from monthdetail where sortorder = 9").toString(),
             QString("82.00"));
}

// Without a monthly term, or without a test in one, the sheet would be all zeros.
void TestExamSheets::monthlySheetWithNothingToShowIsRefused()
{
    TestDb db;
    School school(db, 1);
    school.student("2002-2003/0001", "RAM");
    school.term("HALF", 1, true);
    // Only a counted term with a test exists, so there is no monthly column and the refusal points
    // at the MarkSheet tick.
    school.test("HALF", 0, 100);
    auto sheets = MonthlySheet::build(Session, school.classid());
    QVERIFY(sheets);
    auto why = MonthlySheet::printable(sheets->first());
    QVERIFY(why);
    QVERIFY2(why->message.contains("\"Include In MarkSheet\""), qPrintable(why->message));

    // JULY is a monthly term but has no test, so the refusal now points at Test Announcement.
    school.term("JULY", 2, false);
    sheets = MonthlySheet::build(Session, school.classid());
    why = MonthlySheet::printable(sheets->first());
    QVERIFY(why);
    QVERIFY2(why->message.contains("Test Announcement"), qPrintable(why->message));
}

void TestExamSheets::classPerformanceSharesRanks()
{
    TestDb db;
    School school(db, 1);
    school.term("FINAL", 1, true);
    const int t = school.test("FINAL", 0, 500);
    const QList<QPair<QString, int>> marks = {{"2002-2003/0001", 430},
                                              {"2002-2003/0002", 450},
                                              {"2002-2003/0003", 400},
                                              {"2002-2003/0004", 430},
                                              {"2002-2003/0005", 279}};
    for (const auto& [e, m] : marks) {
        school.student(e, "S" + e.right(1));
        school.mark(t, e, m);
    }
    // A sixth student with no marks at all.
    school.student("2002-2003/0006", "NOMARKS");
    // An empty term and subject 0 take every test counted in the final credit, as the last test's
    // 140 case also shows.
    const auto rows = ClassPerformance::rank(Session, school.classid(), {}, 0);
    QVERIFY(rows);
    QList<int> ranks;
    for (const auto& r : *rows)
        ranks << r.rank;
    // In mark order, 450, 430, 430, 400, 279 and none: the tie shares rank 2 and the next student
    // takes 4, unlike the grade sheet's consecutive ranks.
    QCOMPARE(ranks, QList<int>({1, 2, 2, 4, 5, 6}));
    // 279 / 500 = 55.8%, and the bar ends at 55, the whole-number part.
    QCOMPARE(rows->at(4).percentage, 55.8);
    QCOMPARE(rows->at(4).barEnd, 55);
    QCOMPARE(rows->at(5).maximum, 0); // no marks: no maximum, 0% and no bar
    QCOMPARE(rows->at(5).barEnd, 0);
    // For row 4: best is 450/500 = 90, you is 55 from 55.8, and the average is 397.8 / 6 = 66.3,
    // shown as 66.
    const auto chart = ClassPerformance::chart(*rows, 4);
    QCOMPARE(chart.best, 90);
    QCOMPARE(chart.you, 55);
    QCOMPARE(chart.average, 66); // (90 + 86 + 86 + 80 + 55.8 + 0) / 6
}

// Full marks are 100% whatever the choice: the maximum counts the tests the marks count, of the
// chosen session, those in the final credit.
void TestExamSheets::classPerformanceFullMarksAreAHundredPercent()
{
    TestDb db;
    School school(db, 1);
    school.term("FINAL", 1, true);
    school.term("MONTHLY", 2, false);
    school.term("PRACTICE", 3, true);
    school.student("2002-2003/0001", "RAM");
    school.mark(school.test("FINAL", 0, 100), "2002-2003/0001", 100);
    school.mark(school.test("MONTHLY", 0, 40), "2002-2003/0001", 40);
    school.mark(school.test("PRACTICE", 0, 60, "N"), "2002-2003/0001", 60);
    school.test("FINAL", 0, 100, "Y", "2001-2002");
    const int subject = db.value("select subjectid from test limit 1").toInt();
    // Each case gives a term, a subject and the expected maximum. All terms give 100 + 40 = 140,
    // leaving out PRACTICE's N test and the other session's FINAL. MONTHLY counts although its
    // term's include is off, because its test is flagged Y. PRACTICE alone gives 0, and so 0%.
    for (const auto& [term, subjectid, maximum] :
         {std::tuple{QString(), 0, 140}, std::tuple{QString(), subject, 140},
          std::tuple{QString("FINAL"), 0, 100}, std::tuple{QString("MONTHLY"), subject, 40},
          std::tuple{QString("PRACTICE"), subject, 0}}) {
        const auto rows = ClassPerformance::rank(Session, school.classid(), term, subjectid);
        QVERIFY(rows);
        // Names the failing case in the check's message.
        const QString what = term + "/" + QString::number(subjectid);
        QVERIFY2(rows->first().maximum == maximum, qPrintable(what));
        QVERIFY2(rows->first().percentage == (maximum ? 100.0 : 0.0), qPrintable(what));
    }
}

// QTEST_GUILESS_MAIN runs without a GUI application, since these builders create no widgets.
QTEST_GUILESS_MAIN(TestExamSheets)
#include "tst_examsheets.moc"
