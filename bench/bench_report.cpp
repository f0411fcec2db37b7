// Renders the students' list of 5,000 and the fee history of 20,000 receipts of a bare synthetic
// school (names, classes and receipts only) to PDF, next to a plain read of their rows.
#include "BenchSupport.h"

#include "core/Database.h"
#include "reportengine/ReportEngine.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

namespace
{

// 100 class-sections come from 20 class names with 5 sections each, and the 5,000 students spread
// across them.
constexpr int studentCount = 5000;
constexpr int classCount = 100;

bool generateSchool(QSqlDatabase db)
{
    static const char* const classes[] = {"NUR", "LKG",  "UKG", "I",    "II",  "III", "IV",
                                          "V",   "VI",   "VII", "VIII", "IX",  "X",   "XI",
                                          "XII", "XIII", "XIV", "XV",   "XVI", "XVII"};
    static const char* const first[] = {"ASHA",  "RAVI",  "MEENA",  "JOHN",   "ZARA",
                                        "ARJUN", "PRIYA", "KAVITA", "SURESH", "NEHA"};
    static const char* const last[] = {"SHARMA", "D'SOUZA", "KUMARI", "KHAN",
                                       "VERMA",  "MEENA",   "JOSHI",  "SINGH"};
    QString error;
    Database::begin(db, &error);
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "insert into classsection (classid, class, section, sortorder) values (?,?,?,?)"));
    for (int i = 0; i < classCount; ++i) {
        q.addBindValue(i + 1);
        // Section i uses class name i / 5 and section letter i % 5, so index 7 gives class LKG,
        // section C and sortorder 2. The index i / 5 stays within the 20 names because i < 100.
        q.addBindValue(QString::fromLatin1(classes[i / 5]));
        q.addBindValue(QString(QChar(u'A' + i % 5)));
        q.addBindValue(i / 5 + 1);
        if (!q.exec())
            return false;
    }
    q.prepare(QStringLiteral(
        "insert into studentmaster (enrolno, session, currentsession, classid, fname, lname, "
        "fathername, enrolled) values (?,?,?,?,?,?,?,'Y')"));
    // Student i goes to class i % 100 + 1, which puts 50 students in each class. Enrolment numbers
    // run from 0001 to 5000 and match the numbers the receipts use.
    for (int i = 0; i < studentCount; ++i) {
        q.addBindValue(QStringLiteral("2002-2003/%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("2002-2003"));
        q.addBindValue(QStringLiteral("2002-2003"));
        q.addBindValue(i % classCount + 1);
        q.addBindValue(QString::fromLatin1(first[i % 10]));
        // The index is appended to the last name, which keeps names distinct: i = 23 gives
        // KUMARI23.
        q.addBindValue(QString::fromLatin1(last[(i / 10) % 8]) + QString::number(i));
        q.addBindValue(QStringLiteral("MR. ") + QString::fromLatin1(last[i % 8]));
        if (!q.exec())
            return false;
    }
    return Database::commit(db, &error);
}

constexpr int receiptCount = 20000;

bool generateReceipts(QSqlDatabase db)
{
    QString error;
    Database::begin(db, &error);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into feemast (receiptno, year, receiptdt, session, enrolno, "
                             "total, cancelled) values (?,2002,?,'2002-2003',?,?,'N')"));
    // The receipt dates cycle over 300 days from 2002-04-01, and i % 5000 gives each student 4
    // receipts. Totals run from 1000 to 1899.
    for (int i = 0; i < receiptCount; ++i) {
        q.addBindValue(i + 1);
        q.addBindValue(QDate(2002, 4, 1).addDays(i % 300).toString(Qt::ISODate));
        q.addBindValue(
            QStringLiteral("2002-2003/%1").arg(i % studentCount + 1, 4, 10, QLatin1Char('0')));
        q.addBindValue(1000 + i % 900);
        if (!q.exec())
            return false;
    }
    return Database::commit(db, &error);
}

// The report to PDF, timed against a plain read of its rows; false when it fails.
bool measure(QSqlDatabase db, const QString& layout, int rows, const QString& what,
             const QString& pdf, QTextStream& out)
{
    ReportRequest request;
    request.layoutFile = QDir(Bench::layoutsFolder()).filePath(layout);
    request.formulas = {{QStringLiteral("School"), QStringLiteral("Kavro Public School")}};
    const auto timing = Bench::timeReport(db, request, pdf, out);
    if (!timing)
        return false;
    // The row count of the plain read must equal the generated count (5,000 students or 20,000
    // receipts); otherwise the timing is refused.
    if (timing->rows != rows) {
        out << "the select read the wrong rows" << Qt::endl;
        return false;
    }
    // The goal for the table row is scaled by the number of rows the printout reads.
    out << Bench::tableRow(what, *timing, Bench::printoutGoal(rows)) << Qt::endl;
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
    if (!generateSchool(db)) {
        out << "cannot generate the school" << Qt::endl;
        return 1;
    }

    if (!generateReceipts(db)) {
        out << "cannot generate the receipts" << Qt::endl;
        return 1;
    }
    // Because of ||, the fee history is measured only after the students' list has succeeded.
    if (!measure(db, QStringLiteral("studentlist.rpt"), studentCount,
                 QStringLiteral("Students' list of a bare school, 5,000 students"),
                 workspace.filePath(QStringLiteral("list.pdf")), out) ||
        !measure(db, QStringLiteral("feehistory.rpt"), receiptCount,
                 QStringLiteral("Fee history of a bare school, 20,000 receipts"),
                 workspace.filePath(QStringLiteral("history.pdf")), out))
        return 1;
    return 0;
}
