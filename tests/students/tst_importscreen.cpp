/*
 * Drives the student import screen against a test database. It writes a CSV with a title line and
 * five student rows and opens it. It then checks that the grid lists every row with its refusals
 * and that the import button stays disabled while any row is refused. After a heading is matched
 * by hand through its combo box, it rewrites the file without faults and reopens it so the kept
 * match applies. Finally it answers the confirmation with Yes and checks that both students are
 * stored and the grid empties.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/Globals.h"
#include "students/screens/FrmImportStudents.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// The import screen as the clerk uses it: every row with its refusals before anything is
// written, a heading matched by hand, then the whole file admitted.
class TestImportScreen : public QObject
{
    Q_OBJECT
private slots:
    void refusalsShowThenTheFileIsAdmitted();
};

namespace
{

// Finds a control by object name anywhere under the screen and aborts the whole run with qFatal
// when it is missing, so callers can use the pointer unchecked.
template <typename T> T* child(QWidget& screen, const char* name)
{
    auto* w = screen.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

} // namespace

void TestImportScreen::refusalsShowThenTheFileIsAdmitted()
{
    TestDb::useOwnSettings();
    TestDb db;
    // The confirmation text and the stored rows are both checked against this session.
    globals().CurrentSession = "2003-2004";
    Builders::classSection("I", "A");
    Builders::classSection("II", "B");
    QTemporaryDir dir;
    const QString path = dir.filePath("admissions.csv");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The rows are one valid student, an impossible 31 February, a class-section not built
        // above, a second valid student and an exact repeat of the first; a title line comes
        // before the headings.
        f.write("New admissions 2003-2004\n"
                "First Name,Last Name,Sex,Date of Birth,Class,Guardian Father\n"
                "ASHA,VERMA,F,05/09/1996,I-A,RAJ VERMA\n"
                "RAVI,RAO,M,31/02/1996,II-B,HARI RAO\n"
                "MEENA,SEN,F,12/12/1995,IX-C,AMIT SEN\n"
                "KABIR,KHAN,M,01/01/1996,II-B,SALIM KHAN\n"
                "ASHA,VERMA,F,05/09/1996,I-A,RAJ VERMA\n");
    }
    ScriptedMessages msgs;
    FrmImportStudents screen;
    screen.resize(1150, 420);
    screen.show();
    child<QLineEdit>(screen, "MskJDate")->setText("01/07/2003");
    QVERIFY(screen.openFile(path));
    auto* grid = child<QTableWidget>(screen, "GrdRows");
    auto* import = child<QPushButton>(screen, "CmdImport");
    // Five rows: the title and heading lines are not counted as students.
    QCOMPARE(grid->rowCount(), 5);
    // The father's column is not known by its heading: every row lacks him.
    QVERIFY(grid->item(0, 6)->text().contains("Please Enter the Father's Name"));
    QVERIFY(!import->isEnabled());

    // CmbField5 belongs to the sixth heading, Guardian Father; choosing fathername re-checks the
    // rows, and the name then shows in grid column 3.
    child<QComboBox>(screen, "CmbField5")
        ->setCurrentIndex(child<QComboBox>(screen, "CmbField5")->findData("fathername"));
    QCOMPARE(grid->item(0, 3)->text(), QString("RAJ VERMA"));
    QStringList refusals;
    for (int r = 0; r < grid->rowCount(); ++r)
        refusals << grid->item(r, 6)->text();
    QVERIFY(refusals[1].contains("Please Valid Birth Date"));
    QVERIFY(refusals[2].contains("The school has no class-section IX-C."));
    QVERIFY(refusals[4].contains("on row 3"));
    QVERIFY(refusals[0].startsWith("A partial entry"));
    // Two rows ready and three refused still leave the import disabled, so a single refused row
    // blocks the whole file.
    QCOMPARE(child<QLabel>(screen, "LblCount")->text(),
             QString("5 student row(s): 2 ready, 3 refused."));
    QVERIFY(!import->isEnabled());
    TestOutput::keepShot(screen, "FrmImportStudents");

    // The match is kept for the next file; with the faults mended every row goes in.
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // This file has no title line, and its father's heading is recognised only through the
        // match kept from before.
        f.write("First Name,Last Name,Sex,Date of Birth,Class,Guardian Father\n"
                "ASHA,VERMA,F,05/09/1996,I-A,RAJ VERMA\n"
                "KABIR,KHAN,M,01/01/1996,II-B,SALIM KHAN\n");
    }
    QVERIFY(screen.openFile(path));
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(import->isEnabled());
    // The answer is queued before the click, because the confirmation is asked while the click is
    // handled.
    msgs.answer(Msg::Answer::Yes);
    import->click();
    QVERIFY(msgs.contains("Admit the 2 student(s) of the file in the session 2003-2004?"));
    QCOMPARE(msgs.last().text, QString("2 student(s) admitted."));
    QCOMPARE(db.count("studentmaster", "classid > 0 and session = '2003-2004'"), 2);
    // A successful admission clears the grid.
    QCOMPARE(grid->rowCount(), 0);
}

QTEST_MAIN(TestImportScreen)
#include "tst_importscreen.moc"
