// Renders a 5,000-row list report of a synthetic school to PDF and prints the seconds next to
// the raw SQLite time of the same select.
#include "core/Database.h"
#include "reportengine/ReportEngine.h"

#include <QApplication>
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

double rawSeconds(QSqlDatabase db, const SqlText& statement)
{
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
    return rows == studentCount ? timer.nsecsElapsed() / 1e9 : -1;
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

    ReportRequest request;
    request.layoutFile =
        QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("bench_students.rpt"));
    request.formulas = {{QStringLiteral("School"), QStringLiteral("Kavro Public School")}};
    QString error;
    const auto statement = ReportEngine::statement(request, db, &error);
    if (!statement) {
        out << error << Qt::endl;
        return 1;
    }
    const double raw = rawSeconds(db, *statement);

    QElapsedTimer timer;
    timer.start();
    const ReportOutcome outcome = ReportEngine::render(request, db);
    const double pages = timer.nsecsElapsed() / 1e9;
    if (!outcome.ok()) {
        out << outcome.error << Qt::endl;
        return 1;
    }
    error = ReportEngine::renderPdf(request, db, dir.filePath(QStringLiteral("students.pdf")));
    const double total = timer.nsecsElapsed() / 1e9 - pages;
    if (!error.isEmpty()) {
        out << error << Qt::endl;
        return 1;
    }
    out << QStringLiteral("5,000-row report (%5): %1 pages; select %2 s (raw), page model %3 s, "
                          "to PDF %4 s (target < 2 s)")
               .arg(outcome.model->pages.size())
               .arg(raw, 0, 'f', 3)
               .arg(pages, 0, 'f', 3)
               .arg(total, 0, 'f', 3)
               .arg(server.isEmpty() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"))
        << Qt::endl;
    db = QSqlDatabase();
    Database::close();
    return total < 2.0 ? 0 : 2;
}
