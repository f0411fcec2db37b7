/*
 * Tests the transfer certificate module against a fresh TestDb in each test that needs one.
 * Helpers in the anonymous namespace build classes, students, terms with marks, attendance records
 * and dues. Each test then either calls the TransferCertificate functions directly or drives the
 * FrmTc screen through its named child controls, scripting message-box answers with
 * ScriptedMessages and reading printed texts from the report component's page model. Results of
 * issue, cancel and Promotion::save are true when they carry a refusal, so a false result means
 * success. Issue moves the student off the rolls and stores tc and tcsession rows, cancel reverses
 * both, and reprints reproduce the particulars kept on the day of issue.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/Globals.h"
#include "core/screens/ScreenRegistry.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPresenter.h"
#include "reportengine/screens/ReportPreview.h"
#include "students/Promotion.h"
#include "students/TransferCertificate.h"
#include "students/screens/FrmTc.h"
#include "students/screens/StudentsScreens.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace Tc = TransferCertificate;

// The certificate's history, ranks, attendance and age; issuing, cancelling and printing it.
class TestTransferCertificate : public QObject
{
    Q_OBJECT
private slots:
    // Qt runs this after every test function, so a report preview opened by one screen test is
    // closed before the next test starts.
    void cleanup();
    void historyListsEverySessionOldestFirst();
    void equalTotalsTakeConsecutiveRanksByEnrolmentNumber();
    void attendanceOfTheSessionWithLeaveCountingOneMore();
    void ageInCompletedYearsAndMonths_data();
    void ageInCompletedYearsAndMonths();
    void issueCancelAndIssueAgain();
    void failedIssueStoresNothing();
    void screenIssuesAndPrintsTheCertificate();
    void studentWhoOwesIsIssuedOnlyWhenTheClerkSaysSo();
    void reprintIsTheCertificateAsIssuedMarkedDuplicate();
    void certificateIssuedBeforeKeepsWhatItFirstReprints();
};

namespace
{

// The two sessions used throughout; Cur is also the default session of addStudent, so a student
// added without one is on this session's rolls.
const QString Old = QStringLiteral("2001-2002");
const QString Cur = QStringLiteral("2002-2003");

QString enrol(int n)
{
    // Zero-pads to four digits under the older session's prefix, so enrol(1) gives
    // "2001-2002/0001"; the screen tests type the short form "1-2/1" and expect it expanded to
    // exactly this.
    return QStringLiteral("2001-2002/%1").arg(n, 4, 10, QChar('0'));
}

void addStudent(int n, int classid, const QString& fname, const QString& session = Cur)
{
    // Only the number, session, class and first name are set here; schoolWithHistory fills the
    // remaining particulars for student 1 afterwards.
    Builders::Student s;
    s.enrolno = enrol(n);
    s.session = session;
    s.classid = classid;
    s.fname = fname;
    Builders::student(s);
}

// A term of the session, its test of the class and the marks of each student.
void marks(TestDb& db, const QString& session, int classid, const QString& term, bool included,
           const QString& testIncluded, const QList<QPair<int, int>>& marksOf)
{
    // Static, so it keeps counting across every call in the run and never resets between test
    // functions; each call gets a new test row whose id also serves as its subject id.
    static int testid = 0;
    ++testid;
    // The term row is inserted only on the first call for a name and session, so a later call
    // reuses it and its include flag and dates come from that first call; an included term ends on
    // 20 September, which is the pass date the history test expects for 2002-2003.
    if (db.count("exammaster", "examname = ? and session = ?", {term, session}) == 0)
        db.exec("insert into exammaster (examname, category, include, session, sortorder, "
                "date1, date2) values (?, 'TERM', ?, ?, 1, ?, ?)",
                {term, included ? 1 : 0, session, session.left(4) + "-09-01",
                 session.left(4) + (included ? "-09-20" : "-12-20")});
    // The include column takes the text passed in, "Y" or "N", independently of whether the term
    // itself is included.
    db.exec("insert into test (testid, term, classid, subjectid, maxmarks, minmarks, include, "
            "session) values (?, ?, ?, ?, 600, 200, ?, ?)",
            {testid, term, classid, testid, testIncluded, session});
    // Each pair is a student index, turned into an enrolment number by enrol, and that student's
    // marks in this test, always recorded as present.
    for (const auto& [n, m] : marksOf)
        db.exec("insert into marks (testid, enrolno, marks, present) values (?, ?, ?, 'y')",
                {testid, enrol(n), m});
}

// One attendance record of the student on a day of the class-section.
void mark(TestDb& db, int n, int classid, const QString& session, const QString& day,
          const QString& alias)
{
    // One atnmast header per class and day: reuse it if present, otherwise take the next id as max
    // plus one, which is 1 on an empty table.
    QVariant atnid =
        db.value("select atnid from atnmast where classid = ? and atndt = ?", {classid, day});
    if (atnid.isNull()) {
        atnid = db.value("select coalesce(max(atnid), 0) + 1 from atnmast");
        db.exec("insert into atnmast (atnid, classid, atndt, session, year) values (?, ?, ?, ?, ?)",
                {atnid, classid, day, session, day.left(4)});
    }
    // Every call adds one detail row even for the same day, so calling twice for one student and
    // day records the student twice.
    db.exec("insert into atndtl (atnid, enrolno, alias) values (?, ?, ?)",
            {atnid, enrol(n), alias});
}

// A student admitted in 2001-2002 into V-A and promoted to VI-A for 2002-2003.
struct School {
    // Class ids returned by Builders::classSection; zero only before schoolWithHistory assigns
    // them.
    int fiveA = 0;
    int sixA = 0;
};

School schoolWithHistory(TestDb& db)
{
    School s;
    s.fiveA = Builders::classSection("V", "A");
    s.sixA = Builders::classSection("VI", "A");
    addStudent(1, s.fiveA, "ASHA", Old);
    // The update has no where clause and touches every studentmaster row, which is only student 1
    // at this point; students added later keep their builder defaults.
    db.exec("update studentmaster set lname = 'VERMA', fathername = 'RAJ VERMA', dob = "
            "'1990-06-10', joindate = '2001-07-01', religion = 'HINDU', foccupation = 'TEACHER', "
            "permaddress1 = '12 MAIN ROAD', schoolname1 = 'LITTLE STARS', classleft1 = 'IV'");
    // Promotes student 1 from V-A of the old session into VI-A of the current one, giving two
    // sessions of history; a refusal stops the whole run.
    if (Promotion::save(Old, Cur, {{enrol(1), "ASHA VERMA", s.sixA, "VI-A"}}))
        qFatal("promotion refused");
    // ENGLISH has two subtypes and MATHS a blank one; the history test expects VI-A's subjects as
    // ENGLISH LANGUAGE, ENGLISH LITERATURE, MATHS, the blank subtype adding no word.
    db.exec("insert into subjects (subid, subname) values (1, 'ENGLISH'), (2, 'MATHS')");
    db.exec("insert into subjtype (uniqueid, subid, subtype) values (1, 1, 'LANGUAGE'), "
            "(2, 1, 'LITERATURE'), (3, 2, '')");
    db.exec("insert into classsubjects (classid, subid) values (?, 1), (?, 2), (?, 3)",
            {s.sixA, s.sixA, s.sixA});
    return s;
}

// Stops the run if history refuses, and returns a default row when no session matches, so a
// missing session shows up as zero fields in the comparisons.
Tc::HistoryRow rowOf(const QString& enrolno, const QString& session)
{
    const auto rows = Tc::history(enrolno);
    if (!rows)
        qFatal("%s", qPrintable(rows.refusal().message));
    for (const auto& r : *rows) {
        if (r.session == session)
            return r;
    }
    return {};
}

template <typename T> T* child(QWidget& screen, const char* name)
{
    // A renamed or missing control stops the run with its name instead of leaving a null pointer
    // for the test to dereference.
    auto* w = screen.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

} // namespace

void TestTransferCertificate::cleanup()
{
    // Only ReportPreview windows are closed; other top-level widgets are left alone.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<ReportPreview*>(w))
            w->close();
    }
}

void TestTransferCertificate::historyListsEverySessionOldestFirst()
{
    TestDb db;
    const School s = schoolWithHistory(db);
    // Student 2 joins VI-A only in the current session, so the two rows' strengths differ: 1 for
    // V-A, 2 for VI-A.
    addStudent(2, s.sixA, "BINA");
    marks(db, Cur, s.sixA, "FINAL", true, "Y", {{1, 300}});
    const auto rows = Tc::history(enrol(1));
    QVERIFY(rows);
    QCOMPARE(rows->size(), 2);
    const Tc::HistoryRow& first = rows->at(0);
    QCOMPARE(first.session, Old);
    QCOMPARE(first.classText, QStringLiteral("V-A"));
    QCOMPARE(first.passDate, std::nullopt); // no term that session
    QCOMPARE(first.strength, 1);
    const Tc::HistoryRow& second = rows->at(1);
    QCOMPARE(second.session, Cur);
    QCOMPARE(second.classText, QStringLiteral("VI-A"));
    // Only the current session has an included term, so only this row gets a pass date, the term's
    // end date written by marks.
    QCOMPARE(second.passDate, QDate(2002, 9, 20));
    QCOMPARE(second.strength, 2);
    QCOMPARE(second.rank, 1);
    QCOMPARE(second.subjects, QStringLiteral("ENGLISH LANGUAGE, ENGLISH LITERATURE, MATHS"));
}

// Totals 480, 500 and 480 rank 2, 1, 3: equal totals in enrolment number order; only
// included tests of included terms of the session count; no marks is 0 and ranks last.
void TestTransferCertificate::equalTotalsTakeConsecutiveRanksByEnrolmentNumber()
{
    TestDb db;
    const int sixA = Builders::classSection("VI", "A");
    for (int n : {3, 1, 2, 4})
        addStudent(n, sixA, QStringLiteral("S%1").arg(n));
    marks(db, Cur, sixA, "HALF YEARLY", true, "Y", {{1, 200}, {2, 300}, {3, 180}});
    marks(db, Cur, sixA, "FINAL", true, "Y", {{1, 280}, {2, 200}, {3, 300}});
    // FINAL already exists from the previous call, so this adds a second test to the same term,
    // but one marked as not included.
    marks(db, Cur, sixA, "FINAL", true, "N", {{3, 90}, {4, 600}}); // test left out
    marks(db, Cur, sixA, "UNIT", false, "Y", {{3, 90}, {4, 600}}); // term left out
    marks(db, Old, sixA, "FINAL", true, "Y", {{3, 90}, {4, 600}}); // another session
    // 200 + 280 = 480 for student 1, 300 + 200 = 500 for student 2, 180 + 300 = 480 for student 3;
    // student 4's marks are all in excluded tests, terms or sessions, so 0.
    const QList<QPair<int, qint64>> totals{{1, 480}, {2, 500}, {3, 480}, {4, 0}};
    for (const auto& [n, total] : totals) {
        const auto t = Tc::grandTotal(enrol(n), Cur, sixA);
        QVERIFY(t);
        QCOMPARE(*t, total);
    }
    // Students 1 and 3 tie at 480; student 1 has the lower enrolment number, so takes rank 2 and
    // student 3 rank 3, with student 4 last on 0.
    const QList<QPair<int, int>> ranks{{1, 2}, {2, 1}, {3, 3}, {4, 4}};
    for (const auto& [n, expected] : ranks) {
        const auto r = Tc::rank(sixA, enrol(n), Cur);
        QVERIFY(r);
        QCOMPARE(*r, expected);
    }
    // An enrolment number not in the class is given rank 0 rather than a refusal.
    QCOMPARE(*Tc::rank(sixA, enrol(9), Cur), 0);
}

// Meetings are the student's records of the session other than "*"; present deducts each
// code's charge, and a leave one more.
void TestTransferCertificate::attendanceOfTheSessionWithLeaveCountingOneMore()
{
    TestDb db;
    const int sixA = Builders::classSection("VI", "A");
    addStudent(1, sixA, "ASHA");
    // The leave code carries a charge of 0.5, which the existing note counts together with one
    // more day as 1.5.
    db.exec("insert into codelist (codeid, name, alias, permanent, charge) values "
            "(3, 'LEAVE', 'L', 'Y', 0.5)");
    mark(db, 1, sixA, Cur, "2002-07-01", "P");
    mark(db, 1, sixA, Cur, "2002-07-02", "P");
    mark(db, 1, sixA, Cur, "2002-07-03", "A");
    mark(db, 1, sixA, Cur, "2002-07-04", "L");
    // A "*" record exists but is left out, so five records of the current session make four
    // meetings.
    mark(db, 1, sixA, Cur, "2002-07-07", "*");
    // Same class id but the older session, so it counts in neither meetings nor absences of the
    // current row.
    mark(db, 1, sixA, Old, "2001-07-03", "A"); // the same class-section a year before
    const Tc::HistoryRow row = rowOf(enrol(1), Cur);
    QCOMPARE(row.meetings, 4);
    QCOMPARE(row.present, 1.5); // 4 - (1 for A) - (0.5 + 1 for L)
}

void TestTransferCertificate::ageInCompletedYearsAndMonths_data()
{
    QTest::addColumn<QDate>("born");
    QTest::addColumn<QDate>("on");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("months");
    // Born 10 June, so 9 June is one day short of the twelfth birthday and only 11 full months of
    // the year are complete.
    QTest::newRow("day before the birthday") << QDate(1990, 6, 10) << QDate(2002, 6, 9) << 11 << 11;
    QTest::newRow("on the birthday") << QDate(1990, 6, 10) << QDate(2002, 6, 10) << 12 << 0;
    // February has no 31st, so its last day completes the month begun on 31 January.
    QTest::newRow("31st reached at a short month's end")
        << QDate(2000, 1, 31) << QDate(2000, 2, 29) << 0 << 1;
    // A 29 February birthday counts as reached on 28 February of a year with no leap day.
    QTest::newRow("leap day birthday") << QDate(2000, 2, 29) << QDate(2001, 2, 28) << 1 << 0;
    // A date before birth gives zero years and zero months rather than negative values.
    QTest::newRow("date before birth") << QDate(2000, 5, 15) << QDate(2000, 5, 14) << 0 << 0;
}

void TestTransferCertificate::ageInCompletedYearsAndMonths()
{
    QFETCH(QDate, born);
    QFETCH(QDate, on);
    QFETCH(int, years);
    QFETCH(int, months);
    const Tc::Age age = Tc::ageOn(born, on);
    QCOMPARE(age.years, years);
    QCOMPARE(age.months, months);
}

void TestTransferCertificate::issueCancelAndIssueAgain()
{
    TestDb db;
    const School s = schoolWithHistory(db);
    const QDate today(2002, 6, 12);
    const Tc::Issue form{QDate(2002, 6, 9), enrol(1), "PARENTS MOVED", "GOOD CONDUCT"};

    // A date after today is refused with this exact message and nothing is written to tc.
    const Check late = Tc::issue({today.addDays(1), enrol(1), {}, {}}, today);
    QVERIFY(late);
    QCOMPARE(late->message, QStringLiteral("Date Should be Less Then Current Date"));
    QCOMPARE(db.count("tc"), 0);

    // Issued on 9 June 2002 against a birth date of 10 June 1990, hence the stored age of 11 years
    // 11 months; the class stored is the current one, VI-A, and prints starts at 1.
    QVERIFY(!Tc::issue(form, today));
    QCOMPARE(db.count("tc"), 1);
    QCOMPARE(db.value("select class2 from tc").toString(), QStringLiteral("VI-A"));
    QCOMPARE(db.value("select name from tc").toString(), QStringLiteral("ASHA VERMA"));
    QCOMPARE(db.value("select enrolled from studentmaster").toString(), QStringLiteral("N"));
    QCOMPARE(db.value("select ageyears from tc").toInt(), 11);
    QCOMPARE(db.value("select agemonths from tc").toInt(), 11);
    QCOMPARE(db.value("select dob from tc").toString(), QStringLiteral("1990-06-10"));
    QCOMPARE(db.value("select prints from tc").toInt(), 1);
    // One tcsession row per session in the student's history, here the two sessions built by
    // schoolWithHistory.
    QCOMPARE(db.count("tcsession", "enrolno = ?", {enrol(1)}), 2);
    QVERIFY(!Tc::enrolledNumbers()->contains(enrol(1)));
    // After issue the student is off the enrolled list and out of the promotion list of VI-A.
    QCOMPARE(Promotion::students(Cur, s.sixA)->size(), 0);
    // A second issue is refused because the student is no longer enrolled.
    const Check again = Tc::issue(form, today);
    QVERIFY(again);
    QCOMPARE(again->message, QStringLiteral("Not a valid Enrolment No."));

    // Cancelling removes both the certificate and its session rows and restores the enrolled flag.
    QVERIFY(!Tc::cancel(enrol(1)));
    QCOMPARE(db.count("tc"), 0);
    QCOMPARE(db.count("tcsession"), 0);
    QCOMPARE(db.value("select enrolled from studentmaster").toString(), QStringLiteral("Y"));
    QVERIFY(Tc::enrolledNumbers()->contains(enrol(1)));

    // Reissued on 12 June 2002, two days past the twelfth birthday, so the recomputed age is 12
    // years 0 months.
    QVERIFY(!Tc::issue({today, enrol(1), "SECOND", {}}, today));
    const auto list = Tc::certificates();
    QVERIFY(list);
    QCOMPARE(list->size(), 1);
    QCOMPARE(list->first().reason, QStringLiteral("SECOND"));
    QCOMPARE(list->first().date, today);
    QCOMPARE(db.value("select agemonths from tc").toInt(), 0); // 12 years 0 months
    QCOMPARE(db.count("tcsession"), 2);
}

void TestTransferCertificate::failedIssueStoresNothing()
{
    TestDb db;
    schoolWithHistory(db);
    // Making the studentmaster update fail leaves no tc or tcsession rows and the flag still "Y",
    // so the inserts and the update succeed or fail together.
    db.failOn("update", "studentmaster");
    QVERIFY(Tc::issue({QDate(2002, 6, 9), enrol(1), {}, {}}, QDate(2002, 6, 9)));
    db.stopFailing();
    QCOMPARE(db.count("tc"), 0);
    QCOMPARE(db.count("tcsession"), 0);
    QCOMPARE(db.value("select enrolled from studentmaster").toString(), QStringLiteral("Y"));
}

// The clerk types a short enrolment number, issues the certificate and it prints.
void TestTransferCertificate::screenIssuesAndPrintsTheCertificate()
{
    TestDb db;
    // The report engine reads the same connection as the test database, so the printed certificate
    // sees the rows built here.
    PrepareReport().setDatabase(db.connection());
    ScriptedMessages msgs;
    globals().SchoolName = "Kavro Public School";
    globals().SchoolCity = "Jaipur";
    const School s = schoolWithHistory(db);
    addStudent(2, s.sixA, "BINA");
    marks(db, Cur, s.sixA, "FINAL", true, "Y", {{1, 300}, {2, 400}});

    ScreenRegistry registry;
    registerStudentsScreens(registry);
    std::unique_ptr<QWidget> opened(registry.create(QStringLiteral("MnuTCIssue")));
    auto* screen = qobject_cast<FrmTc*>(opened.get());
    QVERIFY(screen);
    auto* number = child<QComboBox>(*screen, "CmbEnrolno");
    auto* issue = child<QPushButton>(*screen, "CmdSave");
    // The combo lists the two enrolled students, and issuing stays disabled until one of them is
    // chosen.
    QCOMPARE(number->count(), 2);
    QVERIFY(!issue->isEnabled());

    // The short form expands to 2001-2002/0099, which no student has, so the screen refuses it and
    // keeps issuing disabled.
    number->setEditText("1-2/99");
    emit number->lineEdit()->editingFinished();
    QCOMPARE(msgs.last().text, QStringLiteral("Not a valid Enrolment No."));
    QVERIFY(!issue->isEnabled());

    number->setEditText("1-2/1");
    emit number->lineEdit()->editingFinished();
    QCOMPARE(number->currentText(), enrol(1));
    QCOMPARE(child<QLineEdit>(*screen, "TxtName")->text(), QStringLiteral("ASHA VERMA"));
    QCOMPARE(child<QLineEdit>(*screen, "TxtClass")->text(), QStringLiteral("VI-A"));
    QVERIFY(issue->isEnabled());
    child<QLineEdit>(*screen, "TxtReason")->setText("PARENTS MOVED");
    child<QDateEdit>(*screen, "DtpTcDt")->setDate(QDate(2002, 6, 9));

    msgs.clear();
    // The scripted Yes answers the single confirmation shown before issuing.
    msgs.answer(Msg::Answer::Yes);
    issue->click();
    QCOMPARE(msgs.texts(), QStringList{"Do you want to issue TC?"});
    QVERIFY(!issue->isEnabled());
    // The issued student leaves the combo and the certificate appears in the list.
    QCOMPARE(number->count(), 1);
    QCOMPARE(child<QTreeWidget>(*screen, "lvwTc")->topLevelItemCount(), 1);

    const CryRep& rep = *ReportComponent();
    QCOMPARE(rep.windowTitle(), QStringLiteral("T.C. Form"));
    // The school name from globals reaches the report upper-cased through its first formula.
    QCOMPARE(rep.formula(0).value, QStringLiteral("KAVRO PUBLIC SCHOOL"));
    const auto out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.model->pages.size(), 1);
    const QStringList printed = out.model->texts();
    // "2" stands for both VI-A's strength and student 1's rank, 300 against student 2's 400;
    // "20/09/2002" is the pass date of the included FINAL term.
    for (const char* t : {"KAVRO PUBLIC SCHOOL",
                          "TRANSFER CERTIFICATE",
                          "ASHA VERMA",
                          "RAJ VERMA",
                          "09/06/2002",
                          "10/06/1990",
                          "11 years 11 months",
                          "01/07/2001",
                          "LITTLE STARS, class IV",
                          "PARENTS MOVED",
                          "V-A",
                          "2001-2002",
                          "VI-A",
                          "2002-2003",
                          "20/09/2002",
                          "2",
                          "ENGLISH LANGUAGE, ENGLISH LITERATURE, MATHS",
                          "JAIPUR",
                          "Place : JAIPUR",
                          "Principal"})
        QVERIFY2(printed.contains(t), qPrintable(printed.join(" | ")));

    // Cancelling puts him back on the rolls.
    auto* list = child<QTreeWidget>(*screen, "lvwTc");
    // Cancel acts on the selected list item, so one is selected before clicking.
    list->setCurrentItem(list->topLevelItem(0));
    msgs.clear();
    msgs.answer(Msg::Answer::Yes);
    child<QPushButton>(*screen, "CmdCancel")->click();
    QCOMPARE(msgs.last().text,
             QStringLiteral("Do you want to Cancel TC of enrol no 2001-2002/0001?"));
    QCOMPARE(msgs.last().title, QStringLiteral("Cancel Confirmation"));
    QCOMPARE(list->topLevelItemCount(), 0);
    // After cancelling, the list is empty and the student is back in the combo, which again holds
    // two numbers.
    QCOMPARE(number->count(), 2);
}

namespace
{

struct TcScreen {
    // Owns the created widget; screen is null when the registry's widget is not an FrmTc, and
    // callers check it before use.
    std::unique_ptr<QWidget> opened;
    FrmTc* screen = nullptr;
};

TcScreen openTcScreen()
{
    ScreenRegistry registry;
    registerStudentsScreens(registry);
    TcScreen t;
    t.opened.reset(registry.create(QStringLiteral("MnuTCIssue")));
    t.screen = qobject_cast<FrmTc*>(t.opened.get());
    return t;
}

void chooseStudent(FrmTc& screen, const QString& typed, const QDate& date)
{
    auto* number = child<QComboBox>(screen, "CmbEnrolno");
    // Sets the text and then emits editingFinished, the signal the screen reacts to when looking
    // up the typed number.
    number->setEditText(typed);
    emit number->lineEdit()->editingFinished();
    child<QDateEdit>(screen, "DtpTcDt")->setDate(date);
}

// Every text of the certificate the component prints now.
QStringList printedNow()
{
    const auto out = ReportComponent()->pageModel();
    // A failed page model becomes a single "fault:" text, so the callers' contains checks fail
    // with the error in view.
    if (!out.ok())
        return {QStringLiteral("fault: ") + out.error};
    return out.model->texts();
}

void printChosen(FrmTc& screen, int row)
{
    auto* list = child<QTreeWidget>(screen, "lvwTc");
    // Print acts on the current list item; the list is ordered latest first.
    list->setCurrentItem(list->topLevelItem(row));
    child<QPushButton>(screen, "CmdPrint")->click();
}

// He owes 2,500 of the old session and 1,400 of this one.
void dues(const TestDb& db)
{
    // 2,500 + 1,400 gives the Rs. 3,900 the screen asks about; both sessions' dues count.
    db.exec("insert into duemast (dueid, session, enrolno, breakupid, total) values (1, ?, ?, 1, "
            "2500), (2, ?, ?, 2, 1400)",
            {Old, enrol(1), Cur, enrol(1)});
}

} // namespace

void TestTransferCertificate::studentWhoOwesIsIssuedOnlyWhenTheClerkSaysSo()
{
    TestDb db;
    ScriptedMessages msgs;
    schoolWithHistory(db);
    dues(db);
    TcScreen t = openTcScreen();
    QVERIFY(t.screen);
    chooseStudent(*t.screen, "1-2/1", QDate(2002, 6, 9));
    // Declining the dues question stores nothing and leaves issuing enabled.
    msgs.answer(Msg::Answer::No);
    child<QPushButton>(*t.screen, "CmdSave")->click();
    QCOMPARE(msgs.texts(),
             QStringList{"Rs. 3,900 is still due from ASHA VERMA. Issue the certificate anyway?"});
    QCOMPARE(msgs.last().buttons, Msg::Buttons::YesNo);
    QCOMPARE(db.count("tc"), 0);
    QCOMPARE(db.value("select enrolled from studentmaster").toString(), QStringLiteral("Y"));
    QVERIFY(child<QPushButton>(*t.screen, "CmdSave")->isEnabled()); // he can still be issued

    msgs.clear();
    msgs.answer(Msg::Answer::Yes);
    child<QPushButton>(*t.screen, "CmdSave")->click();
    // With dues, the dues question is the only message shown; the plain issue confirmation is not
    // added on top.
    QCOMPARE(msgs.shown().size(), 1);
    QCOMPARE(db.count("tc"), 1);
    QCOMPARE(db.value("select enrolled from studentmaster").toString(), QStringLiteral("N"));
    // Issuing does not touch the dues rows.
    QCOMPARE(db.count("duemast"), 2); // what he owes stays on the books
}

void TestTransferCertificate::reprintIsTheCertificateAsIssuedMarkedDuplicate()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().SchoolName = "Kavro Public School";
    globals().SchoolCity = "Jaipur";
    // Points the application folder at the test layouts so the reprint finds the report layout it
    // renders.
    globals().AppFolder = TestDb::layoutsFolder();
    const School s = schoolWithHistory(db);
    addStudent(2, s.sixA, "BINA");
    marks(db, Cur, s.sixA, "FINAL", true, "Y", {{1, 300}, {2, 400}});
    TcScreen t = openTcScreen();
    chooseStudent(*t.screen, "1-2/1", QDate(2002, 6, 9));
    child<QLineEdit>(*t.screen, "TxtReason")->setText("PARENTS MOVED");
    child<QPushButton>(*t.screen, "CmdSave")->click();
    const QStringList issued = printedNow();
    QVERIFY2(issued.contains("ASHA VERMA"), qPrintable(issued.join(" | ")));
    QVERIFY(!issued.contains("DUPLICATE"));

    // Later the records move on: his father's name and birth date are mended, the term is
    // removed, another child joins his old class and another certificate is issued.
    db.exec("update studentmaster set fathername = 'RAJESH VERMA', dob = '1991-01-01' where "
            "enrolno = ?",
            {enrol(1)});
    // Removing every term takes away the source of the pass date, which the reprint must still
    // show.
    db.exec("delete from exammaster");
    addStudent(3, s.sixA, "CHAVI");
    chooseStudent(*t.screen, "1-2/2", QDate(2002, 6, 11));
    child<QPushButton>(*t.screen, "CmdSave")->click();
    QCOMPARE(db.count("tc"), 2);

    msgs.clear();
    child<QPushButton>(*t.screen, "CmdPrint")->click();
    // Print with nothing selected asks the clerk to choose a certificate first.
    QCOMPARE(msgs.last().text, QString("Select the certificate to print in the list"));
    auto* list = child<QTreeWidget>(*t.screen, "lvwTc");
    // Student 2's certificate was issued later, so it is row 0 and student 1's is row 1.
    QCOMPARE(list->topLevelItem(1)->text(1), enrol(1)); // latest first
    printChosen(*t.screen, 1);
    TestOutput::keepShot(*t.screen, "FrmTc");
    QCOMPARE(ReportComponent()->windowTitle(), QStringLiteral("T.C. Form"));
    const QStringList again = printedNow();
    // The same certificate as on the day it was issued, and marked as a copy.
    const auto withoutMark = [](QStringList texts) {
        texts.removeAll(QStringLiteral("DUPLICATE"));
        texts.removeAll(QString());
        return texts;
    };
    QVERIFY(again.contains("DUPLICATE"));
    if (!TestOutput::shotsFolder().isEmpty())
        ReportComponent()->renderToPdf(TestOutput::shotsFolder() + "/tcform-duplicate.pdf");
    QCOMPARE(withoutMark(again), withoutMark(issued));
    // The father's name, birth date, age and pass date as they were on the day of issue, despite
    // the later changes.
    for (const char* t : {"RAJ VERMA", "10/06/1990", "11 years 11 months", "20/09/2002"})
        QVERIFY2(again.contains(t), t);
    QVERIFY(!again.contains("BINA VERMA") && !again.contains("RAJESH VERMA"));
    printChosen(*t.screen, 1);
    QVERIFY(printedNow().contains("DUPLICATE"));
    // One print at issue and two reprints make 3 for student 1; student 2's certificate was
    // printed once.
    QCOMPARE(db.value("select prints from tc where enrolno = ?", {enrol(1)}).toInt(), 3);
    QCOMPARE(db.value("select prints from tc where enrolno = ?", {enrol(2)}).toInt(), 1);
}

void TestTransferCertificate::certificateIssuedBeforeKeepsWhatItFirstReprints()
{
    TestDb db;
    schoolWithHistory(db);
    // As the upgrade leaves a certificate issued before its particulars were kept.
    db.exec("update studentmaster set enrolled = 'N'");
    // A certificate row with only its basic columns, without kept particulars, for a student
    // already off the rolls.
    db.exec("insert into tc (tcdate, enrolno, name, class2, reason, prints) values "
            "('2002-06-09', ?, 'ASHA VERMA', 'VI-A', 'PARENTS MOVED', 1)",
            {enrol(1)});
    // The first copy fills the particulars from the current records, marks the row kept and writes
    // its session rows.
    const auto first = Tc::countCopy(enrol(1));
    QVERIFY(first);
    QVERIFY(*first);
    QCOMPARE(db.value("select kept from tc").toString(), QString("Y"));
    QCOMPARE(db.value("select ageyears from tc").toInt(), 11);
    QCOMPARE(db.value("select fathername from tc").toString(), QString("RAJ VERMA"));
    QCOMPARE(db.count("tcsession"), 2);
    // Kept from then on: later changes do not reach it.
    db.exec("update studentmaster set fathername = 'RAJESH VERMA'");
    // A later copy leaves the kept particulars as they were; prints rises from 1 to 3 over the two
    // copies.
    QVERIFY(Tc::countCopy(enrol(1)));
    QCOMPARE(db.value("select fathername from tc").toString(), QString("RAJ VERMA"));
    QCOMPARE(db.value("select prints from tc").toInt(), 3);
    // A number with no certificate is refused with a message naming that number.
    QCOMPARE(Tc::countCopy("2001-2002/0099").refusal().message,
             QString("The certificate of 2001-2002/0099 is no longer in force."));
}

QTEST_MAIN(TestTransferCertificate)
#include "tst_transfercertificate.moc"
