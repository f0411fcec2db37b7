// Imports 5,000 students from an XLSX file into a school with 100 class-sections, 20 stoppages
// and 15 heads in 12 installments, of which the first 4 were already generated for the whole
// session (so each student is given his dues of them), and prints the seconds of reading the
// file, checking its rows and admitting them. ORVANTA_BENCH_SERVER: the same on a PostgreSQL
// server.
#include "BenchSupport.h"

#include "core/Database.h"
#include "sheets/SheetFile.h"
#include "students/StudentImport.h"

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>

namespace
{

// The number of data rows in the sheet, apart from the heading row.
constexpr int Students = 5000;
// The number of leading installments logged as generated for the whole session, so every admitted
// student must also be given his dues of them.
constexpr int GeneratedInstallments = 4;

// Builds a heading row and 5,000 student rows. Classes are dealt round-robin, so 100
// class-sections get 50 students each. Even-numbered students ride, with pickup 1 + i % stoppages
// and drop 1 + (i / 3) % stoppages; for example, i = 4 with 20 stoppages gives STOP 5 and STOP 2.
// Odd-numbered students leave both cells empty.
Sheet studentsSheet(const SyntheticSchool::Shape& shape, const QStringList& classes)
{
    Sheet sheet;
    QList<SheetCell> headings;
    for (const char* h : {"First Name", "Last Name", "Sex", "Date of Birth", "Class",
                          "Father's Name", "Mother's Name", "Father's Phone", "Address", "City",
                          "Religion", "Nationality", "Lives With", "Pickup Point", "Drop Point"})
        headings << SheetCell::ofText(QString::fromLatin1(h));
    sheet.rows << headings;
    for (int i = 0; i < Students; ++i) {
        const bool rides = i % 2 == 0;
        const auto stop = [&](int n) {
            return rides ? SheetCell::ofText(QStringLiteral("STOP %1").arg(1 + n % shape.stoppages))
                         : SheetCell();
        };
        sheet.rows << QList<SheetCell>{
            SheetCell::ofText(QStringLiteral("CHILD%1").arg(i)),
            SheetCell::ofText(QStringLiteral("SURNAME%1").arg(i % 97)),
            SheetCell::ofText(i % 2 ? QStringLiteral("MALE") : QStringLiteral("FEMALE")),
            SheetCell::ofDate(QDate(1992, 1, 1).addDays(i % 2500)),
            SheetCell::ofText(classes.at(i % classes.size())),
            SheetCell::ofText(QStringLiteral("FATHER %1").arg(i)),
            SheetCell::ofText(QStringLiteral("MOTHER %1").arg(i)),
            SheetCell::ofText(QStringLiteral("98%1").arg(10000000 + i)),
            SheetCell::ofText(QStringLiteral("%1, GANDHI NAGAR").arg(i)),
            SheetCell::ofText(QStringLiteral("JAIPUR")),
            SheetCell::ofText(QStringLiteral("HINDU")),
            SheetCell::ofText(QStringLiteral("INDIAN")),
            SheetCell::ofText(QStringLiteral("PARENTS")),
            stop(i),
            stop(i / 3)};
    }
    return sheet;
}

// Class names are made in the same "class-section" form that the sheet's Class column uses,
// ordered by classid.
QStringList classTexts()
{
    QStringList out;
    QSqlQuery q(Database::connection());
    q.exec(QStringLiteral("select class || '-' || section from classsection order by classid"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Writes one log row per installment, with an empty enrolno, for the first four breakupIds. It
// returns false on the first failed insert.
bool generatedForEverybody(const SyntheticSchool::School& school, const QString& session)
{
    QSqlQuery q(Database::connection());
    q.prepare(QStringLiteral("insert into duegenlog (session, breakupid, gendate, duedate, "
                             "enrolno) values (?, ?, '2002-04-01', '2002-04-10', '')"));
    for (int b = 0; b < GeneratedInstallments; ++b) {
        q.addBindValue(session);
        q.addBindValue(school.breakupIds.at(b));
        if (!q.exec())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    SyntheticSchool::Shape shape;
    // The school starts with no students; all of them come from the file.
    shape.students = 0; // a new school: its students come from the file
    const auto school = Bench::buildSchool(shape);
    if (!school || !generatedForEverybody(*school, shape.session))
        return 1;
    const QString file = workspace.filePath(QStringLiteral("students.xlsx"));
    const QString written =
        SheetFile::write(studentsSheet(shape, classTexts()), SheetFile::Format::Xlsx, file);
    // SheetFile::write returns an error text, and an empty text means the file was written.
    if (!written.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(written));
        return 1;
    }
    const StudentImport::Options options{shape.session, QStringLiteral("01/07/2002"), QString()};

    // One clock covers the whole import. The readings taken after reading and after checking split
    // it into three phases, printed as differences.
    const Bench::Clock clock;
    QString fault;
    const auto sheet = SheetFile::read(file, &fault);
    if (!sheet) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        return 1;
    }
    const double read = clock.seconds();
    // The layout is taken from the file's own heading row against the import's fields. If any row
    // has a refusal, the run stops and names that row's line.
    const auto rows = StudentImport::check(
        *sheet, SheetImport::layoutOf(*sheet, StudentImport::kind().fields), options);
    if (!rows) {
        std::fprintf(stderr, "%s\n", qPrintable(rows.refusal().message));
        return 1;
    }
    for (const StudentImport::Row& r : *rows) {
        if (!r.refusals.isEmpty()) {
            std::fprintf(stderr, "row %d: %s\n", r.line, qPrintable(r.refusals.join("; ")));
            return 1;
        }
    }
    const double checked = clock.seconds();
    // The stored value is the count of admitted students, which the report prints as the number
    // imported.
    const auto stored = StudentImport::admit(*rows, options, QStringLiteral("students.xlsx"));
    if (!stored) {
        std::fprintf(stderr, "%s\n", qPrintable(stored.refusal().message));
        return 1;
    }
    const double seconds = clock.seconds();
    const double cpuSeconds = clock.cpuSeconds();

    std::printf("%s\n",
                qPrintable(Bench::server().isEmpty() ? QStringLiteral("SQLite file")
                                                     : QStringLiteral("PostgreSQL server")));
    std::printf("importing %d students from XLSX (%d class-sections, %d heads, %d of %d "
                "installments generated for the session): %.3f s elapsed, %.3f s processor "
                "(file read %.3f s, rows checked %.3f s, admitted %.3f s)\n",
                *stored, shape.classSections, shape.heads, GeneratedInstallments,
                shape.installments, seconds, cpuSeconds, read, checked - read, seconds - checked);
    // The count of dues afterwards shows what admission gave the students for the four
    // installments logged as generated.
    std::printf("afterwards: %lld students placed, %lld dues\n",
                Bench::count(QStringLiteral("select count(*) from studentdetail")),
                Bench::count(QStringLiteral("select count(*) from duemast")));
    return 0;
}
