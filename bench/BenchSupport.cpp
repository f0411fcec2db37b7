/*
 * Holds what the benchmark programs share: opening the database, writing the synthetic school,
 * turning a printout into a report request, and timing a report against a plain read of its own
 * select. timeReport asks the report engine for the select and warms the cache with one plainRead.
 * It then alternates plain reads and full renders and reduces each series to its median, which
 * Goal and tableRow judge and format. Every query runs on Database::connection() or on the
 * database handed in, so a Workspace must be open first.
 */
#include "BenchSupport.h"

#include "core/Database.h"
#include "reportengine/PagePainter.h"
#include "reportengine/ReportEngine.h"
#include "reports/ReportPrintout.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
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
    // SqliteOnly empties the connection string, so such a benchmark opens a file in the temporary
    // folder even when ORVANTA_BENCH_SERVER is set.
    const QString conninfo = engines == Engines::Both ? server() : QString();
    const auto why =
        conninfo.isEmpty() ? Database::open(m_dir.path()) : Database::openServer(conninfo);
    if (why)
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(*why));
    m_ok = !why;
}

Workspace::~Workspace()
{
    // The destructor body runs before m_dir is destroyed, so the database is closed before the
    // temporary folder and its SQLite file are removed.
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
    // Index 0 is not accepted, and a trailing --shots with nothing after it gives an empty folder,
    // since value() past the end returns an empty string.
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
    // __FILE__ is the path this file was compiled from, so the layouts are found in the source
    // tree, not beside the executable.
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
        // Slots are padded with empty assignments up to the formula's index. With only School at
        // slot 0, a formula at index 3 appends three empties and fills slot 3; a formula at index
        // 0 replaces School.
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

// A plain read of the select's rows: the column count read once, every value by index.
double plainRead(QSqlDatabase db, const SqlText& statement, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(statement.sql);
    for (const QVariant& v : statement.values)
        q.addBindValue(v);
    if (!q.exec())
        return -1;
    const int columns = q.record().count();
    *rows = 0;
    while (q.next()) {
        // Each value is fetched and discarded, so the time covers reading every field;
        // forward-only keeps rows from being cached for going back.
        for (int c = 0; c < columns; ++c)
            q.value(c);
        ++*rows;
    }
    return timer.nsecsElapsed() / 1e9;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    // Takes the upper middle for an even count, so 1, 2, 3, 4 gives 3; an empty list gives 0.
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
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
    // An unset or non-numeric value reads as 0. A set but unusable value therefore yields 1 run,
    // while an unset one is replaced by 3 below.
    timing.runs = std::max(1, qEnvironmentVariableIntValue("ORVANTA_BENCH_RUNS"));
    if (!qEnvironmentVariableIsSet("ORVANTA_BENCH_RUNS"))
        timing.runs = 3;
    // One read before the clock, so neither side pays for a cold cache.
    if (plainRead(db, *statement, &timing.rows) < 0) {
        out << "the select cannot be read" << Qt::endl;
        return std::nullopt;
    }
    QList<double> reads, reports, models, pdfs, readCpus, reportCpus;
    for (int run = 0; run < timing.runs; ++run) {
        Clock read;
        reads << plainRead(db, *statement, &timing.rows);
        readCpus << read.cpuSeconds();
        Clock report;
        // As ReportEngine::renderPdf does it, in its two steps.
        QElapsedTimer timer;
        timer.start();
        const ReportOutcome outcome = ReportEngine::render(request, db);
        // The page model's time is taken before writePdf; the PDF share is the total minus it, so
        // model plus pdf equals report within each run.
        const double model = timer.nsecsElapsed() / 1e9;
        error = outcome.ok() ? PagePainter::writePdf(*outcome.model, pdf) : outcome.error;
        reports << timer.nsecsElapsed() / 1e9;
        models << model;
        pdfs << reports.last() - model;
        reportCpus << report.cpuSeconds();
        if (!error.isEmpty()) {
            out << error << Qt::endl;
            return std::nullopt;
        }
    }
    timing.select = median(reads);
    timing.report = median(reports);
    timing.model = median(models);
    timing.pdf = median(pdfs);
    timing.selectCpu = median(readCpus);
    timing.reportCpu = median(reportCpus);
    return timing;
}

QString Goal::text() const
{
    return ratio > 0 ? QStringLiteral("<= %1x").arg(ratio) : QStringLiteral("< %1 s").arg(seconds);
}

bool Goal::met(const ReportTiming& timing) const
{
    // A ratio goal compares the report with this timing's own plain read; otherwise the report
    // must be strictly below a fixed number of seconds.
    return ratio > 0 ? timing.report <= ratio * timing.select : timing.report < seconds;
}

Goal printoutGoal(int rows)
{
    // Exactly 1,000 rows still gets the fixed 0.2 s goal; 1,001 rows gets ten times the plain
    // read.
    return rows > 1000 ? Goal{10, 0} : Goal{0, 0.2};
}

// The ratio column shows 0 when the plain read took no measurable time, instead of dividing by
// zero.
QString tableRow(const QString& task, const ReportTiming& timing, const Goal& goal)
{
    // On a busy machine the processor times tell the work apart from the waiting; on a server
    // they leave out the server's share of the plain read.
    return QStringLiteral("| %1 | %2 | %3 s | %4 s | %5x | %6 %7 | %8 + %9 s | %10 / %11 s |")
        .arg(task, engine())
        .arg(timing.report, 0, 'f', 3)
        .arg(timing.select, 0, 'f', 3)
        .arg(timing.select > 0 ? timing.report / timing.select : 0, 0, 'f', 1)
        .arg(goal.text(), goal.met(timing) ? QStringLiteral("met") : QStringLiteral("NOT MET"))
        .arg(timing.model, 0, 'f', 3)
        .arg(timing.pdf, 0, 'f', 3)
        .arg(timing.reportCpu, 0, 'f', 3)
        .arg(timing.selectCpu, 0, 'f', 3);
}

} // namespace Bench
