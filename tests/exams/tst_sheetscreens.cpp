/*
 * Drives the report-card screens as a user would, against a TestDb. Controls are found by object
 * name, combo boxes are set by text and buttons are clicked. Results are then read from FlexGrid
 * cells, labels, the ScriptedMessages log, the work tables and the shared report component. Each
 * test builds a School, adds terms, tests, students and marks, and only then opens a screen;
 * PrepareReport is pointed at the same connection before anything is printed. smallClass gives
 * most tests known totals, which the comments below trace.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/Globals.h"
#include "core/screens/FlexGrid.h"
#include "exams/Marks.h"
#include "exams/Ranges.h"
#include "exams/Terms.h"
#include "exams/screens/FrmGradeSheet.h"
#include "exams/screens/FrmMarkSheet.h"
#include "exams/screens/FrmMonthlySheet.h"
#include "exams/screens/frmclassperformance.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/ReportEngine.h"
#include "reportengine/screens/ReportPresenter.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The screens of the report cards: what each computes on screen, and what printing hands the
// report engine. With ORVANTA_SHOTS set to a folder, the screens and printouts are kept there.
class TestSheetScreens : public QObject
{
    Q_OBJECT
private slots:
    void markSheetShowsAStudentAndPrintsTheClass();
    void markSheetCardsInThePdf();
    void wideMarkSheetPrintsLandscape();
    void gradeSheetAndItsChart();
    void monthlySheetPrintsStudentAndClass();
    void monthlySheetWithoutMonthlyTermsIsRefused();
    void classPerformanceBarsAndChart();
    void sheetsWithNothingCountedAreRefused();
    void resultWithoutGradesPrintsWhole();
    void sheetsFollowChangesMadeElsewhere();
};

namespace
{

// The screens' session combo is expected to show this value, because the School constructor makes
// it the current session.
const QString Session = QStringLiteral("2002-2003");

// Pads to four digits, so enrol(3) is 2002-2003/0003.
QString enrol(int i)
{
    return QStringLiteral("2002-2003/%1").arg(i, 4, 10, QLatin1Char('0'));
}

class School
{
public:
    // Builds class VII-B. Here grade C starts at 0, so every percentage up to 100 has a grade.
    School(const TestDb& db, int subjects) : m_db(db)
    {
        globals().CurrentSession = Session;
        m_classid = Builders::classSection("VII", "B");
        for (int i = 0; i < subjects; ++i)
            subject(QStringLiteral("SUBJECT%1").arg(i + 1), {});
        Ranges::save(Ranges::Kind::Grades,
                     {{"A", "80", "100"}, {"B", "60", "79"}, {"C", "0", "59"}});
        Ranges::save(Ranges::Kind::Divisions,
                     {{"FIRST", "60", "100"}, {"SECOND", "45", "59"}, {"THIRD", "33", "44"}});
    }
    // A subject of the class, or with a type text one of its typed entries.
    int subject(const QString& name, const QString& type)
    {
        // An existing subject name is reused, so SUBJECT1 with type " PR" shares SUBJECT1's
        // subjects row but gets its own subjtype key. Only untyped entries are linked to the class
        // and added to m_keys. testOf's index therefore counts plain subjects only, and a typed
        // key must go to test directly.
        if (!m_db.value("select count(*) from subjects where subname = ?", {name}).toInt())
            m_db.exec("insert into subjects (subname) values (?)", {name});
        const int subid =
            m_db.value("select subid from subjects where subname = ?", {name}).toInt();
        m_db.exec("insert into subjtype (subid, subtype) values (?, ?)", {subid, type});
        const int key = m_db.value("select max(uniqueid) from subjtype").toInt();
        if (type.isEmpty()) {
            m_db.exec("insert into classsubjects (classid, subid) values (?, ?)", {m_classid, key});
            m_keys << key;
        }
        return key;
    }
    void term(const QString& name, int order, bool include)
    {
        m_db.exec("insert into exammaster (examname, category, include, session, sortorder) "
                  "values (?, 'X', ?, ?, ?)",
                  {name, include ? 1 : 0, Session, order});
    }
    int test(const QString& term, int key, int max, const QString& include = "Y")
    {
        // key is a subjtype key as subject returns it, not an index; the id is one past the
        // largest and is returned for marks.
        const int id = m_db.value("select coalesce(max(testid), 0) + 1 from test").toInt();
        m_db.exec("insert into test (testid, term, classid, subjectid, maxmarks, minmarks, "
                  "include, session) values (?, ?, ?, ?, ?, 0, ?, ?)",
                  {id, term, m_classid, key, max, include, Session});
        return id;
    }
    int testOf(const QString& term, int subject, int max, const QString& include = "Y")
    {
        // subject is a position in m_keys, so 0 is SUBJECT1.
        return test(term, m_keys[subject], max, include);
    }
    void mark(int testid, const QString& enrolno, int marks)
    {
        // -1 is stored as an absence: 0 marks with present 'n'.
        m_db.exec("insert into marks (testid, enrolno, marks, present) values (?, ?, ?, ?)",
                  {testid, enrolno, qMax(marks, 0), marks < 0 ? "n" : "y"});
    }
    void student(const QString& enrolno, const QString& fname)
    {
        // Screens show fname followed by a surname from Builders, which comes out as e.g. CHITRA
        // KUMAR in these tests.
        Builders::Student s;
        s.enrolno = enrolno;
        s.classid = m_classid;
        s.fname = fname;
        Builders::student(s);
    }
    int classid() const { return m_classid; }

private:
    const TestDb& m_db;
    int m_classid = 0;
    QList<int> m_keys;
};

// Three students, two subjects of 100 in two counted terms and one monthly term of 25 each.
void smallClass(School& school)
{
    // HALF and FINAL count on the mark sheet; 2ND UNIT does not, and that is the term the monthly
    // sheet shows.
    school.term("HALF", 1, true);
    school.term("FINAL", 2, true);
    school.term("2ND UNIT", 3, false); // a monthly term named as schools name them
    // marks[i] lists student i's marks in test order: HALF SUBJECT1, HALF SUBJECT2, FINAL
    // SUBJECT1, FINAL SUBJECT2, which k follows. ASHA totals 310 of 400 (77.50%) and BALU 115
    // (28.75%). CHITRA is absent in HALF SUBJECT2, giving 180 of the remaining 300 (60.00%).
    const QList<QList<int>> marks = {{70, 80, 75, 85}, {30, 40, 20, 25}, {60, -1, 50, 70}};
    const QStringList names = {"ASHA", "BALU", "CHITRA"};
    for (int i = 0; i < 3; ++i)
        school.student(enrol(i + 1), names[i]);
    int k = 0;
    // Creation order fixes the test ids on a fresh database, and later tests address those ids by
    // number.
    for (const QString term : {"HALF", "FINAL"}) {
        for (int s = 0; s < 2; ++s, ++k) {
            const int t = school.testOf(term, s, 100);
            for (int i = 0; i < 3; ++i)
                school.mark(t, enrol(i + 1), marks[i][k]);
        }
    }
    // Each monthly test is of 25: ASHA gets 20, BALU 15 and CHITRA 10 in both subjects.
    for (int s = 0; s < 2; ++s) {
        const int t = school.testOf("2ND UNIT", s, 25);
        for (int i = 0; i < 3; ++i)
            school.mark(t, enrol(i + 1), 20 - i * 5);
    }
}

template <typename T> T* child(QWidget* screen, const char* name)
{
    // A missing widget is only logged and comes back null.
    auto* w = screen->findChild<T*>(name);
    if (!w)
        qWarning("no child %s", name);
    return w;
}

void click(QWidget* screen, const char* name)
{
    child<QPushButton>(screen, name)->click();
}

void choose(QComboBox* box, const QString& text)
{
    // Fails the test, naming the text, when the box has no such item; otherwise the item is
    // selected by its index.
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
}

// Keeps a picture of the screen, and the printout's pages, when asked to.
void keepShot(QWidget* screen, const QString& name)
{
    // Without a shots folder the screen is never shown, so ordinary runs stay hidden; the short
    // wait lets a shown window paint before it is captured.
    if (TestOutput::shotsFolder().isEmpty())
        return;
    screen->show();
    QTest::qWait(150);
    TestOutput::keepShot(*screen, name);
}

void keepPdf(const TestDb& db, const QString& name)
{
    // Renders the report component's current layout, with its first formula, to a PDF in that
    // folder; an empty string from renderPdf means success.
    const QString dir = qEnvironmentVariable("ORVANTA_SHOTS");
    if (dir.isEmpty())
        return;
    const CryRep& rep = *ReportComponent();
    ReportRequest request;
    request.layoutFile = rep.reportFileName();
    request.formulas = {rep.formula(0)};
    QVERIFY(ReportEngine::renderPdf(request, db.connection(), QDir(dir).filePath(name)).isEmpty());
}

// Texts of one column including row 0, which is why callers use mid to skip the heading rows.
QStringList column(FlexGrid* grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid->rows(); ++r)
        texts << grid->textMatrix(r, col);
    return texts;
}

} // namespace

void TestSheetScreens::markSheetShowsAStudentAndPrintsTheClass()
{
    TestDb db;
    PrepareReport().setDatabase(db.connection());
    ScriptedMessages msgs;
    School school(db, 2);
    smallClass(school);
    FrmMarkSheet screen;
    QCOMPARE(screen.windowTitle(), QString("Mark Sheet"));
    // Choosing VII-B is enough to fill the student list and show the session, with no message.
    choose(child<QComboBox>(&screen, "cmbclass"), "VII-B");
    auto* students = child<FlexGrid>(&screen, "MSF1");
    QCOMPARE(child<QComboBox>(&screen, "cmbsession")->currentText(), Session);
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(column(students, 0).mid(1), QStringList({enrol(1), enrol(2), enrol(3)}));

    // Row 0 of MSF1 holds headings, so row 3 is the third student, CHITRA.
    students->setCurrentCell(3, 0); // CHITRA: absent in FINAL's first subject
    click(&screen, "cmdshow");
    QCOMPARE(child<QLabel>(&screen, "lblname")->text(), QString("CHITRA KUMAR"));
    QCOMPARE(child<QLabel>(&screen, "lblclass")->text(), QString("VII-B"));
    auto* sheet = child<FlexGrid>(&screen, "MSF2");
    // In MSF2 the term headings are on row 0 and subjects start at row 2. Columns 2 and 3 are
    // HALF's maximum and marks, 6 and 7 the total's, so SUBJECT1's 60 + 50 gives 110.
    QCOMPARE(sheet->textMatrix(0, 2), QString("HALF"));
    QCOMPARE(sheet->textMatrix(0, 3), QString()); // the term's heading merges
    QCOMPARE(sheet->textMatrix(2, 1), QString("SUBJECT1 "));
    QCOMPARE(sheet->textMatrix(2, 7), QString("110"));
    // Row 3 is SUBJECT2, where CHITRA is absent in HALF.
    QCOMPARE(sheet->textMatrix(3, 3), QString("ABS"));
    // The absence leaves HALF's 100 out: 70 of 100.
    QCOMPARE(sheet->textMatrix(3, 6), QString("100"));
    QCOMPARE(sheet->textMatrix(3, 7), QString("70"));
    QCOMPARE(sheet->textMatrix(4, 1), QString("Term Total"));
    // 180 of 300 = 60.00% is FIRST. Her 180 ranks second, behind ASHA's 310 and ahead of BALU's
    // 115.
    QCOMPARE(child<QLabel>(&screen, "LblPer")->text(), QString("60.00"));
    QCOMPARE(child<QLabel>(&screen, "lblgrade")->text(), QString("FIRST"));
    QCOMPARE(child<QLabel>(&screen, "LbLrank")->text(), QString("2"));
    keepShot(&screen, "FrmMarkSheet");

    // Command2 asks its question, then writes one markmaster row per student; BALU's 28.75% is
    // recorded as SUPPLIMENTRY.
    click(&screen, "Command2");
    QCOMPARE(msgs.last().text, QString("Print MarkSheet of Class"));
    QCOMPARE(db.count("markmaster"), 3);
    QCOMPARE(db.value("select result from markmaster where enrolno = ?", {enrol(2)}).toString(),
             QString("SUPPLIMENTRY"));
    CryRep& rep = *ReportComponent();
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "marksheet.rpt");
    QCOMPARE(rep.windowTitle(), QString("MarksSheet"));
    // The school name formula is passed upper-cased. With no selection formula the preview holds
    // three pages, one per student.
    QVERIFY(rep.formula(0) == (FormulaAssignment{"Schname", globals().SchoolName.toUpper()}));
    QCOMPARE(rep.selectionFormula(), QString());
    QVERIFY(ReportPresenter::lastPreviewOf(rep));
    const auto out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.model->pages.size(), 3);

    // Without the final result the card leaves result, percentage and rank empty.
    child<QCheckBox>(&screen, "Check1")->setChecked(true);
    // Cmdprint prints the chosen student alone, so markmaster is rewritten to one row, and with
    // Check1 ticked that row has an empty result and rank.
    click(&screen, "Cmdprint");
    QCOMPARE(db.count("markmaster"), 1);
    QCOMPARE(db.count("markmaster", "coalesce(result, '') = '' and coalesce(rank, '') = ''"), 1);
}

// The printed cards of a small class: one page per student, each with its own totals.
void TestSheetScreens::markSheetCardsInThePdf()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("pdftotext is not installed");
    TestDb db;
    PrepareReport().setDatabase(db.connection());
    ScriptedMessages msgs;
    School school(db, 3);
    smallClass(school);
    // A non-counted 50-mark FINAL test for SUBJECT3 puts it on every card with the asterisk and
    // the note, while the totals stay those of smallClass.
    school.testOf("FINAL", 2, 50, "N"); // a subject that does not count
    FrmMarkSheet screen;
    choose(child<QComboBox>(&screen, "cmbclass"), "VII-B");
    click(&screen, "Command2");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cards.pdf");
    ReportRequest request;
    request.layoutFile = globals().AppFolder + "marksheet.rpt";
    request.formulas = {{"School", "KAVRO PUBLIC SCHOOL"}};
    QVERIFY(ReportEngine::renderPdf(request, db.connection(), pdf).isEmpty());
    // pdftotext ends each page with a form feed, so splitting there gives one string per card.
    const QStringList pages = TestOutput::pdfText(pdf).split(QChar('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 3);
    // name, term total of "Marks Obt." and the percentage of each card
    const QList<QStringList> expected = {{"ASHA KUMAR", "310", "77.50"},
                                         {"BALU KUMAR", "115", "28.75"},
                                         {"CHITRA KUMAR", "180", "60.00"}};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(pages[i].contains("KAVRO PUBLIC SCHOOL"));
        QVERIFY(pages[i].contains("REPORT CARD"));
        // The subject left out of the totals says so.
        QVERIFY(pages[i].contains("SUBJECT3 *"));
        QVERIFY(pages[i].contains("* Not in the total"));
        // The text after "Term Total", up to the end of that line, holds the term totals. The
        // overall figure must end it or be followed by a space.
        const QString totals = pages[i].section("Term Total", 1).section('\n', 0, 0);
        for (const QString& t : expected[i])
            QVERIFY2(pages[i].contains(t), qPrintable(expected[i][0] + ": " + t));
        QVERIFY2(totals.simplified().endsWith(expected[i][1]) ||
                     totals.simplified().contains(expected[i][1] + " "),
                 qPrintable(totals));
        // No other student's name may appear on a page, which shows each card has its own page.
        for (int j = 0; j < 3; ++j) {
            if (j != i)
                QVERIFY(!pages[i].contains(expected[j][0]));
        }
    }
}

// Nine counted terms, one with a typed test: 25 columns go to the landscape layout.
void TestSheetScreens::wideMarkSheetPrintsLandscape()
{
    TestDb db;
    PrepareReport().setDatabase(db.connection());
    ScriptedMessages msgs;
    School school(db, 3);
    // A typed " PR" entry of SUBJECT1 gets a 20-mark test in T1 only, alongside nine counted terms
    // of three 50-mark subjects.
    const int practical = school.subject("SUBJECT1", " PR");
    for (int t = 1; t <= 9; ++t) {
        const QString term = QStringLiteral("T%1").arg(t);
        school.term(term, t, true);
        for (int s = 0; s < 3; ++s)
            school.testOf(term, s, 50);
    }
    school.test("T1", practical, 20);
    for (int i = 1; i <= 3; ++i)
        school.student(enrol(i), QStringLiteral("PUPIL%1").arg(i));
    // The select pairs every test with every student in studentdetail, giving each 17 marks,
    // present.
    db.exec("insert into marks (testid, enrolno, marks, present) select testid, "
            "studentdetail.enrolno, 17, 'Y' from test, studentdetail");
    FrmMarkSheet screen;
    choose(child<QComboBox>(&screen, "cmbclass"), "VII-B");
    click(&screen, "cmdshow");
    // The sheet that is shown has 25 grid columns, and printing it picks marksheet11.rpt rather
    // than marksheet.rpt.
    QCOMPARE(child<FlexGrid>(&screen, "MSF2")->cols(), 25);
    keepShot(&screen, "FrmMarkSheet-wide");
    click(&screen, "Command2");
    CryRep& rep = *ReportComponent();
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "marksheet11.rpt");
    const auto out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.model->pages.size(), 3);
    const QString texts = out.model->texts().join('\n');
    QVERIFY(texts.contains("T9"));
    QVERIFY(texts.contains("Remarks"));
    keepPdf(db, "marksheet11.pdf");
}

void TestSheetScreens::gradeSheetAndItsChart()
{
    TestDb db;
    ScriptedMessages msgs;
    School school(db, 3);
    smallClass(school);
    // SUBJECT3's non-counted 50-mark HALF test is shaded grey and left out, so each student's
    // maximum is 200.
    school.testOf("HALF", 2, 50, "N");
    FrmGradeSheet screen;
    QCOMPARE(screen.windowTitle(), QString("Grade Sheet"));
    choose(child<QComboBox>(&screen, "cmbterm"), "HALF");
    choose(child<QComboBox>(&screen, "cmbclass"), "VII-B");
    click(&screen, "cmdshow");
    QCOMPARE(msgs.texts(), QStringList());
    auto* card = child<FlexGrid>(&screen, "grdcard");
    QCOMPARE(card->textMatrix(0, 3), QString("SUBJECT1"));
    QCOMPARE(card->textMatrix(2, 0), QString("Max. Marks"));
    QCOMPARE(card->textMatrix(0, 6), QString("Total"));
    QCOMPARE(card->textMatrix(2, 6), QString("200")); // the grey subject does not count
    QCOMPARE(card->cellBackground(3, 5), QColor(0xE0, 0xE0, 0xE0));
    // First-name order; ranks by total.
    QCOMPARE(column(card, 2).mid(3), QStringList({"ASHA KUMAR", "BALU KUMAR", "CHITRA KUMAR"}));
    // Students are listed by first name. CHITRA's absence shows ABS and, unlike on the mark sheet,
    // does not lower her maximum: 60 of 200 = 30.00%.
    QCOMPARE(column(card, 4).mid(3), QStringList({"80", "40", "ABS"}));
    QCOMPARE(column(card, 6).mid(3), QStringList({"150", "70", "60"}));
    QCOMPARE(column(card, 7).mid(3), QStringList({"75.00", "35.00", "30.00"}));
    QCOMPARE(column(card, 8).mid(3), QStringList({"1", "2", "3"}));
    QVERIFY(card->cols() >= 11);
    // lblmax and lblmin hold the highest and lowest totals, 150 and 60; lblavg is their mean, (150
    // + 70 + 60) / 3 = 93.33.
    QCOMPARE(child<QLabel>(&screen, "lblmax")->text(), QString("150"));
    QCOMPARE(child<QLabel>(&screen, "lblmin")->text(), QString("60"));
    QCOMPARE(child<QLabel>(&screen, "lblavg")->text(), QString("93.33"));
    keepShot(&screen, "FrmGradeSheet");

    // Row 3 is ASHA, so the chart shows her three subjects with HALF marks 70 and 80. While the
    // chart is up, Command1 reads Grade Sheet, and Escape brings back the grid and the Chart
    // caption.
    emit card->cellClicked(3, 3);
    click(&screen, "Command1");
    auto* view = child<QChartView>(&screen, "chart1");
    // The screen is shown only when shots are kept, so the chart's visibility is checked only
    // then.
    QVERIFY(view->isVisible() || qEnvironmentVariableIsEmpty("ORVANTA_SHOTS"));
    QCOMPARE(view->chart()->title(), QString("SUBJECT-WISE STUDENT'S PERFORMANCE"));
    auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
    QVERIFY(series);
    const QBarSet* set = series->barSets().value(0);
    QCOMPARE(set->count(), 3);
    QCOMPARE(set->at(0), 70.0);
    QCOMPARE(set->at(1), 80.0);
    QCOMPARE(child<QPushButton>(&screen, "Command1")->text(), QString("&Grade Sheet"));
    keepShot(&screen, "FrmGradeSheet-chart");
    QTest::keyClick(&screen, Qt::Key_Escape);
    QCOMPARE(child<QPushButton>(&screen, "Command1")->text(), QString("&Chart"));
}

void TestSheetScreens::monthlySheetPrintsStudentAndClass()
{
    TestDb db;
    PrepareReport().setDatabase(db.connection());
    ScriptedMessages msgs;
    School school(db, 2);
    smallClass(school);
    FrmMonthlySheet screen;
    QCOMPARE(screen.windowTitle(), QString("Monthly PerFormance Sheet"));
    choose(child<QComboBox>(&screen, "cmbclass"), "VII-B");
    auto* students = child<FlexGrid>(&screen, "MSF1");
    // MSF1 row 2 is BALU; showing him writes one monthmaster row.
    students->setCurrentCell(2, 0);
    click(&screen, "cmdshow");
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(child<QLabel>(&screen, "lblname")->text(), QString("BALU KUMAR"));
    auto* sheet = child<FlexGrid>(&screen, "MSF2");
    // The monthly sheet shows the non-counted 2ND UNIT, with BALU's 15 in each subject.
    QCOMPARE(sheet->textMatrix(0, 3), QString("2ND UNIT"));
    QCOMPARE(sheet->textMatrix(1, 3), QString("15"));
    const int total = int(column(sheet, 0).indexOf("Total Marks"));
    QVERIFY(total > 0);
    QCOMPARE(sheet->textMatrix(total, 1), QString("50"));
    // 15 + 15 of 50: the "2" of the term's name is no mark.
    QCOMPARE(sheet->textMatrix(total, 3), QString("30"));
    // 30 of 50 gives 60.00.
    QCOMPARE(sheet->textMatrix(total + 1, 3), QString("60.00"));
    QCOMPARE(db.count("monthmaster"), 1);
    keepShot(&screen, "FrmMonthlySheet");

    // CmdPrint prints the one student on one page; CmdClass then fills monthmaster for all three
    // students and prints three pages.
    click(&screen, "CmdPrint");
    CryRep& rep = *ReportComponent();
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "monthreport.rpt");
    QCOMPARE(rep.windowTitle(), QString("Monthly Performance"));
    auto out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.model->pages.size(), 1);
    const QString page = out.model->texts().join('\n');
    QVERIFY(page.contains("2ND UNIT"));
    QVERIFY(page.contains("60.00"));
    QVERIFY(!page.contains("64.00"));
    keepPdf(db, "monthreport-student.pdf");

    click(&screen, "CmdClass");
    QCOMPARE(db.count("monthmaster"), 3);
    out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.model->pages.size(), 3);
    QVERIFY(out.model->texts().join('\n').contains("Sign. of Principal"));
    keepPdf(db, "monthreport.pdf");
}

// A session without monthly terms would print sheets of zeros: the screen says what to change
// and prints nothing.
void TestSheetScreens::monthlySheetWithoutMonthlyTermsIsRefused()
{
    TestDb db;
    PrepareReport().setDatabase(db.connection());
    ScriptedMessages msgs;
    School school(db, 2);
    smallClass(school);
    // With every term counted there is no term left for the monthly sheet. Each button shows
    // exactly one message naming the MarkSheet box, and nothing is written or printed.
    db.exec("update exammaster set include = 1");
    FrmMonthlySheet screen;
    choose(child<QComboBox>(&screen, "cmbclass"), "VII-B");
    // The report file name is cleared first, so an empty name at the end shows no printout was
    // started.
    ReportComponent()->setReportFileName({});
    for (const char* button : {"cmdshow", "CmdPrint", "CmdClass"}) {
        msgs.clear();
        click(&screen, button);
        QCOMPARE(msgs.shown().size(), 1);
        QVERIFY2(msgs.last().text.contains("\"Include In MarkSheet\""),
                 qPrintable(msgs.last().text));
    }
    QCOMPARE(db.count("monthmaster"), 0);
    QCOMPARE(ReportComponent()->reportFileName(), QString()); // nothing printed
}

void TestSheetScreens::classPerformanceBarsAndChart()
{
    TestDb db;
    ScriptedMessages msgs;
    School school(db, 1);
    school.term("FINAL", 1, true);
    // One 500-mark FINAL test for five students.
    const int t = school.testOf("FINAL", 0, 500);
    const QList<int> marks = {430, 450, 400, 430, 279};
    for (int i = 0; i < marks.size(); ++i) {
        school.student(enrol(i + 1), QStringLiteral("S%1").arg(i + 1));
        school.mark(t, enrol(i + 1), marks[i]);
    }
    frmclassperformance screen;
    QCOMPARE(screen.windowTitle(), QString("Class Performance"));
    auto* terms = child<QComboBox>(&screen, "cmbterm");
    QCOMPARE(terms->itemText(terms->count() - 1), QString("All"));
    choose(terms, "FINAL");
    choose(child<QComboBox>(&screen, "cmbclass"), "VII-B");
    auto* subjects = child<QComboBox>(&screen, "cmbsub");
    QCOMPARE(subjects->itemText(subjects->count() - 1), QString("All"));
    choose(subjects, "All");
    click(&screen, "cmdshow");
    auto* grid = child<FlexGrid>(&screen, "grdper");
    // Two heading rows plus two rows per student, so the fifth student in rank order is on row 10.
    QCOMPARE(grid->rows(), 2 * 5 + 2);
    QStringList ranks;
    for (int r = 2; r < grid->rows(); r += 2)
        ranks << grid->textMatrix(r, 0);
    // Ranks here are shared: 450 is 1, both 430s are 2 and 400 is 4, unlike MarkSheet::ranks.
    QCOMPARE(ranks, QStringList({"1", "2", "2", "4", "5"}));
    // S5's 279 of 500 is 55.80%, and that student is last.
    QCOMPARE(grid->textMatrix(10, 3), QString("55.80"));
    const QColor navy(0x00, 0x00, 0x80);
    // The bar is filled up to the whole part of the percentage: 55.8 reaches column 55 and stops
    // before 56.
    QCOMPARE(grid->cellBackground(10, 55), navy); // 55.8% fills the bar to 55
    QVERIFY(grid->cellBackground(10, 56) != navy);
    QCOMPARE(grid->cellBackground(1, 60), QColor(0x80, 0x00, 0x00));
    keepShot(&screen, "frmclassperformance");

    // With S5 clicked, the chart boxes show the best 450 of 500 = 90 and S5's 55. The class mean
    // is 397.8 of 500 = 79.56, shown as 79, so the values are cut to whole numbers; the middle bar
    // is S5's 55.
    emit grid->cellClicked(10, 1);
    click(&screen, "Command1");
    QCOMPARE(child<QLineEdit>(&screen, "txtmax")->text(), QString("90"));
    QCOMPARE(child<QLineEdit>(&screen, "txtyou")->text(), QString("55"));
    QCOMPARE(child<QLineEdit>(&screen, "txtavg")->text(), QString("79"));
    auto* view = child<QChartView>(&screen, "chart1");
    auto* series = qobject_cast<QBarSeries*>(view->chart()->series().value(0));
    QVERIFY(series);
    QCOMPARE(series->barSets().value(0)->count(), 3);
    QCOMPARE(series->barSets().value(0)->at(1), 55.0);
    keepShot(&screen, "frmclassperformance-chart");
}

// With the Include boxes at their defaults nothing counts: the sheets say what to tick instead
// of printing zeros with ranks.
void TestSheetScreens::sheetsWithNothingCountedAreRefused()
{
    TestDb db;
    PrepareReport().setDatabase(db.connection());
    ScriptedMessages msgs;
    School school(db, 2);
    smallClass(school);
    // Both include flags are cleared. The show and class-print buttons are refused first over the
    // term box; once HALF counts, they are refused over the test box. Command2 refuses before
    // asking its question, so exactly one message appears.
    db.exec("update exammaster set include = 0");
    db.exec("update test set include = 'N'");
    FrmMarkSheet marks;
    choose(child<QComboBox>(&marks, "cmbclass"), "VII-B");
    ReportComponent()->setReportFileName({});
    const auto refused = [&](const char* button, const QString& tick) {
        // The log is cleared before each press so that exactly one new message is counted.
        msgs.clear();
        click(&marks, button);
        QCOMPARE(msgs.shown().size(), 1);
        QVERIFY2(msgs.last().text.contains(tick), qPrintable(msgs.last().text));
    };
    refused("cmdshow", "\"Include In MarkSheet\"");
    refused("Command2", "\"Include In MarkSheet\""); // before the question
    Builders::exec("update exammaster set include = 1 where examname = 'HALF'");
    refused("cmdshow", "\"Include in Final Credit\"");
    refused("Command2", "\"Include in Final Credit\"");
    // No student is shown, no markmaster row is written and no report is started.
    QCOMPARE(child<QLabel>(&marks, "lblname")->text(), QString("No Student Selected"));
    QCOMPARE(db.count("markmaster"), 0);
    QCOMPARE(ReportComponent()->reportFileName(), QString()); // nothing printed

    FrmGradeSheet grades;
    choose(child<QComboBox>(&grades, "cmbterm"), "HALF");
    choose(child<QComboBox>(&grades, "cmbclass"), "VII-B");
    msgs.clear();
    // The grade sheet refuses the same way and leaves lblmax empty.
    click(&grades, "cmdshow");
    QCOMPARE(msgs.shown().size(), 1);
    QVERIFY2(msgs.last().text.contains("\"Include in Final Credit\""),
             qPrintable(msgs.last().text));
    QCOMPARE(child<QLabel>(&grades, "lblmax")->text(), QString());
}

// A percentage no grade range holds prints its result whole.
void TestSheetScreens::resultWithoutGradesPrintsWhole()
{
    TestDb db;
    PrepareReport().setDatabase(db.connection());
    ScriptedMessages msgs;
    School school(db, 2);
    smallClass(school);
    // Emptying grademaster and divmaster removes every grade and division range; lblgrade then
    // shows the message, and the one-student print carries the same text.
    db.exec("delete from grademaster");
    db.exec("delete from divmaster");
    FrmMarkSheet screen;
    choose(child<QComboBox>(&screen, "cmbclass"), "VII-B");
    click(&screen, "cmdshow");
    auto* grade = child<QLabel>(&screen, "lblgrade");
    QCOMPARE(grade->text(), QString("Grades Not Defined !!"));
    keepShot(&screen, "FrmMarkSheet-nogrades");
    click(&screen, "Cmdprint");
    const auto out = ReportComponent()->pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    QVERIFY(out.model->texts().contains("Grades Not Defined !!"));
    keepPdf(db, "marksheet-nogrades.pdf");
}

// Marks, terms and students saved on other screens show on the open sheets at once, for the
// class and student chosen.
void TestSheetScreens::sheetsFollowChangesMadeElsewhere()
{
    TestDb db;
    PrepareReport().setDatabase(db.connection());
    ScriptedMessages msgs;
    School school(db, 2);
    smallClass(school);
    // Test ids as smallClass made them: HALF 1-2, FINAL 3-4, 2ND UNIT 5-6.
    const auto saveMarks = [](int testid, const QStringList& marks) {
        QList<Marks::Entry> entries;
        for (int i = 0; i < marks.size(); ++i)
            entries << Marks::Entry{enrol(i + 1), {}, marks[i]};
        QVERIFY(!Marks::save(testid, entries));
    };
    FrmMarkSheet marks;
    choose(child<QComboBox>(&marks, "cmbclass"), "VII-B");
    // The four screens are shown first, with CHITRA on the mark sheet, BALU on the monthly sheet
    // and HALF on the other two. The changes below go through Marks::save, Terms::save and
    // Builders, never through these screens.
    child<FlexGrid>(&marks, "MSF1")->setCurrentCell(3, 0);
    click(&marks, "cmdshow");
    FrmMonthlySheet monthly;
    choose(child<QComboBox>(&monthly, "cmbclass"), "VII-B");
    child<FlexGrid>(&monthly, "MSF1")->setCurrentCell(2, 0);
    click(&monthly, "cmdshow");
    FrmGradeSheet grades;
    choose(child<QComboBox>(&grades, "cmbterm"), "HALF");
    choose(child<QComboBox>(&grades, "cmbclass"), "VII-B");
    click(&grades, "cmdshow");
    frmclassperformance performance;
    choose(child<QComboBox>(&performance, "cmbterm"), "HALF");
    choose(child<QComboBox>(&performance, "cmbclass"), "VII-B");
    choose(child<QComboBox>(&performance, "cmbsub"), "All");
    click(&performance, "cmdshow");
    QCOMPARE(msgs.texts(), QStringList());

    // Test 1 is HALF SUBJECT1 and test 5 is 2ND UNIT SUBJECT1, so CHITRA's HALF SUBJECT1 becomes
    // 95 and BALU's monthly mark becomes 25.
    saveMarks(1, {"70", "30", "95"});
    saveMarks(5, {"20", "25", "10"});
    QVERIFY(!Terms::save({"ANNUAL", "X", true, Session, "3", {}, {}}));
    Builders::Student late;
    late.enrolno = enrol(4);
    late.classid = school.classid();
    late.fname = "DEV";
    Builders::student(late);
    QCOMPARE(msgs.texts(), QStringList());

    auto* card = child<FlexGrid>(&marks, "MSF2");
    // Each screen keeps its chosen row while its grid reloads, and the new student DEV appears as
    // row 4 of the list.
    QCOMPARE(child<FlexGrid>(&marks, "MSF1")->currentRow(), 3);
    QCOMPARE(child<QLabel>(&marks, "lblname")->text(), QString("CHITRA KUMAR"));
    QCOMPARE(card->textMatrix(2, 3), QString("95"));
    QCOMPARE(child<FlexGrid>(&marks, "MSF1")->textMatrix(4, 0), enrol(4));

    auto* sheet = child<FlexGrid>(&monthly, "MSF2");
    QCOMPARE(child<FlexGrid>(&monthly, "MSF1")->currentRow(), 2);
    QCOMPARE(sheet->textMatrix(1, 3), QString("25"));

    auto* gradeCard = child<FlexGrid>(&grades, "grdcard");
    QCOMPARE(column(gradeCard, 3).mid(3, 3), QStringList({"70", "30", "95"}));
    // Three heading rows plus four students.
    QCOMPARE(gradeCard->rows(), 3 + 4);
    // The new term ANNUAL is offered, but HALF stays selected.
    QVERIFY(child<QComboBox>(&grades, "cmbterm")->findText("ANNUAL") >= 0);
    QCOMPARE(child<QComboBox>(&grades, "cmbterm")->currentText(), QString("HALF"));

    // On HALF: ASHA 150, CHITRA 95, BALU 70 and DEV with nothing, two rows each after the
    // headings.
    auto* ranking = child<FlexGrid>(&performance, "grdper");
    QCOMPARE(ranking->rows(), 2 * 4 + 2);
    QCOMPARE(ranking->textMatrix(4, 1), QString("CHITRA KUMAR")); // 95 + ABS, second of four
    QCOMPARE(ranking->textMatrix(4, 2), QString("95"));
    QVERIFY(child<QComboBox>(&performance, "cmbterm")->findText("ANNUAL") >= 0);
}

QTEST_MAIN(TestSheetScreens)
#include "tst_sheetscreens.moc"
