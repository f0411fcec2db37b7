// Printouts as spreadsheets: the layout's columns and headings, groups and totals as rows,
// amounts as numbers and dates as dates, from the command line and from a rendered report.
#include "TestDb.h"

#include "reportengine/ReportCommandLine.h"
#include "reportengine/ReportEngine.h"
#include "sheets/CsvReader.h"
#include "sheets/XlsxReader.h"

#include <QDir>
#include <QtTest>

namespace
{

// Dues of three students in two class-sections; one name a spreadsheet would take for a formula.
const char* const DueLayout = R"rpt(title "Dues"
page A4 portrait
from duemast
join studentmaster on {studentmaster.enrolno} = {duemast.enrolno}
join classsection on {classsection.classid} = {duemast.classid}
formula School = ''
group cls by {classsection.class}
sort +{duemast.enrolno}
band pageheader height=20
  formula x=0 y=0 w=180 h=8 align=center name=School
  text x=0 y=12 w=30 h=6 bold "Enrol No."
  text x=32 y=12 w=60 h=6 bold "Name"
  text x=94 y=12 w=25 h=6 bold "Birth Date"
  text x=150 y=12 w=30 h=6 bold align=right "Due"
  line x=0 y=19 w=180
band groupheader cls height=7
  field x=0 y=0 w=120 h=6 bold value="'Class : ' + {classsection.class}"
band detail height=6
  field x=0 y=0 w=30 h=6 value={duemast.enrolno}
  field x=32 y=0 w=60 h=6 value={studentmaster.fname}
  field x=94 y=0 w=25 h=6 format=date value={studentmaster.dob}
  field x=150 y=0 w=30 h=6 align=right format=money value={duemast.total}
band groupfooter cls height=7
  summary x=32 y=0 w=80 h=6 value="'Dues : ' + totext(count())"
  summary x=150 y=0 w=30 h=6 bold align=right format=money value="sum({duemast.total})"
band reportfooter height=7
  text x=100 y=0 w=48 h=6 bold align=right "Total Due"
  summary x=150 y=0 w=30 h=6 bold align=right format=money value="sum({duemast.total})"
band pagefooter height=7
  pageofpages x=0 y=0 w=180 h=6
)rpt";

// Walks the rows top to bottom and each row's cells left to right, returning the index of the
// first row holding a cell whose plain text equals the given text exactly, or -1 if no cell does.
int rowOf(const Sheet& sheet, const QString& text)
{
    for (int r = 0; r < sheet.rows.size(); ++r)
        for (const SheetCell& cell : sheet.rows.at(r))
            if (cell.plainText() == text)
                return r;
    return -1;
}

// Reads the row through sheet.cell() for every column up to columnCount(), so the list always has
// columnCount() entries and a whole row can be compared with one fixed list of expected texts.
QStringList texts(const Sheet& sheet, int row)
{
    QStringList out;
    for (int c = 0; c < sheet.columnCount(); ++c)
        out.append(sheet.cell(row, c).plainText());
    return out;
}

} // namespace

class TestReportSheets : public QObject
{
    Q_OBJECT

private:
    // Made afresh in init() and dropped in cleanup(), so each test function starts from its own
    // empty database and folder.
    std::unique_ptr<TestDb> m_db;

    // Two class-sections, three students and one due each: E1 and E2 in class 901, E3 in 902. The
    // dues give the figures the tests expect: 1250 + 700 = 1950 for class I, 99 for class II, 2049
    // in all. E2's name starts with '=', his father's name with '-', and his address holds a line
    // break, to show such values stay text.
    void addDues()
    {
        m_db->exec(QStringLiteral("insert into classsection (classid, class, section, sortorder) "
                                  "values (901, 'I', 'A', 1), (902, 'II', 'A', 2)"));
        m_db->exec(QStringLiteral(
            "insert into studentmaster (enrolno, classid, fname, lname, fathername, dob, "
            "permaddress1, permcity, fphone) values "
            "('E1', 901, 'ASHA', 'RAO', 'RAVI RAO', '2016-04-01', '12, MALL ROAD', 'SHIMLA', "
            "'9810000000'), "
            "('E2', 901, '=SUM(A1)', '', '-ROHAN', '2016-12-25', 'FLAT 4\nNEAR TEMPLE', '', ''), "
            "('E3', 902, 'MEERA', 'SEN', 'AMIT SEN', '2015-01-31', '', '', '')"));
        m_db->exec(QStringLiteral("insert into duemast (dueid, classid, enrolno, total) values "
                                  "(1, 901, 'E1', 1250), (2, 901, 'E2', 700), (3, 902, 'E3', 99)"));
    }

    // The path is returned whether or not the file could be opened, so a failed write shows up
    // only when the layout is read.
    QString writeLayout(const char* text)
    {
        const QString path = m_db->folder() + QStringLiteral("/dues.rpt");
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return path;
    }

    // Builds the argument list in the order program name, --report, layout, output option, output
    // path. The layout is looked up in the shared layouts folder. Returns the exit code, which the
    // callers expect to be 0 on success.
    int commandLine(const QString& report, const QString& option, const QString& out,
                    QString* fault = nullptr)
    {
        return runReportCommandLine(
            {QStringLiteral("orvanta"), QStringLiteral("--report"), report, option, out},
            m_db->connection(), TestDb::layoutsFolder(), QStringLiteral("Kavro Public School"),
            fault);
    }

private slots:
    void init()
    {
        // Each test gets a new database, so rows added by one test never reach another.
        m_db = std::make_unique<TestDb>();
        QVERIFY(m_db->ok());
    }
    void cleanup() { m_db.reset(); }

    void printoutBecomesRowsUnderItsHeadings()
    {
        addDues();
        ReportRequest request;
        request.layoutFile = writeLayout(DueLayout);
        // The layout declares School as an empty formula, so the school's name must be passed in
        // to appear as the first row.
        request.formulas = {{QStringLiteral("School"), QStringLiteral("Kavro Public School")}};
        const ReportOutcome outcome = ReportEngine::render(request, m_db->connection());
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const Sheet sheet = outcome.model->table();
        QCOMPARE(sheet.name, QStringLiteral("Dues"));
        // The four columns come from the x positions shared by the heading texts and detail fields
        // (0, 32, 94, 150). Items of other bands land in whichever column they start in: "Total
        // Due" at x=100 falls in the third column, which starts at 94.
        QCOMPARE(sheet.columnCount(), 4);
        // The page header's line and the page footer's page count give no rows, so there are ten
        // rows in all. Dates read as dd/MM/yyyy, so 2016-04-01 becomes 01/04/2016. Money shows two
        // decimals, and class I's footer sums 1250 + 700 to 1950.00.
        const QList<QStringList> expected = {
            {"Kavro Public School", "", "", ""},
            {"Enrol No.", "Name", "Birth Date", "Due"},
            {"Class : I", "", "", ""},
            {"E1", "ASHA", "01/04/2016", "1250.00"},
            {"E2", "=SUM(A1)", "25/12/2016", "700.00"},
            {"", "Dues : 2", "", "1950.00"},
            {"Class : II", "", "", ""},
            {"E3", "MEERA", "31/01/2015", "99.00"},
            {"", "Dues : 1", "", "99.00"},
            {"", "", "Total Due", "2049.00"},
        };
        QCOMPARE(sheet.rows.size(), expected.size());
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(texts(sheet, r), expected.at(r));
        // Row 1 holds the headings; the "Due" heading is bold in the layout, and the sheet keeps
        // that.
        QVERIFY(sheet.cell(1, 3).bold);
        // Row 3 is the first student. Its birth date is a Date cell, and its due, formatted as
        // money, is a Number with two decimals rather than the text "1250.00".
        QVERIFY(sheet.cell(3, 2).kind == SheetCell::Kind::Date);
        QVERIFY(sheet.cell(3, 3).kind == SheetCell::Kind::Number);
        QCOMPARE(sheet.cell(3, 3).decimals, 2);
        // Row 4 holds the name that starts with '='; it must stay a Text cell, never a number or
        // formula.
        QVERIFY(sheet.cell(4, 1).kind == SheetCell::Kind::Text);
        // Row 9 is the report footer; its grand total of 2049 is a Number too.
        QVERIFY(sheet.cell(9, 3).kind == SheetCell::Kind::Number);
    }

    // An XLSX read back: amounts are numbers, dates are dates, a name like a formula is text.
    void xlsxExportReadsBackTyped()
    {
        addDues();
        const QString layout = writeLayout(DueLayout);
        // The layout is copied into a layouts folder because the command line finds the report by
        // name in the folder passed to it, not by path.
        QDir(m_db->folder()).mkpath(QStringLiteral("layouts"));
        QVERIFY(QFile::copy(layout, m_db->folder() + QStringLiteral("/layouts/dues.rpt")));
        const QString out = m_db->folder() + QStringLiteral("/dues.xlsx");
        QString fault;
        QCOMPARE(runReportCommandLine({QStringLiteral("orvanta"), QStringLiteral("--report"),
                                       QStringLiteral("dues.rpt"), QStringLiteral("--xlsx"), out},
                                      m_db->connection(),
                                      m_db->folder() + QStringLiteral("/layouts"),
                                      QStringLiteral("S"), &fault),
                 0);
        QString error;
        const auto sheet = XlsxReader::read(out, &error);
        QVERIFY2(sheet, qPrintable(error));
        // Not one cell may be written as a formula, including the '=' name.
        QCOMPARE(sheet->formulas, 0);
        const int e1 = rowOf(*sheet, QStringLiteral("E1"));
        // Heading rows come first, so the first student can never be at row 0.
        QVERIFY(e1 > 0);
        QVERIFY(sheet->cell(e1, 3).kind == SheetCell::Kind::Number);
        QCOMPARE(sheet->cell(e1, 3).number, 1250.0);
        QVERIFY(sheet->cell(e1, 2).kind == SheetCell::Kind::Date);
        QCOMPARE(sheet->cell(e1, 2).date, QDate(2016, 4, 1));
        // Rows are sorted by enrolment number, so E2 is the row right after E1.
        QVERIFY(sheet->cell(e1 + 1, 1).kind == SheetCell::Kind::Text);
        QCOMPARE(sheet->cell(e1 + 1, 1).text, QStringLiteral("=SUM(A1)"));
        const int total = rowOf(*sheet, QStringLiteral("Total Due"));
        QCOMPARE(sheet->cell(total, 3).number, 2049.0);
    }

    // Uses the program's own studentlist.rpt from the shared layouts folder; the XLSX and CSV
    // exports of the same report must agree row for row.
    void studentsListFromTheCommandLine()
    {
        addDues();
        const QString xlsx = m_db->folder() + QStringLiteral("/students.xlsx");
        const QString csv = m_db->folder() + QStringLiteral("/students.csv");
        QCOMPARE(commandLine(QStringLiteral("studentlist.rpt"), QStringLiteral("--xlsx"), xlsx), 0);
        QCOMPARE(commandLine(QStringLiteral("studentlist.rpt"), QStringLiteral("--csv"), csv), 0);
        QString error;
        const auto sheet = XlsxReader::read(xlsx, &error);
        QVERIFY2(sheet, qPrintable(error));
        const auto table = CsvReader::readFile(csv, &error);
        QVERIFY2(table, qPrintable(error));
        const QStringList headings = {"S.No.", "Enrolment No.", "Name",    "Father's Name",
                                      "Class", "Birth Date",    "Address", "Phone"};
        const int heading = rowOf(*sheet, QStringLiteral("Enrolment No."));
        QCOMPARE(texts(*sheet, heading), headings);
        // The CSV rows line up index for index with the XLSX rows, so the heading row found in the
        // sheet is used for the CSV too.
        QCOMPARE(table->rows.at(heading), headings);
        // Sorted by name, "=SUM(A1)" comes before ASHA RAO.
        const int rohan = rowOf(*sheet, QStringLiteral("E2"));
        const int asha = rowOf(*sheet, QStringLiteral("E1"));
        QCOMPARE(asha, rohan + 1);
        // S.No. is 2 because the '=' name sorts first. The name joins first and last names, the
        // class joins class and section, and the address joins its line and city with ", ".
        const QStringList ashaRow = {
            "2",         "E1", "ASHA RAO", "RAVI RAO", "I-A", "01/04/2016", "12, MALL ROAD, SHIMLA",
            "9810000000"};
        QCOMPARE(texts(*sheet, asha), ashaRow);
        QCOMPARE(table->rows.at(asha), ashaRow);
        // The serial number is a Number and the birth date a Date, while the phone number stays
        // Text.
        QVERIFY(sheet->cell(asha, 0).kind == SheetCell::Kind::Number);
        QVERIFY(sheet->cell(asha, 5).kind == SheetCell::Kind::Date);
        QVERIFY(sheet->cell(asha, 7).kind == SheetCell::Kind::Text); // a phone stays text
        // A formula-looking name and father's name stay text; an address of two lines is one
        // field.
        QCOMPARE(sheet->cell(rohan, 2).text, QStringLiteral("=SUM(A1)"));
        QCOMPARE(sheet->cell(rohan, 3).text, QStringLiteral("-ROHAN"));
        // The CSV prefixes the '=' name and the '-' father's name with an apostrophe, while the
        // XLSX keeps them unchanged as text cells.
        QCOMPARE(table->rows.at(rohan).at(2), QStringLiteral("'=SUM(A1)"));
        QCOMPARE(table->rows.at(rohan).at(3), QStringLiteral("'-ROHAN"));
        // The embedded line break survives inside a single CSV field, so the row does not split.
        QCOMPARE(table->rows.at(rohan).at(6), QStringLiteral("FLAT 4\nNEAR TEMPLE"));
        // The class heading sits directly above the class's first student, and the total count
        // comes after the last student.
        QCOMPARE(rowOf(*sheet, QStringLiteral("Class : I-A")), rohan - 1);
        QVERIFY(rowOf(*sheet, QStringLiteral("Total students : 3")) > asha);
        // The CSV has exactly as many rows as the XLSX.
        QCOMPARE(table->rows.size(), sheet->rows.size());
    }

    // DIR and OUT are placeholders for the test's data folder and an XLSX path in it, filled in by
    // the test itself.
    void spreadsheetFaultsFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mustSay");
        // Two output options at once is a usage fault; a path in a missing folder, or a folder
        // itself, cannot be written; the database file must be refused as a target.
        QTest::newRow("two outputs")
            << QStringList{"--xlsx", "OUT", "--pdf", "DIR/x.pdf"} << "usage";
        QTest::newRow("missing folder")
            << QStringList{"--csv", "DIR/no/such/x.csv"} << "cannot be written";
        QTest::newRow("a folder") << QStringList{"--xlsx", "DIR"} << "cannot be written";
        QTest::newRow("the database") << QStringList{"--xlsx", "DIR/school.db"} << "database";
    }
    void spreadsheetFaultsFromTheCommandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mustSay);
        // On a server connection there is no database file in the folder to protect, so that row
        // is skipped.
        if (args.contains(QStringLiteral("DIR/school.db")) && TestDb::onServer())
            QSKIP("the data is on the server, not in a file of the data folder");
        const QString out = m_db->folder() + QStringLiteral("/out.xlsx");
        args.replaceInStrings(QStringLiteral("OUT"), out);
        args.replaceInStrings(QStringLiteral("DIR"), m_db->folder());
        // The folder listing, hidden entries included, is taken before the run and compared after
        // it. A failing run must leave no file behind, not even a partial one.
        const QStringList before = QDir(m_db->folder()).entryList(QDir::AllEntries | QDir::Hidden);
        QString fault;
        const int rc = runReportCommandLine(
            QStringList{QStringLiteral("orvanta"), QStringLiteral("--report"),
                        QStringLiteral("rooms.rpt")} +
                args,
            m_db->connection(), TestDb::layoutsFolder(), QStringLiteral("S"), &fault);
        // Every case must fail with a nonzero code and a message containing the expected words.
        QVERIFY(rc != 0);
        QVERIFY2(fault.contains(mustSay), qPrintable(fault));
        QCOMPARE(QDir(m_db->folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }
};

QTEST_MAIN(TestReportSheets)
#include "tst_reportsheets.moc"
