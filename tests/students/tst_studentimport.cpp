/*
 * Tests StudentImport, which reads a spreadsheet with SheetFile and matches its headings to
 * student fields with SheetImport::layoutOf. StudentImport::check then checks every row, and
 * StudentImport::admit stores them. check returns one Row per student with its form, its file line
 * and its refusals. admit refuses the whole file at the first refused row, and a callback that
 * stops it leaves nothing stored. Otherwise admit stores each student with an enrolment number, a
 * class placement, dues and an audit entry. Each test writes or renders a file into a temporary
 * folder and compares the stored tables with what the file held.
 */
#include "Builders.h"
#include "TestDb.h"

#include "core/DateText.h"
#include "core/DbRows.h"
#include "fees/Dues.h"
#include "reportengine/ReportEngine.h"
#include "sheets/CsvWriter.h"
#include "sheets/SheetFile.h"
#include "students/Admissions.h"
#include "students/Registrations.h"
#include "students/StudentImport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Students taken in from spreadsheets: the students' list exported and read back into another
// school, files with faults shown row by row with nothing written, and the numbers, places and
// dues an import gives.
class TestStudentImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exportedListComesBackIntoANewSchool_data();
    void exportedListComesBackIntoANewSchool();
    void badRowsAreAllShownAndNothingIsWritten();
    void quotedCommasAndLineBreaksComeInWhole();
    void numbersFollowTheHighestAndDuesAreAnAdmissions();
    void stoppedImportLeavesNothing();
};

namespace
{

// Imports and admissions all go into this session, whose text prefixes the enrolment numbers.
const QString Session = QStringLiteral("2003-2004");

// Session, joining date and a sex used where the file gives none; by default no sex is given.
StudentImport::Options options(const QString& sex = {})
{
    return {Session, QStringLiteral("01/07/2003"), sex};
}

// Uses the layout SheetImport works out from the sheet's headings. A read failure becomes a
// refusal titled Error, carrying the reader's fault text for why to show.
Result<QList<StudentImport::Row>> checkFile(const QString& path,
                                            const StudentImport::Options& o = options())
{
    QString fault;
    const auto sheet = SheetFile::read(path, &fault);
    if (!sheet)
        return Refusal{QString(), fault, QStringLiteral("Error")};
    return StudentImport::check(*sheet, SheetImport::layoutOf(*sheet, StudentImport::kind()), o);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An admission of the form as the admission screen stores it, changed as given.
QString admitted(int classId, const std::function<void(Admissions::Form&)>& change)
{
    // An admission needs a registration first, saved on 10 June; if that fails, the empty number
    // returned makes the caller's check fail.
    const auto reg = Registrations::save(Builders::registrationForm(Session), QDate(2003, 6, 10));
    if (!reg)
        return {};
    Admissions::Form f = Builders::admissionForm(reg->registrationNo, classId);
    change(f);
    // Gives the new enrolment number, or an empty string when the admission is refused.
    const auto enrol = Admissions::admit(f, Session);
    return enrol ? *enrol : QString();
}

// Every student as "enrolment number | name | father | birth date | class".
QStringList students()
{
    // The joins leave out any student without a placement, and the birth date is turned into ISO
    // text so lists from two databases compare as plain strings.
    const auto rows = Db::rows(
        "select s.enrolno, s.fname, s.lname, s.fathername, s.dob, c.class, c.section "
        "from studentmaster s join studentdetail d on d.enrolno = s.enrolno "
        "join classsection c on c.classid = d.classid order by s.enrolno",
        {}, [](const Recordset& r) {
            return QStringList{
                r.value(0).toString(), r.value(1).toString() + u'/' + r.value(2).toString(),
                r.value(3).toString(),
                DateText::fromStored(r.value(4)).value_or(QDate()).toString(Qt::ISODate),
                r.value(5).toString() + u'-' + r.value(6).toString()}
                .join(" | ");
        });
    // A failed query gives its message as the only entry, which no expected list matches.
    return rows ? *rows : QStringList{rows.refusal().message};
}

// The refusal's message, for a failed check to say; empty when it went through.
template <typename T> const char* why(const Result<T>& result)
{
    // The text lives in a static buffer so the pointer stays valid after return for QVERIFY2; each
    // call overwrites it.
    static QByteArray text;
    text = result ? QByteArray() : result.refusal().message.toUtf8();
    return text.constData();
}

// A CSV line of texts, as the program writes them.
QString line(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out << CsvWriter::field(SheetCell::ofText(f));
    return out.join(u',');
}

} // namespace

void TestStudentImport::initTestCase()
{
    // The matches a user chose live in the settings: the tests' own, in a folder of their own.
    TestDb::useOwnSettings();
    QCoreApplication::setOrganizationName("orvanta-tests");
}

void TestStudentImport::exportedListComesBackIntoANewSchool_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("xlsx") << int(SheetFile::Format::Xlsx);
    QTest::newRow("csv") << int(SheetFile::Format::Csv);
}

void TestStudentImport::exportedListComesBackIntoANewSchool()
{
    QFETCH(int, format);
    QTemporaryDir dir;
    const QString file =
        dir.filePath(format == int(SheetFile::Format::Xlsx) ? "list.xlsx" : "list.csv");
    QStringList before;
    {
        TestDb school;
        const int ia = Builders::classSection("I", "A");
        const int iib = Builders::classSection("II", "B");
        QVERIFY(!admitted(ia, [](auto&) {}).isEmpty());
        // This form tests a space in a first name, apostrophes, 29 February of a leap year and a
        // comma in the address.
        QVERIFY(!admitted(iib, [&](Admissions::Form& f) {
                     f.classText = "II-B";
                     f.firstName = "MARY ANN";
                     f.lastName = "D'SOUZA";
                     f.fatherName = "PETER D'SOUZA";
                     f.dob = "29/02/1996";
                     f.permAddress = "FLAT 4, MALL ROAD";
                 }).isEmpty());
        QVERIFY(!admitted(ia, [](Admissions::Form& f) {
                     f.firstName = "KABIR";
                     f.lastName = "KHAN";
                     f.fatherName = "-SALIM KHAN"; // a spreadsheet would take it for a formula
                 }).isEmpty());
        before = students();
        ReportRequest list;
        list.layoutFile = TestDb::layoutsFolder() + "studentlist.rpt";
        // Only enrolled students go into the rendered list.
        list.selection = "{studentmaster.enrolled} = 'Y'";
        list.formulas = {{"School", "KAVRO PUBLIC SCHOOL"}};
        const QString fault =
            ReportEngine::renderSheet(list, school.connection(), SheetFile::Format(format), file);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    TestDb school;
    // Made in reverse order, the classes get other ids, so the import must match class-sections by
    // their text.
    Builders::classSection("II", "B"); // other ids than in the first school
    Builders::classSection("I", "A");
    // The list carries neither sex nor date of admission: those come from the blanks' values.
    const auto rows = checkFile(file, options("FEMALE"));
    QVERIFY2(rows, why(rows));
    QCOMPARE(rows->size(), 3);
    for (const auto& r : *rows)
        QVERIFY2(r.refusals.isEmpty(), qPrintable(r.refusals.join("; ")));
    // Returns how many were stored; the source name given here appears in the audit entry as "from
    // list".
    const auto stored = StudentImport::admit(*rows, options("FEMALE"), "list");
    QVERIFY2(stored, why(stored));
    QCOMPARE(*stored, 3);
    // Numbers, names, fathers, birth dates and classes match the first school, so the enrolment
    // numbers in the file are kept.
    QCOMPARE(students(), before);
    QCOMPARE(
        school.value("select details from auditlog where kind = 'STUDENTS IMPORTED'").toString(),
        QString("3 student(s) from list"));
    // The next proposed number follows the three imported ones.
    QCOMPARE(*Admissions::proposedEnrolNo(Session), QString("2003-2004/0004"));
}

void TestStudentImport::badRowsAreAllShownAndNothingIsWritten()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    Builders::exec(
        "insert into stoppagemaster (stoppageno, location, fee) values (1, 'CHOWK', 100)");
    const QString inSchool = admitted(cls, [](auto&) {}); // ASHA VERMA, RAJ VERMA, 05/09/1996
    QCOMPARE(inSchool, QString("2003-2004/0001"));

    // The changes below index fields as 0 enrolment, 1 first name, 2 last name, 3 sex, 4 birth
    // date, 5 class, 6 father, 7 pickup point, 8 e-mail.
    const QStringList headings{"Enrolment No.", "First Name",    "Last Name",
                               "Sex",           "Date of Birth", "Class",
                               "Father's Name", "Pickup Point",  "E-mail"};
    // One faulty student: his place among the 100, the change to his fields and a part of the
    // refusal expected.
    struct Bad {
        int row; // of the 100 students
        std::function<void(QStringList&)> change;
        const char* said;
    };
    const QList<Bad> bad{
        {3, [](QStringList& r) { r[5] = "IX-Z"; }, "The school has no class-section IX-Z."},
        {11, [](QStringList& r) { r[4] = "45/01/1996"; }, "The Date should be between 1 to 31"},
        {20, [](QStringList& r) { r[6] = ""; }, "Please Enter the Father's Name"},
        {27, [](QStringList& r) { r[2] = ""; }, "Please Enter the Last Name"},
        {35, [](QStringList& r) { r[3] = "X"; }, "Sex should be FEMALE or MALE"},
        {48, [](QStringList& r) { r[1] = "KID1"; }, "is on row 4"},
        {56,
         [](QStringList& r) {
             // Row 56 takes the name and father of the student admitted above.
             r[1] = "ASHA";
             r[2] = "VERMA";
             r[6] = "RAJ VERMA";
         },
         "The school has this student already (2003-2004/0001)"},
        {63, [](QStringList& r) { r[0] = "2002-2003/0005"; }, "is not of the form 2003-2004/0001"},
        {77, [](QStringList& r) { r[0] = "2003-2004/0001"; }, "is a student's already"},
        {90, [](QStringList& r) { r[7] = "NOWHERE"; }, "The school has no stoppage NOWHERE."},
        {95, [](QStringList& r) { r[8] = "verma at home.example"; }, "is not an e-mail address"},
    };
    QStringList lines{"Kavro Public School", "Students to admit", line(headings)};
    for (int i = 1; i <= 100; ++i) {
        // Odd rows get FATHER i and even rows FATHER 1, so names alone tell even rows apart. Every
        // third row has the pickup point CHOWK, and row 2's e-mail has spaces to be trimmed.
        QStringList r{"",
                      QString("KID%1").arg(i),
                      "VERMA",
                      "F",
                      "05/09/1996",
                      "I-A",
                      QString("FATHER %1").arg(i % 2 ? i : 1),
                      i % 3 ? "" : "CHOWK",
                      i == 2 ? " kid2.verma@home.example " : ""};
        for (const Bad& b : bad)
            if (b.row == i)
                b.change(r);
        lines << line(r);
    }
    QTemporaryDir dir;
    writeFile(dir.filePath("students.csv"), lines.join("\r\n").toUtf8());

    const auto rows = checkFile(dir.filePath("students.csv"));
    QVERIFY2(rows, why(rows));
    QCOMPARE(rows->size(), 100);
    QStringList refused;
    for (const auto& r : *rows)
        if (!r.refusals.isEmpty())
            refused << QString("%1: %2").arg(r.line - 3).arg(r.refusals.join("; "));
    QCOMPARE(refused.size(), bad.size());
    QCOMPARE(rows->at(1).form.parentEmail, QString("kid2.verma@home.example"));
    for (int i = 0; i < bad.size(); ++i) {
        QVERIFY2(refused.at(i).startsWith(QString::number(bad.at(i).row) + ':'),
                 qPrintable(refused.at(i)));
        QVERIFY2(refused.at(i).contains(bad.at(i).said), qPrintable(refused.at(i)));
    }
    const auto stored = StudentImport::admit(*rows, options(), "students.csv");
    QVERIFY(!stored);
    QCOMPARE(stored.refusal().message.left(7), QString("Row 6: "));
    // Only the student admitted before the import remains.
    QCOMPARE(db.count("studentmaster"), 1);
    QCOMPARE(db.count("studentdetail"), 1);
    QCOMPARE(db.count("auditlog", "kind = 'STUDENTS IMPORTED'"), 0);
}

void TestStudentImport::quotedCommasAndLineBreaksComeInWhole()
{
    TestDb db;
    Builders::classSection("I", "A");
    // Semicolons, a byte order mark, and a heading the user matched by hand before.
    StudentImport::Layout matched;
    // Remembering this match beforehand makes the Papa heading map to the father's name.
    matched.headings = {"Papa"};
    matched.columnField = {"fathername"};
    SheetImport::remember(StudentImport::kind(), matched);
    // A semicolon separates the fields, and one quoted field holds a semicolon. The address holds
    // a comma, a CRLF and doubled quotes, and a single Name column holds both names.
    const QByteArray csv = "\xEF\xBB\xBF"
                           "Name;Papa;Class;Birth Date;Sex;Address\r\n"
                           "ASHA VERMA;\"VERMA; RAJ\";I-A;05/09/1996;F;\"12, MALL ROAD\r\nNEAR "
                           "\"\"OLD\"\" TEMPLE\"\r\n";
    QTemporaryDir dir;
    writeFile(dir.filePath("one.csv"), csv);
    const auto rows = checkFile(dir.filePath("one.csv"));
    QVERIFY2(rows, why(rows));
    QCOMPARE(rows->size(), 1);
    QVERIFY2(rows->first().refusals.isEmpty(), qPrintable(rows->first().refusals.join("; ")));
    QVERIFY(StudentImport::admit(*rows, options(), "one.csv"));
    // The quotes are removed, doubled quotes become one, and the line break inside the address is
    // kept as CRLF.
    QCOMPARE(db.value("select fathername from studentmaster").toString(), QString("VERMA; RAJ"));
    QCOMPARE(db.value("select permaddress1 from studentmaster").toString(),
             QString("12, MALL ROAD\r\nNEAR \"OLD\" TEMPLE"));
}

void TestStudentImport::numbersFollowTheHighestAndDuesAreAnAdmissions()
{
    TestDb db;
    const int cls = Builders::classSection("I", "A");
    // One installment of 500 + 50 = 550 for I-A.
    const auto april = Builders::feeStructure(Session, cls, "APRIL", "2003-04-10",
                                              {{"TUITION", 500}, {"LIBRARY", 50}});
    QVERIFY(!GenerateDues({Session, april.breakupId, ""}));
    // The log row records the installment as generated for the session, so later admissions owe it
    // too.
    db.exec("insert into duegenlog (session, breakupid, gendate, duedate, enrolno) "
            "values (?, ?, '2003-04-01', '2003-04-10', '')",
            {Session, april.breakupId});
    // The one student admitted through the form takes 0001.
    QCOMPARE(admitted(cls, [](auto&) {}), QString("2003-2004/0001"));

    QTemporaryDir dir;
    // MEENA's short number is stored as 2003-2004/0007. The rows without one then get numbers
    // after the highest, 0008 and 0009, not 0002. RAVI's ISO birth date and ZOYA's GIRL are
    // accepted too.
    writeFile(dir.filePath("three.csv"), "First Name,Last Name,Enrolment No.,Class,DOB,Sex,Father\n"
                                         "RAVI,RAO,,I-A,1997-01-31,M,HARI RAO\n"
                                         "MEENA,RAO,3-4/7,I-A,31/01/1996,F,HARI RAO\n"
                                         "ZOYA,KHAN,,I-A,01/01/1996,GIRL,SALIM KHAN\n");
    const auto rows = checkFile(dir.filePath("three.csv"));
    QVERIFY2(rows, why(rows));
    QVERIFY(StudentImport::admit(*rows, options(), "three.csv"));
    QCOMPARE(db.value("select enrolno from studentmaster where fname = 'RAVI'").toString(),
             QString("2003-2004/0008"));
    QCOMPARE(db.value("select enrolno from studentmaster where fname = 'MEENA'").toString(),
             QString("2003-2004/0007"));
    QCOMPARE(db.value("select enrolno from studentmaster where fname = 'ZOYA'").toString(),
             QString("2003-2004/0009"));
    QCOMPARE(db.value("select sex from studentmaster where fname = 'ZOYA'").toString(),
             QString("F"));
    // Placed in the class and owing the installment generated for the session, as admitted.
    QCOMPARE(db.count("studentdetail", "session = ? and classid = ?", {Session, cls}), 4);
    // Four students owe 550 each, 2200 in all, three of them through the import.
    QCOMPARE(
        db.value("select sum(total) from duemast where breakupid = ?", {april.breakupId}).toInt(),
        4 * 550);
    // Imported students are enrolled, with both the admission session and the current session set
    // to the import's.
    QCOMPARE(db.count("studentmaster", "session = ? and currentsession = ? and enrolled = 'Y'",
                      {Session, Session}),
             4);
}

void TestStudentImport::stoppedImportLeavesNothing()
{
    TestDb db;
    Builders::classSection("I", "A");
    QTemporaryDir dir;
    QStringList lines{"First Name,Last Name,Class,Date of Birth,Sex,Father's Name"};
    for (int i = 1; i <= 120; ++i)
        lines << QString("KID%1,RAO,I-A,05/09/1996,M,HARI RAO").arg(i);
    writeFile(dir.filePath("many.csv"), lines.join('\n').toUtf8());
    const auto rows = checkFile(dir.filePath("many.csv"));
    QVERIFY(rows);
    // Counts the callback's calls to show that progress was reported more than twice before the
    // stop.
    int calls = 0;
    // Cancel at the last moment before the commit.
    const auto stored =
        StudentImport::admit(*rows, options(), "many.csv", [&](int done, int total) {
            ++calls;
            return done < total;
        });
    QVERIFY(!stored);
    QCOMPARE(stored.refusal().message, QString("The import was stopped. No student was stored."));
    QVERIFY(calls > 2);
    QCOMPARE(db.count("studentmaster"), 0);
    QCOMPARE(db.count("studentdetail"), 0);
    // Nothing stays, not even the audit entry.
    QCOMPARE(db.count("auditlog"), 0);
}

QTEST_GUILESS_MAIN(TestStudentImport)
#include "tst_studentimport.moc"
