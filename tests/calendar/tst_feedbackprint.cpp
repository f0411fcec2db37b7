/*
 * Runs the report layouts through CryRep and checks the pages they lay out. The syllabus and both
 * feedback layouts print data with apostrophes and go on to a PDF. FrmFeedbackRep prints the
 * remarks of 500 chosen students out of 520, and a 3,000-character remark must wrap across pages.
 * Each test points the shared report component at its own TestDb through PrepareReport. cleanup
 * closes any ReportPreview window still open, so the next test starts without one.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"

#include "calendar/Feedback.h"
#include "calendar/Syllabus.h"
#include "calendar/screens/FrmFeedbackRep.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

using Feedback::Kind;

class TestFeedbackPrint : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void layoutsPrintToPdf_data();
    void layoutsPrintToPdf();
    void reportOfFiveHundredStudentsPrintsExactlyTheirRemarks();
    void longRemarkPrintsWhole_data();
    void longRemarkPrintsWhole();
};

namespace
{

// Read once from the clock; the rows written here carry it as their remark date.
const QDate Today = QDate::currentDate();

// Removes all whitespace, so text split across wrapped lines compares equal to the original
// whatever spaces the wrapping dropped or added.
QString withoutSpaces(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

void addStudent(const QString& enrolno, int classid, const QString& fname, const QString& lname)
{
    Builders::Student s;
    s.enrolno = enrolno;
    s.classid = classid;
    s.fname = fname;
    s.lname = lname;
    Builders::student(s);
}

// The printout of a layout with the selection given, as pages.
ReportOutcome render(const QString& file, const QString& selection = {})
{
    // PrepareReport hands back the shared CryRep with the database the test set, so only the
    // layout file and the selection change here.
    CryRep& rep = PrepareReport();
    rep.setReportFileName(globals().AppFolder + file);
    rep.setSelectionFormula(selection);
    return rep.pageModel();
}

} // namespace

void TestFeedbackPrint::cleanup()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<ReportPreview*>(w))
            w->close();
    }
}

void TestFeedbackPrint::layoutsPrintToPdf_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("syllabus") << "syllabus.rpt"
                              << QStringList({"Class : VI", "Subject : O'NEIL LANG", "GREETINGS",
                                              "2.50", "Total days", "3.50"});
    QTest::newRow("student feedback")
        << "stufeedback.rpt"
        << QStringList({"2002-2003/0001   MEERA D'COSTA", "Class : VI-A", "O'NEIL LANG", "D'SOUZA",
                        "SINGS WELL", "01/12/2026"});
    QTest::newRow("teacher feedback") << "teacherfeedback.rpt"
                                      << QStringList({"Teacher : D'SOUZA", "2002-2003/0001",
                                                      "MEERA D'COSTA", "VI-A", "SINGS WELL"});
}

// Each layout runs on the real schema, shows names with apostrophes as typed and makes a PDF.
void TestFeedbackPrint::layoutsPrintToPdf()
{
    QFETCH(QString, file);
    QFETCH(QStringList, texts);
    TestDb db;
    PrepareReport().setDatabase(db.connection()); // this test's database
    ScriptedMessages msgs;
    globals().SchoolName = "KAVRO PUBLIC SCHOOL";
    addStudent("2002-2003/0001", Builders::classSection("VI", "A"), "MEERA", "D'COSTA");
    // Hours of 1 and 2.5 must print as 2.50 and total 3.50.
    QVERIFY(!Syllabus::save("VI", "O'NEIL LANG", {{"GREETINGS", 1}, {"SONGS", 2.5}}));
    // The same remark goes into both tables, so each feedback layout has a row to print.
    for (Kind kind : {Kind::Student, Kind::Teacher})
        QVERIFY(Feedback::save(
            kind,
            {{}, QDate(2026, 12, 1), "2002-2003/0001", "O'NEIL LANG", "D'SOUZA", "SINGS WELL"},
            QDate(2026, 12, 13)));
    const auto out = render(file);
    QVERIFY2(out.ok(), qPrintable(out.error));
    const QStringList printed = out.model->texts();
    QVERIFY(printed.contains("KAVRO PUBLIC SCHOOL"));
    for (const QString& t : texts)
        QVERIFY2(printed.contains(t), qPrintable(t));
    const QString pdf = db.folder() + "/out.pdf";
    QVERIFY(ReportComponent()->renderToPdf(pdf));
    QFile made(pdf);
    QVERIFY(made.open(QIODevice::ReadOnly));
    // A PDF file begins with the bytes %PDF-, which shows that a real PDF was written.
    QVERIFY(made.read(5) == "%PDF-");
    // No message box may appear at all while printing.
    QCOMPARE(msgs.texts(), QStringList());
}

void TestFeedbackPrint::reportOfFiveHundredStudentsPrintsExactlyTheirRemarks()
{
    TestDb db;
    PrepareReport().setDatabase(db.connection()); // this test's database
    ScriptedMessages msgs;
    const int six = Builders::classSection("VI", "A");
    QStringList chosen;
    // One save for the whole school: quicker than one each.
    QVERIFY(!Db::save([&]() -> Check {
        for (int i = 1; i <= 520; ++i) {
            // Pads i to four digits, for example 2002-2003/0007 for i = 7, so right(4) gives i
            // back below.
            const QString enrolno = QString("2002-2003/%1").arg(i, 4, 10, QChar('0'));
            addStudent(enrolno, six, "STUDENT", QString::number(i));
            // 'D''SOUZA' is the SQL escape for the apostrophe in D'SOUZA.
            db.exec("insert into stufeedback (feedbackid, enrolno, class, subject, teacher, "
                    "feedback, feedbackdt) values (?, ?, 'VI-A', 'MATHS ', 'D''SOUZA', ?, ?)",
                    {i, enrolno, QString("REMARK %1").arg(i), Today.toString(Qt::ISODate)});
            // Every 26th student is left out: 520 students less 20 leaves 500 chosen.
            if (i % 26 != 0)
                chosen << enrolno;
        }
        return {};
    }));
    QCOMPARE(chosen.size(), 500);
    FrmFeedbackRep screen(Kind::Student);
    auto* students = screen.findChild<QTreeWidget*>("LvwEnrol");
    QCOMPARE(students->topLevelItemCount(), 520);
    for (int i = 0; i < students->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = students->topLevelItem(i);
        if (chosen.contains(item->text(0)))
            item->setCheckState(0, Qt::Checked);
    }
    screen.findChild<QCheckBox*>("Chksub")->click();
    QElapsedTimer clock;
    clock.start();
    // The time from the click to the preview is only logged below, not checked.
    screen.findChild<QPushButton*>("CmdPrint")->click();
    const qint64 ms = clock.elapsed();
    QVERIFY2(msgs.texts().isEmpty(), qPrintable(msgs.texts().join('\n')));
    CryRep& rep = *ReportComponent();
    // The selection joins one term per chosen student with "or", so 500 terms need 499.
    QCOMPARE(rep.selectionFormula().count(" or "), 499);
    const auto out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    QStringList remarks;
    for (const QString& t : out.model->texts()) {
        if (t.startsWith("REMARK "))
            remarks << t;
    }
    QStringList expected;
    for (const QString& e : chosen)
        expected << QString("REMARK %1").arg(e.right(4).toInt());
    // Remarks must print in enrolment order with none of the 20 left-out students among them, so
    // the list equals the chosen list mapped to REMARK i.
    QCOMPARE(remarks, expected);
    qInfo("500 chosen students: print to preview %lld ms, %lld pages", ms,
          qint64(out.model->pages.size()));
}

void TestFeedbackPrint::longRemarkPrintsWhole_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("selection");
    QTest::newRow("student") << "stufeedback.rpt"
                             << "{stufeedback.enrolno} = '2002-2003/0001'";
    // In the formula, the doubled quote stands for the one apostrophe in D'SOUZA.
    QTest::newRow("teacher") << "teacherfeedback.rpt"
                             << " {teacherfeedback.teacher} = 'D''SOUZA'";
}

// A remark of 3,000 characters wraps and goes on over the page, every word of it printed once
// and nothing printed over the page footer.
void TestFeedbackPrint::longRemarkPrintsWhole()
{
    QFETCH(QString, file);
    QFETCH(QString, selection);
    TestDb db;
    PrepareReport().setDatabase(db.connection()); // this test's database
    ScriptedMessages msgs;
    addStudent("2002-2003/0001", Builders::classSection("VI", "A"), "MEERA", "D'COSTA");
    QString remark;
    // Numbered words make each part of the remark distinct, so a dropped or repeated line shows in
    // the comparison; truncate then cuts the remark to exactly 3,000 characters.
    for (int i = 1; remark.size() < 3000; ++i)
        remark += QString("Word%1 of a long remark, ").arg(i);
    remark.truncate(3000);
    for (Kind kind : {Kind::Student, Kind::Teacher}) {
        // The FIRST and LAST rows around the long remark show that printing goes on past it in
        // order.
        QVERIFY(Feedback::save(kind, {{}, Today, "2002-2003/0001", "MATHS ", "D'SOUZA", "FIRST"}));
        QVERIFY(Feedback::save(kind, {{}, Today, "2002-2003/0001", "MATHS ", "D'SOUZA", remark}));
        QVERIFY(Feedback::save(kind, {{}, Today, "2002-2003/0001", "MATHS ", "D'SOUZA", "LAST"}));
    }
    const auto out = render(file, selection);
    QVERIFY2(out.ok(), qPrintable(out.error));
    // The body ends where the page footer (9 mm above the 12 mm margin) begins.
    const double bodyEnd = out.model->pageSize.height() - 12 - 9 + 0.01;
    QString printed;
    for (const Page& page : out.model->pages) {
        for (const PageItem& item : page.items) {
            // Only items holding part of the long remark are joined, and each must end above
            // bodyEnd.
            if (!item.text.contains("Word"))
                continue;
            printed += item.text;
            QVERIFY2(item.rect.bottom() <= bodyEnd, qPrintable(item.text.left(40)));
        }
    }
    QCOMPARE(withoutSpaces(printed), withoutSpaces(remark));
    const QStringList texts = out.model->texts();
    // FIRST must print before LAST, so the rows after the long remark are neither lost nor
    // reordered.
    QVERIFY(texts.indexOf("FIRST") >= 0 && texts.indexOf("LAST") > texts.indexOf("FIRST"));
}

QTEST_MAIN(TestFeedbackPrint)
#include "tst_feedbackprint.moc"
