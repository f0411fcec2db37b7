/*
 * Tests Promotion, which moves students between class-sections within one session or into a later
 * one, and the Class Promotion screen built on it. Each test builds its own database with TestDb
 * and adds class-sections and students through Builders. It then calls Promotion::checkMove,
 * Promotion::students or Promotion::save and reads studentmaster, studentdetail and duemast. A
 * Check is empty when the call went through and holds the refusal otherwise. The tests require
 * that a refusal, an injected database failure or a progress callback that stops the work leaves
 * every table as it was. Dues are checked to be rebuilt in each session with that session's class.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "core/Globals.h"
#include "core/screens/ScreenRegistry.h"
#include "fees/Dues.h"
#include "students/Promotion.h"
#include "students/screens/FrmClassAllot.h"
#include "students/screens/StudentsScreens.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Moving students to their class-section of the same or the next session, and their dues.
class TestPromotion : public QObject
{
    Q_OBJECT
private slots:
    void withinASessionUpdatesIntoANewSessionInserts();
    void earlierToSessionIsRefused();
    void studentsWhoLeftAreNeverListed();
    void eachStudentKeepsTheClassHeWasMovedWith();
    void duesFollowTheClassOfTheirOwnSession();
    void promotionCreatesNoDueAStudentDidNotOwe();
    void failureMidwayStoresNothing_data();
    void failureMidwayStoresNothing();
    void stoppedPromotionStoresNothing();
};

namespace
{

// All students are enrolled in Old; New is the next session, the to-session of the moves that
// insert.
const QString Old = QStringLiteral("2002-2003");
const QString New = QStringLiteral("2003-2004");

// Zero-pads to four digits under Old's prefix, e.g. enrol(3) gives 2002-2003/0003, the text the
// refusals are checked to quote.
QString enrol(int n)
{
    return QStringLiteral("2002-2003/%1").arg(n, 4, 10, QChar('0'));
}

// enrolled = false makes a student who has left, whom Promotion must neither list nor move.
void addStudent(int n, int classid, const QString& fname, bool enrolled = true)
{
    Builders::Student s;
    s.enrolno = enrol(n);
    s.classid = classid;
    s.fname = fname;
    s.enrolled = enrolled;
    Builders::student(s);
}

// The name travels with the ids because refusal messages quote it, as the CHITRA RAM case checks.
Promotion::Move move(int n, const QString& name, int classid, const QString& classText)
{
    return {enrol(n), name, classid, classText};
}

// Gives the enrolment numbers Promotion::students offers for a session and class. A refusal aborts
// the run, since none of the tests expects this query to fail.
QStringList listed(const QString& session, int classid)
{
    const auto students = Promotion::students(session, classid);
    if (!students)
        qFatal("%s", qPrintable(students.refusal().message));
    QStringList numbers;
    for (const auto& s : *students)
        numbers << s.enrolno;
    return numbers;
}

template <typename T> T* child(QWidget& screen, const char* name)
{
    auto* w = screen.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Picks by visible text and also emits activated, because setCurrentIndex does not emit activated
// the way a user's pick does.
void choose(QComboBox* combo, const QString& text)
{
    const int i = combo->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// Selects only the row whose second column holds the number and deselects every other, so just
// that student is moved.
void select(QTreeWidget* view, const QString& enrolno)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        view->topLevelItem(i)->setSelected(view->topLevelItem(i)->text(1) == enrolno);
}

} // namespace

void TestPromotion::withinASessionUpdatesIntoANewSessionInserts()
{
    TestDb db;
    const int sixA = Builders::classSection("VI", "A");
    const int sixB = Builders::classSection("VI", "B");
    const int sevenA = Builders::classSection("VII", "A");
    addStudent(1, sixA, "ASHA");
    addStudent(2, sixA, "BINA");

    // With the same from and to session, save updates the existing placement: one studentdetail
    // row, and both tables now say VI-B.
    QVERIFY(!Promotion::save(Old, Old, {move(1, "ASHA", sixB, "VI-B")}));
    QCOMPARE(db.count("studentdetail", "enrolno = ?", {enrol(1)}), 1);
    QCOMPARE(db.value("select classid from studentdetail where enrolno = ?", {enrol(1)}).toInt(),
             sixB);
    QCOMPARE(db.value("select classid from studentmaster where enrolno = ?", {enrol(1)}).toInt(),
             sixB);

    // A later to-session inserts instead, so BINA then has one placement per session.
    QVERIFY(!Promotion::save(Old, New, {move(2, "BINA", sevenA, "VII-A")}));
    QCOMPARE(db.count("studentdetail", "enrolno = ?", {enrol(2)}), 2);
    QCOMPARE(db.value("select classid from studentdetail where enrolno = ? and session = ?",
                      {enrol(2), Old})
                 .toInt(),
             sixA); // the history stays
    QCOMPARE(db.value("select currentsession from studentmaster where enrolno = ?", {enrol(2)})
                 .toString(),
             New);
    QCOMPARE(db.value("select classid from studentmaster where enrolno = ?", {enrol(2)}).toInt(),
             sevenA);
    // BINA is not listed under Old VI-A although her Old row still names it, so a student already
    // carried into a later session is not offered again.
    QCOMPARE(listed(Old, sixA), QStringList());
    QCOMPARE(listed(Old, sixB), QStringList{enrol(1)});
    QCOMPARE(listed(New, sevenA), QStringList{enrol(2)});
}

void TestPromotion::earlierToSessionIsRefused()
{
    TestDb db;
    const int sixA = Builders::classSection("VI", "A");
    addStudent(1, sixA, "ASHA");
    // checkMove and save give the same refusal for a to-session earlier than the from-session,
    // naming TxtSession as the field.
    for (const Check& refused :
         {Promotion::checkMove(Old, "2001-2002", sixA),
          Promotion::save(Old, "2001-2002", {move(1, "ASHA", sixA, "VI-A")})}) {
        QVERIFY(refused);
        QCOMPARE(refused->message, QStringLiteral("Enter Next or Same Session as From"));
        QCOMPARE(refused->title, QStringLiteral("Invalid Data"));
        QCOMPARE(refused->field, QStringLiteral("TxtSession"));
    }
    // A to-class of 0 is refused as incomplete data rather than invalid data.
    const Check noClass = Promotion::checkMove(Old, New, 0);
    QVERIFY(noClass);
    QCOMPARE(noClass->message, QStringLiteral("Select To-Class"));
    QCOMPARE(noClass->title, QStringLiteral("Incomplete Data"));
    // The refused save wrote nothing: one placement remains and the current session is still Old.
    QCOMPARE(db.count("studentdetail"), 1);
    QCOMPARE(db.value("select currentsession from studentmaster").toString(), Old);
}

// A student with a certificate is off the rolls: never offered, and refused if still pending.
void TestPromotion::studentsWhoLeftAreNeverListed()
{
    TestDb db;
    const int sixA = Builders::classSection("VI", "A");
    addStudent(1, sixA, "ASHA");
    addStudent(2, sixA, "BINA", false);
    addStudent(3, sixA, "CHITRA");
    // BINA, not enrolled, is left out from the start.
    QCOMPARE(listed(Old, sixA), QStringList({enrol(1), enrol(3)}));

    // CHITRA leaves after she was listed, so save must check enrolment again itself. It refuses
    // the whole batch, ASHA's move included.
    db.exec("update studentmaster set enrolled = 'N' where enrolno = ?", {enrol(3)});
    const Check refused = Promotion::save(
        Old, New, {move(1, "ASHA", sixA, "VI-A"), move(3, "CHITRA RAM", sixA, "VI-A")});
    QVERIFY(refused);
    QVERIFY2(refused->message.contains("CHITRA RAM (2002-2003/0003)"),
             qPrintable(refused->message));
    QCOMPARE(db.count("studentdetail", "session = ?", {New}), 0);
}

// The clerk moves one student to VI-A, changes the to-class to VI-B and moves another.
void TestPromotion::eachStudentKeepsTheClassHeWasMovedWith()
{
    TestDb db;
    ScriptedMessages msgs;
    globals().CurrentSession = Old;
    const int fiveA = Builders::classSection("V", "A");
    const int sixA = Builders::classSection("VI", "A");
    const int sixB = Builders::classSection("VI", "B");
    addStudent(1, fiveA, "ASHA");
    addStudent(2, fiveA, "BINA");
    addStudent(3, fiveA, "CHITRA", false);

    // Opening through the registry also checks that registerStudentsScreens adds the screen under
    // MnuClassAllot.
    ScreenRegistry registry;
    registerStudentsScreens(registry);
    QVERIFY(registry.contains("MnuClassAllot"));
    std::unique_ptr<QWidget> opened(registry.create(QStringLiteral("MnuClassAllot")));
    auto* screen = qobject_cast<FrmClassAllot*>(opened.get());
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Class Promotion"));
    auto* from = child<QTreeWidget>(*screen, "lvwFrom");
    auto* to = child<QTreeWidget>(*screen, "lvwTo");
    // A later from-session raises the to-session with it.
    auto* fromSession = child<QComboBox>(*screen, "TxtOldSession");
    auto* toSession = child<QComboBox>(*screen, "TxtSession");
    // With CurrentSession set to Old, the to-session starts at Old.
    QCOMPARE(toSession->currentText(), Old);
    fromSession->setCurrentText(New);
    QCOMPARE(toSession->currentText(), New);
    // Setting the from-session back does not lower the to-session, which stays New; that is why
    // the saved placements are looked up under New below.
    fromSession->setCurrentText(Old);
    choose(child<QComboBox>(*screen, "CmbFromClass"), "V-A");
    QCOMPARE(from->topLevelItemCount(), 2); // the student who left is not offered
    QCOMPARE(child<QLabel>(*screen, "LblStrength")->text(), QStringLiteral("2"));

    // Command1 moves the selected students with the to-class chosen at that moment. With none
    // chosen, it shows the same refusal checkMove gives for class 0.
    child<QPushButton>(*screen, "Command1")->click(); // no to-class yet
    QCOMPARE(msgs.last().text, QStringLiteral("Select To-Class"));
    choose(child<QComboBox>(*screen, "CmbToClass"), "VI-A");
    select(from, enrol(1));
    child<QPushButton>(*screen, "Command1")->click();
    // Command2 moves what is left in the From list with the new to-class VI-B, while ASHA keeps
    // VI-A.
    choose(child<QComboBox>(*screen, "CmbToClass"), "VI-B");
    child<QPushButton>(*screen, "Command2")->click();
    QCOMPARE(from->topLevelItemCount(), 0);
    QCOMPARE(child<QLabel>(*screen, "LblStrength")->text(), QStringLiteral("0"));
    QCOMPARE(to->topLevelItemCount(), 2);

    // Refilling the From list does not offer a student already waiting.
    choose(child<QComboBox>(*screen, "CmbFromClass"), "V-A");
    QCOMPARE(from->topLevelItemCount(), 0);

    msgs.clear();
    // A successful save shows no message and empties the To list.
    child<QPushButton>(*screen, "CmdSave")->click();
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(to->topLevelItemCount(), 0);
    QCOMPARE(db.value("select classid from studentdetail where enrolno = ? and session = ?",
                      {enrol(1), New})
                 .toInt(),
             sixA);
    QCOMPARE(db.value("select classid from studentdetail where enrolno = ? and session = ?",
                      {enrol(2), New})
                 .toInt(),
             sixB);
}

// The old session's due is rebuilt with the old class, the new session's (already generated
// for everybody) is created with the new class.
void TestPromotion::duesFollowTheClassOfTheirOwnSession()
{
    TestDb db;
    const int sixA = Builders::classSection("VI", "A");
    const int sevenA = Builders::classSection("VII", "A");
    addStudent(1, sixA, "ASHA");
    // VI-A pays 500 in Old's breakup and VII-A pays 650 in the same breakup, so a due rebuilt with
    // the new class would total 650 instead of the expected 500.
    const auto oldFees = Builders::feeStructure(Old, sixA, "APR", "2002-04-10", {{"TUITION", 500}});
    db.exec("insert into classfee (session, classid, breakupid, feeheadid, amount) values "
            "(?, ?, ?, ?, 650)",
            {Old, sevenA, oldFees.breakupId, oldFees.headIds.first()});
    // New's structure charges VII-A 700.
    const auto newFees =
        Builders::feeStructure(New, sevenA, "APR", "2003-04-10", {{"TUITION", 700}});
    // Generating Old's installment for the class gives ASHA her one due.
    QVERIFY(!GenerateDues({Old, oldFees.breakupId, {}}));
    // The log row marks New's installment as generated without creating a due, so duemast still
    // holds only Old's.
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) values "
            "(?, ?, '2003-04-01', '2003-04-10', '')",
            {New, newFees.breakupId});
    QCOMPARE(db.count("duemast"), 1);

    // After the move there are two dues: Old's rebuilt with VI-A at 500, and New's created with
    // VII-A at 700.
    QVERIFY(!Promotion::save(Old, New, {move(1, "ASHA", sevenA, "VII-A")}));
    // Reads one column of ASHA's due in a session; the column name is pasted into the SQL and the
    // values are bound.
    const auto due = [&](const QString& session, const char* column) {
        return db
            .value(QStringLiteral("select %1 from duemast where enrolno = ? and session = ?")
                       .arg(QLatin1String(column)),
                   {enrol(1), session})
            .toInt();
    };
    QCOMPARE(db.count("duemast"), 2);
    QCOMPARE(due(Old, "total"), 500);
    QCOMPARE(due(Old, "classid"), sixA);
    QCOMPARE(due(New, "total"), 700);
    QCOMPARE(due(New, "classid"), sevenA);
}

// An installment generated for one student alone is rebuilt for him, not given to his class.
void TestPromotion::promotionCreatesNoDueAStudentDidNotOwe()
{
    TestDb db;
    const int sixA = Builders::classSection("VI", "A");
    const int sevenA = Builders::classSection("VII", "A");
    addStudent(1, sixA, "ASHA");
    addStudent(2, sixA, "BINA");
    const auto fees = Builders::feeStructure(Old, sixA, "APR", "2002-04-10", {{"TUITION", 500}});
    // The installment is generated for ASHA alone, named in the third member.
    QVERIFY(!GenerateDues({Old, fees.breakupId, enrol(1)}));
    QVERIFY(!Promotion::save(Old, New,
                             {move(1, "ASHA", sevenA, "VII-A"), move(2, "BINA", sevenA, "VII-A")}));
    // BINA is moved in the same save yet gets no due, because Old's installment never included
    // her.
    QCOMPARE(db.count("duemast", "enrolno = ?", {enrol(1)}), 1);
    QCOMPARE(db.count("duemast", "enrolno = ?", {enrol(2)}), 0);
}

// Each row gives a database event and table that fail for the second student: once when he is
// placed, once when his dues are written.
void TestPromotion::failureMidwayStoresNothing_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("table");
    QTest::newRow("placing the second student") << "insert"
                                                << "studentdetail";
    QTest::newRow("his dues") << "insert"
                              << "duemast";
}

void TestPromotion::failureMidwayStoresNothing()
{
    QFETCH(QString, event);
    QFETCH(QString, table);
    TestDb db;
    const int sixA = Builders::classSection("VI", "A");
    const int sevenA = Builders::classSection("VII", "A");
    for (int n = 1; n <= 3; ++n)
        addStudent(n, sixA, QStringLiteral("STUDENT%1").arg(n));
    const auto fees = Builders::feeStructure(Old, sixA, "APR", "2002-04-10", {{"TUITION", 500}});
    QVERIFY(!GenerateDues({Old, fees.breakupId, {}}));
    const int duesBefore = db.count("duemast");
    // The failure matches only the second student's enrolno, so it strikes the second of the three
    // moves.
    db.failOn(event, table, QStringLiteral("new.enrolno = '%1'").arg(enrol(2)));

    const Check refused =
        Promotion::save(Old, New,
                        {move(1, "STUDENT1", sevenA, "VII-A"), move(2, "STUDENT2", sevenA, "VII-A"),
                         move(3, "STUDENT3", sevenA, "VII-A")});
    db.stopFailing();
    QVERIFY(refused);
    QVERIFY2(refused->message.contains("STUDENT2 (2002-2003/0002)"), qPrintable(refused->message));
    // Nothing of the batch stays: no New placements, no changed current session, and as many dues
    // as before, all still with VI-A.
    QCOMPARE(db.count("studentdetail", "session = ?", {New}), 0);
    QCOMPARE(db.count("studentmaster", "currentsession = ?", {New}), 0);
    QCOMPARE(db.count("duemast"), duesBefore);
    QCOMPARE(db.count("duemast", "classid = ?", {sixA}), duesBefore);
}

// Counted to the whole class; stopped at any step, even after the dues, nothing is stored.
void TestPromotion::stoppedPromotionStoresNothing()
{
    TestDb db;
    const int sixA = Builders::classSection("VI", "A");
    const int sevenA = Builders::classSection("VII", "A");
    for (int n = 1; n <= 3; ++n)
        addStudent(n, sixA, QStringLiteral("STUDENT%1").arg(n));
    const auto fees = Builders::feeStructure(Old, sixA, "APR", "2002-04-10", {{"TUITION", 500}});
    QVERIFY(!GenerateDues({Old, fees.breakupId, {}}));
    // VII-A's 650 in Old's breakup makes a finished move visible in the dues: 500 becomes 650.
    db.exec("insert into classfee (session, classid, breakupid, feeheadid, amount) values "
            "(?, ?, ?, ?, 650)",
            {Old, sevenA, fees.breakupId, fees.headIds.first()});
    const QList<Promotion::Move> moves{move(1, "STUDENT1", sevenA, "VII-A"),
                                       move(2, "STUDENT2", sevenA, "VII-A"),
                                       move(3, "STUDENT3", sevenA, "VII-A")};
    // Stops at done == at: 0 before any move, 2 midway, and 3 after all three moves and their
    // dues. Each stop leaves VII-A empty and the three 500 dues of VI-A in place.
    for (const qint64 at : {0, 2, 3}) {
        QList<qint64> counted;
        const Check stopped =
            Promotion::save(Old, Old, moves, Progress([&](qint64 done, qint64 total) {
                                counted << done;
                                return total == 3 && done < at;
                            }));
        // isCancelled tells a stop apart from a refusal.
        QVERIFY(Progress::isCancelled(stopped));
        QCOMPARE(counted.last(), at);
        QCOMPARE(db.count("studentdetail", "classid = ?", {sevenA}), 0);
        QCOMPARE(db.count("studentmaster", "classid = ?", {sevenA}), 0);
        QCOMPARE(db.count("duemast", "classid = ? and total = 500", {sixA}), 3);
    }
    QList<qint64> counted;
    // Run to the end, progress is reported before the first move and after each one (0, 1, 2, 3),
    // and all three dues move to VII-A at 650.
    QVERIFY(!Promotion::save(Old, Old, moves, Progress([&](qint64 done, qint64) {
                                 counted << done;
                                 return true;
                             })));
    QCOMPARE(counted, QList<qint64>({0, 1, 2, 3}));
    QCOMPARE(db.count("duemast", "classid = ? and total = 650", {sevenA}), 3);
}

QTEST_MAIN(TestPromotion)
#include "tst_promotion.moc"
