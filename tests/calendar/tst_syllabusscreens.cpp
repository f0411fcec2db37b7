/*
 * Drives the syllabus entry screen and the syllabus report screen through named widgets. Topics
 * are seeded with Syllabus::save, and the subject tables are filled directly. FrmSyllabus loads a
 * class and subject's topics into its grid, saves what the grid shows and reloads it.
 * FrmSyllabusRep builds a class list and a ticked subject list. It then hands the report engine a
 * file, caption, window state and selection formula, which the tests compare and render against
 * the test database. cleanup closes previews left by printing.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "calendar/Syllabus.h"
#include "calendar/screens/FrmSyllabus.h"
#include "calendar/screens/FrmSyllabusRep.h"
#include "core/Globals.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPresenter.h"
#include "reportengine/screens/ReportPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

class TestSyllabusScreens : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void entryScreenSavesWhatTheGridShows();
    void entryScreenRefusesWithoutClassAndKeepsTheGrid();
    void gridGrowsPastItsRows();
    void reportHandsTheEngineItsChoice_data();
    void reportHandsTheEngineItsChoice();
    void reportCaptionFollowsTheTicks();
    void reportWithoutSyllabus();
};

namespace
{

void click(QWidget* screen, const char* button)
{
    screen->findChild<QPushButton*>(button)->click();
}

// Selects by exact item text, failing with that text when the combo lacks it.
void choose(QComboBox* box, const QString& text)
{
    const int at = box->findText(text);
    QVERIFY2(at >= 0, qPrintable(text));
    box->setCurrentIndex(at);
}

// Column 1 holds the topic and column 2 the days; the cells already exist, so setText fires the
// screen's cell handling.
void type(QTableWidget* grid, int row, const QString& topic, const QString& days)
{
    grid->item(row, 1)->setText(topic);
    grid->item(row, 2)->setText(days);
}

// Five subjects over two classes; one subject name has an apostrophe.
void syllabi()
{
    QVERIFY(!Syllabus::save("VI", "ENGLISH LANG", {{"NOUNS", 2}, {"VERBS", 2.5}}));
    QVERIFY(!Syllabus::save("VI", "MATHS ", {{"FRACTIONS", 4}}));
    QVERIFY(!Syllabus::save("VI", "O'NEIL LANG", {{"GREETINGS", 1}}));
    QVERIFY(!Syllabus::save("VII", "HINDI ", {{"KAVITA", 3}}));
    QVERIFY(!Syllabus::save("VII", "SCIENCE PHYSICS", {{"MOTION", 5}}));
}

// The subject combo shows name and type joined by a space. An empty type therefore leaves a
// trailing space, as the second subject added in the first test shows.
void addSubject(const TestDb& db, const QString& group, const QString& type)
{
    db.exec("insert into subjects (subname) values (?)", {group});
    db.exec("insert into subjtype (subid, subtype) select subid, ? from subjects where subname = ?",
            {type, group});
}

} // namespace

void TestSyllabusScreens::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<ReportPreview*>(w))
            w->close();
    }
}

void TestSyllabusScreens::entryScreenSavesWhatTheGridShows()
{
    TestDb db;
    ScriptedMessages msgs;
    addSubject(db, "ENGLISH", "LANG");
    addSubject(db, "D'SOUZA STUDIES", "");
    QVERIFY(!Syllabus::save("VI", "ENGLISH LANG", {{"OLD", 1}}));
    FrmSyllabus screen;
    auto* cls = screen.findChild<QComboBox*>("CmbClass");
    auto* subject = screen.findChild<QComboBox*>("CmbSubject");
    auto* grid = screen.findChild<QTableWidget*>("MSF1");
    // The class list comes from the screen's own fixed list, since no class is seeded here.
    QCOMPARE(cls->itemText(0), QString("NURSERY"));
    QCOMPARE(subject->count(), 2);
    QCOMPARE(grid->rowCount(), FrmSyllabus::GridRows);
    choose(cls, "VI");
    choose(subject, "ENGLISH LANG");
    // Choosing class and subject loads the stored topics into the grid.
    QCOMPARE(grid->item(0, 1)->text(), QString("OLD"));
    QCOMPARE(grid->item(0, 2)->text(), QString("1"));

    choose(subject, "D'SOUZA STUDIES ");
    QCOMPARE(grid->item(0, 1)->text(), QString());
    type(grid, 0, "Reading aloud", "2.5");
    // A row with days but no topic is not saved, and "abc" in the days cell turns into "0" as soon
    // as it is set.
    type(grid, 1, "", "3");
    type(grid, 2, "Spelling", "abc");
    type(grid, 47, "Revision", "1");
    QCOMPARE(grid->item(2, 2)->text(), QString("0"));
    click(&screen, "CmdSave");
    QCOMPARE(msgs.shown().size(), 0);
    const auto stored = *Syllabus::topics("VI", "D'SOUZA STUDIES ");
    // Three topics out of four typed rows. Row 47 is saved third, because blank rows between are
    // dropped and order follows the grid.
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[0].topic, QString("Reading aloud"));
    QCOMPARE(stored[0].days, 2.5);
    QCOMPARE(stored[1].topic, QString("Spelling"));
    QCOMPARE(stored[2].topic, QString("Revision"));
    // Reloaded from the store in the order saved.
    QCOMPARE(grid->item(2, 1)->text(), QString("Revision"));
    QCOMPARE(grid->item(0, 2)->text(), QString("2.5"));
    QCOMPARE(Syllabus::topics("VI", "ENGLISH LANG")->size(), 1);
}

void TestSyllabusScreens::entryScreenRefusesWithoutClassAndKeepsTheGrid()
{
    TestDb db;
    ScriptedMessages msgs;
    addSubject(db, "ENGLISH", "LANG");
    FrmSyllabus screen;
    // The screen must be shown and active for the focus check below to mean anything.
    screen.show();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    auto* grid = screen.findChild<QTableWidget*>("MSF1");
    choose(screen.findChild<QComboBox*>("CmbSubject"), "ENGLISH LANG");
    type(grid, 0, "NOUNS", "2");
    click(&screen, "CmdSave");
    QCOMPARE(msgs.last().text, QString("Select class"));
    QCOMPARE(msgs.last().title, QString("Incomplete Data"));
    // The refusal moves focus to the missing field, and the typed grid is kept for a retry.
    QCOMPARE(QApplication::focusWidget(), screen.findChild<QComboBox*>("CmbClass"));
    QCOMPARE(grid->item(0, 1)->text(), QString("NOUNS"));
    QCOMPARE(db.count("syllabus"), 0);
}

void TestSyllabusScreens::gridGrowsPastItsRows()
{
    TestDb db;
    ScriptedMessages msgs;
    addSubject(db, "ENGLISH", "LANG");
    FrmSyllabus screen;
    auto* grid = screen.findChild<QTableWidget*>("MSF1");
    choose(screen.findChild<QComboBox*>("CmbClass"), "VI");
    choose(screen.findChild<QComboBox*>("CmbSubject"), "ENGLISH LANG");
    // Filling the last row adds one more, so after 60 filled rows there are 61 and a blank row
    // always trails.
    for (int r = 0; r < 60; ++r)
        type(grid, r, QString("TOPIC %1").arg(r + 1), "1");
    QCOMPARE(grid->rowCount(), 61);
    click(&screen, "CmdSave");
    QCOMPARE(Syllabus::topics("VI", "ENGLISH LANG")->size(), 60);
    // Reloading after the save keeps the same trailing blank row.
    QCOMPARE(grid->rowCount(), 61);
    QCOMPARE(grid->item(59, 1)->text(), QString("TOPIC 60"));
}

void TestSyllabusScreens::reportHandsTheEngineItsChoice_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QStringList>("untick"); // subjects unticked after choosing the class
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("left");
    // Class "All" adds no class term, and all subjects adds no subject term, so the formula is
    // empty. trimright makes the subject terms match without trailing spaces, which is why the
    // expected MATHS carries none.
    QTest::newRow("all classes, all subjects")
        << "All" << QStringList() << ""
        << QStringList({"NOUNS", "FRACTIONS", "GREETINGS", "KAVITA", "MOTION"}) << QStringList();
    QTest::newRow("all classes, two of five")
        << "All" << QStringList({"ENGLISH LANG", "O'NEIL LANG", "SCIENCE PHYSICS"})
        << " trimright({syllabus.subject}) = 'HINDI' or  trimright({syllabus.subject}) = 'MATHS'"
        << QStringList({"FRACTIONS", "KAVITA"}) << QStringList({"NOUNS", "GREETINGS", "MOTION"});
    QTest::newRow("one class, all its subjects")
        << "VI" << QStringList() << "trimright({syllabus.class})= 'VI'"
        << QStringList({"NOUNS", "FRACTIONS", "GREETINGS"}) << QStringList({"KAVITA", "MOTION"});
    // The class term and the bracketed subject terms are joined with "and", and the apostrophe is
    // doubled.
    QTest::newRow("one class, a subject with an apostrophe")
        << "VI" << QStringList({"ENGLISH LANG", "MATHS "})
        << "trimright({syllabus.class})= 'VI' and ( trimright({syllabus.subject}) = 'O''NEIL LANG')"
        << QStringList({"GREETINGS"}) << QStringList({"NOUNS", "FRACTIONS"});
}

// What the screen hands the engine, and that the engine prints exactly those topics.
void TestSyllabusScreens::reportHandsTheEngineItsChoice()
{
    QFETCH(QString, cls);
    QFETCH(QStringList, untick);
    QFETCH(QString, selection);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, left);
    TestDb db;
    PrepareReport().setDatabase(db.connection()); // this test's database
    ScriptedMessages msgs;
    syllabi();
    FrmSyllabusRep screen;
    auto* classes = screen.findChild<QComboBox*>("CmbClass");
    QCOMPARE(classes->itemText(0), QString("All"));
    QCOMPARE(classes->currentText(), QString("All"));
    choose(classes, cls);
    auto* list = screen.findChild<QListWidget*>("lstsub");
    for (const QString& s : untick)
        list->findItems(s, Qt::MatchExactly).value(0)->setCheckState(Qt::Unchecked);
    click(&screen, "CmdPrint");
    QCOMPARE(msgs.texts(), QStringList());
    CryRep& rep = *ReportComponent();
    QCOMPARE(rep.reportFileName(), globals().AppFolder + "syllabus.rpt");
    QCOMPARE(rep.windowTitle(), QString("Syllabus"));
    QCOMPARE(rep.selectionFormula(), selection);
    // The syllabus report is set to open maximised.
    QCOMPARE(rep.windowState(), CryRep::WindowState::Maximised);
    QVERIFY(ReportPresenter::lastPreviewOf(rep));
    const auto out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    // Here each expected topic must be a whole page text, not a substring.
    const QStringList texts = out.model->texts();
    for (const QString& t : printed)
        QVERIFY2(texts.contains(t), qPrintable(t));
    for (const QString& t : left)
        QVERIFY2(!texts.contains(t), qPrintable(t));
}

void TestSyllabusScreens::reportCaptionFollowsTheTicks()
{
    TestDb db;
    ScriptedMessages msgs;
    syllabi();
    FrmSyllabusRep screen;
    auto* all = screen.findChild<QCheckBox*>("ChkAll");
    auto* list = screen.findChild<QListWidget*>("lstsub");
    QCOMPARE(list->count(), 5);
    QVERIFY(all->isChecked());
    QCOMPARE(all->text(), QString("All Subjects"));
    // Unticking one subject clears ChkAll and switches its caption to the partial form.
    list->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(all->text(), QString("Selected Subjects"));
    QVERIFY(!all->isChecked());
    // From the partial state a click ticks every subject; a second click unticks them all and
    // shows "None".
    all->click();
    QCOMPARE(all->text(), QString("All Subjects"));
    QCOMPARE(list->item(1)->checkState(), Qt::Checked);
    all->click();
    QCOMPARE(all->text(), QString("None"));
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
    // Printing with no subject ticked is refused with its own message.
    click(&screen, "CmdPrint");
    QCOMPARE(msgs.last().text, QString("Select subject to print syllabus"));
    QCOMPARE(msgs.last().title, QString("Incomplete Data"));
    // Changing class reloads the subject list for that class and ticks it all again.
    choose(screen.findChild<QComboBox*>("CmbClass"), "VII");
    QCOMPARE(list->count(), 2);
    QCOMPARE(all->text(), QString("All Subjects"));
}

void TestSyllabusScreens::reportWithoutSyllabus()
{
    TestDb db;
    ScriptedMessages msgs;
    FrmSyllabusRep screen;
    // Without any syllabus only "All" is offered, and printing reports that there is nothing to
    // print, with an information icon rather than a critical one.
    QCOMPARE(screen.findChild<QComboBox*>("CmbClass")->count(), 1);
    click(&screen, "CmdPrint");
    QCOMPARE(msgs.last().text, QString("No detail to print"));
    QCOMPARE(msgs.last().title, QString("No data Found"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Information);
}

QTEST_MAIN(TestSyllabusScreens)
#include "tst_syllabusscreens.moc"
