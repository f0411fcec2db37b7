/*
 * Tests the Feedback model for student and teacher remarks and the FeedbackReport lists. Each test
 * runs against a fresh TestDb seeded by school() with two students in different classes.
 * Feedback::save takes a Kind, an Entry and the day to treat as today, and returns either the
 * stored id or a refusal with message, title, field and icon; ofStudent, ofTeacher and student
 * read the rows back. Today is fixed, so the date checks do not depend on the clock. Data-driven
 * tests run every case once per Kind, with kinds() supplying the rows.
 */
#include "Builders.h"
#include "TestDb.h"

#include "calendar/Feedback.h"
#include "calendar/FeedbackReport.h"

#include <QTest>

using Feedback::Kind;

Q_DECLARE_METATYPE(Feedback::Kind)
Q_DECLARE_METATYPE(Feedback::Entry)

class TestFeedback : public QObject
{
    Q_OBJECT
private slots:
    void idsAreLargestPlusOne_data();
    void idsAreLargestPlusOne();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void editingKeepsTheDate();
    void teacherListMovesRemarkWithTheStudentsClass();
    void listsLatestFirstWithApostrophes();
    void studentLookup();
    void reportListsWhatHasRemarks();
    void failedReadIsRefusedNotEmpty();
};

namespace
{

// A fixed today, passed to save, so "tomorrow" and the stored dates are the same on every run.
const QDate Today(2026, 12, 13);

// Two students of VI-A and VII-B, a teacher with an apostrophe.
void school()
{
    Builders::Student s;
    s.enrolno = "2002-2003/0001";
    s.classid = Builders::classSection("VI", "A");
    s.fname = "ASHA";
    s.lname = "RAO";
    Builders::student(s);
    s.enrolno = "2002-2003/0002";
    s.classid = Builders::classSection("VII", "B");
    s.fname = "VIJAY";
    s.lname = "NAIR";
    Builders::student(s);
}

// A valid entry with an empty id, which save treats as new. The teacher's apostrophe must pass
// through to the database as typed.
Feedback::Entry entry(const QString& enrolno = "2002-2003/0001", const QDate& date = Today)
{
    return {{}, date, enrolno, "ENGLISH LANG", "D'SOUZA", "Reads well."};
}

// Adds the kind column and one row per Kind, so a test that uses it runs twice.
void kinds()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("student") << Kind::Student;
    QTest::newRow("teacher") << Kind::Teacher;
}

} // namespace

void TestFeedback::idsAreLargestPlusOne_data()
{
    kinds();
}

// Ids are the largest stored id plus one, not a running counter. After 2 is removed the next id is
// 4; after 4 and 3 are removed only 1 is left, so the next id is 2 again.
void TestFeedback::idsAreLargestPlusOne()
{
    QFETCH(Kind, kind);
    TestDb db;
    school();
    QCOMPARE(*Feedback::save(kind, entry(), Today), 1);
    QCOMPARE(*Feedback::save(kind, entry(), Today), 2);
    QCOMPARE(*Feedback::save(kind, entry(), Today), 3);
    QVERIFY(!Feedback::remove(kind, 2));
    QCOMPARE(*Feedback::save(kind, entry(), Today), 4);
    QVERIFY(!Feedback::remove(kind, 4));
    QVERIFY(!Feedback::remove(kind, 3));
    QCOMPARE(*Feedback::save(kind, entry(), Today), 2);
    QCOMPARE(db.count(Feedback::table(kind)), 2);
    // save looks up the student's class and stores it on the row: 2002-2003/0001 is in VI-A.
    QCOMPARE(
        db.value(QString("select class from %1 where feedbackid = 2").arg(Feedback::table(kind)))
            .toString(),
        QString("VI-A"));
}

void TestFeedback::saveChecksInOrder_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Feedback::Entry>("e");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("field");
    // Copies the valid entry and changes a single field, so each row breaks exactly one rule.
    const auto with = [](auto change) {
        Feedback::Entry e = entry();
        change(e);
        return e;
    };
    // An empty entry fails on the first check, which differs by kind: the enrolment number for a
    // student, the teacher for a teacher.
    const Feedback::Entry empty{{}, Today, {}, {}, {}, {}};
    QTest::newRow("student: nothing") << Kind::Student << empty << "Select Enrolment No."
                                      << "Incomplete Data"
                                      << "CmbEnrol";
    QTest::newRow("teacher: nothing") << Kind::Teacher << empty << "Select Teacher"
                                      << "Incomplete Data"
                                      << "CmbTeacher";
    QTest::newRow("unknown student")
        << Kind::Student << with([](auto& e) { e.enrolno = "2002-2003/0099"; })
        << "Select valid Enrol No."
        << "Invalid Data"
        << "CmbEnrol";
    QTest::newRow("teacher: unknown student")
        << Kind::Teacher << with([](auto& e) { e.enrolno = "2002-2003/0099"; })
        << "Select valid Enrol No."
        << "Invalid Data"
        << "CmbEnrol";
    // A subject of only a space counts as missing, as does a remark of a newline and a space, so
    // blank text is refused, not just empty text.
    QTest::newRow("no subject") << Kind::Student << with([](auto& e) { e.subject = " "; })
                                << "Enter Subject"
                                << "Incomplete Data"
                                << "TxtSubject";
    QTest::newRow("no teacher") << Kind::Student << with([](auto& e) { e.teacher.clear(); })
                                << "Enter Teacher Name"
                                << "Incomplete Data"
                                << "CmbTeacher";
    QTest::newRow("no remark") << Kind::Teacher << with([](auto& e) { e.feedback = "\n "; })
                               << "Enter Feedback"
                               << "Incomplete Data"
                               << "TxtFeedBack";
    // A date one day after Today is refused; Today itself is accepted at the end of the test body.
    QTest::newRow("tomorrow") << Kind::Student << with([](auto& e) { e.date = Today.addDays(1); })
                              << "Date can't be greater than current date"
                              << "Invalid Data"
                              << "dtpDt";
    QTest::newRow("teacher: tomorrow")
        << Kind::Teacher << with([](auto& e) { e.date = Today.addDays(1); })
        << "Date can't be greater than current date"
        << "Invalid Data"
        << "dtpDt";
}

void TestFeedback::saveChecksInOrder()
{
    QFETCH(Kind, kind);
    QFETCH(Feedback::Entry, e);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QString, field);
    TestDb db;
    school();
    // Every refusal carries the critical icon and leaves the table empty.
    const auto saved = Feedback::save(kind, e, Today);
    QVERIFY(!saved);
    QCOMPARE(saved.refusal().message, message);
    QCOMPARE(saved.refusal().title, title);
    QCOMPARE(saved.refusal().field, field);
    QCOMPARE(saved.refusal().icon, Msg::Icon::Critical);
    QCOMPARE(db.count(Feedback::table(kind)), 0);
    // Today itself is accepted.
    QVERIFY(Feedback::save(kind, entry(), Today));
}

void TestFeedback::editingKeepsTheDate()
{
    TestDb db;
    school();
    // An edit goes through save with the id set, and the same id comes back. The stored date stays
    // 1 December although the entry says 10 December; subject, teacher and remark are replaced.
    const qint64 id =
        *Feedback::save(Kind::Student, entry("2002-2003/0001", QDate(2026, 12, 1)), Today);
    Feedback::Entry edited = entry("2002-2003/0001", QDate(2026, 12, 10));
    edited.id = id;
    edited.subject = "MATHS ";
    edited.teacher = "O'BRIEN";
    edited.feedback = "Much better.";
    QCOMPARE(*Feedback::save(Kind::Student, edited, Today), id);
    const auto list = *Feedback::ofStudent("2002-2003/0001");
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].date, QDate(2026, 12, 1));
    // The trailing space in "MATHS " is kept as typed.
    QCOMPARE(list[0].subject, QString("MATHS "));
    QCOMPARE(list[0].teacher, QString("O'BRIEN"));
    QCOMPARE(list[0].feedback, QString("Much better."));
}

void TestFeedback::teacherListMovesRemarkWithTheStudentsClass()
{
    TestDb db;
    school();
    Feedback::Entry e = entry();
    // Saving the teacher remark again with its id but another student updates it in place. The row
    // takes the new student's class, VII-B, in place of VI-A.
    e.id = *Feedback::save(Kind::Teacher, e, Today);
    e.enrolno = "2002-2003/0002";
    QVERIFY(Feedback::save(Kind::Teacher, e, Today));
    const auto list = *Feedback::ofTeacher("D'SOUZA");
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].enrolno, QString("2002-2003/0002"));
    QCOMPARE(list[0].cls, QString("VII-B"));
    QCOMPARE(list[0].teacher, QString("D'SOUZA"));
}

void TestFeedback::listsLatestFirstWithApostrophes()
{
    TestDb db;
    school();
    // The remarks are saved out of date order; both lists must come back latest first: 5 December,
    // 2 November, 9 October.
    for (const QDate& d : {QDate(2026, 11, 2), QDate(2026, 12, 5), QDate(2026, 10, 9)}) {
        Feedback::Entry e = entry("2002-2003/0001", d);
        e.feedback = "Remark of " + d.toString("dd/MM") + " isn't late";
        QVERIFY(Feedback::save(Kind::Student, e, Today));
        QVERIFY(Feedback::save(Kind::Teacher, e, Today));
    }
    for (const auto& list :
         {*Feedback::ofStudent("2002-2003/0001"), *Feedback::ofTeacher("D'SOUZA")}) {
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].date, QDate(2026, 12, 5));
        QCOMPARE(list[0].feedback, QString("Remark of 05/12 isn't late"));
        QCOMPARE(list[2].date, QDate(2026, 10, 9));
    }
    // ofTeacher matches the whole name, so "D" finds nothing and does not return D'SOUZA's
    // remarks.
    QVERIFY(Feedback::ofTeacher("D").value().isEmpty());
    // The first remark saved, dated 2 November, got id 1 and is stored as ISO text.
    QCOMPARE(db.value("select feedbackdt from stufeedback where feedbackid = 1").toString(),
             QString("2026-11-02"));
}

void TestFeedback::studentLookup()
{
    TestDb db;
    school();
    // student returns a result holding an optional record. An unknown enrolment number gives an
    // empty record, not a failed read.
    const auto found = *Feedback::student("2002-2003/0002");
    QVERIFY(found);
    // The name is the first and last name joined by a space.
    QCOMPARE(found->name, QString("VIJAY NAIR"));
    QCOMPARE(found->cls, QString("VII-B"));
    QVERIFY(!Feedback::student("2002-2003/0003").value());
}

void TestFeedback::reportListsWhatHasRemarks()
{
    TestDb db;
    school();
    Feedback::Entry e = entry("2002-2003/0002");
    // Two remarks for the same student still list that student once.
    QVERIFY(Feedback::save(Kind::Student, e, Today));
    QVERIFY(Feedback::save(Kind::Student, e, Today));
    e.teacher = "ANITA ROY";
    e.subject = "MATHS ";
    QVERIFY(Feedback::save(Kind::Teacher, e, Today));
    const auto students = *FeedbackReport::students();
    QCOMPARE(students.size(), 1);
    QCOMPARE(students[0].enrolno, QString("2002-2003/0002"));
    QCOMPARE(students[0].name, QString("VIJAY NAIR"));
    QCOMPARE(students[0].cls, QString("VII-B"));
    // subjects reads only the table of the kind given. teachers lists ANITA ROY alone, so D'SOUZA,
    // who here has only a student remark, is left out.
    QCOMPARE(*FeedbackReport::subjects(Kind::Student), QStringList({"ENGLISH LANG"}));
    QCOMPARE(*FeedbackReport::subjects(Kind::Teacher), QStringList({"MATHS "}));
    QCOMPARE(*FeedbackReport::teachers(), QStringList({"ANITA ROY"}));
}

void TestFeedback::failedReadIsRefusedNotEmpty()
{
    TestDb db;
    school();
    // Dropping classsection makes the class lookup fail. save must then refuse with the title
    // Error and store nothing, and the readers must report a failure rather than an empty list.
    db.exec("drop table classsection");
    const auto saved = Feedback::save(Kind::Student, entry(), Today);
    QVERIFY(!saved);
    QCOMPARE(saved.refusal().title, QString("Error"));
    QCOMPARE(db.count("stufeedback"), 0);
    QVERIFY(!Feedback::student("2002-2003/0001"));
    QVERIFY(!FeedbackReport::students());
}

QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
