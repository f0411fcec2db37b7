/*
 * Drives the student-feedback, teacher-feedback and feedback-report screens only through their
 * named child widgets, then checks what reaches the database, the message box and the report
 * engine. Each test opens its own TestDb and a ScriptedMessages that records every message and
 * answers prompts. It then seeds the same three students and four remarks into both feedback lists
 * with school(). The report tests point PrepareReport at the test database before printing. They
 * then read back the CryRep from ReportComponent to compare its file, caption and selection
 * formula, and render its pages. cleanup runs after every test and closes any ReportPreview a
 * print left open.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "calendar/Feedback.h"
#include "calendar/screens/CalendarScreens.h"
#include "calendar/screens/FrmFeedbackRep.h"
#include "calendar/screens/FrmStuFeedBack.h"
#include "calendar/screens/FrmTeacherFeedback.h"
#include "core/Globals.h"
#include "core/screens/ScreenRegistry.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPresenter.h"
#include "reportengine/screens/ReportPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using Feedback::Kind;

class TestFeedbackScreens : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void studentScreenAddsEditsAndDeletes();
    void studentScreenRefusesAnUnknownStudent();
    void teacherScreenListsTheTeachersRemarks();
    void eachReportItemOpensItsOwnKind();
    void reportHandsTheEngineItsChoice_data();
    void reportHandsTheEngineItsChoice();
    void reportRefusesAnEmptyChoice_data();
    void reportRefusesAnEmptyChoice();
};

namespace
{

// Taken once, so the dates the tests save and the dates they expect refer to the same day, even
// near midnight.
const QDate Today = QDate::currentDate();

void click(QWidget* screen, const char* button)
{
    // Buttons are found by object name, so these tests depend on the names the screens give their
    // widgets, not on layout or captions.
    screen->findChild<QPushButton*>(button)->click();
}

// Only the four fields the screens look up or display are set; the others keep the defaults of
// Builders::Student.
void addStudent(const QString& enrolno, int classid, const QString& fname, const QString& lname)
{
    Builders::Student s;
    s.enrolno = enrolno;
    s.classid = classid;
    s.fname = fname;
    s.lname = lname;
    Builders::student(s);
}

// Three students with remarks of two teachers in three subjects, both lists alike.
void school()
{
    // The returned id becomes each student's classid; the screens show this class as "VI-A".
    const int six = Builders::classSection("VI", "A");
    addStudent("2002-2003/0001", six, "ASHA", "RAO");
    addStudent("2002-2003/0002", six, "VIJAY", "NAIR");
    addStudent("2002-2003/0003", six, "MEERA", "D'COSTA");
    // One subject keeps a trailing space and another contains an apostrophe, so the screens' quote
    // doubling and space handling show up in the report formulas.
    const struct {
        const char* enrolno;
        const char* subject;
        const char* teacher;
        const char* remark;
    } remarks[] = {
        {"2002-2003/0001", "ENGLISH LANG", "D'SOUZA", "ASHA READS WELL"},
        {"2002-2003/0001", "MATHS ", "ANITA ROY", "ASHA ADDS FAST"},
        {"2002-2003/0002", "ENGLISH LANG", "D'SOUZA", "VIJAY WRITES NEATLY"},
        {"2002-2003/0003", "O'NEIL LANG", "ANITA ROY", "MEERA SPEAKS UP"},
    };
    // Each remark is saved once per kind, so each table holds four rows. This is why the first
    // remark added on the student screen is later read back as feedbackid 5.
    for (Kind kind : {Kind::Student, Kind::Teacher}) {
        for (const auto& r : remarks) {
            const Feedback::Entry e{{}, Today, r.enrolno, r.subject, r.teacher, r.remark};
            QVERIFY(Feedback::save(kind, e, Today));
        }
    }
}

// Scans top-level rows only and returns the first whose text in column matches exactly, or nullptr
// when none does.
QTreeWidgetItem* rowWith(QTreeWidget* list, int column, const QString& text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(column) == text)
            return list->topLevelItem(i);
    }
    return nullptr;
}

// Unticks the first exact match for each text; the subject list starts with every item ticked by
// the Chksub click.
void untick(QListWidget* list, const QStringList& texts)
{
    for (const QString& t : texts)
        list->findItems(t, Qt::MatchExactly).value(0)->setCheckState(Qt::Unchecked);
}

} // namespace

// QtTest calls this after every test function, so a preview opened by CmdPrint cannot survive into
// the next test.
void TestFeedbackScreens::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<ReportPreview*>(w))
            w->close();
    }
}

void TestFeedbackScreens::studentScreenAddsEditsAndDeletes()
{
    TestDb db;
    ScriptedMessages msgs;
    school();
    // The teacher combo is filled from the teachers table when the screen is built, which is why
    // this row goes in before the screen is constructed.
    db.exec("insert into teachers (teacherid, Teachername) values (1, 'D''SOUZA')");
    FrmStuFeedBack screen;
    QCOMPARE(screen.windowTitle(), QString("Student Feedback"));
    auto* enrol = screen.findChild<QComboBox*>("CmbEnrol");
    auto* list = screen.findChild<QTreeWidget*>("lvwfeedback");
    auto* feedback = screen.findChild<QPlainTextEdit*>("TxtFeedBack");
    auto* remove = screen.findChild<QPushButton*>("CmdDelete");
    QCOMPARE(screen.findChild<QComboBox*>("CmbTeacher")->itemText(0), QString("D'SOUZA"));
    QVERIFY(!remove->isEnabled());

    // A short form is typed and expanded when editing finishes. The signal is emitted directly
    // because no focus change happens in an offscreen test. For example, "2-3/1" becomes
    // "2002-2003/0001".
    enrol->setEditText("2-3/1");
    enrol->lineEdit()->editingFinished();
    QCOMPARE(enrol->currentText(), QString("2002-2003/0001"));
    QCOMPARE(screen.findChild<QLineEdit*>("TxtName")->text(), QString("ASHA RAO"));
    QCOMPARE(screen.findChild<QLineEdit*>("TxtClass")->text(), QString("VI-A"));
    // Two rows, because the first student has two seeded student remarks.
    QCOMPARE(list->topLevelItemCount(), 2);

    screen.findChild<QComboBox*>("TxtSubject")->setEditText("ENGLISH LANG");
    screen.findChild<QComboBox*>("CmbTeacher")->setEditText("D'SOUZA");
    feedback->setPlainText("Asked for O'Henry's stories.\nRead two.");
    // Three days back passes the check that refuses a date later than today.
    screen.findChild<QDateEdit*>("dtpDt")->setDate(Today.addDays(-3));
    click(&screen, "CmdSave");
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(list->topLevelItemCount(), 3);
    // A successful save leaves the list one row longer and empties the remark box for the next
    // entry.
    QCOMPARE(feedback->toPlainText(), QString());
    QCOMPARE(db.value("select feedback from stufeedback where feedbackid = 5").toString(),
             QString("Asked for O'Henry's stories.\nRead two."));

    // Editing changes the remark but not its date.
    QTreeWidgetItem* row = rowWith(list, 3, "Asked for O'Henry's stories. Read two.");
    QVERIFY(row);
    QCOMPARE(row->text(0), Today.addDays(-3).toString("dd/MM/yyyy"));
    // Emitting itemClicked loads the row into the editor and switches the screen into editing that
    // remark, which enables Delete.
    list->itemClicked(row, 0);
    QVERIFY(remove->isEnabled());
    QCOMPARE(feedback->toPlainText(), QString("Asked for O'Henry's stories.\nRead two."));
    feedback->setPlainText("Read three.");
    click(&screen, "CmdSave");
    QCOMPARE(db.value("select feedback from stufeedback where feedbackid = 5").toString(),
             QString("Read three."));
    // The date stays the original one and is stored in ISO form even though the remark text
    // changed.
    QCOMPARE(db.value("select feedbackdt from stufeedback where feedbackid = 5").toString(),
             Today.addDays(-3).toString(Qt::ISODate));
    // Saving an edit leaves editing mode, so Delete is disabled again.
    QVERIFY(!remove->isEnabled());

    // Deleting asks first; No keeps it.
    list->itemClicked(rowWith(list, 3, "Read three."), 0);
    // Only this prompt is answered No; the second click below is not scripted that way and does
    // delete the row.
    msgs.answer(Msg::Answer::No);
    click(&screen, "CmdDelete");
    QCOMPARE(msgs.last().text, QString("Do you want to delete the selected feedback?"));
    QCOMPARE(msgs.last().title, QString("Delete Confirmation"));
    QCOMPARE(db.count("stufeedback"), 5);
    click(&screen, "CmdDelete");
    QCOMPARE(db.count("stufeedback"), 4);
    QCOMPARE(list->topLevelItemCount(), 2);
    QVERIFY(!remove->isEnabled());

    // Another student ends the editing of this one's remark.
    list->itemClicked(list->topLevelItem(0), 0);
    // Changing the enrolment text alone, without editingFinished, is enough to reload the list and
    // drop the remark being edited.
    enrol->setEditText("2002-2003/0002");
    QVERIFY(!remove->isEnabled());
    QCOMPARE(feedback->toPlainText(), QString());
    QCOMPARE(list->topLevelItemCount(), 1);
}

void TestFeedbackScreens::studentScreenRefusesAnUnknownStudent()
{
    TestDb db;
    ScriptedMessages msgs;
    school();
    FrmStuFeedBack screen;
    auto* enrol = screen.findChild<QComboBox*>("CmbEnrol");
    // A valid student and a subject are chosen first, so the next step shows that an unknown
    // number clears both.
    enrol->setEditText("2002-2003/0001");
    screen.findChild<QComboBox*>("TxtSubject")->setEditText("ENGLISH LANG");
    enrol->setEditText("2002-2003/0077");
    QCOMPARE(screen.findChild<QTreeWidget*>("lvwfeedback")->topLevelItemCount(), 0);
    QCOMPARE(screen.findChild<QComboBox*>("TxtSubject")->currentText(), QString());
    // Saving with an unknown enrolment number is refused before any field is read.
    click(&screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Select valid Enrol No."));
    QCOMPARE(msgs.last().title, QString("Invalid Data"));
    // Tomorrow's date, with every other field valid, checks the future-date refusal on its own.
    screen.findChild<QDateEdit*>("dtpDt")->setDate(Today.addDays(1));
    enrol->setEditText("2002-2003/0002");
    screen.findChild<QComboBox*>("TxtSubject")->setEditText("MATHS");
    screen.findChild<QComboBox*>("CmbTeacher")->setEditText("D'SOUZA");
    screen.findChild<QPlainTextEdit*>("TxtFeedBack")->setPlainText("Good.");
    click(&screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Date can't be greater than current date"));
    QCOMPARE(db.count("stufeedback"), 4);
    // The refused remark stays in the box so it can be corrected and saved again.
    QCOMPARE(screen.findChild<QPlainTextEdit*>("TxtFeedBack")->toPlainText(), QString("Good."));
}

void TestFeedbackScreens::teacherScreenListsTheTeachersRemarks()
{
    TestDb db;
    ScriptedMessages msgs;
    school();
    FrmTeacherFeedback screen;
    QCOMPARE(screen.windowTitle(), QString("Teacher Feedback"));
    auto* list = screen.findChild<QTreeWidget*>("lvwfeedback");
    auto* enrol = screen.findChild<QComboBox*>("CmbEnrol");
    // Column 1 of the teacher list holds the enrolment number; column 2 holds the class and column
    // 4 the remark.
    QCOMPARE(list->headerItem()->text(1), QString("Enrol No"));
    // Choosing a teacher filters the list to that teacher's remarks, two here.
    screen.findChild<QComboBox*>("CmbTeacher")->setEditText("D'SOUZA");
    QCOMPARE(list->topLevelItemCount(), 2);
    enrol->setEditText("2-3/3");
    enrol->lineEdit()->editingFinished();
    QCOMPARE(screen.findChild<QLineEdit*>("TxtName")->text(), QString("MEERA D'COSTA"));
    screen.findChild<QComboBox*>("TxtSubject")->setEditText("O'NEIL LANG");
    screen.findChild<QPlainTextEdit*>("TxtFeedBack")->setPlainText("Sings well.");
    click(&screen, "CmdSave");
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(list->topLevelItemCount(), 3);
    // After a save the teacher screen clears the chosen student, unlike the remark list, which
    // keeps growing.
    QCOMPARE(enrol->currentText(), QString());
    QVERIFY(rowWith(list, 4, "Sings well."));
    QCOMPARE(rowWith(list, 4, "Sings well.")->text(2), QString("VI-A"));

    // Clicking a row puts its student back into the enrolment box.
    list->itemClicked(rowWith(list, 4, "Sings well."), 0);
    QCOMPARE(enrol->currentText(), QString("2002-2003/0003"));
    click(&screen, "CmdClear");
    QCOMPARE(enrol->currentText(), QString());
    QCOMPARE(screen.findChild<QLineEdit*>("TxtName")->text(), QString());
    // CmdClear empties the student fields and then disables itself until there is something to
    // clear again.
    QVERIFY(!screen.findChild<QPushButton*>("CmdClear")->isEnabled());
}

// The menu items have their screens; each feedback report item opens a screen of its own kind,
// so printing from one never prints the other's list.
void TestFeedbackScreens::eachReportItemOpensItsOwnKind()
{
    TestDb db;
    ScriptedMessages msgs;
    // The registry maps menu object names to screen factories; create returns a new widget that
    // the unique_ptr below owns.
    ScreenRegistry registry;
    registerCalendarScreens(registry);
    for (const char* menu : {"MunSyll", "MnuFeedback", "MnuTeachFeedback", "MnuSyllRep",
                             "MnuStufeedbackRep", "MnuTeachFeedbackRep"})
        QVERIFY2(registry.contains(menu), menu);
    const std::unique_ptr<QWidget> students(registry.create("MnuStufeedbackRep"));
    const std::unique_ptr<QWidget> teachers(registry.create("MnuTeachFeedbackRep"));
    // stuFeedback() is the flag each report screen uses to pick its table and its list of people.
    QVERIFY(qobject_cast<FrmFeedbackRep*>(students.get())->stuFeedback());
    QVERIFY(!qobject_cast<FrmFeedbackRep*>(teachers.get())->stuFeedback());
    QCOMPARE(students->windowTitle(), QString("Student Feedback Report"));
    QCOMPARE(teachers->windowTitle(), QString("Teacher Feedback Report"));
    // isVisibleTo checks visibility relative to the screen without showing it on the desktop.
    QVERIFY(students->findChild<QTreeWidget*>("LvwEnrol")->isVisibleTo(students.get()));
    QVERIFY(!students->findChild<QListWidget*>("LstTeach")->isVisibleTo(students.get()));
    QVERIFY(teachers->findChild<QListWidget*>("LstTeach")->isVisibleTo(teachers.get()));
    QVERIFY(!teachers->findChild<QTreeWidget*>("LvwEnrol")->isVisibleTo(teachers.get()));
}

void TestFeedbackScreens::reportHandsTheEngineItsChoice_data()
{
    // "*" in tick means clicking the select-all box instead of ticking rows. Subjects are first
    // all ticked with Chksub, then those in untickSubjects are unticked. selection is the exact
    // formula expected, leading spaces included.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("tick"); // students or teachers ticked
    QTest::addColumn<QStringList>("untickSubjects");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("left");
    const QStringList allRemarks = {"ASHA READS WELL", "ASHA ADDS FAST", "VIJAY WRITES NEATLY",
                                    "MEERA SPEAKS UP"};
    // Selecting all students still lists every enrolment number in the formula, whereas all
    // teachers with all subjects sends an empty formula.
    QTest::newRow("all students, all subjects")
        << Kind::Student << QStringList({"*"}) << QStringList() << "stufeedback.rpt"
        << "{stufeedback.enrolno} = '2002-2003/0001' or {stufeedback.enrolno} = "
           "'2002-2003/0002' or {stufeedback.enrolno} = '2002-2003/0003'"
        << allRemarks << QStringList();
    QTest::newRow("two students, one subject")
        << Kind::Student << QStringList({"2002-2003/0001", "2002-2003/0003"})
        << QStringList({"MATHS ", "O'NEIL LANG"}) << "stufeedback.rpt"
        << " ({stufeedback.enrolno} = '2002-2003/0001' or {stufeedback.enrolno} = "
           "'2002-2003/0003') and ( {stufeedback.subject} = 'ENGLISH LANG')"
        << QStringList({"ASHA READS WELL"})
        << QStringList({"ASHA ADDS FAST", "VIJAY WRITES NEATLY", "MEERA SPEAKS UP"});
    QTest::newRow("all teachers, all subjects")
        << Kind::Teacher << QStringList({"*"}) << QStringList() << "teacherfeedback.rpt"
        << "" << allRemarks << QStringList();
    // The apostrophe is doubled inside the formula's quoted string. The teacher's own name is
    // expected among the printed texts, and the other teacher's name is expected to be absent.
    QTest::newRow("D'SOUZA, all subjects")
        << Kind::Teacher << QStringList({"D'SOUZA"}) << QStringList() << "teacherfeedback.rpt"
        << " {teacherfeedback.teacher} = 'D''SOUZA'"
        << QStringList({"ASHA READS WELL", "VIJAY WRITES NEATLY", "D'SOUZA"})
        << QStringList({"ASHA ADDS FAST", "MEERA SPEAKS UP", "ANITA ROY"});
    QTest::newRow("all teachers, one subject")
        << Kind::Teacher << QStringList({"*"}) << QStringList({"ENGLISH LANG", "MATHS "})
        << "teacherfeedback.rpt"
        << " {teacherfeedback.subject} = 'O''NEIL LANG'" << QStringList({"MEERA SPEAKS UP"})
        << QStringList({"ASHA READS WELL", "ASHA ADDS FAST", "VIJAY WRITES NEATLY"});
    // Two subjects are joined with "or" and bracketed, then joined to the teacher term with "and".
    // The trailing space of one subject stays inside its quotes.
    QTest::newRow("one teacher, two subjects")
        << Kind::Teacher << QStringList({"ANITA ROY"}) << QStringList({"ENGLISH LANG"})
        << "teacherfeedback.rpt"
        << " ( {teacherfeedback.teacher} = 'ANITA ROY') and ( {teacherfeedback.subject} = "
           "'MATHS ' or  {teacherfeedback.subject} = 'O''NEIL LANG')"
        << QStringList({"ASHA ADDS FAST", "MEERA SPEAKS UP"})
        << QStringList({"ASHA READS WELL", "VIJAY WRITES NEATLY"});
}

// What the screen hands the engine, and that the engine prints exactly those remarks.
void TestFeedbackScreens::reportHandsTheEngineItsChoice()
{
    QFETCH(Kind, kind);
    QFETCH(QStringList, tick);
    QFETCH(QStringList, untickSubjects);
    QFETCH(QString, file);
    QFETCH(QString, selection);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, left);
    TestDb db;
    // The report engine has its own database handle, so it must be pointed at this test's
    // connection or it would print from another store.
    PrepareReport().setDatabase(db.connection()); // this test's database
    ScriptedMessages msgs;
    school();
    FrmFeedbackRep screen(kind);
    QCOMPARE(screen.stuFeedback(), kind == Kind::Student);
    const QString caption =
        kind == Kind::Student ? "Student Feedback Report" : "Teacher Feedback Report";
    QCOMPARE(screen.windowTitle(), caption);
    if (tick == QStringList({"*"})) {
        auto* all = screen.findChild<QCheckBox*>(kind == Kind::Student ? "ChkStu" : "ChkTeach");
        all->click();
        // After the click the checkbox caption changes to offer deselecting.
        QCOMPARE(all->text(), kind == Kind::Student ? QString("To Deselect All Students")
                                                    : QString("To Deselect All Teachers"));
    } else if (kind == Kind::Student) {
        auto* students = screen.findChild<QTreeWidget*>("LvwEnrol");
        for (const QString& e : tick)
            rowWith(students, 0, e)->setCheckState(0, Qt::Checked);
    } else {
        auto* teachers = screen.findChild<QListWidget*>("LstTeach");
        for (const QString& t : tick)
            teachers->findItems(t, Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
    }
    // Subjects start unticked, as the empty-choice test shows, so this click ticks them all before
    // any are unticked.
    screen.findChild<QCheckBox*>("Chksub")->click();
    untick(screen.findChild<QListWidget*>("LstSub"), untickSubjects);
    click(&screen, "CmdPrint");
    QCOMPARE(msgs.texts(), QStringList());
    // ReportComponent returns the one CryRep the screen configured, so its settings can be read
    // after the print.
    CryRep& rep = *ReportComponent();
    QCOMPARE(rep.reportFileName(), globals().AppFolder + file);
    QCOMPARE(rep.windowTitle(), caption);
    QCOMPARE(rep.selectionFormula(), selection);
    // A recorded preview shows the print reached the presenter and was not refused.
    QVERIFY(ReportPresenter::lastPreviewOf(rep));
    // pageModel renders the report against the database. On failure it carries an error, which
    // becomes the assertion message.
    const auto out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    // All page texts are joined so each expected remark can be found as a substring anywhere in
    // the printed output.
    const QString texts = out.model->texts().join('\n');
    for (const QString& t : printed)
        QVERIFY2(texts.contains(t), qPrintable(t));
    for (const QString& t : left)
        QVERIFY2(!texts.contains(t), qPrintable(t));
}

void TestFeedbackScreens::reportRefusesAnEmptyChoice_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("tickPeople");
    QTest::addColumn<QString>("message");
    QTest::newRow("no student") << Kind::Student << false << "Select Student";
    QTest::newRow("student, no subject") << Kind::Student << true << "Select Subject";
    // The teacher message ends with a space, and the comparison is exact, so the space matters.
    QTest::newRow("no teacher") << Kind::Teacher << false << "Select Teacher ";
    QTest::newRow("teacher, no subject") << Kind::Teacher << true << "Select Subject";
}

void TestFeedbackScreens::reportRefusesAnEmptyChoice()
{
    QFETCH(Kind, kind);
    QFETCH(bool, tickPeople);
    QFETCH(QString, message);
    TestDb db;
    PrepareReport().setDatabase(db.connection()); // this test's database
    ScriptedMessages msgs;
    school();
    FrmFeedbackRep screen(kind);
    auto* all = screen.findChild<QCheckBox*>(kind == Kind::Student ? "ChkStu" : "ChkTeach");
    // The student caption starts with a space that the teacher caption lacks.
    QCOMPARE(all->text(), kind == Kind::Student ? QString(" To Select All Students")
                                                : QString("To Select All Teachers"));
    if (tickPeople)
        all->click();
    // A formula is left on the engine beforehand. The check below therefore shows that a refused
    // print opens no preview even when the engine already holds a selection.
    PrepareReport().setSelectionFormula("{stufeedback.enrolno} = 'X'");
    click(&screen, "CmdPrint");
    QCOMPARE(msgs.last().text, message);
    QCOMPARE(msgs.last().title, QString("Incomplete Data"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
    QVERIFY(!ReportPresenter::lastPreviewOf(*ReportComponent()));
}

QTEST_MAIN(TestFeedbackScreens)
#include "tst_feedbackscreens.moc"
