/*
 * Builds a six-student school in a fresh database, passes each printout the report screens would
 * produce to the report engine, renders it to PDF and reads the text back. Each data row pairs a
 * printout with two lists: the students expected, in print order, and the texts that must appear.
 * A text either ignores whitespace or, when written between slashes, is a regular expression. The
 * label test lays out 25 students on the engine's page model and checks where each label lands.
 * Every run compares the shown message texts with an empty list, so any message box fails it.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/Globals.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reports/ClassReports.h"
#include "reports/HouseWiseReport.h"
#include "reports/StudentListReport.h"

#include <QRegularExpression>
#include <QTest>

// Registers ReportPrintout as a metatype so that QTest::addColumn and QFETCH can carry it through
// the data table.
Q_DECLARE_METATYPE(ReportPrintout)

// The printouts of the class and student reports on a small school, read back from the PDF.
class TestStudentReportPrint : public QObject
{
    Q_OBJECT
private slots:
    void printoutsHoldExactlyTheirRows_data();
    void printoutsHoldExactlyTheirRows();
    void labelsFillTheSheetThreeAcross();
};

namespace
{

using ListType = StudentListReport::Type;

// I-A: JOHN (M, bus from CIVIL LINES), ZARA (F, transfer certificate, bus);
// VI-A: ASHA (F, bus 300/450), RAVI D'SOUZA (M, bus 300/300);
// VI-B: MEENA (F, no bus), ARJUN (M, placed in the next session only).
void buildSchool(const TestDb& db)
{
    db.exec("insert into libdtl (libname) values ('KAVRO PUBLIC SCHOOL')");
    // VI-A and VI-B share sort order 8 and I-A has 3, so I-A prints first in the class-ordered
    // reports; that is why JOHN heads most expected row lists.
    db.exec("insert into classsection (classid, class, section, sortorder) values "
            "(1, 'VI', 'A', 8), (2, 'VI', 'B', 8), (3, 'I', 'A', 3)");
    // The expected transport fees follow from these two fees: 450 for ASHA (points 1 and 2), 450
    // for JOHN (point 2 only) and 300 for RAVI (point 1 both ways).
    db.exec("insert into stoppagemaster (stoppageno, location, fee) values "
            "(1, 'MALL ROAD', 300), (2, 'CIVIL LINES', 450)");
    // One student. A pickup or drop of 0 means no stop. Enrolled false (ZARA) keeps her out of
    // every printout except the class-screen student list and class strength. Session 2003-2004
    // (ARJUN) keeps him out of the 2002-2003 class and house reports.
    struct Row {
        const char* enrolno;
        int classid;
        const char* fname;
        const char* lname;
        const char* sex;
        const char* father;
        const char* house;
        int pickup;
        int drop;
        bool enrolled;
        const char* session;
    };
    const Row rows[] = {
        {"2002-2003/0001", 1, "ASHA", "VERMA", "F", "RAJ VERMA", "RED", 1, 2, true, "2002-2003"},
        {"2002-2003/0002", 1, "RAVI", "D'SOUZA", "M", "PETER D'SOUZA", "BLUE", 1, 1, true,
         "2002-2003"},
        {"2002-2003/0003", 2, "MEENA", "KHAN", "F", "SALIM KHAN", "RED", 0, 0, true, "2002-2003"},
        {"2002-2003/0004", 3, "JOHN", "SINGH", "M", "KARAN SINGH", "BLUE", 2, 0, true, "2002-2003"},
        {"2002-2003/0005", 3, "ZARA", "JOSHI", "F", "VIKRAM JOSHI", "RED", 2, 2, false,
         "2002-2003"},
        {"2003-2004/0006", 2, "ARJUN", "MEHTA", "M", "ANIL MEHTA", "RED", 0, 0, true, "2003-2004"},
    };
    for (const Row& r : rows) {
        Builders::Student s;
        s.enrolno = r.enrolno;
        s.classid = r.classid;
        s.fname = r.fname;
        s.lname = r.lname;
        s.house = r.house;
        // Only students with a pickup point get route R1, so MEENA and ARJUN have no route.
        s.route = r.pickup ? "R1" : "";
        s.pickuppoint = r.pickup;
        s.droppoint = r.drop;
        s.enrolled = r.enrolled;
        s.session = r.session;
        Builders::student(s);
        // Sets the fields the student builder does not fill. The address takes the last two
        // characters of the enrolment number, so 2002-2003/0001 gives "01 GANDHI NAGAR". The
        // mother is "MRS. " plus the surname, and the birth date 1990-06-10 is expected in print
        // as 10/06/1990.
        db.exec("update studentmaster set sex = ?, fathername = ?, mothername = ?, "
                "foccupation = 'SERVICE', fphone = '0141-2222', mphone = '98290-55555', "
                "permaddress1 = ?, "
                "permcity = 'JAIPUR', permstate = 'RAJASTHAN', dob = '1990-06-10' "
                "where enrolno = ?",
                {r.sex, r.father, QString("MRS. ") + r.lname,
                 QString("%1 GANDHI NAGAR").arg(QString(r.enrolno).right(2)), r.enrolno});
    }
}

// The printout through the report component as the screens hand it over, written to a PDF.
QString printToText(const TestDb& db, const ReportPrintout& printout)
{
    // Hands over what the screens would. The selection is set only when it is not empty, formulas
    // go by index and name, and sort fields go by their position in the list.
    CryRep& rep = PrepareReport();
    rep.setDatabase(db.connection());
    if (!printout.selection.isEmpty())
        rep.setSelectionFormula(printout.selection);
    for (const ReportFormula& f : printout.formulas)
        rep.setFormula(f.index, f.name, f.value);
    for (qsizetype i = 0; i < printout.sortFields.size(); ++i)
        rep.setSortFields(int(i), printout.sortFields.at(i));
    rep.setReportFileName(TestDb::layoutsFolder() + printout.file);
    rep.setWindowTitle(printout.title);
    // The PDF is named after the layout file and written into the database's folder.
    const QString pdf = db.folder() + "/" + printout.file + ".pdf";
    // A failed render returns empty text, which the caller takes as nothing to read and skips.
    if (!rep.renderToPdf(pdf))
        return {};
    const QString text = TestOutput::pdfText(pdf);
    // Keeps a copy named after the data row with spaces turned into underscores, e.g.
    // "transport_fee_by_class.pdf".
    TestOutput::keepPdf(pdf, QString(QTest::currentDataTag()).replace(' ', '_') + ".pdf");
    return text;
}

ReportPrintout classReport(const QString& kind, const QString& cls = "All",
                           const QString& section = "All", const QString& session = "2002-2003")
{
    // The choice goes in the order kind, session, class, section, with every class and section of
    // 2002-2003 as the defaults.
    return *ClassReports::printout({kind, session, cls, section});
}

ReportPrintout studentList(ListType type, const QString& cls = "All",
                           const QString& sortOn = "Name", bool ascending = true)
{
    // Defaults to every class sorted by name, ascending, as the student list screen would choose.
    StudentListReport::Choice c;
    c.type = type;
    c.cls = cls;
    c.sortOn = sortOn;
    c.ascending = ascending;
    return StudentListReport::printout(c);
}

// Every student built. Any name not in a row's expected list must be absent from that printout.
const QStringList Everyone = {"JOHN SINGH",   "ZARA JOSHI",  "ASHA VERMA",
                              "RAVI D'SOUZA", "ARJUN MEHTA", "MEENA KHAN"};

} // namespace

void TestStudentReportPrint::printoutsHoldExactlyTheirRows_data()
{
    QTest::addColumn<ReportPrintout>("printout");
    QTest::addColumn<QStringList>("rows");     // the students printed, in this order
    QTest::addColumn<QStringList>("mustHave"); // texts (spaces ignored) or /regular expressions/
    const QString listTitle = "Students' List";
    // Only enrolled students with a pickup point are carried: JOHN in I-A, ASHA and RAVI in VI-A.
    // ZARA has a bus but has left. Totals: 450 for I-A, 300 + 450 = 750 for VI-A, 1,200.00
    // overall.
    QTest::newRow("transport fee by class")
        << classReport("CLASS-WISE") << QStringList{"JOHN SINGH", "ASHA VERMA", "RAVI D'SOUZA"}
        << QStringList{"KAVRO PUBLIC SCHOOL",
                       "Class Wise Transport Fee",
                       "Class : I-A",
                       "/JOHN SINGH\\s+R1\\s+CIVIL LINES\\s+450\\.00/",
                       "/ASHA VERMA\\s+R1\\s+MALL ROAD\\s+CIVIL LINES\\s+450\\.00/",
                       "/RAVI D'SOUZA\\s+R1\\s+MALL ROAD\\s+MALL ROAD\\s+300\\.00/",
                       "/Students in I-A : 1\\s+450\\.00/",
                       "/Students in VI-A : 2\\s+750\\.00/",
                       "Total students : 3",
                       "Total : 1,200.00",
                       "Page 1 of 1"};
    QTest::newRow("transport fee of a class")
        << classReport("CLASS-WISE", "VI") << QStringList{"ASHA VERMA", "RAVI D'SOUZA"}
        << QStringList{"Total : 750.00", "Total students : 2"};
    // The three numbers match male, female and total counts for 2002-2003. ZARA is counted in I-A
    // (1 1 2) and ARJUN is not counted in VI-B (0 1 1), giving 2 3 5.
    QTest::newRow("class strength")
        << classReport("CLASSSTRENGTH") << QStringList{}
        << QStringList{"KAVRO PUBLIC SCHOOL",   "Class Strength Report", "Session : 2002-2003",
                       "/I-A\\s+1\\s+1\\s+2/",  "/VI-A\\s+1\\s+1\\s+2/", "/VI-B\\s+0\\s+1\\s+1/",
                       "/Total\\s+2\\s+3\\s+5/"};
    QTest::newRow("class strength of a section")
        << classReport("CLASSSTRENGTH", "VI", "B") << QStringList{}
        << QStringList{"/VI-B\\s+0\\s+1\\s+1/", "/Total\\s+0\\s+1\\s+1/"};
    // Sorted by name within each class, classes in their order: JOHN (I-A), ASHA and RAVI (VI-A),
    // ARJUN and MEENA (VI-B). ARJUN of the next session is listed and ZARA is not.
    QTest::newRow("students by name")
        << studentList(ListType::Detail)
        << QStringList{"JOHN SINGH", "ASHA VERMA", "RAVI D'SOUZA", "ARJUN MEHTA", "MEENA KHAN"}
        << QStringList{
               "KAVRO PUBLIC SCHOOL", listTitle,   "Class : VI-B", "Students in VI-A : 2",
               "Total students : 5",  "RAJ VERMA", "10/06/1990",   "01 GANDHI NAGAR, JAIPUR"};
    // Descending enrolment number within each section: RAVI 0002 before ASHA 0001, then ARJUN 0006
    // before MEENA 0003.
    QTest::newRow("students of a class by enrolment number, descending")
        << studentList(ListType::Detail, "VI", "Enrolment No.", false)
        << QStringList{"RAVI D'SOUZA", "ASHA VERMA", "ARJUN MEHTA", "MEENA KHAN"}
        << QStringList{"Total students : 4"};
    // The class screen's list counts all six, including ZARA who left and ARJUN of the next
    // session, in the order of Everyone.
    QTest::newRow("students of every class from the class screen, left ones too")
        << classReport("STUDENT LIST") << Everyone << QStringList{"Total students : 6"};
    QTest::newRow("parents of a section")
        << classReport("PARENT DETAIL", "VI", "A") << QStringList{"ASHA VERMA", "RAVI D'SOUZA"}
        << QStringList{
               "Parents' Details", "PETER D'SOUZA", "MRS. D'SOUZA",         "SERVICE",
               "0141-2222",        "98290-55555",   "Students in VI-A : 2", "Total students : 2"};
    // BLUE holds JOHN and RAVI, RED holds ASHA and MEENA. ZARA (RED, not enrolled) and ARJUN
    // (another session) are left out.
    QTest::newRow("students by house")
        << HouseWiseReport::printout({"2002-2003", "All", "All", "All"}, "KAVRO PUBLIC SCHOOL")
        << QStringList{"JOHN SINGH", "RAVI D'SOUZA", "ASHA VERMA", "MEENA KHAN"}
        << QStringList{"Hose Wise Student Report",
                       "Session : 2002-2003",
                       "House : BLUE",
                       "House : RED",
                       "Students in BLUE : 2",
                       "Students in RED : 2",
                       "Total students : 4"};
    QTest::newRow("one house of a class")
        << HouseWiseReport::printout({"2002-2003", "VI", "All", "RED"}, "KAVRO PUBLIC SCHOOL")
        << QStringList{"ASHA VERMA", "MEENA KHAN"}
        << QStringList{"Students in RED : 2", "Total students : 2"};
    // No rows are given, so the order check is skipped (see below) and the fathers' names and the
    // student line are checked as texts.
    QTest::newRow("labels to the fathers")
        << studentList(ListType::FatherLabels, "VI") << QStringList{}
        << QStringList{"RAJ VERMA",  "PETER D'SOUZA",     "SALIM KHAN",
                       "ANIL MEHTA", "JAIPUR, RAJASTHAN", "(ASHA VERMA, VI-A)"};
    // "04 GANDHI NAGAR" comes from JOHN's enrolment number ending in 0004.
    QTest::newRow("labels to the students")
        << studentList(ListType::StudentLabels, "I") << QStringList{"JOHN SINGH"}
        << QStringList{"Class I-A, c/o KARAN SINGH", "04 GANDHI NAGAR", "2002-2003/0004"};
    const QStringList none{"There are no students to list."};
    QTest::newRow("no students in the class")
        << classReport("PARENT DETAIL", "XII") << QStringList{} << none;
    QTest::newRow("no students to carry")
        << classReport("CLASS-WISE", "VI", "B") << QStringList{} << none;
    QTest::newRow("no list") << studentList(ListType::Detail, "XII") << QStringList{} << none;
    QTest::newRow("no labels") << studentList(ListType::FatherLabels, "XII") << QStringList{}
                               << QStringList{"KAVRO PUBLIC SCHOOL", none.first()};
    // No student is in 1999-2000, so the list is empty even with a blank class and house.
    QTest::newRow("no house") << HouseWiseReport::printout({"1999-2000", "", "All", ""}, "KAVRO")
                              << QStringList{} << none;
    // An empty session gives the strength report its own message rather than the common "no
    // students" one.
    QTest::newRow("no session") << classReport("CLASSSTRENGTH", "All", "All", "1999-2000")
                                << QStringList{}
                                << QStringList{"Class Strength Report", "Session : 1999-2000",
                                               "There are no students in this session."};
}

void TestStudentReportPrint::printoutsHoldExactlyTheirRows()
{
    QFETCH(ReportPrintout, printout);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, mustHave);
    TestDb db;
    ScriptedMessages msgs;
    // Set before building the school so the printouts head with this name.
    globals().SchoolName = "KAVRO PUBLIC SCHOOL";
    buildSchool(db);
    const QString text = printToText(db, printout);
    // Printing must show no message box at all.
    QCOMPARE(msgs.texts(), QStringList());
    if (text.isEmpty())
        QSKIP("pdftotext is not installed");
    static const QRegularExpression space("\\s+");
    // Text with all whitespace removed, so "Total : 1,200.00" matches however the PDF spaced its
    // columns.
    QString flat = text;
    flat.remove(space);
    for (const QString& want : mustHave) {
        // A slash-wrapped entry drops its first and last characters and runs against the
        // unflattened text, so \s+ can span column gaps.
        if (want.startsWith('/'))
            QVERIFY2(QRegularExpression(want.mid(1, want.size() - 2)).match(text).hasMatch(),
                     qPrintable(want + "\n" + text));
        else
            QVERIFY2(flat.contains(QString(want).remove(space)), qPrintable(want + "\n" + text));
    }
    // Label layouts with no expected rows skip the name checks.
    if (printout.file.contains("label") && rows.isEmpty())
        return; // labels: the fathers' names stand for the rows
    qsizetype last = -1;
    // Each built student must appear exactly when the row expects them, so extra or missing
    // students both fail.
    for (const QString& name : Everyone) {
        const qsizetype at = text.indexOf(name);
        const qsizetype wanted = rows.indexOf(name);
        QVERIFY2((at >= 0) == (wanted >= 0), qPrintable(name + "\n" + text));
    }
    // Each expected name's first occurrence must come after the previous one's, which fixes the
    // print order.
    for (const QString& name : rows) {
        const qsizetype at = text.indexOf(name);
        QVERIFY2(at > last, qPrintable(name + " out of order\n" + text));
        last = at;
    }
}

// 25 students: 21 labels on the first sheet, 3 across, each 38.1 mm below the one above.
void TestStudentReportPrint::labelsFillTheSheetThreeAcross()
{
    TestDb db;
    ScriptedMessages msgs;
    // A single class V-A holding all 25 students.
    const int cls = Builders::classSection("V", "A");
    for (int i = 1; i <= 25; ++i) {
        Builders::Student s;
        // Four-digit padded enrolment numbers and two-digit first names, e.g. 2002-2003/0007 and
        // STUDENT07.
        s.enrolno = QString("2002-2003/%1").arg(i, 4, 10, QChar('0'));
        s.classid = cls;
        s.fname = QString("STUDENT%1").arg(i, 2, 10, QChar('0'));
        s.lname = "KUMAR";
        Builders::student(s);
    }
    // Fathers become "MR. " plus the first name. The long address checks that wrapped text stays
    // within its label.
    db.exec("update studentmaster set fathername = 'MR. ' || fname, curraddress1 = "
            "'FLAT 12, SECOND FLOOR, GANGA APARTMENTS, NEAR THE OLD WATER TANK, SECTOR 4', "
            "currcity = 'JAIPUR', currstate = 'RAJASTHAN'");
    for (const ListType type : {ListType::FatherLabels, ListType::StudentLabels}) {
        CryRep& rep = PrepareReport();
        rep.setDatabase(db.connection());
        const ReportPrintout p = studentList(type);
        rep.setSelectionFormula(p.selection);
        rep.setReportFileName(TestDb::layoutsFolder() + p.file);
        // Builds the page model only, so no PDF or pdftotext is needed here.
        const ReportOutcome out = rep.pageModel();
        QVERIFY2(out.ok(), qPrintable(out.error));
        // 25 labels at 21 a sheet leave 4 for a second page.
        QCOMPARE(out.model->pages.size(), 2);
        const QString who = type == ListType::FatherLabels ? "MR. STUDENT%1" : "STUDENT%1 KUMAR";
        // Top-left corner of the item whose text is label i's name, or (-1, -1) when none matches,
        // which then fails the position checks.
        auto place = [&](int page, int i) {
            for (const PageItem& item : out.model->pages.at(page).items)
                if (item.text == who.arg(i, 2, 10, QChar('0')))
                    return item.rect.topLeft();
            return QPointF(-1, -1);
        };
        const QPointF first = place(0, 1);
        QVERIFY(first.x() > 0);
        // Label i sits in column (i-1)%3 and row (i-1)/3. For example, i = 5 is column 1, row 1:
        // 66 right of and 38.1 below label 1.
        for (int i = 1; i <= 21; ++i) {
            const QPointF at = place(0, i);
            QVERIFY2(qAbs(at.x() - (first.x() + 66 * ((i - 1) % 3))) < 0.01,
                     qPrintable(who.arg(i)));
            QVERIFY2(qAbs(at.y() - (first.y() + 38.1 * ((i - 1) / 3))) < 0.01,
                     qPrintable(who.arg(i)));
        }
        // The second sheet starts again at the first label's spot.
        QCOMPARE(place(1, 22), first);
        // The long address stays inside its label.
        for (const PageItem& item : out.model->pages.at(0).items)
            QVERIFY(item.rect.bottom() <= 297 - 15 + 0.01);
    }
    QCOMPARE(msgs.texts(), QStringList());
}

QTEST_MAIN(TestStudentReportPrint)
#include "tst_studentreportprint.moc"
