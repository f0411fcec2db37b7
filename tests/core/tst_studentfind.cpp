/*
 * Tests StudentFind::find, which splits the typed text into words and finds students whose stored
 * details contain every word, ignoring case. The details searched are names, parents' names,
 * phones, and registration and enrolment numbers. Percent, underscore and the escape character are
 * taken literally, and students still enrolled come before those who left, each group ordered by
 * first name. The result reports ok() and dereferences to Matches, whose list stops at MostListed,
 * with more set when further students exist.
 */
#include "TestDb.h"

#include "core/StudentFind.h"

#include <QTest>

class TestStudentFind : public QObject
{
    Q_OBJECT
private slots:
    void findsAnyPartOfWhatTheOfficeKnows_data();
    void findsAnyPartOfWhatTheOfficeKnows();
    void matchTellsClassFatherAndLeaving();
    void aLongListStopsAndSaysSo();
};

namespace
{

// RAVI's class-section is gone; ZED has left.
void school(const TestDb& db)
{
    // Only class-section 1 exists, so the student with classid 9 has no class to show.
    db.exec("insert into classsection (classid, class, section) values (1, 'VI', 'A')");
    const QList<QStringList> rows = {
        // enrolno, fname, lname, father, mother, fphone, mphone, registrationno, classid, left
        {"2002-2003/0001", "MEENA", "VERMA", "RAJ VERMA", "SITA", "98100 11111", "",
         "2002-2003/0031", "1", ""},
        {"2002-2003/0002", "ravi", "kumar", "ANIL KUMAR", "GITA VERMA", "", "0755-222", "", "9",
         ""},
        {"2002-2003/0003", "D'SOUZA", "MARIA", "JOHN D'SOUZA", "", "", "", "", "1", ""},
        {"2002-2003/0004", "K_LA", "ALI", "MR. ALI", "", "", "", "", "1", ""},
        {"2001-2002/0009", "ZED", "", "MR. ZED", "", "", "", "", "1", "left"},
        {"2002-2003/0007", "100%", "SURE", "", "", "", "", "", "1", ""},
    };
    for (const QStringList& r : rows) {
        // An empty last name is stored as null, so a name built from it must not gain a trailing
        // blank. A non-empty last column marks the student as not enrolled ('N'), otherwise 'Y'.
        db.exec("insert into studentmaster (enrolno, session, currentsession, fname, lname, "
                "fathername, mothername, fphone, mphone, registrationno, classid, enrolled) "
                "values (?, '2002-2003', '2002-2003', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {r[0], r[1], r[2].isEmpty() ? QVariant() : r[2], r[3], r[4], r[5], r[6], r[7],
                 r[8].toInt(), r[9].isEmpty() ? "Y" : "N"});
    }
}

// Keeps the returned order, so each comparison checks the ordering as well as who was found.
QStringList enrolNos(const StudentFind::Matches& matches)
{
    QStringList list;
    for (const auto& m : matches.students)
        list << m.enrolNo;
    return list;
}

} // namespace

void TestStudentFind::findsAnyPartOfWhatTheOfficeKnows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // On the rolls first, then by first name: 100%, D'SOUZA, K_LA, MEENA, ravi; ZED last.
    QTest::newRow("nothing typed finds nobody") << "  " << QStringList{};
    // "erm" lies inside MEENA's last name VERMA and inside ravi's mother's name GITA VERMA.
    QTest::newRow("inside a last name, any case; mother's name too")
        << "erm" << QStringList{"2002-2003/0001", "2002-2003/0002"};
    QTest::newRow("lower-case stored name found by upper-case text")
        << "RAV" << QStringList{"2002-2003/0002"};
    QTest::newRow("father's name") << "anil" << QStringList{"2002-2003/0002"};
    QTest::newRow("part of a phone") << "222" << QStringList{"2002-2003/0002"};
    // The text splits into "98100" and "111", and both lie inside the stored "98100 11111".
    QTest::newRow("phone with its blank, words apart")
        << "98100 111" << QStringList{"2002-2003/0001"};
    QTest::newRow("registration number") << "/0031" << QStringList{"2002-2003/0001"};
    QTest::newRow("enrolment number, one who left") << "2001-2002" << QStringList{"2001-2002/0009"};
    QTest::newRow("every word must match") << "meena kumar" << QStringList{};
    QTest::newRow("words in any order") << "verma raj" << QStringList{"2002-2003/0001"};
    QTest::newRow("apostrophe as typed") << "d'so" << QStringList{"2002-2003/0003"};
    QTest::newRow("underscore is no wildcard") << "k_l" << QStringList{"2002-2003/0004"};
    // No stored value has an e followed by a literal underscore, so an empty list shows _ was not
    // a single-character wildcard.
    QTest::newRow("underscore alone") << "e_" << QStringList{};
    QTest::newRow("percent is no wildcard") << "0%" << QStringList{"2002-2003/0007"};
    // Likewise no value has a, a literal %, then e, so % did not match any run of characters.
    QTest::newRow("percent alone") << "a%e" << QStringList{};
    // A typed ! matches only a literal !, and no stored value contains one.
    QTest::newRow("escape character typed") << "!" << QStringList{};
}

void TestStudentFind::findsAnyPartOfWhatTheOfficeKnows()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    TestDb db;
    school(db);
    const auto found = StudentFind::find(typed);
    QVERIFY(found.ok());
    QCOMPARE(enrolNos(*found), expected);
    QVERIFY(!found->more);
}

void TestStudentFind::matchTellsClassFatherAndLeaving()
{
    TestDb db;
    school(db);
    // "r" occurs in some detail of all six students: SURE, MARIA, MR. ALI, VERMA, ravi and MR.
    // ZED. The five enrolled come first by first name, with 100% sorting before the letters, and
    // ZED, who left, comes last.
    const auto found = StudentFind::find("r");
    QVERIFY(found.ok());
    const QStringList order{"2002-2003/0007", "2002-2003/0003", "2002-2003/0004",
                            "2002-2003/0001", "2002-2003/0002", "2001-2002/0009"};
    QCOMPARE(enrolNos(*found), order);
    const StudentFind::Match& meena = found->students.at(3);
    // The name is first and last name joined by a blank, and the class shows as class and section
    // joined by a dash.
    QCOMPARE(meena.name, QString("MEENA VERMA"));
    QCOMPARE(meena.cls, QString("VI-A"));
    QCOMPARE(meena.fatherName, QString("RAJ VERMA"));
    QVERIFY(!meena.left);
    QCOMPARE(found->students.at(4).cls, QString()); // his class-section is gone
    const StudentFind::Match& zed = found->students.at(5);
    // ZED's null last name leaves no trailing blank.
    QCOMPARE(zed.name, QString("ZED"));
    QVERIFY(zed.left);
}

void TestStudentFind::aLongListStopsAndSaysSo()
{
    TestDb db;
    // One row past the cap, with the number zero-padded to four digits, so i = 7 gives
    // 2002-2003/0007.
    for (int i = 1; i <= StudentFind::MostListed + 1; ++i)
        db.exec("insert into studentmaster (enrolno, fname, fathername, enrolled) "
                "values (?, 'SAME', 'X', 'Y')",
                {QStringLiteral("2002-2003/%1").arg(i, 4, 10, QLatin1Char('0'))});
    const auto found = StudentFind::find("same");
    QVERIFY(found.ok());
    QCOMPARE(found->students.size(), qsizetype(StudentFind::MostListed));
    QVERIFY(found->more);
    // With one row removed exactly MostListed remain. more stays false, so it means more students
    // than shown, not a list that reaches the cap.
    db.exec("delete from studentmaster where enrolno = '2002-2003/0001'");
    const auto all = StudentFind::find("same");
    QCOMPARE(all->students.size(), qsizetype(StudentFind::MostListed));
    QVERIFY(!all->more);
}

QTEST_GUILESS_MAIN(TestStudentFind)
#include "tst_studentfind.moc"
