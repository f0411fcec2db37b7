// The students' list of a synthetic school of 5,000 students to PDF, next to the time of a plain
// read of the rows it prints. With --shots DIR, a school of 300 students instead, and
// every class and student printout written to DIR as PDF for looking at.
#include "BenchSupport.h"

#include "core/Database.h"
#include "reportengine/ReportEngine.h"
#include "reports/ClassReports.h"
#include "reports/HouseWiseReport.h"
#include "reports/StudentListReport.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTextStream>

namespace
{

// The school name shown in the house-wise printout of the shots.
const QString School = QStringLiteral("KAVRO PUBLIC SCHOOL");

// Names, parents, addresses, houses and routes for the synthetic students.
bool fillParticulars(QSqlDatabase db)
{
    static const char* const first[] = {"ASHA",  "RAVI",  "MEENA",  "JOHN",   "ZARA", "ARJUN",
                                        "PRIYA", "KABIR", "KAVITA", "SURESH", "NEHA", "ROHAN",
                                        "FARAH", "DEV",   "ISHITA", "MANOJ",  "SARA", "VIKRAM"};
    static const char* const last[] = {"SHARMA", "D'SOUZA", "KUMARI", "KHAN",  "VERMA",
                                       "MEHTA",  "JOSHI",   "SINGH",  "IYER",  "BANERJEE",
                                       "GUPTA",  "NAIR",    "RAO",    "PINTO", "CHATTERJEE"};
    static const char* const fathers[] = {"RAJESH", "PETER", "SALIM",  "KARAN",  "ANIL",
                                          "SUNIL",  "MOHAN", "JOSEPH", "HARISH", "VINOD"};
    static const char* const mothers[] = {"SUNITA", "MARY", "AYESHA", "POOJA", "REKHA", "ANITA"};
    static const char* const jobs[] = {"SERVICE", "BUSINESS", "DOCTOR",
                                       "TEACHER", "ENGINEER", "ADVOCATE"};
    static const char* const streets[] = {"GANDHI NAGAR", "CIVIL LINES",    "MALVIYA NAGAR",
                                          "RAJA PARK",    "VAISHALI NAGAR", "C-SCHEME"};
    static const char* const houses[] = {"RED", "BLUE", "GREEN", "YELLOW"};
    QSqlQuery q(db);
    // The school row and the four houses are written outside the transaction that the student
    // updates use below.
    if (!q.exec(QStringLiteral("insert into libdtl (libname, city) values ('KAVRO PUBLIC "
                               "SCHOOL', 'JAIPUR')")))
        return false;
    for (const char* h : houses)
        if (!q.exec(QStringLiteral("insert into house (house) values ('%1')").arg(h)))
            return false;
    QStringList enrolnos;
    // The enrolnos and the pickup points are read in one ordered pass, so rides.at(i) belongs to
    // enrolnos.at(i). A student rides when pickuppoint is above 0.
    if (!q.exec(QStringLiteral("select enrolno, pickuppoint from studentmaster order by enrolno")))
        return false;
    QList<bool> rides;
    while (q.next()) {
        enrolnos << q.value(0).toString();
        rides << (q.value(1).toInt() > 0);
    }
    // All the per-student updates commit together; the first failed update returns false before
    // the commit.
    if (!db.transaction())
        return false;
    q.prepare(QStringLiteral(
        "update studentmaster set fname = ?, lname = ?, sex = ?, fathername = ?, mothername = ?, "
        "foccupation = ?, moccupation = ?, fphone = ?, mphone = ?, permaddress1 = ?, permcity = "
        "'JAIPUR', permstate = 'RAJASTHAN', curraddress1 = ?, currcity = ?, currstate = ?, "
        "dob = ?, house = ?, route = ? where enrolno = ?"));
    for (int i = 0; i < enrolnos.size(); ++i) {
        // The last name changes every 7 students and cycles through the 15 names. The parents
        // share the student's last name.
        const QString lname = QString::fromLatin1(last[(i / 7) % 15]);
        // The sex follows the parity of i / 2 + i / 5: i = 0 gives F, while i = 2 gives 1 and i =
        // 5 gives 3, so both are M.
        const bool girl = (i / 2 + i / 5) % 2 == 0;
        // The house number runs from 10 to 199 and the street cycles through six names: i = 3
        // gives "13, RAJA PARK".
        const QString address =
            QStringLiteral("%1, %2").arg(10 + i % 190).arg(QString::fromLatin1(streets[i % 6]));
        // Every ninth family gives a separate address to write to, a long one.
        const bool current = i % 9 == 0;
        // The 17 values follow the order of the 17 placeholders, with enrolno last for the where
        // clause. The mother's phone is empty for every fifth student and the house for every
        // seventeenth. Only riders get a route, R1 to R6. The birth date cycles its fields, so i =
        // 13 gives 1991-02-14.
        const QVariantList values = {
            QString::fromLatin1(first[i % 18]),
            lname,
            girl ? "F" : "M",
            QStringLiteral("MR. %1 %2").arg(QString::fromLatin1(fathers[i % 10]), lname),
            QStringLiteral("MRS. %1 %2").arg(QString::fromLatin1(mothers[i % 6]), lname),
            QString::fromLatin1(jobs[i % 6]),
            QString::fromLatin1(jobs[(i + 3) % 6]),
            QStringLiteral("98290%1").arg(10000 + i),
            i % 5 == 0 ? QString() : QStringLiteral("0141-2%1").arg(100000 + i),
            address,
            current ? QStringLiteral("FLAT %1, SECOND FLOOR, GANGA APARTMENTS, NEAR THE OLD "
                                     "WATER TANK, SECTOR %2")
                          .arg(1 + i % 40)
                          .arg(1 + i % 9)
                    : QString(),
            current ? QStringLiteral("NEW DELHI") : QString(),
            current ? QStringLiteral("DELHI") : QString(),
            QDate(1990 + i % 12, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate),
            i % 17 == 0 ? QString() : QString::fromLatin1(houses[i % 4]),
            rides.at(i) ? QStringLiteral("R%1").arg(1 + i % 6) : QString(),
            enrolnos.at(i)};
        // Binds by position from 0 to 16, replacing the previous student's values on the one
        // prepared update.
        for (int v = 0; v < values.size(); ++v)
            q.bindValue(v, values.at(v));
        if (!q.exec())
            return false;
    }
    return db.commit();
}

int writeShots(QSqlDatabase db, const QString& folder, QTextStream& out)
{
    using StudentListReport::Type;
    // Builds a students' list printout from the report type, class, sort column and direction; the
    // other Choice fields keep their defaults.
    const auto list = [](Type type, const QString& cls, const QString& sortOn, bool ascending) {
        StudentListReport::Choice c;
        c.type = type;
        c.cls = cls;
        c.sortOn = sortOn;
        c.ascending = ascending;
        return StudentListReport::printout(c);
    };
    // Each name is paired with its printout; Bench::writePdfs receives the pairs together with the
    // output folder.
    const QList<QPair<QString, ReportPrintout>> printouts = {
        {"classroute", *ClassReports::printout({"CLASS-WISE", {}, "All", "All"})},
        {"classstrength", *ClassReports::printout({"CLASSSTRENGTH", "2002-2003", "All", "All"})},
        {"studentlist", list(Type::Detail, "All", "Name", true)},
        {"studentlist-enrolno-desc", list(Type::Detail, "VI", "Enrolment No.", false)},
        {"parentdetail", *ClassReports::printout({"PARENT DETAIL", {}, "VI", "All"})},
        {"fatherlabel", list(Type::FatherLabels, "All", {}, true)},
        {"stulabel1", list(Type::StudentLabels, "All", {}, true)},
        {"housewisestudent", HouseWiseReport::printout({"2002-2003", "All", "All", "All"}, School)},
        {"studentlist-empty", list(Type::Detail, "XIV", "Name", true)},
    };
    // The result of writing the PDFs becomes the program's exit code.
    return Bench::writePdfs(db, printouts, folder, out);
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // Empty when --shots is absent; that choice decides the school's shape and whether any timing
    // runs at all.
    const QString shots = Bench::shotsFolder(app.arguments());
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    QSqlDatabase db = Database::connection();
    // The default shape is the 5,000-student school; the shots use Bench::shotsShape instead.
    const SyntheticSchool::Shape shape =
        shots.isEmpty() ? SyntheticSchool::Shape{} : Bench::shotsShape();
    // The particulars are filled only after the school has been built, since they update the
    // students the school created.
    if (!Bench::buildSchool(shape) || !fillParticulars(db)) {
        out << "cannot generate the school" << Qt::endl;
        return 1;
    }
    if (!shots.isEmpty())
        return writeShots(db, shots, out);

    // A default Choice is used as-is, so the timed printout is the list the screen opens with.
    StudentListReport::Choice choice; // every class, by name, as the screen opens
    const auto timing = Bench::timeReport(db, Bench::requestOf(StudentListReport::printout(choice)),
                                          workspace.filePath(QStringLiteral("list.pdf")), out);
    if (!timing)
        return 1;
    // The printed rows must equal the students built, which confirms the default choice reads
    // every student.
    if (timing->rows != shape.students) {
        out << QStringLiteral("the select read %1 rows").arg(timing->rows) << Qt::endl;
        return 1;
    }
    out << Bench::tableRow(QStringLiteral("Students' list, %1 students").arg(timing->rows), *timing,
                           Bench::printoutGoal(timing->rows))
        << Qt::endl;
    return 0;
}
