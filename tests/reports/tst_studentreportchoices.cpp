#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "app/MDIFeeMain.h"
#include "app/ProgramScreens.h"
#include "core/Globals.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reports/ClassReports.h"
#include "reports/FeeReport.h"
#include "reports/HouseWiseReport.h"
#include "reports/StudentListReport.h"
#include "reports/screens/FrmStuRep.h"
#include "reports/screens/frmHoseWiseReport.h"
#include "reports/screens/frmReport.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using Formulas = QList<ReportFormula>;
// Registered so QList<ReportFormula> and the list type can serve as QTest data columns.
Q_DECLARE_METATYPE(Formulas)
using ListType = StudentListReport::Type;
Q_DECLARE_METATYPE(ListType)

class TestStudentReportChoices : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void classPrintouts_data();
    void classPrintouts();
    void studentListPrintouts_data();
    void studentListPrintouts();
    void houseWisePrintouts_data();
    void houseWisePrintouts();
    void classScreenListsAndHandsOverItsChoice();
    void classScreenTakesTheKindOfTheItemChosenLast();
    void studentListScreenSwitchesBetweenListAndLabels();
    void houseScreenStartsWithNothingChosen();
};

namespace
{

void addClasses(const TestDb& db)
{
    db.exec("insert into classsection (classid, class, section, sortorder) values "
            "(1, 'VI', 'A', 8), (2, 'VI', 'B', 8), (3, 'I', 'A', 3)");
    db.exec("insert into house (house) values ('RED'), ('BLUE')");
}

// A missing control ends the whole run through qFatal instead of failing one test, so a renamed
// control stops every slot at once.
template <typename T> T* child(QWidget& screen, const char* name)
{
    auto* w = screen.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// With ORVANTA_SHOTS set, a picture of the screen as the user sees it.
void shot(QWidget& screen, const QString& name)
{
    // Without a shots folder nothing is shown or saved; otherwise the screen is shown first so the
    // picture has something drawn.
    if (TestOutput::shotsFolder().isEmpty())
        return;
    screen.show();
    TestOutput::keepShot(screen, name);
}

} // namespace

// QtTest calls this after every test function. It closes each top-level preview opened by a print,
// so previews do not pile up across slots.
void TestStudentReportChoices::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("ReportPreview"))
            w->close();
}

void TestStudentReportChoices::classPrintouts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<Formulas>("formulas");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    const QString route = "classroute.rpt";
    const QString routeTitle = "Class Wise Transport Fee";
    // Terms are joined by "and " with no space before it, for example
    // "{Studentmaster.enrolled}='Y'and {ClassSection.Class}='VI'". The transport report always
    // starts with the enrolled term.
    QTest::newRow("transport, every class")
        << "CLASS-WISE"
        << "All"
        << "All"
        << "{Studentmaster.enrolled}='Y'" << Formulas{} << route << routeTitle;
    QTest::newRow("transport, a class")
        << "CLASS-WISE"
        << "VI"
        << "All"
        << "{Studentmaster.enrolled}='Y'and {ClassSection.Class}='VI'" << Formulas{} << route
        << routeTitle;
    QTest::newRow("transport, a section")
        << "CLASS-WISE"
        << "VI"
        << "B"
        << "{Studentmaster.enrolled}='Y'and {ClassSection.Class}='VI'and "
           "{ClassSection.section}='B'"
        << Formulas{} << route << routeTitle;
    // A section with class "All" adds no term.
    QTest::newRow("transport, a section without a class is ignored")
        << "CLASS-WISE"
        << "All"
        << "B"
        << "{Studentmaster.enrolled}='Y'" << Formulas{} << route << routeTitle;
    // The strength report starts from the session term instead and passes the session as formula
    // 0.
    QTest::newRow("strength, every class")
        << "CLASSSTRENGTH"
        << "All"
        << "All"
        << "{studentdetail.session} = '2002-2003'" << Formulas{{0, "session", "2002-2003"}}
        << "classstrength.rpt"
        << "Class Strength Report";
    QTest::newRow("strength, a section")
        << "CLASSSTRENGTH"
        << "VI"
        << "A"
        << "{studentdetail.session} = '2002-2003'and {ClassSection.Class}='VI'and "
           "{ClassSection.section}='A'"
        << Formulas{{0, "session", "2002-2003"}} << "classstrength.rpt"
        << "Class Strength Report";
    // The student and parent lists have no starting term, so every class gives an empty selection.
    QTest::newRow("students, every class: no selection") << "STUDENT LIST"
                                                         << "All"
                                                         << "All"
                                                         << "" << Formulas{} << "studentlist.rpt"
                                                         << "Students' List";
    QTest::newRow("students, a section")
        << "STUDENT LIST"
        << "VI"
        << "A"
        << "{ClassSection.Class}='VI'and {ClassSection.section}='A'" << Formulas{}
        << "studentlist.rpt"
        << "Students' List";
    QTest::newRow("parents, a class")
        << "PARENT DETAIL"
        << "VI"
        << "All"
        << "{ClassSection.Class}='VI'" << Formulas{} << "parentdetail.rpt"
        << "Parents' Details";
    // Only "All" means every section, so an empty section name still adds a term comparing with
    // ''.
    QTest::newRow("parents, the empty section of a class")
        << "PARENT DETAIL"
        << "NURSERY"
        << ""
        << "{ClassSection.Class}='NURSERY'and {ClassSection.section}=''" << Formulas{}
        << "parentdetail.rpt"
        << "Parents' Details";
    // A quote inside a value is doubled, so O'LEVEL becomes 'O''LEVEL' and the value stays one
    // literal.
    QTest::newRow("an apostrophe stays inside its value")
        << "PARENT DETAIL"
        << "O'LEVEL"
        << "All"
        << "{ClassSection.Class}='O''LEVEL'" << Formulas{} << "parentdetail.rpt"
        << "Parents' Details";
}

void TestStudentReportChoices::classPrintouts()
{
    QFETCH(QString, kind);
    QFETCH(QString, cls);
    QFETCH(QString, section);
    const auto p = ClassReports::printout({kind, "2002-2003", cls, section});
    QVERIFY(p);
    QTEST(p->selection, "selection");
    QTEST(p->formulas, "formulas");
    QTEST(p->file, "file");
    QTEST(p->title, "title");
    QVERIFY(p->sortFields.isEmpty());
    // The FEEDUE kind gets no printout from ClassReports, whatever the class and section.
    QVERIFY(!ClassReports::printout({"FEEDUE", "2002-2003", cls, section}));
}

void TestStudentReportChoices::studentListPrintouts_data()
{
    QTest::addColumn<ListType>("type");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("sortOn");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("sortFields");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // Every list, labels included, starts from the enrolled term, and the class and section terms
    // are appended to it with the same "and " joining.
    const QString enrolled = "{studentmaster.enrolled} = 'Y'";
    // A detail list sorts on one field: "+" for ascending and "-" for descending. Name maps to
    // {@name} and enrolment number to {studentmaster.enrolno}.
    QTest::newRow("detail by name")
        << ListType::Detail << "All"
        << "All"
        << "Name" << true << enrolled << QStringList{"+{@name}"} << "studentlist.rpt"
        << "Students' List";
    QTest::newRow("detail by name, descending")
        << ListType::Detail << "All"
        << "All"
        << "Name" << false << enrolled << QStringList{"-{@name}"} << "studentlist.rpt"
        << "Students' List";
    QTest::newRow("detail by enrolment number")
        << ListType::Detail << "VI"
        << "All"
        << "Enrolment No." << true << enrolled + "and {ClassSection.Class}='VI'"
        << QStringList{"+{studentmaster.enrolno}"} << "studentlist.rpt"
        << "Students' List";
    QTest::newRow("detail by enrolment number, descending, a section")
        << ListType::Detail << "VI"
        << "B"
        << "Enrolment No." << false
        << enrolled + "and {ClassSection.Class}='VI'and {ClassSection.section}='B'"
        << QStringList{"-{studentmaster.enrolno}"} << "studentlist.rpt"
        << "Students' List";
    // Labels get no sort fields whatever sort was chosen, and each label kind has its own layout
    // file.
    QTest::newRow("labels to the fathers")
        << ListType::FatherLabels << "VI"
        << "A"
        << "Name" << true
        << enrolled + "and {ClassSection.Class}='VI'and {ClassSection.section}='A'" << QStringList{}
        << "fatherlabel.rpt"
        << "Labels (Father Wise)";
    // Class "All" drops the chosen section A, leaving only the enrolled term.
    QTest::newRow("labels to the students")
        << ListType::StudentLabels << "All"
        << "A"
        << "Name" << true << enrolled << QStringList{} << "stulabel1.rpt"
        << "Labels (Student Wise)";
}

void TestStudentReportChoices::studentListPrintouts()
{
    StudentListReport::Choice choice;
    QFETCH(ListType, type);
    choice.type = type;
    QFETCH(QString, cls);
    choice.cls = cls;
    QFETCH(QString, section);
    choice.section = section;
    QFETCH(QString, sortOn);
    choice.sortOn = sortOn;
    QFETCH(bool, ascending);
    choice.ascending = ascending;
    const ReportPrintout p = StudentListReport::printout(choice);
    QTEST(p.selection, "selection");
    QTEST(p.sortFields, "sortFields");
    QTEST(p.file, "file");
    QTEST(p.title, "title");
    QVERIFY(p.formulas.isEmpty());
}

void TestStudentReportChoices::houseWisePrintouts_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("house");
    QTest::addColumn<QString>("selection");
    // The starting term ends in a space, so the next term reads "... '2002-2003' and ...". The
    // house term comes before the class terms.
    const QString start = "{Studentmaster.enrolled}='Y' and {studentmaster.currentsession} = "
                          "'2002-2003' ";
    // An empty class or house is treated like "All": no term is added.
    QTest::newRow("nothing chosen") << ""
                                    << "All"
                                    << "" << start;
    QTest::newRow("every house and class") << "All"
                                           << "All"
                                           << "All" << start;
    QTest::newRow("a house") << ""
                             << "All"
                             << "RED" << start + "and {studentmaster.house}='RED'";
    QTest::newRow("a house and a section")
        << "VI"
        << "A"
        << "RED"
        << start + "and {studentmaster.house}='RED'and {ClassSection.Class}='VI'and "
                   "{ClassSection.section}='A'";
    QTest::newRow("a class of every house") << "VI"
                                            << "All"
                                            << "All" << start + "and {ClassSection.Class}='VI'";
    QTest::newRow("a section with class All is ignored") << "All"
                                                         << "B"
                                                         << "" << start;
}

void TestStudentReportChoices::houseWisePrintouts()
{
    QFETCH(QString, cls);
    QFETCH(QString, section);
    QFETCH(QString, house);
    // The school name and session given here become formulas 0 and 1 whatever is chosen.
    const ReportPrintout p =
        HouseWiseReport::printout({"2002-2003", cls, section, house}, "ST. MARY'S SCHOOL");
    QTEST(p.selection, "selection");
    QCOMPARE(p.formulas,
             Formulas({{0, "schname", "ST. MARY'S SCHOOL"}, {1, "session", "2002-2003"}}));
    QCOMPARE(p.file, QString("housewisestudent.rpt"));
    QCOMPARE(p.title, QString("Hose Wise Student Report"));
    QVERIFY(p.sortFields.isEmpty());
}

void TestStudentReportChoices::classScreenListsAndHandsOverItsChoice()
{
    TestDb db;
    ScriptedMessages msgs;
    addClasses(db);
    globals().AppFolder = TestDb::layoutsFolder();
    // The screen is built for one kind, here class strength, which shows the session list.
    frmReport screen("CLASSSTRENGTH");
    auto* session = child<QComboBox>(screen, "CmbSession");
    auto* cls = child<QComboBox>(screen, "cmbclass");
    auto* section = child<QComboBox>(screen, "CmbSection");
    QVERIFY(!session->isHidden());
    // The session list starts at the starting session for the real current date, so the expected
    // formula is built from the same value.
    const QString starting = FeeReport::startingSession(QDate::currentDate());
    QCOMPARE(session->currentText(), starting);
    // "All" plus the distinct classes in sort order: I (order 3) before VI (order 8), although VI
    // has two rows.
    QCOMPARE(cls->count(), 3);
    QCOMPARE(cls->itemText(0), QString("All"));
    QCOMPARE(cls->itemText(1), QString("I")); // class order
    QCOMPARE(cls->currentText(), QString("All"));
    QCOMPARE(section->itemText(0), QString("All"));
    QCOMPARE(section->count(), 3);
    // The section list holds "All" and the distinct sections, and stays disabled until a class is
    // chosen.
    QVERIFY(!section->isEnabled());
    // Index 2 is VI.
    cls->setCurrentIndex(2);
    QVERIFY(section->isEnabled());
    QCOMPARE(section->currentText(), QString("All"));
    section->setCurrentText("B");
    shot(screen, "frmReport-strength");
    // Printing fills the shared report component, which is read back below.
    child<QPushButton>(screen, "CmdPrint")->click();
    CryRep& rep = *ReportComponent();
    QCOMPARE(rep.selectionFormula(),
             QString("{studentdetail.session} = '%1'and {ClassSection.Class}='VI'and "
                     "{ClassSection.section}='B'")
                 .arg(starting));
    QCOMPARE(rep.formula(0), (FormulaAssignment{"session", starting}));
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "classstrength.rpt");
    QCOMPARE(rep.windowTitle(), QString("Class Strength Report"));
    QCOMPARE(rep.windowState(), CryRep::WindowState::Maximised);
    // "All" again: the section list stays enabled and is not used.
    cls->setCurrentIndex(0);
    QVERIFY(section->isEnabled());
    child<QPushButton>(screen, "CmdPrint")->click();
    QCOMPARE(rep.selectionFormula(), QString("{studentdetail.session} = '%1'").arg(starting));
    QCOMPARE(msgs.texts(), QStringList());
    QCOMPARE(child<QPushButton>(screen, "CmdPrint")->toolTip(), QString("Print Report"));
    QCOMPARE(child<QPushButton>(screen, "CmdExit")->toolTip(), QString("Back to Main"));
}

// One window for the class reports: an item of another kind re-targets it and reloads it.
void TestStudentReportChoices::classScreenTakesTheKindOfTheItemChosenLast()
{
    TestDb db;
    ScriptedMessages msgs;
    addClasses(db);
    globals().AppFolder = TestDb::layoutsFolder();
    MDIFeeMain main{programScreens()};
    main.show();
    // Every menu leading to these screens must be usable with full access.
    for (const char* name :
         {"MnuClassWise", "mnuStrength", "mnuParent", "mnuStudentList", "housewisestudentreport"})
        QVERIFY2(main.menuAction(name)->isEnabled(), name);
    main.menuAction("MnuClassWise")->trigger();
    auto* screen = qobject_cast<frmReport*>(main.workArea()->activeSubWindow()->widget());
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QString("Class Wise Transport Fee"));
    // The transport kind hides the session list.
    QVERIFY(child<QComboBox>(*screen, "CmbSession")->isHidden());
    // A class chosen before the switch must not survive it.
    child<QComboBox>(*screen, "cmbclass")->setCurrentIndex(2);

    main.menuAction("mnuStrength")->trigger();
    // The strength menu re-targets the open window instead of opening a second one.
    QCOMPARE(main.workArea()->subWindowList().size(), 1);
    QCOMPARE(screen->reportKind(), QString("CLASSSTRENGTH"));
    QCOMPARE(screen->windowTitle(), QString("Class Strength Report"));
    QVERIFY(!child<QComboBox>(*screen, "CmbSession")->isHidden());
    // The reload puts the class back to "All", so the section list is disabled again.
    QCOMPARE(child<QComboBox>(*screen, "cmbclass")->currentIndex(), 0); // reloaded
    QVERIFY(!child<QComboBox>(*screen, "CmbSection")->isEnabled());

    main.menuAction("mnuParent")->trigger();
    // The parents kind keeps the "&" of its title.
    QCOMPARE(screen->windowTitle(), QString("&Parents' Details"));
    QVERIFY(child<QComboBox>(*screen, "CmbSession")->isHidden());
    child<QPushButton>(*screen, "CmdPrint")->click();
    QCOMPARE(ReportComponent()->reportFileName(), globals().AppFolder + "parentdetail.rpt");
    // Parents with every class give an empty selection.
    QCOMPARE(ReportComponent()->selectionFormula(), QString());

    main.menuAction("mnuStudentList")->trigger();
    QVERIFY(qobject_cast<FrmStuRep*>(main.workArea()->activeSubWindow()->widget()));
    main.menuAction("housewisestudentreport")->trigger();
    QVERIFY(qobject_cast<frmHoseWiseReport*>(main.workArea()->activeSubWindow()->widget()));
    // Print previews are also sub-windows, so they are left out; the three left are the class
    // screen, the student-list screen and the house screen.
    int screens = 0;
    for (QMdiSubWindow* w : main.workArea()->subWindowList())
        screens += w->widget()->inherits("ReportPreview") ? 0 : 1;
    QCOMPARE(screens, 3);
    QCOMPARE(msgs.texts(), QStringList());
}

void TestStudentReportChoices::studentListScreenSwitchesBetweenListAndLabels()
{
    TestDb db;
    ScriptedMessages msgs;
    addClasses(db);
    globals().AppFolder = TestDb::layoutsFolder();
    FrmStuRep screen;
    QCOMPARE(screen.windowTitle(), QString("Students' List"));
    auto* detail = child<QRadioButton>(screen, "OptDtl");
    auto* labels = child<QRadioButton>(screen, "OptLabel");
    auto* labelBy = child<QComboBox>(screen, "CmbLabel");
    auto* sortOn = child<QComboBox>(screen, "CmbSort");
    auto* order = child<QPushButton>(screen, "CmdSort");
    auto* sortFrame = child<QGroupBox>(screen, "Frame3");
    // The screen opens on the detail list, sorted by name in ascending order, with the label
    // choice and the section list disabled.
    QVERIFY(detail->isChecked());
    QVERIFY(!labelBy->isEnabled());
    QVERIFY(sortFrame->isEnabled());
    QCOMPARE(sortOn->currentText(), QString("Name"));
    QCOMPARE(order->text(), QString("&Ascending"));
    QVERIFY(!child<QComboBox>(screen, "CmbSection")->isEnabled());

    sortOn->setCurrentText("Enrolment No.");
    // The order button toggles both its caption and the sign of the sort field.
    order->click();
    QCOMPARE(order->text(), QString("&Descending"));
    child<QComboBox>(screen, "cmbclass")->setCurrentText("VI");
    child<QPushButton>(screen, "CmdPrint")->click();
    CryRep& rep = *ReportComponent();
    // The first sort field carries the direction sign.
    QCOMPARE(rep.sortFields(0), QString("-{studentmaster.enrolno}"));
    QCOMPARE(rep.selectionFormula(),
             QString("{studentmaster.enrolled} = 'Y'and {ClassSection.Class}='VI'"));
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "studentlist.rpt");
    QCOMPARE(rep.windowTitle(), QString("Students' List"));
    order->click();
    QCOMPARE(order->text(), QString("&Ascending"));

    // Choosing labels enables the label choice, with father's name first, and disables the sort
    // frame.
    labels->setChecked(true);
    shot(screen, "FrmStuRep-labels");
    QVERIFY(labelBy->isEnabled());
    QCOMPARE(labelBy->currentText(), QString("Father's Name"));
    QVERIFY(!sortFrame->isEnabled());
    child<QComboBox>(screen, "CmbSection")->setCurrentText("A");
    child<QPushButton>(screen, "CmdPrint")->click();
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "fatherlabel.rpt");
    QCOMPARE(rep.windowTitle(), QString("Labels (Father Wise)"));
    // Labels clear the sort field that the detail list had set.
    QCOMPARE(rep.sortFields(0), QString());
    QCOMPARE(rep.selectionFormula(), QString("{studentmaster.enrolled} = 'Y'and "
                                             "{ClassSection.Class}='VI'and "
                                             "{ClassSection.section}='A'"));
    // Label by student's name switches to the second label layout.
    labelBy->setCurrentText("Student's Name");
    child<QPushButton>(screen, "CmdPrint")->click();
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "stulabel1.rpt");
    QCOMPARE(rep.windowTitle(), QString("Labels (Student Wise)"));

    detail->setChecked(true);
    // Returning to the detail list puts the sort back on Name, although enrolment number was
    // chosen before, so the field printed is ascending {@name}.
    QCOMPARE(sortOn->currentText(), QString("Name"));
    child<QPushButton>(screen, "CmdPrint")->click();
    QCOMPARE(rep.sortFields(0), QString("+{@name}"));
    QCOMPARE(msgs.texts(), QStringList());

    // A class opened on another screen is offered at once; the choice stays.
    Builders::exec("insert into classsection (classid, class, section, sortorder) values "
                   "(4, 'X', 'C', 12)");
    QVERIFY(child<QComboBox>(screen, "cmbclass")->findText("X") > 0);
    QVERIFY(child<QComboBox>(screen, "CmbSection")->findText("C") > 0);
    QCOMPARE(child<QComboBox>(screen, "cmbclass")->currentText(), QString("VI"));
}

void TestStudentReportChoices::houseScreenStartsWithNothingChosen()
{
    TestDb db;
    ScriptedMessages msgs;
    addClasses(db);
    globals().AppFolder = TestDb::layoutsFolder();
    // The session and school name set here become formulas 1 and 0 of the printout.
    globals().CurrentSession = "2002-2003";
    globals().SchoolName = "KAVRO PUBLIC SCHOOL";
    frmHoseWiseReport screen;
    QCOMPARE(screen.windowTitle(), QString("House Wise Student Report"));
    auto* cls = child<QComboBox>(screen, "cmbclass");
    auto* house = child<QComboBox>(screen, "CmbHouse");
    QCOMPARE(child<QComboBox>(screen, "CmbSession")->currentText(), QString("2002-2003"));
    // Neither class nor house starts chosen.
    QCOMPARE(cls->currentIndex(), -1);
    QCOMPARE(house->currentIndex(), -1);
    // "All" plus the two houses, with BLUE at index 1 although RED was inserted first.
    QCOMPARE(house->count(), 3);
    QCOMPARE(house->itemText(1), QString("BLUE"));
    QVERIFY(!child<QComboBox>(screen, "CmbSection")->isEnabled());
    // Printing with nothing chosen gives only the starting term.
    child<QPushButton>(screen, "CmdPrint")->click();
    CryRep& rep = *ReportComponent();
    const QString start = "{Studentmaster.enrolled}='Y' and {studentmaster.currentsession} = "
                          "'2002-2003' ";
    QCOMPARE(rep.selectionFormula(), start);
    QCOMPARE(rep.formula(0), (FormulaAssignment{"schname", "KAVRO PUBLIC SCHOOL"}));
    QCOMPARE(rep.formula(1), (FormulaAssignment{"session", "2002-2003"}));
    QCOMPARE(rep.windowTitle(), QString("Hose Wise Student Report"));
    house->setCurrentText("RED");
    cls->setCurrentText("VI");
    // Choosing a class enables the section list.
    QVERIFY(child<QComboBox>(screen, "CmbSection")->isEnabled());
    child<QComboBox>(screen, "CmbSection")->setCurrentText("B");
    shot(screen, "frmHoseWiseReport");
    child<QPushButton>(screen, "CmdPrint")->click();
    QCOMPARE(rep.selectionFormula(), start + "and {studentmaster.house}='RED'and "
                                             "{ClassSection.Class}='VI'and "
                                             "{ClassSection.section}='B'");
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "housewisestudent.rpt");
    QCOMPARE(msgs.texts(), QStringList());
    // A folder without the layout: the engine's message, nothing printed.
    globals().AppFolder = db.folder() + '/';
    child<QPushButton>(screen, "CmdPrint")->click();
    QCOMPARE(msgs.texts(), QStringList("housewisestudent.rpt: the layout file cannot be opened "
                                       "(No such file or directory)"));
}

QTEST_MAIN(TestStudentReportChoices)
#include "tst_studentreportchoices.moc"
