// Renders a 5,000-row list and a 20,000-receipt history of a synthetic school to PDF and prints
// the seconds next to the warm time of the same select read on its own.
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
        q.addBindValue(QString::fromLatin1(classes[i / 5]));
        q.addBindValue(QString(QChar(u'A' + i % 5)));
        q.addBindValue(i / 5 + 1);
        if (!q.exec())
            return false;
    }
    q.prepare(QStringLiteral(
        "insert into studentmaster (enrolno, session, currentsession, classid, fname, lname, "
        "fathername, enrolled) values (?,?,?,?,?,?,?,'Y')"));
    for (int i = 0; i < studentCount; ++i) {
        q.addBindValue(QStringLiteral("2002-2003/%1").arg(i + 1, 4, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("2002-2003"));
        q.addBindValue(QStringLiteral("2002-2003"));
        q.addBindValue(i % classCount + 1);
        q.addBindValue(QString::fromLatin1(first[i % 10]));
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

// The report to PDF, timed, next to its raw select; false when it fails.
bool measure(QSqlDatabase db, const QString& layout, int rows, const QString& what,
             const QString& pdf, QTextStream& out)
{
    ReportRequest request;
    request.layoutFile = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(layout);
    request.formulas = {{QStringLiteral("School"), QStringLiteral("Kavro Public School")}};
    const auto timing = Bench::timeReport(db, request, pdf, out);
    if (!timing)
        return false;
    if (timing->rows != rows) {
        out << "the select read the wrong rows" << Qt::endl;
        return false;
    }
    out << what << ": " << Bench::versusSelect(*timing) << Qt::endl;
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
    const QString engine = Bench::engine();
    if (!measure(db, QStringLiteral("bench_students.rpt"), studentCount,
                 QStringLiteral("5,000-student list (%1)").arg(engine),
                 workspace.filePath(QStringLiteral("list.pdf")), out) ||
        !measure(db, QStringLiteral("bench_feehistory.rpt"), receiptCount,
                 QStringLiteral("20,000 receipts joined to 5,000 students (%1)").arg(engine),
                 workspace.filePath(QStringLiteral("history.pdf")), out))
        return 1;
    return 0;
}
