/*
 * Runs teacher and stoppage spreadsheets through the import path end to end. Rows are written to a
 * temporary CSV or XLSX file, read back with SheetFile, matched to columns with
 * SheetImport::layoutOf, checked row by row and then stored. Each data set runs once per format,
 * so typed workbook cells and all-text CSV cells must give the same refusals and the same stored
 * rows. After storing, the tests compare every row of the table and the audit log entry, which
 * appears only when the whole file was accepted.
 */
#include "TestDb.h"

#include "core/AuditLog.h"
#include "core/DateText.h"
#include "core/DbRows.h"
#include "masters/StoppageImport.h"
#include "masters/TeacherImport.h"
#include "masters/Teachers.h"
#include "masters/Transport.h"
#include "sheets/SheetFile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Teachers and stoppages taken in from spreadsheets: a file with faults shows every row's
// refusals and writes nothing; a sound one is stored whole, as the masters store them.
class TestMasterImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void teachersFile_data();
    void teachersFile();
    void stoppagesFile_data();
    void stoppagesFile();
};

namespace
{

using Rows = QList<QStringList>;
// A fixed day, passed as the current date to check and store, so the future join date among the
// bad rows is refused on any run.
const QDate Today(2026, 6, 1);

// The rows as a workbook holds them: dates as dates and whole numbers as numbers, so the
// import reads typed cells; a CSV keeps every cell a text.
Sheet sheetOf(const Rows& rows, SheetFile::Format format)
{
    // Only all-digit texts become numbers: 250 and 40000 do, while 12.50 and abc stay text.
    static const QRegularExpression whole(QStringLiteral("^\\d+$"));
    Sheet sheet;
    for (const QStringList& row : rows) {
        QList<SheetCell> cells;
        for (const QString& text : row) {
            const auto date = DateText::parseScreen(text);
            // The length check turns only dates written in full, dd/mm/yyyy, into typed date
            // cells; any other text stays text.
            if (format == SheetFile::Format::Xlsx && date && text.size() == 10)
                cells << SheetCell::ofDate(*date);
            else if (format == SheetFile::Format::Xlsx && whole.match(text).hasMatch())
                cells << SheetCell::ofNumber(text.toDouble());
            else
                cells << SheetCell::ofText(text);
        }
        sheet.rows << cells;
    }
    return sheet;
}

// The rows written to a file of the format and read back as the import screen reads them.
std::optional<Sheet> throughFile(const QTemporaryDir& dir, const QString& name, const Rows& rows,
                                 SheetFile::Format format)
{
    const QString path =
        dir.filePath(name + (format == SheetFile::Format::Xlsx ? ".xlsx" : ".csv"));
    // write returns a fault text that is empty on success. Any fault yields no sheet, and the
    // caller's QVERIFY then fails.
    if (!SheetFile::write(sheetOf(rows, format), format, path).isEmpty())
        return std::nullopt;
    // The read fault text is not looked at; a failed read gives an empty optional, just as a
    // failed write does.
    QString fault;
    return SheetFile::read(path, &fault);
}

// Each row's first refusal ("" for none).
template <typename Row> QStringList firstRefusals(const QList<Row>& rows)
{
    // QList::value(0) gives an empty text for a row without refusals.
    QStringList out;
    for (const Row& r : rows)
        out << r.refusals.value(0);
    return out;
}

// Each expected text is the start of the refusal shown ("" for none).
void compareRefusals(const QStringList& shown, const QStringList& expected)
{
    // QCOMPARE returns from this helper on a size mismatch, before at(i) could run past the end of
    // the shorter list.
    QCOMPARE(shown.size(), expected.size());
    // The failure text names the row index, counted among the checked rows, and the refusal
    // actually shown.
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(expected.at(i).isEmpty() ? shown.at(i).isEmpty()
                                          : shown.at(i).startsWith(expected.at(i)),
                 qPrintable(QStringLiteral("row %1: %2").arg(i).arg(shown.at(i))));
}

// Returns the details text of each audit entry of the given kind. An unreadable log gives an empty
// list, which the tests then treat as no entry.
QStringList auditDetails(const QString& kind)
{
    const auto rows = AuditLog::rows({QDate(), QDate(), QString(), kind});
    QStringList out;
    if (rows)
        for (const AuditLog::Row& r : *rows)
            out << r.entry.details;
    return out;
}

// Ten headings, in the column order of the teacher rows below.
const QStringList TeacherHeadings{
    "Teacher Name",   "Gender",           "Date of Birth", "Date of Join", "Marital Status",
    "Husband's Name", "Date of Marriage", "State",         "Blood Group",  "Designation"};

// Every teacher as "id | name | gender | born | joined | status | married on | husband | state |
// blood group | still working".
QStringList teachers()
{
    const auto rows = Db::rows(
        "select uniqueid, teachername, gender, dob, doj, maritalstatus, dom, husbandname, state, "
        "bloodgroup, stillworking from teachers order by uniqueid",
        {}, [](const Recordset& r) {
            QStringList cells;
            // Columns 3, 4 and 6 are dob, doj and dom, turned back into dd/mm/yyyy screen text;
            // the other columns are compared as stored.
            for (int c = 0; c < 11; ++c)
                cells << ((c == 3 || c == 4 || c == 6) ? DateText::storedToScreen(r.value(c))
                                                       : r.value(c).toString());
            return cells.join(" | ");
        });
    // A failed query becomes a one-item list holding its message, so the comparison fails and
    // shows it.
    return rows ? *rows : QStringList{rows.refusal().message};
}

} // namespace

void TestMasterImport::initTestCase()
{
    // The matches a user chose live in the settings: the tests' own, in a folder of their own.
    TestDb::useOwnSettings();
    // Settings are kept under the organization name, so this keeps the tests' settings apart.
    QCoreApplication::setOrganizationName("orvanta-tests");
}

// For the bad rows, the title above the headings is skipped and the heading row is not a data row,
// so the 13 refusals line up with the 13 rows after the headings. Row numbers in messages count
// sheet rows from 1, title included: the first teacher, ravi kumar, is row 3. Ravi  Kumar, with
// the same birth date, is refused as its double, so names match regardless of case and inner
// spaces. ASHA VERMA matches the teacher saved beforehand, AV-01.
void TestMasterImport::teachersFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<QStringList>("stored"); // every teacher after the import

    const QString existing =
        "AV-01 | Asha Verma | Female | 09/05/1980 | 01/07/2005 | Single |  |  |  |  | Y";
    const Rows bad{
        {"A title row over the headings"},
        TeacherHeadings,
        {"ravi kumar", "M", "01/01/1975", "01/07/2000", "", "", "", "", "", "PGT"},
        {"", "F", "01/01/1975", "01/07/2000", "", "", "", "", "", ""},
        {"Mohan Lal", "X", "01/01/1975", "01/07/2000", "", "", "", "", "", ""},
        {"Mohan Das", "M", "31/02/1975", "01/07/2000", "", "", "", "", "", ""},
        {"Mohan Rao", "M", "01/01/2024", "01/07/2024", "", "", "", "", "", ""},
        {"Mohan Sen", "M", "01/01/1975", "01/07/2027", "", "", "", "", "", ""},
        {"Mohan Roy", "M", "01/01/1975", "", "", "", "", "", "", ""},
        {"Gita Rani", "F", "01/01/1975", "01/07/2000", "Single", "", "01/01/2001", "", "", ""},
        {"Gita Devi", "F", "01/01/1975", "01/07/2000", "Married", "", "01/01/1970", "", "", ""},
        {"Gita Bose", "F", "01/01/1975", "01/07/2000", "", "Amit Bose", "", "", "", ""},
        {"Ravi Shah", "M", "01/01/1975", "01/07/2000", "Widowed", "", "", "Atlantis", "C+", ""},
        {"ASHA VERMA", "F", "09/05/1980", "01/07/2000", "", "", "", "", "", ""},
        {"Ravi  Kumar", "M", "01/01/1975", "01/07/2001", "", "", "", "", "", ""},
    };
    const QStringList badRefusals{"",
                                  "Enter Teacher Name",
                                  "Gender should be Female or Male",
                                  "Date of Birth 31/02/1975 is no date",
                                  "Teacher must have been born",
                                  "Date of Join should not be more than current Date",
                                  "Enter the Date of Join.",
                                  "A Date of Marriage is kept only for the married.",
                                  "Date of marriage can not be less than date of birth",
                                  "A Husband's Name is kept only for a married woman.",
                                  "Marital Status should be Married or Single, not Widowed.",
                                  "The school has this teacher already (AV-01)",
                                  "The same teacher (name and date of birth) is on row 3."};
    // Accepted values are stored normalised: name words capitalised, m to Male, a blank status to
    // Single, married to Married, the state capitalised and the blood group in upper case. The
    // three new teachers share the initials R and K and get RK-01, RK-02 and RK-03 in row order.
    // The designation column is not among the columns compared.
    const Rows good{
        TeacherHeadings,
        {"ram kumar", "m", "15/08/1970", "01/04/1995", "", "", "", "rajasthan", "b+", "TGT"},
        {"Rita Kaur", "Female", "02/10/1982", "01/07/2010", "married", "Harpreet Singh",
         "20/11/2008", "Punjab", "O-", "PRT"},
        {"Ravi Kumar", "M", "01/01/1975", "01/07/2000", "", "", "", "", "", ""},
    };
    const QStringList stored{
        existing,
        "RK-01 | Ram Kumar | Male | 15/08/1970 | 01/04/1995 | Single |  |  | Rajasthan | B+ | Y",
        "RK-02 | Rita Kaur | Female | 02/10/1982 | 01/07/2010 | Married | 20/11/2008 | "
        "Harpreet Singh | Punjab | O- | Y",
        "RK-03 | Ravi Kumar | Male | 01/01/1975 | 01/07/2000 | Single |  |  |  |  | Y"};
    // Each set runs once per format; the format travels as an int column and is cast back in the
    // test.
    for (const auto format : {SheetFile::Format::Csv, SheetFile::Format::Xlsx}) {
        const char* kind = format == SheetFile::Format::Csv ? "csv" : "xlsx";
        QTest::addRow("bad rows, %s", kind)
            << int(format) << bad << badRefusals << QStringList{existing};
        QTest::addRow("good rows, %s", kind)
            << int(format) << good << QStringList{"", "", ""} << stored;
    }
}

void TestMasterImport::teachersFile()
{
    QFETCH(int, format);
    QFETCH(Rows, rows);
    QFETCH(QStringList, refusals);
    QFETCH(QStringList, stored);
    TestDb db;
    // Asha Verma is saved through Teachers::save first, so both sets meet an existing teacher.
    Teachers::Teacher asha;
    asha.name = "Asha Verma";
    asha.gender = "Female";
    asha.maritalStatus = "Single";
    asha.dob = QDate(1980, 5, 9);
    asha.doj = QDate(2005, 7, 1);
    QVERIFY(Teachers::save(asha, true).ok());
    QTemporaryDir dir;
    const auto sheet = throughFile(dir, "teachers", rows, SheetFile::Format(format));
    QVERIFY(sheet);

    const auto checked =
        TeacherImport::check(*sheet, SheetImport::layoutOf(*sheet, TeacherImport::kind()), Today);
    // check succeeds as a whole even when rows are refused; the refusals are carried per row.
    QVERIFY(checked.ok());
    compareRefusals(firstRefusals(*checked), refusals);
    // store is called on refused rows too, and must then fail and write nothing, leaving only
    // AV-01. The audit names the file given here, teachers.xlsx, whatever format was read.
    const auto done = TeacherImport::store(*checked, "teachers.xlsx", Today);
    // Any non-empty expected refusal marks the set as refused.
    const bool refused = std::ranges::any_of(refusals, [](auto& r) { return !r.isEmpty(); });
    QCOMPARE(done.ok(), !refused);
    QCOMPARE(teachers(), stored);
    QCOMPARE(auditDetails(AuditLog::Kind::TeachersImported),
             refused ? QStringList() : QStringList{"3 teacher(s) from teachers.xlsx"});
}

void TestMasterImport::stoppagesFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<QStringList>("stored"); // every stoppage after the import

    // The heading row comes first, so row 2 is CIVIL LINES, and civil lines is refused as its
    // double. A blank name, a comma in the name, and a fee of abc, 40000, 12.50 or blank are all
    // refused. " mall  road " matches the stoppage saved beforehand, which is stored as MALL ROAD.
    // CIVIL LINES itself passes, since 250 lies within 0 to 32767.
    const Rows bad{
        {"Stoppage", "Fee"},      {"CIVIL LINES", "250"}, {"", "100"},
        {"STATION, EAST", "100"}, {"BUS STAND", "abc"},   {"BUS STAND 2", "40000"},
        {"BUS STAND 3", "12.50"}, {"BUS STAND 4", ""},    {" mall  road ", "300"},
        {"civil lines", "260"},
    };
    const QStringList badRefusals{"",
                                  "Enter The Stoppage",
                                  "A stoppage name cannot contain a comma",
                                  "Enter Fee between 0 to 32767",
                                  "Enter Fee between 0 to 32767",
                                  "Enter Fee between 0 to 32767",
                                  "Enter Fee between 0 to 32767",
                                  "The school has the stoppage MALL ROAD already.",
                                  "The stoppage CIVIL LINES is on row 2 too."};
    // Headings of another name, and a column not taken.
    const Rows good{
        {"Stoppages of the school"},
        {"Location", "Remarks", "Transport Fee"},
        {"civil lines", "near the park", "250"},
        {"  Station   Road ", "", "0"},
    };
    // Stoppage numbers continue after the existing 1. Names are stored trimmed, simplified and in
    // upper case, and a fee of 0 is accepted.
    const QStringList stored{"1 | MALL ROAD | 100", "2 | CIVIL LINES | 250",
                             "3 | STATION ROAD | 0"};
    for (const auto format : {SheetFile::Format::Csv, SheetFile::Format::Xlsx}) {
        const char* kind = format == SheetFile::Format::Csv ? "csv" : "xlsx";
        QTest::addRow("bad rows, %s", kind)
            << int(format) << bad << badRefusals << QStringList{"1 | MALL ROAD | 100"};
        QTest::addRow("good rows, %s", kind)
            << int(format) << good << QStringList{"", ""} << stored;
    }
}

void TestMasterImport::stoppagesFile()
{
    QFETCH(int, format);
    QFETCH(Rows, rows);
    QFETCH(QStringList, refusals);
    QFETCH(QStringList, stored);
    TestDb db;
    // Mall Road is saved first and takes number 1, so the imported stoppages start at 2.
    QVERIFY(Transport::saveStoppage("Mall Road", "100", std::nullopt).ok());
    QTemporaryDir dir;
    const auto sheet = throughFile(dir, "stoppages", rows, SheetFile::Format(format));
    QVERIFY(sheet);

    const auto checked =
        StoppageImport::check(*sheet, SheetImport::layoutOf(*sheet, StoppageImport::kind()));
    QVERIFY(checked.ok());
    compareRefusals(firstRefusals(*checked), refusals);
    // As with the teachers, store must fail and write nothing when any row was refused. The audit
    // names stoppages.csv whatever format was read.
    const auto done = StoppageImport::store(*checked, "stoppages.csv");
    const bool refused = std::ranges::any_of(refusals, [](auto& r) { return !r.isEmpty(); });
    QCOMPARE(done.ok(), !refused);
    // Listed by number, each shown as number | name | fee to compare with the expected lines.
    const auto all = Transport::stoppages(Transport::StoppageOrder::ByNumber);
    QVERIFY(all.ok());
    QStringList shown;
    for (const Transport::Stoppage& s : *all)
        shown << QStringLiteral("%1 | %2 | %3").arg(s.number).arg(s.name).arg(s.fee);
    QCOMPARE(shown, stored);
    QCOMPARE(auditDetails(AuditLog::Kind::StoppagesImported),
             refused ? QStringList() : QStringList{"2 stoppage(s) from stoppages.csv"});
}

// QTEST_GUILESS_MAIN runs without a GUI application, since no widget is built here.
QTEST_GUILESS_MAIN(TestMasterImport)
#include "tst_masterimport.moc"
