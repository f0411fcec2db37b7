/*
 * Checks how MarkSheet turns marks written straight into a TestDb into a report card. load gathers
 * a class's data for a session, ranks orders its students, and compute builds one student's Sheet
 * of rows and columns; printedRows, rangeOf, percentText and writeWorkTables are also checked on
 * their own. The School constructor must run first, because term, test and mark all refer to the
 * class, subjects and ranges it saves. Terms must exist before tests name them. Cells are found by
 * their two heading texts through column(), so the assertions do not rest on column positions.
 */
#include "Builders.h"
#include "TestDb.h"

#include "exams/MarkSheet.h"
#include "exams/Ranges.h"

#include <QTest>

class TestMarkSheet : public QObject
{
    Q_OBJECT
private slots:
    void absenceDropsThatTermsMaximum();
    void subjectNotCountingIsGreyWithItsGrade();
    void nothingCountedIsRefused();
    void oneFailedSubject_data();
    void oneFailedSubject();
    void twoNarrowFailuresGetGrace();
    void equalTotalsTakeConsecutiveRanks();
    void rangeIsTheHighestStartNotAbove_data();
    void rangeIsTheHighestStartNotAbove();
    void fullMarksArePrintedAndHeadingsMerge();
    void zeroMaximumGivesZeroPercent();
    void workTablesHoldEveryStudent();
};

namespace
{

// Every term and test the helper writes carries this session, and every sheet is loaded for it.
const QString Session = QStringLiteral("2002-2003");

// A class-section with subjects, counted terms, tests and marks written straight into the tables.
class School
{
public:
    // Creates class IX-A and, for each subject, a subjects row, a subjtype row with an empty type
    // and a classsubjects row that links the class to that subjtype key. m_keys keeps those keys
    // in order, so subject index 0 is SUBJECT1. The divisions and grades saved here judge every
    // result, e.g. 70% falls in FIRST and in B.
    explicit School(const TestDb& db, int subjects) : m_db(db)
    {
        m_classid = Builders::classSection("IX", "A");
        for (int i = 0; i < subjects; ++i) {
            const QString name = QStringLiteral("SUBJECT%1").arg(i + 1);
            db.exec("insert into subjects (subname) values (?)", {name});
            const int subid =
                db.value("select subid from subjects where subname = ?", {name}).toInt();
            db.exec("insert into subjtype (subid, subtype) values (?, '')", {subid});
            // max(uniqueid) is read right after the insert, so it takes the key of the row just
            // added only while keys grow with each row.
            m_keys << db.value("select max(uniqueid) from subjtype").toInt();
            db.exec("insert into classsubjects (classid, subid) values (?, ?)",
                    {m_classid, m_keys.last()});
        }
        Ranges::save(Ranges::Kind::Divisions,
                     {{"FIRST", "60", "100"}, {"SECOND", "45", "59"}, {"THIRD", "33", "44"}});
        Ranges::save(Ranges::Kind::Grades,
                     {{"A", "80", "100"}, {"B", "60", "79"}, {"C", "33", "59"}, {"E", "0", "32"}});
    }

    void term(const QString& name, int order, bool include = true)
    {
        // Every term is written with category HALF whatever its name; include goes in as 1 or 0
        // and order becomes the sortorder.
        m_db.exec("insert into exammaster (examname, category, include, session, sortorder) "
                  "values (?, 'HALF', ?, ?, ?)",
                  {name, include ? 1 : 0, Session, order});
    }

    int test(const QString& term, int subject, int max, const QString& include = "Y")
    {
        // The new id is one past the largest, or 1 on an empty table, and is returned so marks can
        // point to it; subject is an index into m_keys, not a key.
        const int id = m_db.value("select coalesce(max(testid), 0) + 1 from test").toInt();
        m_db.exec("insert into test (testid, term, classid, subjectid, maxmarks, minmarks, "
                  "include, session) values (?, ?, ?, ?, ?, 0, ?, ?)",
                  {id, term, m_classid, m_keys[subject], max, include, Session});
        return id;
    }

    // Marks of a student; a negative value is an absence.
    void mark(int testid, const QString& enrolno, int marks)
    {
        // An absence becomes 0 marks with present 'n', so -1 is stored as (0, 'n') and 70 as (70,
        // 'y').
        m_db.exec("insert into marks (testid, enrolno, marks, present) values (?, ?, ?, ?)",
                  {testid, enrolno, qMax(marks, 0), marks < 0 ? "n" : "y"});
    }

    void student(const QString& enrolno)
    {
        Builders::Student s;
        s.enrolno = enrolno;
        s.classid = m_classid;
        Builders::student(s);
    }

    // One term of 100-mark tests, one student with the marks given per subject.
    MarkSheet::Sheet single(const QList<int>& marks)
    {
        // Makes one counted term FINAL, one student 2002-2003/0001 and one 100-mark test per
        // entry, where subject i gets marks[i].
        term("FINAL", 1);
        student("2002-2003/0001");
        for (int i = 0; i < marks.size(); ++i)
            mark(test("FINAL", i, 100), "2002-2003/0001", marks[i]);
        return sheet("2002-2003/0001");
    }

    // Loads the whole class and ranks every student, then computes only the requested student's
    // sheet with that rank. An enrolment number not in the class gives an empty Sheet, and a
    // refusal from load is only logged.
    MarkSheet::Sheet sheet(const QString& enrolno) const
    {
        const auto data = MarkSheet::load(Session, m_classid);
        if (!data)
            qWarning("load: %s", qPrintable(data.refusal().message));
        const auto ranks = MarkSheet::ranks(*data);
        for (const MarkSheet::Student& s : data->students) {
            if (s.enrolno == enrolno)
                return MarkSheet::compute(*data, s, ranks.value(enrolno));
        }
        return {};
    }

    int classid() const { return m_classid; }

private:
    const TestDb& m_db;
    int m_classid = 0;
    QList<int> m_keys;
};

// Returns -1 when no column has both headings, which lets a test assert that a column is absent.
int column(const MarkSheet::Sheet& s, const QString& top, const QString& bottom)
{
    for (qsizetype c = 0; c < s.columns.size(); ++c) {
        if (s.columns[c].top == top && s.columns[c].bottom == bottom)
            return int(c);
    }
    return -1;
}

} // namespace

// One student: UNIT's 25 is absent, HALF gives 70 of 100 and ANNUAL is not counted. The absence
// prints ABS and keeps 25 in the subject row, but the term total row shows 0 for UNIT's maximum.
// The total is therefore 70 of 100 = 70.00%, which is FIRST (60-100) and grade B (60-79).
void TestMarkSheet::absenceDropsThatTermsMaximum()
{
    TestDb db;
    School school(db, 1);
    school.term("UNIT", 1);
    school.term("HALF", 2);
    school.term("ANNUAL", 3, false); // not counted on the mark sheet
    school.student("2002-2003/0001");
    school.mark(school.test("UNIT", 0, 25), "2002-2003/0001", -1);
    school.mark(school.test("HALF", 0, 100), "2002-2003/0001", 70);
    school.mark(school.test("ANNUAL", 0, 100), "2002-2003/0001", 10);
    const auto s = school.sheet("2002-2003/0001");
    QCOMPARE(s.text(0, column(s, "UNIT", "Marks")), QString("ABS"));
    QCOMPARE(s.text(0, column(s, "UNIT", "Max. Marks")), QString("25"));
    QCOMPARE(s.text(0, column(s, "Total", "Max. Marks")), QString("100"));
    QCOMPARE(s.text(0, column(s, "Total", "Marks Obt.")), QString("70"));
    QCOMPARE(s.text(1, column(s, "UNIT", "Max. Marks")), QString("0")); // left out in the total
    QCOMPARE(s.text(1, 1), QString("Term Total"));
    QCOMPARE(s.percentage, QString("70.00"));
    // ANNUAL's include of 0 leaves it with no column at all.
    QCOMPARE(column(s, "ANNUAL", "Marks"), -1);
    QCOMPARE(s.result, QString("FIRST"));
    QCOMPARE(s.grade, QString("B"));
}

// SUBJECT2's test is not included, so its row is greyed. Its 10 marks show as grade E (0-32) under
// Remarks, while the Remarks of the counted SUBJECT1 stay empty. Only 50 of 100 is counted:
// 50.00%, which is SECOND (45-59).
void TestMarkSheet::subjectNotCountingIsGreyWithItsGrade()
{
    TestDb db;
    School school(db, 2);
    school.term("FINAL", 1);
    school.student("2002-2003/0001");
    school.mark(school.test("FINAL", 0, 100), "2002-2003/0001", 50);
    school.mark(school.test("FINAL", 1, 100, "N"), "2002-2003/0001", 10); // would fail
    const auto s = school.sheet("2002-2003/0001");
    const int obt = column(s, "Total", "Marks Obt.");
    QVERIFY(s.rows[1][obt].grey);
    QVERIFY(s.rows[1][column(s, "FINAL", "Marks")].grey);
    QVERIFY(!s.rows[0][obt].grey);
    QCOMPARE(s.text(2, obt), QString("50")); // the term total leaves it out
    QCOMPARE(s.percentage, QString("50.00"));
    QCOMPARE(s.result, QString("SECOND"));
    QCOMPARE(s.text(1, column(s, "Remarks", "")), QString("E"));
    QCOMPARE(s.text(0, column(s, "Remarks", "")), QString());
    // Marked on the sheet, with the note under the rows.
    QCOMPARE(s.text(0, 1), QString("SUBJECT1 "));
    QCOMPARE(s.text(1, 1), QString("SUBJECT2 *"));
    QCOMPARE(s.rows.last()[1].text, MarkSheet::NotCountedNote);
}

// Nothing counted would print every mark as 0 with ranks 1, 2, 3...: the class is refused
// until a term and one of its tests count.
void TestMarkSheet::nothingCountedIsRefused()
{
    TestDb db;
    School school(db, 1);
    school.term("FINAL", 1, false);
    school.student("2002-2003/0001");
    const int t = school.test("FINAL", 0, 100, "N");
    school.mark(t, "2002-2003/0001", 50);
    // Loads again on every call so each database update is seen; counted gives a reason to refuse,
    // or nothing once the class has something to count.
    const auto refusal = [&school]() -> QString {
        const auto data = MarkSheet::load(Session, school.classid());
        const auto why = MarkSheet::counted(*data);
        return why ? why->message : QString();
    };
    // With both flags unset only the term's box is named, so the term check comes before the test
    // check.
    QVERIFY2(refusal().contains("Tick \"Include In MarkSheet\""), qPrintable(refusal()));
    db.exec("update exammaster set include = 1");
    QVERIFY2(refusal().contains("Tick \"Include in Final Credit\""), qPrintable(refusal()));
    QVERIFY(refusal().contains("IX-A"));
    // A lower-case 'y' is enough for the test to count.
    db.exec("update test set include = 'y'");
    QCOMPARE(refusal(), QString());
}

// Five 100-mark subjects in one term; the rows mark where grace, supplementary and failure meet.
// 29 with 310 of 500 (62%) passes as FIRST With Grace, 27 sends SUBJECT1 to supplementary, and 20
// fails. With two failures, 26 and 27 both go to supplementary, each name listed after spaces,
// while 24 beside 20 fails. Three failures fail whatever the total.
void TestMarkSheet::oneFailedSubject_data()
{
    QTest::addColumn<QList<int>>("marks");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("supplementary");
    QTest::newRow("29% and 62% overall") << QList<int>{29, 70, 70, 70, 71} << "FIRST With Grace"
                                         << "";
    QTest::newRow("20%") << QList<int>{20, 70, 70, 70, 70} << "Fail"
                         << "";
    QTest::newRow("27%") << QList<int>{27, 70, 70, 70, 70} << "SUPPLIMENTRY"
                         << "SUBJECT1";
    QTest::newRow("all passed") << QList<int>{33, 90, 90, 90, 90} << "FIRST"
                                << "";
    QTest::newRow("three failed") << QList<int>{30, 31, 32, 99, 99} << "Fail"
                                  << "";
    QTest::newRow("two failed, one below 25") << QList<int>{24, 80, 20, 80, 80} << "Fail"
                                              << "";
    QTest::newRow("two failed, both supplementary")
        << QList<int>{26, 80, 27, 80, 80} << "SUPPLIMENTRY"
        << "   SUBJECT1   SUBJECT3";
}

void TestMarkSheet::oneFailedSubject()
{
    QFETCH(QList<int>, marks);
    QFETCH(QString, result);
    QFETCH(QString, supplementary);
    TestDb db;
    School school(db, 5);
    const auto s = school.single(marks);
    QCOMPARE(s.result, result);
    QCOMPARE(s.supplementary, supplementary);
}

// 30 + 32 + 40 + 40 = 142 of 400 = 35.50%, which is THIRD (33-44); two subjects below 33 still
// pass With Grace.
void TestMarkSheet::twoNarrowFailuresGetGrace()
{
    TestDb db;
    School school(db, 4);
    const auto s = school.single({30, 32, 40, 40});
    QCOMPARE(s.percentage, QString("35.50"));
    QCOMPARE(s.result, QString("THIRD With Grace"));
    QCOMPARE(s.text(0, s.columns.size() - 1), QString("-3.00")); // the hidden shortfall
}

// The two 60s get ranks 3 and 4 rather than sharing one. 0003 comes first though it was inserted
// after 0004, so here the tie follows enrolment order.
void TestMarkSheet::equalTotalsTakeConsecutiveRanks()
{
    TestDb db;
    School school(db, 1);
    school.term("FINAL", 1);
    const int t = school.test("FINAL", 0, 100);
    const QList<QPair<QString, int>> marks = {{"2002-2003/0004", 60},
                                              {"2002-2003/0001", 90},
                                              {"2002-2003/0003", 60},
                                              {"2002-2003/0002", 80},
                                              {"2002-2003/0005", 10}};
    for (const auto& [enrolno, m] : marks) {
        school.student(enrolno);
        school.mark(t, enrolno, m);
    }
    const auto data = MarkSheet::load(Session, school.classid());
    QVERIFY(data);
    const auto ranks = MarkSheet::ranks(*data);
    // ranks is keyed by enrolment number, and compute carries the rank into the sheet, as the last
    // check shows.
    QCOMPARE(ranks.value("2002-2003/0001"), 1);
    QCOMPARE(ranks.value("2002-2003/0002"), 2);
    QCOMPARE(ranks.value("2002-2003/0003"), 3);
    QCOMPARE(ranks.value("2002-2003/0004"), 4);
    QCOMPARE(ranks.value("2002-2003/0005"), 5);
    QCOMPARE(school.sheet("2002-2003/0004").rank, 4);
}

// Each row expects the range with the highest start not above the percentage. 59.50 is SECOND
// because FIRST starts at 60; 79.50 is B because A starts at 80. 44.99 is below both starts given
// and yields no range.
void TestMarkSheet::rangeIsTheHighestStartNotAbove_data()
{
    using Ranges::Range;
    const QList<Range> grades = {{"A", 80, 100}, {"B", 60, 79}};
    const QList<Range> divisions = {{"FIRST", 60, 100}, {"SECOND", 45, 59}};
    QTest::addColumn<QList<Range>>("ranges");
    QTest::addColumn<double>("percentage");
    QTest::addColumn<QString>("range");
    QTest::newRow("exactly 60.00") << divisions << 60.0 << "FIRST";
    QTest::newRow("59.50") << divisions << 59.5 << "SECOND";
    QTest::newRow("79.50") << grades << 79.5 << "B";
    QTest::newRow("100") << grades << 100.0 << "A";
    QTest::newRow("below the lowest start") << divisions << 44.99 << "";
}

void TestMarkSheet::rangeIsTheHighestStartNotAbove()
{
    QFETCH(QList<Ranges::Range>, ranges);
    QFETCH(double, percentage);
    QFETCH(QString, range);
    const auto r = MarkSheet::rangeOf(ranges, percentage);
    QCOMPARE(r ? r->grade : QString(), range);
}

// Four subjects: UNIT 25 of 25 in each, HALF 20, 12, 12 and 12 of 25, so HALF's term total is 56
// of 100 and the whole is 156 of 200 = 78.00%. printedRows adds two heading rows above the sheet's
// rows, so the first subject is row 2 and the term total is row 2 + subjectRows. A term's name is
// printed once, over its Max. Marks column.
void TestMarkSheet::fullMarksArePrintedAndHeadingsMerge()
{
    TestDb db;
    School school(db, 4);
    school.term("UNIT", 1);
    school.term("HALF", 2);
    school.student("2002-2003/0001");
    for (int i = 0; i < 4; ++i) {
        school.mark(school.test("UNIT", i, 25), "2002-2003/0001", 25);
        school.mark(school.test("HALF", i, 25), "2002-2003/0001", i == 0 ? 20 : 12);
    }
    const auto s = school.sheet("2002-2003/0001");
    const auto rows = MarkSheet::printedRows(s);
    const int unitMax = column(s, "UNIT", "Max. Marks");
    QCOMPARE(rows[0][unitMax], QString("UNIT"));
    QCOMPARE(rows[0][unitMax + 1], QString()); // merged under UNIT
    QCOMPARE(rows[0][column(s, "Total", "Marks Obt.")], QString());
    QCOMPARE(rows[2][unitMax], QString("25"));
    QCOMPARE(rows[2][unitMax + 1], QString("25")); // full marks stay
    const int termTotal = 2 + s.subjectRows;
    QCOMPARE(rows[termTotal][column(s, "HALF", "Max. Marks")], QString("100"));
    QCOMPARE(rows[termTotal][column(s, "HALF", "Marks")], QString("56"));
    QCOMPARE(s.percentage, QString("78.00"));
    // SUBJECT1 reaches 45 of 50 = 90%, against 37 of 50 for the other subjects, and is the only
    // subject listed.
    QCOMPARE(s.distinctions, QString("    SUBJECT1     Term Total"));
    // Four rows follow the subjects; with no subject left out, the last of them holds a single
    // space.
    QCOMPARE(s.rows.size(), s.subjectRows + 4);
    QCOMPARE(s.rows.last()[1].text, QString(" "));
}

// A single 0 fails, and percentText drops the leading zero, so 0.5 prints as .50. A class whose
// only test has a maximum of 0 gets a bare 0 as its percentage and fails its two unmarked
// subjects.
void TestMarkSheet::zeroMaximumGivesZeroPercent()
{
    TestDb db;
    School school(db, 1);
    const auto s = school.single({0});
    QCOMPARE(MarkSheet::percentText(0.5), QString(".50"));
    TestDb db2;
    School empty(db2, 2);
    empty.term("FINAL", 1);
    empty.student("2002-2003/0001");
    empty.test("FINAL", 0, 0);
    const auto none = empty.sheet("2002-2003/0001");
    QCOMPARE(none.percentage, QString("0"));
    QCOMPARE(none.result, QString("Fail")); // two subjects without marks fail
    QCOMPARE(s.result, QString("Fail"));
}

// Two students, each with 80 and 50 of 100. writeWorkTables signals success with an empty result,
// hence the negations. Writing again with the flag set still leaves two markmaster rows, and with
// the flag set result and rank are empty, so only the session is left of the concatenation.
void TestMarkSheet::workTablesHoldEveryStudent()
{
    TestDb db;
    School school(db, 2);
    school.term("FINAL", 1);
    const int a = school.test("FINAL", 0, 100);
    const int b = school.test("FINAL", 1, 100);
    QList<MarkSheet::Sheet> sheets;
    for (const QString e : {"2002-2003/0001", "2002-2003/0002"}) {
        school.student(e);
        school.mark(a, e, 80);
        school.mark(b, e, 50);
    }
    for (const QString e : {"2002-2003/0001", "2002-2003/0002"})
        sheets << school.sheet(e);
    QVERIFY(!MarkSheet::writeWorkTables(sheets, false));
    QVERIFY(!MarkSheet::writeWorkTables(sheets, true)); // rewritten, not added to
    QCOMPARE(db.count("markmaster"), 2);
    QCOMPARE(db.value("select coalesce(result, '') || rank || session from markmaster").toString(),
             QString("2002-2003"));
    // Two headings, two subjects, the term total, two signature rows and the closing row.
    QCOMPARE(db.count("markdetail", "enrolno = '2002-2003/0001'"), 8);
    // sortorder 2 is the first subject's row: maximum 100 in col2, marks 80 in col3.
    QCOMPARE(db.value("select col2 || '/' || col3 from markdetail where sortorder = 2 and "
                      "enrolno = '2002-2003/0002'")
                 .toString(),
             QString("100/80"));
    // Writing only the first sheet without the flag records 130 of 200 = 65.00%, FIRST, with
    // SUBJECT1's 80 as its distinction.
    QVERIFY(!MarkSheet::writeWorkTables(sheets.mid(0, 1), false));
    QCOMPARE(db.value("select result || ' ' || percentage || ' ' || distinction from markmaster")
                 .toString(),
             QString("FIRST 65.00     SUBJECT1 "));
}

QTEST_GUILESS_MAIN(TestMarkSheet)
#include "tst_marksheet.moc"
