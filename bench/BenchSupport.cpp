#include "BenchSupport.h"

#include "core/Database.h"
#include "reportengine/ReportEngine.h"
#include "reports/ReportPrintout.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <cstdio>

namespace Bench
{

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString server()
{
    return qEnvironmentVariable("ORVANTA_BENCH_SERVER");
}

QString engine()
{
    return server().isEmpty() ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

qint64 count(const QString& sql)
{
    QSqlQuery q(Database::connection());
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

Workspace::Workspace(Engines engines)
{
    const QString conninfo = engines == Engines::Both ? server() : QString();
    const auto why =
        conninfo.isEmpty() ? Database::open(m_dir.path()) : Database::openServer(conninfo);
    if (why)
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(*why));
    m_ok = !why;
}

Workspace::~Workspace()
{
    Database::close();
}

std::optional<SyntheticSchool::School> buildSchool(const SyntheticSchool::Shape& shape)
{
    SyntheticSchool::School school;
    if (!SyntheticSchool::build(Database::connection(), shape, &school))
        return std::nullopt;
    return school;
}

QString shotsFolder(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--shots"));
    return at > 0 ? arguments.value(at + 1) : QString();
}

SyntheticSchool::Shape shotsShape()
{
    SyntheticSchool::Shape shape;
    shape.students = 300;
    shape.classSections = 30;
    return shape;
}

QString layoutsFolder()
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../layouts"));
}

ReportRequest requestOf(const ReportPrintout& printout)
{
    ReportRequest request;
    request.layoutFile = QDir(layoutsFolder()).filePath(printout.file);
    request.title = printout.title;
    request.selection = printout.selection;
    request.formulas = {{QStringLiteral("School"), QStringLiteral("KAVRO PUBLIC SCHOOL")}};
    for (const ReportFormula& f : printout.formulas) {
        while (request.formulas.size() <= f.index)
            request.formulas.append(FormulaAssignment{});
        request.formulas[f.index] = {f.name, f.value};
    }
    request.sortFields = printout.sortFields;
    return request;
}

int writePdfs(QSqlDatabase db, const QList<QPair<QString, ReportPrintout>>& printouts,
              const QString& folder, QTextStream& out)
{
    for (const auto& [name, printout] : printouts) {
        const QString pdf = QDir(folder).filePath(name + QStringLiteral(".pdf"));
        const QString error = ReportEngine::renderPdf(requestOf(printout), db, pdf);
        if (!error.isEmpty()) {
            out << name << ": " << error << Qt::endl;
            return 1;
        }
        out << pdf << Qt::endl;
    }
    return 0;
}

namespace
{

// Seconds of the second of two runs of the select, every value read.
double warmSelect(QSqlDatabase db, const SqlText& statement, int* rows)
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

} // namespace

std::optional<ReportTiming> timeReport(QSqlDatabase db, const ReportRequest& request,
                                       const QString& pdf, QTextStream& out)
{
    QString error;
    const auto statement = ReportEngine::statement(request, db, &error);
    if (!statement) {
        out << error << Qt::endl;
        return std::nullopt;
    }
    if (qEnvironmentVariableIsSet("ORVANTA_BENCH_SHOW_SQL"))
        out << statement->sql << Qt::endl;
    ReportTiming timing;
    timing.select = warmSelect(db, *statement, &timing.rows);
    QElapsedTimer timer;
    timer.start();
    error = ReportEngine::renderPdf(request, db, pdf);
    timing.report = timer.nsecsElapsed() / 1e9;
    if (!error.isEmpty()) {
        out << error << Qt::endl;
        return std::nullopt;
    }
    return timing;
}

QString versusSelect(const ReportTiming& timing)
{
    return QStringLiteral("raw select %1 s (warm), report to PDF %2 s, %3 times the select")
        .arg(timing.select, 0, 'f', 3)
        .arg(timing.report, 0, 'f', 3)
        .arg(timing.report / timing.select, 0, 'f', 1);
}

} // namespace Bench
