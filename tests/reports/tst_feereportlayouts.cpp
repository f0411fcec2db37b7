/*
 * Renders each printout to PDF against a small seeded school database and checks the printed text
 * line by line. Each data row builds a ReportPrintout with the same printout functions the screens
 * use. The test fills a fresh database, prepares the engine with ReportScreenParts::prepare,
 * points it at the test connection, renders, and reads the text back through TestOutput::pdfText.
 * Lines matching a row's pattern must equal its expected rows in order. Other expected lines need
 * only appear somewhere, and the report must fit on one page with no messages shown. initTestCase
 * skips everything when pdftotext cannot be found.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/Globals.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reports/DepositReport.h"
#include "reports/FeeReport.h"
#include "reports/RegistrationReport.h"
#include "reports/RouteReport.h"
#include "reports/screens/ReportScreenParts.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

// Lets a whole ReportPrintout be stored as a QTest data column.
Q_DECLARE_METATYPE(ReportPrintout)

namespace
{

// The PDF's text, each line with its runs of blanks made one blank.
QStringList pdfLines(const QString& pdf)
{
    // Compiled once and reused for every line of every PDF.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList lines;
    for (const QString& line : TestOutput::pdfText(pdf).split(u'\n')) {
        // Each line is copied because replace works in place. Runs of blanks become one and the
        // ends are trimmed, e.g. "  Total   3  20.00 " becomes "Total 3 20.00".
        const QString squeezed = QString(line).replace(blanks, QStringLiteral(" ")).trimmed();
        // Empty lines are dropped, so expected lists never depend on layout spacing.
        if (!squeezed.isEmpty())
            lines << squeezed;
    }
    return lines;
}

QString enrol(int n)
{
    // Pads to four digits: enrol(3) gives "2002-2003/0003".
    return QStringLiteral("2002-2003/%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Students, classes, stoppages, a session's fee structure, receipts, dues, waivers,
// applications and registrations: a small school whose every printout is known.
void fillSchool(const TestDb& db)
{
    // Class id 1 is VI-A and id 2 is X-B; later rows refer to classes by these ids.
    db.exec("insert into classsection (classid, class, section, sortorder) values "
            "(1, 'VI', 'A', 8), (2, 'X', 'B', 12)");
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values "
            "(1, 'CIVIL LINES', 300), (2, 'RAM NAGAR', 400)");
    // These are parallel lists; student i gets enrolment number enrol(i + 1).
    const QStringList names = {"ASHA", "RAVI", "MEENA", "JOHN", "ZARA"};
    const QStringList lnames = {"SHARMA", "D'SOUZA", "KUMARI", "KHAN", "ALI"};
    const QList<QVariant> classes = {1, 2, 1, 1, 2};
    const QList<QVariant> routes = {"R1", "R1", "R2", QVariant(), "R1"};
    const QList<QVariant> pickups = {1, 2, 1, QVariant(), 1};
    const QList<QVariant> drops = {2, QVariant(), QVariant(), QVariant(), 2};
    const QStringList joined = {"2002-04-01", "2002-04-01", "2002-04-15", "2002-06-01",
                                "2002-04-15"};
    // ZARA (i == 4) is the only student not enrolled. JOHN has no route and joins in June, outside
    // the April period.
    for (int i = 0; i < 5; ++i)
        db.exec("insert into studentmaster (enrolno, session, currentsession, classid, fname, "
                "lname, fathername, joindate, route, pickuppoint, droppoint, enrolled) "
                "values (?, '2002-2003', '2002-2003', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {enrol(i + 1), classes[i], names[i], lnames[i], "MR. " + lnames[i], joined[i],
                 routes[i], pickups[i], drops[i], i == 4 ? "N" : "Y"});
    // Gives each student a detail row with the same session and class.
    db.exec("insert into studentdetail (enrolno, session, classid) select enrolno, session, "
            "classid from studentmaster");
    db.exec("insert into feeheads (feeheadid, session, feehead, sortorder) values "
            "(1, '2002-2003', 'TUITION', 1), (2, '2002-2003', 'TRANSPORT', 2)");
    // APRIL-MAY exists in two sessions under different ids, so filters on its name alone match
    // both.
    db.exec("insert into feebreakup (breakupid, session, breakup, duedate, sortorder) values "
            "(1, '2002-2003', 'APRIL-MAY', '2002-04-10', 1), "
            "(2, '2002-2003', 'JUNE', '2002-06-10', 2), "
            "(3, '2003-2004', 'APRIL-MAY', '2003-04-10', 1)");
    // Receipt, date, student, installment, by bank, late fee, total, cancelled, reason.
    db.exec("insert into feemast (receiptno, year, receiptdt, session, breakupid, enrolno, "
            "total, bybank, chqno, latefee, class, cancelled, reason) values "
            "(1, 2002, '2002-04-01', '2002-2003', 1, ?, 1500, 0, '', 0, 'VI-A', 'N', ''), "
            "(2, 2002, '2002-04-01', '2002-2003', 1, ?, 2020, 1, '123456', 20, 'X-B', 'N', ''), "
            "(3, 2002, '2002-04-02', '2002-2003', 1, ?, 700, 0, '', 0, 'VI-A', 'Y', "
            "'WRONG STUDENT'), "
            "(4, 2002, '2002-04-02', '2002-2003', 2, ?, 300, 0, '', 0, 'VI-A', 'N', ''), "
            "(5, 2002, '2002-05-10', '2002-2003', 2, ?, 999, 0, '', 0, 'VI-A', 'N', '')",
            {enrol(1), enrol(2), enrol(3), enrol(1), enrol(4)});
    // Receipt 2's heads total 2,000; its 20 late fee comes from feemast and prints as its own
    // line.
    db.exec("insert into feedtl (receiptno, year, feeheadid, amount) values "
            "(1, 2002, 1, 1200), (1, 2002, 2, 300), (2, 2002, 1, 2000), (3, 2002, 1, 700), "
            "(4, 2002, 2, 300), (5, 2002, 1, 999)");
    // Due 5 has a zero total and is never printed. Due 4 has no class and falls under "Class not
    // recorded". VI-A's dues are 500 + 400 + 800 = 1,700.
    db.exec("insert into duemast (dueid, session, classid, enrolno, breakupid, total) values "
            "(1, '2002-2003', 1, ?, 1, 500), (2, '2002-2003', 1, ?, 2, 400), "
            "(3, '2002-2003', 2, ?, 1, 250), (4, '2002-2003', null, ?, 2, 150), "
            "(5, '2002-2003', 1, ?, 1, 0), (6, '2003-2004', 1, ?, 3, 800)",
            {enrol(1), enrol(1), enrol(2), enrol(3), enrol(4), enrol(4)});
    // The waivers total 100 + 50 = 150 for RAVI in X-B and 75 for ASHA in VI-A, giving 225.
    db.exec("insert into exemptedfeemast (exemptid, enrolno, classid, session, breakupid) values "
            "(1, ?, 2, '2002-2003', 1), (2, ?, 1, '2002-2003', 2)",
            {enrol(2), enrol(1)});
    db.exec("insert into exemptedfeedtl (exemptid, feeheadid, amount) values "
            "(1, 1, 100), (1, 2, 50), (2, 1, 75)");
    // The doubled apostrophes are SQL escapes that print as O'NEIL. The May application lies
    // outside the period.
    db.exec("insert into application (receiptno, receiptdate, session, applicantname, "
            "fathername, class, amount) values "
            "(1, '2002-04-03', '2002-2003', 'NEHA JOSHI', 'MR. JOSHI', 'I', 50), "
            "(2, '2002-04-20', '2002-2003', 'KIRAN O''NEIL', 'MR. O''NEIL', 'II', 50), "
            "(3, '2002-05-02', '2002-2003', 'LATE COMER', 'MR. LATE', 'III', 50)");
    // Only the first two registrations fall in April; one is admitted and one is not.
    db.exec("insert into registration (receiptno, receiptdate, session, registrationno, "
            "applicantfname, applicantlname, fathername, phone, class, examdate, amount, "
            "admitted) values "
            "(1, '2002-04-05', '2002-2003', '2002-2003/0001', 'NEHA', 'JOSHI', 'MR. JOSHI', "
            "'2345', 'I', '2002-04-25', 100, 'Y'), "
            "(2, '2002-04-06', '2002-2003', '2002-2003/0002', 'KIRAN', 'O''NEIL', "
            "'MR. O''NEIL', '6789', 'II', '2002-04-25', 150, 'N'), "
            "(3, '2002-05-01', '2002-2003', '2002-2003/0003', 'LATE', 'COMER', 'MR. LATE', '', "
            "'III', '2002-05-20', 100, 'N')");
}

const QDate AprilFirst(2002, 4, 1), AprilLast(2002, 4, 30);

} // namespace

class TestFeeReportLayouts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void printoutHoldsExactlyItsRows_data();
    void printoutHoldsExactlyItsRows();
};

// Every row renders a PDF and reads its text back, so the test cannot run without pdftotext.
void TestFeeReportLayouts::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
}

void TestFeeReportLayouts::printoutHoldsExactlyItsRows_data()
{
    using RegistrationReport::Status;
    QTest::addColumn<ReportPrintout>("printout");
    // A line counts as a row when this pattern matches it, so each row's pattern must not also
    // match headings or totals.
    QTest::addColumn<QString>("rowPattern"); // what makes a line a row of the report
    QTest::addColumn<QStringList>("rows");   // those lines, in order
    QTest::addColumn<QStringList>("lines");  // other lines that must be there

    // Dereferences at once, so it may only be given kinds the deposit report accepts.
    const auto deposit = [](const char* kind, const QDate& from) {
        return *DepositReport::printout(kind, from, AprilLast);
    };
    // The cancelled receipt of 2 April appears as "1 of 700.00" and stays out of every total.
    QTest::newRow("deposit summary, cancelled counted apart")
        << deposit("FEEDEPOSIT", AprilFirst) << "^\\d\\d/\\d\\d/\\d{4} \\d"
        << QStringList{"01/04/2002 2 20.00 1,500.00 2,020.00 0.00 0.00 0.00 2,020.00 3,520.00",
                       "02/04/2002 1 0.00 300.00 0.00 0.00 0.00 0.00 0.00 300.00 1 of 700.00"}
        << QStringList{
               "KAVRO PUBLIC SCHOOL", "Date Wise Deposit Summary",
               "From Date : 01/04/2002 To Date : 30/04/2002",
               "Total 3 20.00 1,800.00 2,020.00 0.00 0.00 0.00 2,020.00 3,820.00 1 of 700.00"};
    // With no period, the May receipt joins the summary: 4 receipts totalling 3,820 + 999 = 4,819.
    QTest::newRow("deposit summary, from after to: every receipt")
        << deposit("FEEDEPOSIT", QDate(2002, 5, 1)) << "^\\d\\d/\\d\\d/\\d{4} \\d"
        << QStringList{"01/04/2002 2 20.00 1,500.00 2,020.00 0.00 0.00 0.00 2,020.00 3,520.00",
                       "02/04/2002 1 0.00 300.00 0.00 0.00 0.00 0.00 0.00 300.00 1 of 700.00",
                       "10/05/2002 1 0.00 999.00 0.00 0.00 0.00 0.00 0.00 999.00"}
        << QStringList{
               "Total 4 20.00 2,799.00 2,020.00 0.00 0.00 0.00 2,020.00 4,819.00 1 of 700.00"};
    // The pattern catches both receipt lines and the head lines under them. Receipt 3 is still
    // listed but is marked as not counted in its day's total.
    QTest::newRow("deposit detail, heads under each receipt")
        << deposit("FEEDETAIL", AprilFirst)
        << "^\\d/\\d{4} \\d{4}-\\d{4}/|^(TUITION|TRANSPORT|Late Fee) "
        << QStringList{"1/2002 2002-2003/0001 ASHA SHARMA VI-A APRIL-MAY Cash 1,500.00",
                       "TUITION 1,200.00 TRANSPORT 300.00",
                       "2/2002 2002-2003/0002 RAVI D'SOUZA X-B APRIL-MAY Chq 123456 2,020.00",
                       "TUITION 2,000.00",
                       "Late Fee 20.00",
                       "3/2002 2002-2003/0003 MEENA KUMARI VI-A APRIL-MAY Cash 700.00",
                       "TUITION 700.00",
                       "4/2002 2002-2003/0001 ASHA SHARMA VI-A JUNE Cash 300.00",
                       "TRANSPORT 300.00"}
        << QStringList{"Date : 01/04/2002",
                       "Receipts : 2 Total of the day 3,520.00",
                       "CANCELLED: not counted (WRONG STUDENT)",
                       "Receipts : 1 Cancelled : 1 Total of the day 300.00",
                       "Grand Total 3,820.00",
                       "Receipts : 3 Cancelled : 1 of 700.00 (not counted)"};

    const auto fees = [](const char* kind, const FeeReport::Choice& c) {
        return *FeeReport::printout(kind, c);
    };
    // Nothing chosen includes the 2003-2004 due. The first column restarts at 1 in each class
    // group.
    QTest::newRow("dues of every session by class-section")
        << fees("FEEDUE", {}) << "^\\d+ \\d{4}-\\d{4}/"
        << QStringList{"1 2002-2003/0001 ASHA SHARMA 2002-2003 APRIL-MAY 500.00",
                       "2 2002-2003/0001 ASHA SHARMA 2002-2003 JUNE 400.00",
                       "3 2002-2003/0004 JOHN KHAN 2003-2004 APRIL-MAY 800.00",
                       "1 2002-2003/0002 RAVI D'SOUZA 2002-2003 APRIL-MAY 250.00",
                       "1 2002-2003/0003 MEENA KUMARI 2002-2003 JUNE 150.00"}
        << QStringList{"Class : VI-A",
                       "Total of VI-A (3 dues) 1,700.00",
                       "Class : X-B",
                       "Total of X-B (1 due) 250.00",
                       "Class : Class not recorded",
                       "Dues : 5 Total Due 2,100.00"};
    // Every filter together leaves only ASHA's 500 due.
    QTest::newRow("dues of a session, installment and class")
        << fees("FEEDUE", {"2002-2003", "APRIL-MAY", "VI-A"}) << "^\\d+ \\d{4}-\\d{4}/"
        << QStringList{"1 2002-2003/0001 ASHA SHARMA 2002-2003 APRIL-MAY 500.00"}
        << QStringList{"Dues : 1 Total Due 500.00"};
    QTest::newRow("waivers by class-section")
        << fees("EXEMPTFEE", {}) << "^\\d{4}-\\d{4}/|^(TUITION|TRANSPORT) "
        << QStringList{"2002-2003/0001 ASHA SHARMA 2002-2003 JUNE 75.00", "TUITION 75.00",
                       "2002-2003/0002 RAVI D'SOUZA 2002-2003 APRIL-MAY 150.00",
                       "TUITION 100.00 TRANSPORT 50.00"}
        << QStringList{"Total waived in VI-A 75.00", "Total waived in X-B 150.00",
                       "Total Waived 225.00"};
    // These choices appear in the title line rather than as a separate formula.
    QTest::newRow("waivers of a session and installment, named in the title")
        << fees("EXEMPTFEE", {"2002-2003", "APRIL-MAY", ""})
        << "^\\d{4}-\\d{4}/|^(TUITION|TRANSPORT) "
        << QStringList{"2002-2003/0002 RAVI D'SOUZA 2002-2003 APRIL-MAY 150.00",
                       "TUITION 100.00 TRANSPORT 50.00"}
        << QStringList{"Exempted Fee Report Session : 2002-2003 Installment : APRIL-MAY",
                       "Total Waived 150.00"};
    // Only receipt 3, the one cancelled receipt, is listed.
    QTest::newRow("cancelled receipts only")
        << fees("CANCELLED", {}) << "^\\d+/\\d{4} \\d\\d/"
        << QStringList{"3/2002 02/04/2002 2002-2003/0003 MEENA KUMARI VI-A APRIL-MAY 700.00 WRONG"}
        << QStringList{"Cancelled receipts : 1 Total 700.00"};

    // ZARA is left out as not enrolled and JOHN as having no route. R1's two students total 400 +
    // 400 = 800.
    QTest::newRow("route-wise, enrolled students on a route")
        << RouteReport::printout("All") << "^\\d{4}-\\d{4}/"
        << QStringList{"2002-2003/0001 ASHA SHARMA VI-A CIVIL LINES RAM NAGAR 400.00",
                       "2002-2003/0002 RAVI D'SOUZA X-B RAM NAGAR 400.00",
                       "2002-2003/0003 MEENA KUMARI VI-A CIVIL LINES 300.00"}
        << QStringList{"Route : R1", "Route R1 : 2 students 800.00", "Route : R2",
                       "Route R2 : 1 student 300.00", "Students : 3 Total Fee 1,100.00"};
    QTest::newRow("route-wise, one route")
        << RouteReport::printout("R2") << "^\\d{4}-\\d{4}/"
        << QStringList{"2002-2003/0003 MEENA KUMARI VI-A CIVIL LINES 300.00"}
        << QStringList{"Students : 1 Total Fee 300.00"};

    const auto regs = [](const char* kind, Status status, bool fee, bool byClass,
                         const char* title) {
        return *RegistrationReport::printout(kind, {AprilFirst, AprilLast, status, fee, byClass},
                                             title);
    };
    // Only the two April registrations count: 100 + 150 = 250 collected.
    QTest::newRow("registration fee collection")
        << regs("REGISTRATION", Status::All, true, false, "Registration Report (All Students)")
        << "^\\d \\d\\d/"
        << QStringList{"1 05/04/2002 2002-2003/0001 NEHA JOSHI I 100.00",
                       "2 06/04/2002 2002-2003/0002 KIRAN O'NEIL II 150.00"}
        << QStringList{"List of All Students From Date : 01/04/2002 To Date : 30/04/2002",
                       "Registrations : 2 Total Collected 250.00"};
    QTest::newRow("registrations, all")
        << regs("REGISTRATION", Status::All, false, false, "Registration Report (All Students)")
        << "^\\d 2002-2003/"
        << QStringList{"1 2002-2003/0001 NEHA JOSHI MR. JOSHI I 25/04/2002 Yes",
                       "2 2002-2003/0002 KIRAN O'NEIL MR. O'NEIL II 25/04/2002 No"}
        << QStringList{"Students : 2 Admitted : 1 Not Admitted : 1"};
    // The last column here is the phone number, 6789.
    QTest::newRow("registrations, not admitted")
        << regs("REGISTRATION", Status::NotAdmitted, false, false,
                "Registration Report (Not Admitted Students)")
        << "^\\d 2002-2003/"
        << QStringList{"1 2002-2003/0002 KIRAN O'NEIL MR. O'NEIL II 25/04/2002 6789"}
        << QStringList{"Registration Report (Not Admitted Students)",
                       "List of Not Admitted Students From Date : 01/04/2002 To Date : 30/04/2002",
                       "Not Admitted Students : 1"};
    QTest::newRow("applications") << regs("APPLICATION", Status::All, false, false,
                                          "Application Report")
                                  << "^\\d \\d\\d/"
                                  << QStringList{"1 03/04/2002 NEHA JOSHI MR. JOSHI I 50.00",
                                                 "2 20/04/2002 KIRAN O'NEIL MR. O'NEIL II 50.00"}
                                  << QStringList{"Applications : 2 Total Collected 100.00"};
    // JOHN joined in June and is left out. ZARA joined in April and is listed even though she is
    // not enrolled. Numbering restarts for each joining date.
    QTest::newRow("admissions by date")
        << regs("ADMISSION", Status::All, false, false, "Admission Report (Date-Wise)")
        << "^\\d 2002-2003/"
        << QStringList{"1 2002-2003/0001 ASHA SHARMA MR. SHARMA VI-A",
                       "2 2002-2003/0002 RAVI D'SOUZA MR. D'SOUZA X-B",
                       "1 2002-2003/0003 MEENA KUMARI MR. KUMARI VI-A",
                       "2 2002-2003/0005 ZARA ALI MR. ALI X-B"}
        << QStringList{"Date of Joining : 01/04/2002", "Admitted on 01/04/2002 : 2",
                       "Admitted on 15/04/2002 : 2", "Students admitted : 4"};
    QTest::newRow("admissions by class")
        << regs("ADMISSION", Status::All, false, true, "Admission Report (Class-Wise)")
        << "^\\d 2002-2003/"
        << QStringList{"1 2002-2003/0001 ASHA SHARMA MR. SHARMA 01/04/2002",
                       "2 2002-2003/0003 MEENA KUMARI MR. KUMARI 15/04/2002",
                       "1 2002-2003/0002 RAVI D'SOUZA MR. D'SOUZA 01/04/2002",
                       "2 2002-2003/0005 ZARA ALI MR. ALI 15/04/2002"}
        << QStringList{"Admitted in VI-A : 2", "Admitted in X-B : 2", "Students admitted : 4"};
    // The 1999-2000 session has no dues, so the report has no rows but still prints its title, a
    // zero total and a notice.
    QTest::newRow("nothing selected: a report that says so")
        << fees("FEEDUE", {"1999-2000", "", ""}) << "^\\d+ \\d{4}-\\d{4}/" << QStringList()
        << QStringList{"Due Fee Report", "Dues : 0 Total Due 0.00", "No dues for this selection."};
}

// Each printout, rendered to PDF from the selection its screen hands over, lists exactly the
// rows it describes, with its group totals and its report total.
void TestFeeReportLayouts::printoutHoldsExactlyItsRows()
{
    QFETCH(ReportPrintout, printout);
    QFETCH(QString, rowPattern);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, lines);
    // Each row gets a fresh database, so no row can see another's data.
    TestDb db;
    ScriptedMessages msgs;
    // The school name is printed as the report's first heading.
    globals().SchoolName = QStringLiteral("KAVRO PUBLIC SCHOOL");
    fillSchool(db);
    // prepare hands back the engine holding this printout; it must be given the test connection
    // before rendering.
    CryRep& rep = ReportScreenParts::prepare(printout);
    rep.setDatabase(db.connection());
    const QString pdf = db.folder() + QStringLiteral("/out.pdf");
    // On failure, the collected messages explain why rendering failed.
    QVERIFY2(rep.renderToPdf(pdf), qPrintable(msgs.texts().join(u'\n')));
    const QStringList text = pdfLines(pdf);
    const QRegularExpression isRow(rowPattern);
    QStringList printed;
    for (const QString& line : text) {
        if (isRow.match(line).hasMatch())
            printed << line;
    }
    // The comparison is in order, so the report's grouping and sorting are checked as well as its
    // contents.
    QCOMPARE(printed, rows);
    // Each expected line must match a whole squeezed line exactly; on failure the full text is
    // shown.
    for (const QString& line : lines)
        QVERIFY2(text.contains(line),
                 qPrintable(line + QStringLiteral("\n---\n") + text.join(u'\n')));
    // Every expected report fits on a single page.
    QVERIFY(text.last().endsWith(QStringLiteral("Page 1 of 1")));
    // A successful render must show no message at all.
    QCOMPARE(msgs.texts(), QStringList());
}

QTEST_MAIN(TestFeeReportLayouts)
#include "tst_feereportlayouts.moc"
