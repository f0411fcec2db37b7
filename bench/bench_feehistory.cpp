// The fee deposit history of a session with 20,000 receipts (5,000 students, one receipt in 40
// cancelled) printed to PDF through the program's own layout and selection, on SQLite or on a
// PostgreSQL server (ORVANTA_BENCH_SERVER): the whole session, and one month for 50 students.
#include "BenchSupport.h"

#include "core/Database.h"
#include "fees/FeeHistory.h"
#include "reportengine/ReportEngine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace
{

// Receipt i is numbered i + 1, so the receipt numbers run from 1 to 20,000 without gaps; with the
// 5,000 students the header names, each student gets four receipts.
constexpr int receiptCount = 20000;

// Writes every receipt in one transaction through one prepared insert. It returns false if the
// transaction cannot start, the insert cannot be prepared, or any row fails; only a failed row
// rolls back.
bool receipts(QSqlDatabase db, const SyntheticSchool::Shape& shape,
              const SyntheticSchool::School& school)
{
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    if (!SyntheticSchool::detail::prepare(
            q, "insert into feemast (receiptno, year, receiptdt, session, breakupid, enrolno, "
               "total, bybank, chqno, bank, latefee, class, cancelled) "
               "values (?, 2002, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        return false;
    // One student in five (student % 5 == 0) carries the benchmark's own session in his enrolment
    // number, and the rest carry this earlier one. For example, student 0 gets shape.session +
    // "/0001" and student 7 gets "2001-2002/0008".
    const QString previous = QStringLiteral("2001-2002");
    for (int i = 0; i < receiptCount; ++i) {
        // Receipts cycle through the students, so receipts 1, 5001, 10001 and 15001 all go to
        // student 0 when there are 5,000 students.
        const int student = i % school.students;
        const QString enrolNo = QStringLiteral("%1/%2")
                                    .arg(student % 5 == 0 ? shape.session : previous)
                                    .arg(student + 1, 4, 10, QLatin1Char('0'));
        // Every seventh receipt is by bank and takes cheque number 100000 + i and a bank name; the
        // others bind empty QVariants for both.
        const bool bank = i % 7 == 0;
        // The installment is (i / students) % 12, so with 5,000 students receipts 1 to 5,000 use
        // breakupIds[0] and the last 5,000 use breakupIds[3]. The dates spread over 330 days from
        // 1 April 2002. The late fee is 20 when i % 9 == 0, and every fortieth receipt is
        // cancelled, starting with receipt 1.
        if (!SyntheticSchool::detail::run(
                q, {i + 1, QDate(2002, 4, 1).addDays(i % 330).toString(Qt::ISODate), shape.session,
                    school.breakupIds.at((i / school.students) % 12), enrolNo, 1000 + i % 900,
                    bank ? 1 : 0, bank ? QVariant(100000 + i) : QVariant(),
                    bank ? QVariant(QStringLiteral("STATE BANK")) : QVariant(), i % 9 ? 0 : 20,
                    QStringLiteral("VI-A"),
                    i % 40 == 0 ? QStringLiteral("Y") : QStringLiteral("N")})) {
            // Rolling back keeps a failed row from leaving part of the receipts committed.
            db.rollback();
            return false;
        }
    }
    // The commit's own result is returned, so a failed commit also counts as failure.
    return db.commit();
}

// The printout as the screen hands it over, timed against a plain read of its rows.
bool measure(QSqlDatabase db, const FeeHistory::Choice& choice, const QString& what,
             const QString& pdf, QTextStream& out)
{
    // The request is built from what FeeHistory::printout chooses: the layout file resolved in the
    // bench layouts folder, its title and selection, and the School and period formulas.
    // timeReport returns nothing on failure, and the row shows the PDF size in whole kilobytes.
    const auto printout = FeeHistory::printout(choice);
    ReportRequest request;
    request.layoutFile = QDir(Bench::layoutsFolder()).filePath(printout->file);
    request.title = printout->title;
    request.selection = printout->selection;
    request.formulas = {{QStringLiteral("School"), QStringLiteral("Kavro Public School")},
                        {QStringLiteral("period"), printout->periodFormula}};
    const auto timing = Bench::timeReport(db, request, pdf, out);
    if (!timing)
        return false;
    out << Bench::tableRow(QStringLiteral("%1, %2 receipts (%3 KB)")
                               .arg(what)
                               .arg(timing->rows)
                               .arg(QFileInfo(pdf).size() / 1024),
                           *timing, Bench::printoutGoal(timing->rows))
        << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    QSqlDatabase db = Database::connection();
    const SyntheticSchool::Shape shape;
    const auto school = Bench::buildSchool(shape);
    if (!school || !receipts(db, shape, *school)) {
        out << "cannot generate the school" << Qt::endl;
        return 1;
    }
    QStringList fifty;
    // The numbers run 2001-2002/0007, 0012 … 0252 (i * 5 + 2). Each one minus one is 1 mod 5, so
    // each belongs to a student whom the receipt loop gave the earlier session prefix.
    for (int i = 1; i <= 50; ++i)
        fifty << QStringLiteral("2001-2002/%1").arg(i * 5 + 2, 4, 10, QLatin1Char('0'));
    // The second measure runs only if the first succeeds. Its choice narrows the history to June
    // 2002 and to the fifty enrolment numbers.
    const bool ok =
        measure(db, {shape.session, false, {}, {}, {}}, QStringLiteral("Fee history, the session"),
                workspace.filePath(QStringLiteral("session.pdf")), out) &&
        measure(db, {shape.session, true, QDate(2002, 6, 1), QDate(2002, 6, 30), fifty},
                QStringLiteral("Fee history, one month of 50 students"),
                workspace.filePath(QStringLiteral("month.pdf")), out);
    // When ORVANTA_BENCH_KEEP is set, the session PDF is copied to that path whether or not the
    // measures succeeded.
    if (!qEnvironmentVariableIsEmpty("ORVANTA_BENCH_KEEP"))
        QFile::copy(workspace.filePath(QStringLiteral("session.pdf")),
                    qEnvironmentVariable("ORVANTA_BENCH_KEEP"));
    return ok ? 0 : 1;
}
