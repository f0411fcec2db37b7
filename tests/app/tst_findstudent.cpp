#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "app/MDIFeeMain.h"
#include "app/MenuAccess.h"
#include "app/ProgramScreens.h"
#include "core/Globals.h"
#include "core/screens/StudentFindBox.h"
#include "core/screens/StudentFindDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// Ctrl+F in the main window: the student found opens where the user may work on him.
class TestFindStudent : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void studentMasterListsEveryMatchBesideTheForm();
    void rightsDecideWhereHeOpens();
    void screensTakingAStudentFindHim_data();
    void screensTakingAStudentFindHim();
};

namespace
{

// Three VERMAs (one has left) and a KUMAR whose mother is a VERMA.
void school(const TestDb& db)
{
    db.exec("insert into generaladmn (session, Financialyear) values ('2003-2004', 2003)");
    db.exec("insert into libdtl (libname, add1, city) values ('KAVRO PUBLIC SCHOOL', "
            "'12 CIVIL LINES', 'JAIPUR')");
    globals().CurrentSession = "2003-2004";
    globals().FinancialYear = 2003;
    const int six = Builders::classSection("VI", "A");
    const QList<QStringList> rows = {
        {"2003-2004/0001", "MEENA", "VERMA", "RAJ VERMA", ""},
        {"2003-2004/0002", "ANIL", "VERMA", "OM VERMA", ""},
        {"2003-2004/0003", "RAVI", "KUMAR", "SURESH KUMAR", "GITA VERMA"},
        {"2002-2003/0004", "ZOYA", "VERMA", "ALI VERMA", "left"}};
    for (const QStringList& r : rows) {
        Builders::Student s;
        s.enrolno = r[0];
        s.session = "2003-2004";
        s.classid = six;
        s.fname = r[1];
        s.lname = r[2];
        s.enrolled = r[4] != "left";
        Builders::student(s);
        db.exec("update studentmaster set fathername = ?, mothername = ? where enrolno = ?",
                {r[3], r[4] == "left" ? QString() : r[4], r[0]});
    }
}

// Runs `use` in the find window as soon as it opens, and closes it if `use` left it open.
void whenFindOpens(QObject* context, bool& used, std::function<void(StudentFindDialog&)> use)
{
    auto* poll = new QTimer(context);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, context, [poll, &used, use = std::move(use)] {
        auto* dialog = qobject_cast<StudentFindDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        used = true;
        use(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

// Presses Ctrl+F in the main window and, in the find window that opens, runs `use`.
void findWith(MDIFeeMain& main, const std::function<void(StudentFindDialog&)>& use)
{
    bool used = false;
    whenFindOpens(&main, used, use);
    QTest::keySequence(&main, QKeySequence::Find);
    QTRY_VERIFY(used);
}

void typeAndWait(StudentFindDialog& dialog, const QString& text)
{
    QLineEdit* box = dialog.findBox()->findBox();
    QTest::keyClicks(box, text);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.findBox()->list()->rowCount() > 0, true, 2000);
}

QString cell(QTableWidget* list, int row, int column)
{
    return list->item(row, column)->text();
}

} // namespace

void TestFindStudent::init()
{
    globals() = ProgramValues{};
}

void TestFindStudent::studentMasterListsEveryMatchBesideTheForm()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    MDIFeeMain main{programScreens()};
    main.resize(1400, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    findWith(main, [](StudentFindDialog& dialog) {
        typeAndWait(dialog, "verma");
        QTableWidget* list = dialog.findBox()->list();
        // On the rolls first, by name; his mother's name finds RAVI; ZOYA has left.
        QCOMPARE(list->rowCount(), 4);
        QCOMPARE(cell(list, 0, 0), QString("ANIL VERMA"));
        QCOMPARE(cell(list, 0, 1), QString("VI-A"));
        QCOMPARE(cell(list, 0, 2), QString("OM VERMA"));
        QCOMPARE(cell(list, 0, 3), QString("2003-2004/0002"));
        QCOMPARE(cell(list, 2, 0), QString("RAVI KUMAR"));
        QCOMPARE(cell(list, 3, 4), QString("LEFT"));
        TestOutput::keepShot(dialog, "FrmFindStudent");
        list->selectRow(2);
        dialog.findChild<QPushButton*>("CmdStudentMaster")->click();
    });
    QMdiSubWindow* sub = main.workArea()->activeSubWindow();
    QWidget* master = sub->widget();
    QCOMPARE(master->objectName(), QString("FrmStudentMaster"));
    QCOMPARE(master->findChild<QLineEdit*>("txtenrollment")->text(), QString("2003-2004/0003"));
    QCOMPARE(master->findChild<QLineEdit*>("txtfname")->text(), QString("RAVI"));
    // Every match is listed beside the form, and browsed with its buttons.
    auto* list = master->findChild<QTableWidget*>("LvwFind");
    QCOMPARE(list->rowCount(), 4);
    QCOMPARE(master->windowTitle(), QString("Student Master (3/4)"));
    master->findChild<QPushButton*>("CmdNext")->click();
    QCOMPARE(master->findChild<QLineEdit*>("txtfname")->text(), QString("ZOYA"));
    QCOMPARE(list->currentRow(), 3);
    sub->resize(1380, 700);
    TestOutput::keepShot(*sub, "FrmStudentMasterList");
    // Enter on a row of the list shows that student.
    list->setFocus();
    list->selectRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(master->findChild<QLineEdit*>("txtfname")->text(), QString("ANIL"));
    QCOMPARE(master->windowTitle(), QString("Student Master (1/4)"));
    // Ctrl+F on the master goes to its own find box: a new find lists other students.
    QTest::keySequence(list, QKeySequence::Find);
    QLineEdit* box = master->findChild<QLineEdit*>("TxtFind");
    QTRY_COMPARE(main.focusWidget(), box);
    QTest::keyClicks(box, "kumar");
    QTRY_COMPARE(list->rowCount(), 1);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(master->findChild<QLineEdit*>("txtfname")->text(), QString("RAVI"));
    QCOMPARE(master->windowTitle(), QString("Student Master (1/1)"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
}

void TestFindStudent::rightsDecideWhereHeOpens()
{
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    MDIFeeMain main{programScreens()};
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    findWith(main, [](StudentFindDialog& dialog) {
        typeAndWait(dialog, "kumar");
        QTest::keyClick(dialog.findBox()->findBox(), Qt::Key_Return); // one match: chosen
    });
    // Enter opens him at the fee counter, the first place offered.
    QWidget* counter = main.workArea()->activeSubWindow()->widget();
    QCOMPARE(counter->objectName(), QString("FrmFeeDeposit"));
    QCOMPARE(counter->findChild<QComboBox*>("CmbEnrol")->currentText(), QString("2003-2004/0003"));
    QCOMPARE(counter->findChild<QLineEdit*>("TxtName")->text(), QString("RAVI KUMAR"));
    // Without Fee Deposit, Student Master is the one place left.
    SetMenuAccess(&main, 30);
    bool used = false;
    whenFindOpens(&main, used, [](StudentFindDialog& dialog) {
        QVERIFY(!dialog.findChild<QPushButton*>("CmdFeeDeposit"));
        typeAndWait(dialog, "kumar");
        QTest::keyClick(dialog.findBox()->findBox(), Qt::Key_Return);
    });
    main.findChild<QAction*>("mnuFindStudent")->trigger();
    QTRY_VERIFY(used);
    QCOMPARE(main.workArea()->activeSubWindow()->widget()->objectName(),
             QString("FrmStudentMaster"));
    // The Masters menu hidden too takes Student Master with it: nowhere to open him.
    SetMenuAccess(&main, 7);
    msgs.answer(Msg::Answer::Ok);
    main.findChild<QAction*>("mnuFindStudent")->trigger();
    QCOMPARE(msgs.last().title, QString("Find a Student"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestFindStudent::screensTakingAStudentFindHim_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("certificate, by its button") << "MnuTCIssue"
                                                << "TxtName" << false;
    QTest::newRow("student leave, by Ctrl+F") << "MnuStuLeave"
                                              << "TxtList" << true;
    QTest::newRow("feedback, by Ctrl+F") << "MnuFeedback"
                                         << "TxtName" << true;
    QTest::newRow("fee deposit, by Ctrl+F") << "MnuFeeDeposit"
                                            << "TxtName" << true;
}

// Each screen that takes a student finds him by a part of his mother's name and shows him.
void TestFindStudent::screensTakingAStudentFindHim()
{
    QFETCH(QString, item);
    QFETCH(QString, box);
    QFETCH(bool, byKey);
    TestDb db;
    school(db);
    ScriptedMessages msgs;
    MDIFeeMain main{programScreens()};
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QWidget* screen = main.openScreen(item);
    QVERIFY(screen);
    bool used = false;
    whenFindOpens(&main, used, [](StudentFindDialog& dialog) {
        typeAndWait(dialog, "gita");
        QTest::keyClick(dialog.findBox()->findBox(), Qt::Key_Return);
    });
    if (byKey)
        QTest::keySequence(screen->focusWidget() ? screen->focusWidget() : screen,
                           QKeySequence::Find);
    else
        screen->findChild<QPushButton*>("CmdFindStudent")->click();
    QTRY_VERIFY(used);
    QCOMPARE(screen->findChild<QLineEdit*>(box)->text(), QString("RAVI KUMAR"));
    QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join('\n')));
}

QTEST_MAIN(TestFindStudent)
#include "tst_findstudent.moc"
