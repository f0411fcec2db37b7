// The students' list of a synthetic school of 5,000 students to PDF, next to the warm time of
// the same select read on its own. With --shots DIR, a school of 300 students instead, and
// every class and student printout written to DIR as PDF for looking at.
#include "SyntheticSchool.h"

#include "core/Database.h"
#include "reportengine/ReportEngine.h"
#include "reports/ClassReports.h"
#include "reports/HouseWiseReport.h"
#include "reports/StudentListReport.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

namespace
{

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
    if (!q.exec(QStringLiteral("insert into libdtl (libname, city) values ('KAVRO PUBLIC "
                               "SCHOOL', 'JAIPUR')")))
        return false;
    for (const char* h : houses)
        if (!q.exec(QStringLiteral("insert into house (house) values ('%1')").arg(h)))
            return false;
    QStringList enrolnos;
    if (!q.exec(QStringLiteral("select enrolno, pickuppoint from studentmaster order by enrolno")))
        return false;
    QList<bool> rides;
    while (q.next()) {
        enrolnos << q.value(0).toString();
        rides << (q.value(1).toInt() > 0);
    }
    if (!db.transaction())
        return false;
    q.prepare(QStringLiteral(
        "update studentmaster set fname = ?, lname = ?, sex = ?, fathername = ?, mothername = ?, "
        "foccupation = ?, moccupation = ?, fphone = ?, mphone = ?, permaddress1 = ?, permcity = "
        "'JAIPUR', permstate = 'RAJASTHAN', curraddress1 = ?, currcity = ?, currstate = ?, "
        "dob = ?, house = ?, route = ? where enrolno = ?"));
    for (int i = 0; i < enrolnos.size(); ++i) {
        const QString lname = QString::fromLatin1(last[(i / 7) % 15]);
        const bool girl = (i / 2 + i / 5) % 2 == 0;
        const QString address =
            QStringLiteral("%1, %2").arg(10 + i % 190).arg(QString::fromLatin1(streets[i % 6]));
        // Every ninth family gives a separate address to write to, a long one.
        const bool current = i % 9 == 0;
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
        for (int v = 0; v < values.size(); ++v)
            q.bindValue(v, values.at(v));
        if (!q.exec())
            return false;
    }
    return db.commit();
}

ReportRequest requestOf(const ReportPrintout& p, const QString& layouts)
{
    ReportRequest request;
    request.layoutFile = QDir(layouts).filePath(p.file);
    request.title = p.title;
    request.selection = p.selection;
    request.formulas = {{QStringLiteral("School"), School}};
    for (const ReportFormula& f : p.formulas) {
        while (request.formulas.size() <= f.index)
            request.formulas.append(FormulaAssignment{});
        request.formulas[f.index] = {f.name, f.value};
    }
    request.sortFields = p.sortFields;
    return request;
}

// The same select on its own, read warm: the second of two runs.
double rawSeconds(QSqlDatabase db, const SqlText& statement, int* rows)
{
    double seconds = -1;
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(statement.sql);
        for (const QVariant& v : statement.values)
            q.addBindValue(v);
        q.exec();
        *rows = 0;
        while (q.next()) {
            for (int c = 0; c < q.record().count(); ++c)
                q.value(c);
            ++*rows;
        }
        seconds = timer.nsecsElapsed() / 1e9;
    }
    return seconds;
}

QString layoutsFolder()
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../layouts"));
}

int writeShots(QSqlDatabase db, const QString& folder, QTextStream& out)
{
    using StudentListReport::Type;
    const auto list = [](Type type, const QString& cls, const QString& sortOn, bool ascending) {
        StudentListReport::Choice c;
        c.type = type;
        c.cls = cls;
        c.sortOn = sortOn;
        c.ascending = ascending;
        return StudentListReport::printout(c);
    };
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
    for (const auto& [name, p] : printouts) {
        const QString pdf = QDir(folder).filePath(name + QStringLiteral(".pdf"));
        const QString error = ReportEngine::renderPdf(requestOf(p, layoutsFolder()), db, pdf);
        if (!error.isEmpty()) {
            out << name << ": " << error << Qt::endl;
            return 1;
        }
        out << pdf << Qt::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const qsizetype shotsAt = args.indexOf(QStringLiteral("--shots"));
    const QString shots = shotsAt > 0 ? args.value(shotsAt + 1) : QString();
    QTemporaryDir dir;
    // ORVANTA_BENCH_SERVER: an empty server database instead of a file.
    const QString server = qEnvironmentVariable("ORVANTA_BENCH_SERVER");
    if (const auto why =
            server.isEmpty() ? Database::open(dir.path()) : Database::openServer(server)) {
        out << "cannot create the database: " << *why << Qt::endl;
        return 1;
    }
    QSqlDatabase db = Database::connection();
    SyntheticSchool::Shape shape;
    if (!shots.isEmpty()) {
        shape.students = 300;
        shape.classSections = 30;
    }
    SyntheticSchool::School school;
    if (!SyntheticSchool::build(db, shape, &school) || !fillParticulars(db)) {
        out << "cannot generate the school" << Qt::endl;
        return 1;
    }
    if (!shots.isEmpty())
        return writeShots(db, shots, out);

    StudentListReport::Choice choice; // every class, by name, as the screen opens
    const ReportRequest request = requestOf(StudentListReport::printout(choice), layoutsFolder());
    QString error;
    const auto statement = ReportEngine::statement(request, db, &error);
    if (!statement) {
        out << error << Qt::endl;
        return 1;
    }
    if (qEnvironmentVariableIsSet("ORVANTA_BENCH_SHOW_SQL"))
        out << statement->sql << Qt::endl;
    int rows = 0;
    const double raw = rawSeconds(db, *statement, &rows);
    QElapsedTimer timer;
    timer.start();
    error = ReportEngine::renderPdf(request, db, dir.filePath(QStringLiteral("list.pdf")));
    const double total = timer.nsecsElapsed() / 1e9;
    if (!error.isEmpty() || rows != shape.students) {
        out << (error.isEmpty() ? QStringLiteral("the select read %1 rows").arg(rows) : error)
            << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Students' list (studentlist.rpt), %1 students (%2): raw select %3 s "
                          "(warm), report to PDF %4 s, %5 times the select")
               .arg(rows)
               .arg(server.isEmpty() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"))
               .arg(raw, 0, 'f', 3)
               .arg(total, 0, 'f', 3)
               .arg(total / raw, 0, 'f', 1)
        << Qt::endl;
    db = QSqlDatabase();
    Database::close();
    return 0;
}
