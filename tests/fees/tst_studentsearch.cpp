/*
 * Tests StudentSearch::find, which matches students by the beginning of their first name, and the
 * UserControl2 widget built on it. school() seeds seven students: one has a missing class-section,
 * one has left, one has a null last name, one has an empty father name, and some names hold an
 * apostrophe, an underscore or a percent sign. The widget tests drive the search box and the Msf1
 * grid by keyboard and mouse. They check which enrolment number the control reports, including how
 * a remembered grid row maps onto later results.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "fees/StudentSearch.h"
#include "fees/screens/UserControl2.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

class TestStudentSearch : public QObject
{
    Q_OBJECT
private slots:
    void findsByBeginningOfFirstName_data();
    void findsByBeginningOfFirstName();
    void matchShowsNameFatherAndClass();
    void controlIsUsedFromTheKeyboard();
    void rememberedRowOutlivesANewSearch();
};

namespace
{

// Students with their first names; RAM's class-section is gone, ZED has left.
void school(const TestDb& db)
{
    // Every student but RAM points at this class-section; RAM gets 999, which no classsection row
    // holds.
    const int six = Builders::classSection("VI", "A");
    const QList<QStringList> rows = {
        {"2002-2003/0005", "RAVI", "KUMAR", "MR. KUMAR", "six"},
        {"2002-2003/0002", "RAM", "SINGH", "MR. SINGH", "gone"},
        {"2002-2003/0003", "D'SOUZA", "MARIA", "MR. D'SOUZA", "six"},
        {"2002-2003/0004", "K_LA", "ALI", "MR. ALI", "six"},
        {"2002-2003/0001", "MEENA", "JOSHI", "MR. JOSHI", "six"},
        {"2002-2003/0006", "ZED", "", "MR. ZED", "left"},
        {"2002-2003/0007", "100%", "SURE", "", "six"},
    };
    for (const QStringList& r : rows) {
        // An empty last name is stored as null rather than an empty string, and enrolled is N only
        // for ZED.
        db.exec("insert into studentmaster (enrolno, session, currentsession, classid, fname, "
                "lname, fathername, enrolled) values (?, '2002-2003', '2002-2003', ?, ?, ?, ?, ?)",
                {r[0], r[4] == "gone" ? 999 : six, r[1], r[2].isEmpty() ? QVariant() : r[2], r[3],
                 r[4] == "left" ? "N" : "Y"});
    }
}

QStringList enrolNos(const QList<StudentSearch::Match>& matches)
{
    QStringList list;
    for (const auto& m : matches)
        list << m.enrolNo;
    return list;
}

// Select-all and Backspace clear the box first, so each call replaces the earlier text; Return
// runs the search, even for empty text.
void type(UserControl2& control, const QString& text)
{
    QLineEdit* box = control.searchBox();
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

void TestStudentSearch::findsByBeginningOfFirstName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // First-name order: 100%, D'SOUZA, K_LA, MEENA, RAM, RAVI, ZED.
    QTest::newRow("empty text: everyone, left or not")
        << "" << QStringList{"2002-2003/0007", "2002-2003/0003", "2002-2003/0004", "2002-2003/0001",
                             "2002-2003/0002", "2002-2003/0005", "2002-2003/0006"};
    // Matching ignores letter case: ra finds RAM and RAVI, in first-name order.
    QTest::newRow("beginning, any letter case")
        << "ra" << QStringList{"2002-2003/0002", "2002-2003/0005"};
    QTest::newRow("whole name") << "RAVI" << QStringList{"2002-2003/0005"};
    QTest::newRow("apostrophe as typed") << "D'S" << QStringList{"2002-2003/0003"};
    QTest::newRow("underscore inside the name") << "K_" << QStringList{"2002-2003/0004"};
    // _ and % match only themselves, so alone they find nothing, while K_ and 100% find the names
    // that hold them.
    QTest::newRow("underscore is no wildcard") << "_" << QStringList{};
    QTest::newRow("percent is no wildcard") << "%" << QStringList{};
    QTest::newRow("percent inside the name") << "100%" << QStringList{"2002-2003/0007"};
    // Only the start counts: AVI inside RAVI is no match.
    QTest::newRow("only the beginning") << "AVI" << QStringList{};
}

void TestStudentSearch::findsByBeginningOfFirstName()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    TestDb db;
    school(db);
    const auto found = StudentSearch::find(typed);
    QVERIFY(found.ok());
    QCOMPARE(enrolNos(*found), expected);
}

void TestStudentSearch::matchShowsNameFatherAndClass()
{
    TestDb db;
    school(db);
    const auto found = StudentSearch::find("R");
    QVERIFY(found.ok());
    QCOMPARE(found->size(), 2);
    const StudentSearch::Match& ram = found->at(0);
    QCOMPARE(ram.name, QString("RAM SINGH"));
    QCOMPARE(ram.fatherName, QString("MR. SINGH"));
    // cls joins class and section with a space, and is empty when the class id has no
    // class-section.
    QCOMPARE(ram.cls, QString()); // his class-section is gone
    const StudentSearch::Match& ravi = found->at(1);
    QCOMPARE(ravi.cls, QString("VI A"));
    const auto zed = StudentSearch::find("ZED");
    // The name is first name, a space, then last name, so a null last name leaves a trailing
    // space.
    QCOMPARE(zed->at(0).name, QString("ZED ")); // no last name
}

// Type, Enter, Down into the list, arrows, Enter: the student reported is the one chosen.
void TestStudentSearch::controlIsUsedFromTheKeyboard()
{
    TestDb db;
    ScriptedMessages msgs;
    school(db);
    QWidget host;
    auto* other = new QLineEdit(&host);
    other->setObjectName("Other");
    UserControl2 control(&host);
    control.move(0, 30);
    host.resize(700, 400);
    host.show();
    // The focus and key checks below need the host to be the active window.
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    auto* grid = control.findChild<QTableWidget*>("Msf1");
    QSignalSpy chosen(&control, &UserControl2::enrolNoChosen);

    QCOMPARE(control.enrolNo(), QString()); // nothing chosen yet
    // backColor(row, column) reads grid text: row 0 is the heading and row 1 the first match,
    // while column 0 holds the enrolment number, 1 the name and 3 the class.
    QCOMPARE(control.backColor(0, 1), QString("Student Name"));
    type(control, "ra");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(control.backColor(1, 1), QString("RAM SINGH"));
    QCOMPARE(control.backColor(2, 3), QString("VI A"));
    // A search alone chooses nobody; enrolNo stays empty until the grid has a current row.
    QCOMPARE(control.enrolNo(), QString());

    // Down from the box moves focus into the grid on its first row, and Return there emits
    // enrolNoChosen with that row's number.
    QTest::keyClick(control.searchBox(), Qt::Key_Down);
    QVERIFY(grid->hasFocus());
    QCOMPARE(control.enrolNo(), QString("2002-2003/0002"));
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(control.enrolNo(), QString("2002-2003/0005"));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QString("2002-2003/0005"));

    // Up from the first student returns to the box; typing and leaving it searches again.
    QTest::keyClick(grid, Qt::Key_Up);
    // The Up above moved from RAVI to RAM; this one leaves the grid for the box.
    QTest::keyClick(grid, Qt::Key_Up);
    QVERIFY(control.searchBox()->hasFocus());
    control.searchBox()->selectAll();
    QTest::keyClicks(control.searchBox(), "mee");
    // Moving focus away from the box runs the search without Return.
    other->setFocus();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(control.backColor(1, 0), QString("2002-2003/0001"));

    // A double click on a row reports it; a click on the heading row forgets the choice.
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    // The single click makes the row current; the double click then reports it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).toString(), QString("2002-2003/0001"));
    // Pressing the heading resets the chosen row to 0, where no student is read.
    QTest::mousePress(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(control.chosenRow(), 0);
    QCOMPARE(control.enrolNo(), QString());
    // None of these steps shows a message.
    QCOMPARE(msgs.texts(), QStringList());
}

void TestStudentSearch::rememberedRowOutlivesANewSearch()
{
    TestDb db;
    school(db);
    UserControl2 control;
    QSignalSpy changed(&control, &UserControl2::propertyChanged);
    // Setting the number emits propertyChanged once.
    control.setEnrolNo("X");
    QCOMPARE(changed.count(), 1);
    type(control, "");
    auto* grid = control.findChild<QTableWidget*>("Msf1");
    QCOMPARE(grid->rowCount(), 7);
    // The control remembers row 5, not RAM: enrolNo reads whatever the current results hold in
    // that row and is empty when they are shorter. Grid index 4 is row 5, since row 0 is the
    // heading.
    grid->setCurrentCell(4, 0); // RAM, row 5 of the grid
    QCOMPARE(control.enrolNo(), QString("2002-2003/0002"));
    type(control, "RAVI"); // one row now: row 5 is beyond it
    QCOMPARE(control.enrolNo(), QString());
    type(control, ""); // row 5 shows RAM again
    QCOMPARE(control.enrolNo(), QString("2002-2003/0002"));
    type(control, "R"); // row 5 is past RAM and RAVI
    QCOMPARE(control.enrolNo(), QString());
    type(control, "");
    // Blanking the enrolment cell of row 5 makes enrolNo empty though the row still exists.
    control.setBackColor(5, 0, ""); // a row without a number gives nothing
    QCOMPARE(control.enrolNo(), QString());
}

QTEST_MAIN(TestStudentSearch)
#include "tst_studentsearch.moc"
