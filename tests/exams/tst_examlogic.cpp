/*
 * Drives the exam modules against a fresh TestDb in each slot, checking both what each call
 * returns and the rows it leaves behind. Terms::save, Terms::remove, Ranges::save and Marks::save
 * are false on success and hold a reason when they refuse. Categories::save, ExamTests::announce
 * and Marks::findTest hold a value on success, or a refusal() when false. The helpers in the
 * anonymous namespace build a term form, seed a class-section with one subject and students, and
 * build a test announcement for it. Setups follow a fixed order, since a test needs its class and
 * subject and marks need a test; tests or marks on a term or category then block its deletion.
 */
#include "Builders.h"
#include "TestDb.h"

#include "exams/Categories.h"
#include "exams/ExamTests.h"
#include "exams/Marks.h"
#include "exams/Ranges.h"
#include "exams/Terms.h"

#include <QTest>

class TestExamLogic : public QObject
{
    Q_OBJECT
private slots:
    void termPositionsShiftOnInsertAndMove();
    void termNamesAndDeletes();
    void categoryRenameAndDelete();
    void categoryWithMarkedTestsStays();
    void rangesKeepTypedOrder();
    void rangeEndingBelowStartWritesNothing();
    void announcingChecksMarksAndDuplicates_data();
    void announcingChecksMarksAndDuplicates();
    void duplicateTestIsPerSession();
    void savingListKeepsRowsItCannotStore();
    void marksEntryValidatesAndStoresAbsence();
    void failingStatementLeavesMarksAsTheyWere();
};

namespace
{

// The default session for every helper below.
const QString Session = QStringLiteral("2002-2003");

// The sort order is passed as a number and sent as text, as the form holds it. The flag and both
// dates are fixed for every term.
Terms::Form term(const QString& name, int order, const QString& category = "HALF",
                 const QString& session = Session)
{
    return {name,
            category,
            true,
            session,
            QString::number(order),
            QDate(2002, 9, 1),
            QDate(2002, 9, 30)};
}

// Reads names at sort orders 1 to n, so the result matches the count only while the positions of a
// category and session have no gaps or repeats.
QStringList orderOf(const TestDb& db, const QString& category = "HALF",
                    const QString& session = Session)
{
    QStringList names;
    for (int i = 1;
         i <= db.count("exammaster", "category = ? and session = ?", {category, session}); ++i)
        names << db.value("select examname from exammaster where category = ? and session = ? "
                          "and sortorder = ?",
                          {category, session, i})
                     .toString();
    return names;
}

// Ids returned by school() for use in test forms.
struct School {
    int classid = 0;
    int subjectid = 0;
};

// A class-section with one subject and the students named.
School school(const TestDb& db, const QStringList& enrolnos = {})
{
    School s;
    s.classid = Builders::classSection("I", "A");
    db.exec("insert into subjects (subname) values ('MATHS')");
    const int subid = db.value("select subid from subjects where subname = 'MATHS'").toInt();
    // The empty subtype makes the subject usable alone. The subjtype uniqueid, not subid, is what
    // tests and class subjects refer to.
    db.exec("insert into subjtype (subid, subtype) values (?, '')", {subid});
    s.subjectid = db.value("select uniqueid from subjtype where subid = ?", {subid}).toInt();
    db.exec("insert into classsubjects (classid, subid) values (?, ?)", {s.classid, s.subjectid});
    for (const QString& e : enrolnos) {
        Builders::Student st;
        st.enrolno = e;
        st.classid = s.classid;
        Builders::student(st);
    }
    return s;
}

// Fields in order: session, term, class, subject, maximum, passing marks, include flag.
ExamTests::Form testForm(const School& s, const QString& max = "100", const QString& min = "33",
                         const QString& session = Session, const QString& termName = "FIRST")
{
    return {session, termName, s.classid, s.subjectid, max, min, true};
}

} // namespace

void TestExamLogic::termPositionsShiftOnInsertAndMove()
{
    TestDb db;
    QVERIFY(!Terms::save(term("FIRST", 1)));
    QVERIFY(!Terms::save(term("SECOND", 2)));
    // Sort order counts within one category and session, so FINAL at 1 in OTHER does not move
    // FIRST.
    QVERIFY(!Terms::save(term("FINAL", 1, "OTHER"))); // another category keeps its own order
    // Inserting at 2 pushes SECOND down to 3.
    QVERIFY(!Terms::save(term("MID", 2)));
    QCOMPARE(orderOf(db), QStringList({"FIRST", "MID", "SECOND"}));
    // Moving MID to 3 closes its old place, so SECOND rises to 2.
    QVERIFY(!Terms::save(term("MID", 3)));
    QCOMPARE(orderOf(db), QStringList({"FIRST", "SECOND", "MID"}));
    // Moving to 1 shifts every term that was above it down by one.
    QVERIFY(!Terms::save(term("MID", 1)));
    QCOMPARE(orderOf(db), QStringList({"MID", "FIRST", "SECOND"}));
    QCOMPARE(orderOf(db, "OTHER"), QStringList({"FINAL"}));
    // The same term in the next session is a term of its own.
    QVERIFY(!Terms::save(term("MID", 1, "HALF", "2003-2004")));
    // The new session holds MID at 1 without changing the order in 2002-2003.
    QCOMPARE(db.count("exammaster", "examname = 'MID'"), 2);
    QCOMPARE(orderOf(db), QStringList({"MID", "FIRST", "SECOND"}));

    const auto listed = Terms::list(Session);
    QVERIFY(listed);
    QCOMPARE(listed->size(), 4);
    // The list covers every category of the session, 4 terms in all.
    QCOMPARE(listed->first().category, QString("OTHER")); // by category, descending
    QCOMPARE(listed->at(1).name, QString("MID"));
    QCOMPARE(listed->at(1).termDate, QDate(2002, 9, 1));
}

void TestExamLogic::termNamesAndDeletes()
{
    TestDb db;
    const School s = school(db);
    QVERIFY(!Terms::save(term("FIRST", 1)));
    QVERIFY(!Terms::save(term("SECOND", 2)));
    QVERIFY(!Terms::save(term("THIRD", 3)));

    struct Case {
        Terms::Form form;
        QString message;
        QString field;
    };
    // Each refusal names a message and the form field to focus. A name already used in the session
    // is refused even in another category, a sort order must be a positive number, and blank
    // category or session fields are refused.
    const QList<Case> refused = {
        {term("FIRST", 1, "OTHER"), "Duplicate Exam Names can't be Assigned.", "TxtExam"},
        {term("  ", 1), "Enter Term Name", "TxtExam"},
        {term("X", 0), "Enter a valid Sort Order", "TxtSortOrder"},
        {{"X", "HALF", true, Session, "A1", {}, {}}, "Enter a valid Sort Order", "TxtSortOrder"},
        {term("X", 1, ""), "Select A Category", "CmbCategory"},
        {term("X", 1, "HALF", ""), "Enter Session Details", "CmbSession"},
    };
    for (const Case& c : refused) {
        const auto why = Terms::save(c.form);
        QVERIFY(why);
        QCOMPARE(why->message, c.message);
        QCOMPARE(why->field, c.field);
    }
    // No refused form wrote a row.
    QCOMPARE(db.count("exammaster"), 3);

    // A test on FIRST blocks its removal and leaves the order as it was.
    QVERIFY(ExamTests::announce(testForm(s)));
    const auto kept = Terms::remove("FIRST", Session, "HALF");
    QVERIFY(kept);
    QCOMPARE(kept->message, QString("Test Created ! Cannot Delete "));
    QCOMPARE(orderOf(db), QStringList({"FIRST", "SECOND", "THIRD"}));

    // Removing SECOND closes the gap, so THIRD moves to position 2.
    QVERIFY(!Terms::remove("SECOND", Session, "HALF"));
    QCOMPARE(orderOf(db), QStringList({"FIRST", "THIRD"}));
}

void TestExamLogic::categoryRenameAndDelete()
{
    TestDb db;
    const School s = school(db);
    // A nullopt old name adds a category, and an old name renames it. Success is true, and a
    // duplicate is refused.
    QVERIFY(Categories::save("HALF", std::nullopt));
    QVERIFY(Categories::save("UNIT", std::nullopt));
    const auto twice = Categories::save("HALF", std::nullopt);
    QVERIFY(!twice);
    QCOMPARE(twice.refusal().message, QString("Duplicate Category"));
    QCOMPARE(Categories::save(" ", std::nullopt).refusal().message, QString("Enter Category"));

    QVERIFY(!Terms::save(term("FIRST", 1)));
    QVERIFY(!Terms::save(term("SECOND", 2)));
    // A term of the same name in another category of another session, with its test.
    QVERIFY(!Terms::save(term("FIRST", 1, "UNIT", "2003-2004")));
    QVERIFY(ExamTests::announce(testForm(s)));
    QVERIFY(ExamTests::announce(testForm(s, "100", "33", "2003-2004")));

    // Renaming onto another category is refused and changes nothing.
    QCOMPARE(Categories::save("UNIT", QString("HALF")).refusal().message,
             QString("Duplicate Category"));
    QCOMPARE(db.count("exammaster", "category = 'HALF'"), 2);
    // A rename moves the terms to the new name, drops the old category row and returns the new
    // name.
    const auto renamed = Categories::save("HALFYEARLY", QString("HALF"));
    QVERIFY(renamed);
    QCOMPARE(*renamed, QString("HALFYEARLY"));
    QCOMPARE(db.count("exammaster", "category = 'HALFYEARLY'"), 2);
    QCOMPARE(db.count("category", "category = 'HALF'"), 0);

    // Removing the category also drops its term and that term's test. The UNIT test in 2003-2004
    // shares the term name FIRST but stays, so tests are matched by session as well as name.
    QVERIFY(!Categories::remove("HALFYEARLY"));
    QCOMPARE(db.count("category"), 1);
    QCOMPARE(db.count("exammaster"), 1);
    QCOMPARE(db.count("test"), 1);
    QCOMPARE(db.value("select session from test").toString(), QString("2003-2004"));
}

void TestExamLogic::categoryWithMarkedTestsStays()
{
    TestDb db;
    const School s = school(db, {"2002-2003/0001"});
    QVERIFY(Categories::save("HALF", std::nullopt));
    QVERIFY(!Terms::save(term("FIRST", 1)));
    const auto id = ExamTests::announce(testForm(s));
    QVERIFY(id);
    // An entry is enrolment number, name and marks as typed. The name is left empty here.
    QVERIFY(!Marks::save(*id, {{"2002-2003/0001", {}, "45"}}));

    const auto why = Categories::remove("HALF");
    QVERIFY(why);
    // The refusal names the term and session holding marks, and nothing is deleted.
    QCOMPARE(why->message,
             QString("Marks are entered for the tests of FIRST (2002-2003). Cannot Delete"));
    QCOMPARE(db.count("category"), 1);
    QCOMPARE(db.count("exammaster"), 1);
    QCOMPARE(db.count("test"), 1);
    QCOMPARE(db.count("marks"), 1);
}

void TestExamLogic::rangesKeepTypedOrder()
{
    TestDb db;
    // Each range row is a label, a start and an end, all as typed text.
    QVERIFY(!Ranges::save(Ranges::Kind::Grades,
                          {{"A", "80", "100"}, {"B", "60", "79"}, {"C", "0", "59"}}));
    const auto grades = Ranges::list(Ranges::Kind::Grades);
    QVERIFY(grades);
    QCOMPARE(grades->size(), 3);
    QCOMPARE(grades->at(1).grade, QString("B"));
    QCOMPARE(grades->at(1).from, 60);
    QCOMPARE(grades->at(1).to, 79);
    // Grades and divisions are kept in separate tables.
    QCOMPARE(db.count("divmaster"), 0);

    // Deleting from B keeps only A: the grid saves the rows above it.
    QVERIFY(!Ranges::save(Ranges::Kind::Grades, {{"A", "80", "100"}, {"", "60", "79"}}));
    // A save replaces all rows of its kind, and a row with an empty label ends the list.
    QCOMPARE(db.count("grademaster"), 1);

    // An empty end of a row after an empty start: 100 first, then one below the row above.
    QVERIFY(!Ranges::save(Ranges::Kind::Divisions, {{"FIRST", "60", "100"}, {"THIRD", "", ""}}));
    const auto divisions = Ranges::list(Ranges::Kind::Divisions);
    QVERIFY(divisions);
    QCOMPARE(divisions->size(), 2);
    // The empty start reads as 0, and the empty end becomes 60 − 1 = 59.
    QCOMPARE(divisions->at(1).from, 0);
    QCOMPARE(divisions->at(1).to, 59);
}

void TestExamLogic::rangeEndingBelowStartWritesNothing()
{
    TestDb db;
    QVERIFY(!Ranges::save(Ranges::Kind::Divisions, {{"FIRST", "60", "100"}}));
    // SECOND ends at 40, below its start of 45, so the save is refused at row 2, the start column.
    const auto why =
        Ranges::save(Ranges::Kind::Divisions,
                     {{"FIRST", "60", "100"}, {"SECOND", "45", "40"}, {"THIRD", "33", "44"}});
    QVERIFY(why);
    QCOMPARE(why->message, QString("Value not permitted in Row no. 2"));
    QCOMPARE(why->title, QString("Improper Grade Assignment"));
    QCOMPARE(QPair(why->row, why->column), QPair(2, int(Ranges::FromColumn)));
    // Nothing from the refused save is written, and the earlier FIRST row remains.
    QCOMPARE(db.count("divmaster"), 1);
    QCOMPARE(db.value("select grade from divmaster").toString(), QString("FIRST"));
}

void TestExamLogic::announcingChecksMarksAndDuplicates_data()
{
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("message");
    // Marks must be unsigned digits with nothing else. A sign, a letter or an inner space gets the
    // numeric message.
    const QString numeric = "Enter only Numeric Values in Marks Fields";
    QTest::newRow("letters") << "abc"
                             << "33" << numeric;
    QTest::newRow("number then letters") << "50x"
                                         << "33" << numeric;
    QTest::newRow("passing letters") << "100"
                                     << "3 3" << numeric;
    QTest::newRow("negative") << "-5"
                              << "0" << numeric;
    QTest::newRow("passing above maximum") << "50"
                                           << "60"
                                           << "Passing Marks can not be Greater than Max. Marks";
    QTest::newRow("empty maximum") << ""
                                   << "33"
                                   << "Please Enter Max. Marks";
    QTest::newRow("empty passing") << "100"
                                   << " "
                                   << "Please Enter Min. Marks";
    QTest::newRow("zero and zero") << "0"
                                   << "0"
                                   << "";
    QTest::newRow("whole numbers") << "100"
                                   << "33"
                                   << "";
}

void TestExamLogic::announcingChecksMarksAndDuplicates()
{
    QFETCH(QString, max);
    QFETCH(QString, min);
    QFETCH(QString, message);
    TestDb db;
    const School s = school(db);
    // In a fresh database the first test id is 1. The maximum is stored as typed, and include true
    // is stored as Y.
    const auto made = ExamTests::announce(testForm(s, max, min));
    if (message.isEmpty()) {
        QVERIFY(made);
        QCOMPARE(*made, 1);
        QCOMPARE(db.value("select maxmarks from test").toString(), max);
        QCOMPARE(db.value("select include from test").toString(), QString("Y"));
    } else {
        QVERIFY(!made);
        QCOMPARE(made.refusal().message, message);
        QCOMPARE(db.count("test"), 0);
    }
}

void TestExamLogic::duplicateTestIsPerSession()
{
    TestDb db;
    const School s = school(db);
    QCOMPARE(*ExamTests::announce(testForm(s)), 1);
    // A duplicate is the same session, term, class and subject; different marks do not matter.
    const auto again = ExamTests::announce(testForm(s, "50", "20"));
    QVERIFY(!again);
    QCOMPARE(again.refusal().message,
             QString("This Test already exists, Please alter prefrences in the Table below"));
    QCOMPARE(again.refusal().title, QString("Duplicate Test"));
    // Another session or another term is a new test, and ids keep rising.
    QCOMPARE(*ExamTests::announce(testForm(s, "100", "33", "2003-2004")), 2);
    QCOMPARE(*ExamTests::announce(testForm(s, "100", "33", Session, "SECOND")), 3);

    // Subject id 0 counts as an unfilled subject.
    const auto required = ExamTests::announce({Session, "FIRST", s.classid, 0, "1", "1", false});
    QCOMPARE(required.refusal().message, QString("Please Enter  Subject "));
    QCOMPARE(required.refusal().title, QString("Unfilled Field "));

    const auto listed = ExamTests::list(Session);
    QVERIFY(listed);
    // Only the two tests of Session are listed, and the class shows as class and section joined by
    // a dash.
    QCOMPARE(listed->size(), 2);
    QCOMPARE(listed->first().className, QString("I-A"));
    QCOMPARE(listed->first().subject, QString("MATHS"));
}

// A row that cannot be stored stays as it was and says why; the others are stored.
void TestExamLogic::savingListKeepsRowsItCannotStore()
{
    TestDb db;
    const School s = school(db, {"2002-2003/0001"});
    QVERIFY(ExamTests::announce(testForm(s)));
    QVERIFY(ExamTests::announce(testForm(s, "100", "33", Session, "SECOND")));
    QVERIFY(ExamTests::announce(testForm(s, "100", "33", Session, "THIRD")));
    auto rows = *ExamTests::list(Session);
    // Marks of 45 on the third test set the lowest maximum that row may take.
    QVERIFY(!Marks::save(rows[2].testid, {{"2002-2003/0001", {}, "45"}}));
    // Row 1 is refused because its minimum exceeds the maximum. Row 2 has an empty minimum and
    // include N and is accepted. Row 3's maximum is below the marks entered.
    rows[0].minMarks = "120";
    rows[1].maxMarks = "50";
    rows[1].minMarks = "";
    rows[1].include = "N";
    rows[2].maxMarks = "40"; // below the 45 entered
    rows[2].minMarks = "10";
    const auto kept = ExamTests::saveList(rows);
    QVERIFY(kept);
    QCOMPARE(kept->size(), 2);
    // Each on the list's cell that holds the row back.
    QCOMPARE(kept->at(0).field, QString("grdtest"));
    // Refusal rows are counted from 1, so row 1 is rows[0] and row 3 is rows[2].
    QCOMPARE(QPair(kept->at(0).row, kept->at(0).column), QPair(1, int(ExamTests::MinColumn)));
    QCOMPARE(kept->at(0).message, QString("Min. Marks are greater than Max. Marks!!!!"));
    QCOMPARE(QPair(kept->at(1).row, kept->at(1).column), QPair(3, int(ExamTests::MaxColumn)));
    QCOMPARE(kept->at(1).message,
             QString("Max. Marks of THIRD I-A MATHS cannot be less than 45, the highest marks "
                     "entered."));
    // Refused rows keep their stored values. The accepted row stores its empty minimum as 0.
    QCOMPARE(db.value("select minmarks from test where testid = ?", {rows[0].testid}).toInt(), 33);
    QCOMPARE(db.value("select maxmarks || '/' || minmarks || include from test where testid = ?",
                      {rows[1].testid})
                 .toString(),
             QString("50/0N"));
    QCOMPARE(db.value("select maxmarks from test where testid = ?", {rows[2].testid}).toInt(), 100);
    rows[2].maxMarks = "45"; // down to the highest marks is allowed
    // Saving only the third row with a maximum equal to the highest marks returns an empty refusal
    // list.
    QCOMPARE(ExamTests::saveList(rows.mid(2))->size(), 0);
    QCOMPARE(db.value("select maxmarks from test where testid = ?", {rows[2].testid}).toInt(), 45);
}

void TestExamLogic::marksEntryValidatesAndStoresAbsence()
{
    TestDb db;
    // Students are added out of order, and the list comes back sorted by enrolment number.
    const School s = school(db, {"2002-2003/0002", "2002-2003/0001", "2002-2003/0003"});
    const auto id = ExamTests::announce(testForm(s, "50", "20"));
    QVERIFY(id);
    const auto found = Marks::findTest(Session, "FIRST", s.classid, s.subjectid);
    QVERIFY(found);
    QCOMPARE(found->testid, *id);
    QCOMPARE(found->maxMarks, 50);
    QVERIFY(found->include);
    // A session with no such test, or a blank term, is refused with its own message.
    QCOMPARE(Marks::findTest("2003-2004", "FIRST", s.classid, s.subjectid).refusal().message,
             QString("Please check the Session "));
    QCOMPARE(Marks::findTest(Session, "", s.classid, s.subjectid).refusal().message,
             QString("Please EnterText Term"));

    auto entries = *Marks::students(*id, s.classid, Session);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.first().enrolno, QString("2002-2003/0001"));
    QCOMPARE(entries.first().name, QString("RAM KUMAR"));
    QVERIFY(entries.first().marks.isEmpty());

    entries[0].marks = "45";
    // One student is left without marks, so the save is refused as incomplete. Then 51 exceeds the
    // maximum of 50, and nothing is stored either time.
    entries[1].marks = "ABS";
    const auto missing = Marks::save(*id, entries);
    QVERIFY(missing);
    QCOMPARE(missing->message, QString("Marks for some student(s) is(are) missing"));
    QCOMPARE(missing->title, QString("Incomplete Information"));
    entries[2].marks = "51";
    QCOMPARE(Marks::save(*id, entries)->message,
             QString("Marks for some student(s)is(are) greater than Max. Marks"));
    QCOMPARE(db.count("marks"), 0);

    entries[2].marks = "50";
    QVERIFY(!Marks::save(*id, entries));
    // ABS is stored as marks 0 with present set to n and shown back as ABS.
    QCOMPARE(
        db.value("select marks || present from marks where enrolno = '2002-2003/0002'").toString(),
        QString("0n"));
    const auto shown = *Marks::students(*id, s.classid, Session);
    QCOMPARE(shown[0].marks, QString("45"));
    QCOMPARE(shown[1].marks, QString("ABS"));
    QCOMPARE(shown[2].marks, QString("50"));

    // Test id 0 is refused before any entry is looked at.
    QCOMPARE(Marks::save(0, entries)->message, QString("Create Test Id First!"));
}

void TestExamLogic::failingStatementLeavesMarksAsTheyWere()
{
    TestDb db;
    const School s = school(db, {"2002-2003/0001", "2002-2003/0002"});
    const int id = *ExamTests::announce(testForm(s));
    // The first save stores 40 and an absence.
    QVERIFY(!Marks::save(id, {{"2002-2003/0001", {}, "40"}, {"2002-2003/0002", {}, "ABS"}}));
    // The same student twice: the second insert fails after the delete and the first insert.
    const auto why = Marks::save(
        id,
        {{"2002-2003/0001", {}, "90"}, {"2002-2003/0002", {}, "80"}, {"2002-2003/0002", {}, "70"}});
    QVERIFY(why);
    QCOMPARE(why->title, QString("Error"));
    // The refused save leaves both earlier rows as they were, so its delete and first insert did
    // not persist.
    QCOMPARE(db.count("marks"), 2);
    QCOMPARE(db.value("select marks from marks where enrolno = '2002-2003/0001'").toInt(), 40);
    QCOMPARE(db.value("select present from marks where enrolno = '2002-2003/0002'").toString(),
             QString("n"));
}

QTEST_GUILESS_MAIN(TestExamLogic)
#include "tst_examlogic.moc"
