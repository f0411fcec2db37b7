// Renders a 5,000-row list and a 20,000-receipt history of a synthetic school to PDF and prints
// the seconds next to the warm time of the same select read on its own.
#include "core/Database.h"
#include "reportengine/ReportEngine.h"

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

// The same select on its own, read warm: the second of two runs.
double rawSeconds(QSqlDatabase db, const SqlText& statement, int expectedRows)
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
        int rows = 0;
        while (q.next()) {
            for (int c = 0; c < q.record().count(); ++c)
                q.value(c);
            ++rows;
        }
        seconds = rows == expectedRows ? timer.nsecsElapsed() / 1e9 : -1;
    }
    return seconds;
}

// The report to PDF, timed, next to its raw select; false when it fails.
bool measure(QSqlDatabase db, const QString& layout, int rows, const QString& what,
             const QString& pdf, QTextStream& out)
{
    ReportRequest request;
    request.layoutFile = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(layout);
    request.formulas = {{QStringLiteral("School"), QStringLiteral("Kavro Public School")}};
    QString error;
    const auto statement = ReportEngine::statement(request, db, &error);
    if (!statement) {
        out << error << Qt::endl;
        return false;
    }
    const double raw = rawSeconds(db, *statement, rows);
    QElapsedTimer timer;
    timer.start();
    error = ReportEngine::renderPdf(request, db, pdf);
    const double total = timer.nsecsElapsed() / 1e9;
    if (!error.isEmpty() || raw < 0) {
        out << (error.isEmpty() ? QStringLiteral("the select read the wrong rows") : error)
            << Qt::endl;
        return false;
    }
    out << QStringLiteral("%1: raw select %2 s (warm), report to PDF %3 s, %4 times the select")
               .arg(what)
               .arg(raw, 0, 'f', 3)
               .arg(total, 0, 'f', 3)
               .arg(total / raw, 0, 'f', 1)
        << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    // ORVANTA_BENCH_SERVER: an empty server database instead of a file.
    const QString server = qEnvironmentVariable("ORVANTA_BENCH_SERVER");
    if (const auto why =
            server.isEmpty() ? Database::open(dir.path()) : Database::openServer(server)) {
        out << "cannot create the database: " << *why << Qt::endl;
        return 1;
    }
    QSqlDatabase db = Database::connection();
    if (!generateSchool(db)) {
        out << "cannot generate the school" << Qt::endl;
        return 1;
    }

    if (!generateReceipts(db)) {
        out << "cannot generate the receipts" << Qt::endl;
        return 1;
    }
    const QString engine =
        server.isEmpty() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    if (!measure(db, QStringLiteral("bench_students.rpt"), studentCount,
                 QStringLiteral("5,000-student list (%1)").arg(engine),
                 dir.filePath(QStringLiteral("list.pdf")), out) ||
        !measure(db, QStringLiteral("bench_feehistory.rpt"), receiptCount,
                 QStringLiteral("20,000 receipts joined to 5,000 students (%1)").arg(engine),
                 dir.filePath(QStringLiteral("history.pdf")), out))
        return 1;
    db = QSqlDatabase();
    Database::close();
    return 0;
}
