#pragma once

// What the benchmarks share: the database they work on, the made-up school, a clock of elapsed
// and processor time, and a printout timed against its own select.

#include "SyntheticSchool.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ctime>
#include <optional>

class QTextStream;
struct ReportPrintout;
struct ReportRequest;

namespace Bench
{

// Before the application object: a benchmark needs no screen unless a platform is named.
void preferOffscreen();

// ORVANTA_BENCH_SERVER: a PostgreSQL database (a libpq connection string) instead of a file.
QString server();
// The engine as the figures name it: "SQLite" or "PostgreSQL".
QString engine();

// The one number a statement's first row gives (a count to check the work by); -1 when it
// cannot be read.
qint64 count(const QString& sql);

// The benchmark's database while this lives: a new SQLite file in a temporary folder, or the
// server database of ORVANTA_BENCH_SERVER unless the benchmark is for SQLite only. A failure to
// open it is written to stderr.
class Workspace
{
public:
    enum class Engines { Both, SqliteOnly };
    explicit Workspace(Engines engines = Engines::Both);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    bool ok() const { return m_ok; }
    QString folder() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// The made-up school written into the open database; nothing when a row failed (its reason is
// on stderr).
std::optional<SyntheticSchool::School> buildSchool(const SyntheticSchool::Shape& shape);

// Elapsed and processor seconds since it was made or restarted: the processor time tells the
// work apart from a busy machine's waiting.
class Clock
{
public:
    Clock() { restart(); }
    void restart()
    {
        m_timer.start();
        m_cpu = std::clock();
    }
    double seconds() const { return m_timer.nsecsElapsed() / 1e9; }
    double cpuSeconds() const { return double(std::clock() - m_cpu) / CLOCKS_PER_SEC; }

private:
    QElapsedTimer m_timer;
    std::clock_t m_cpu = 0;
};

// The folder after --shots among the arguments, where a benchmark writes a small school's
// printouts for looking at; empty without it.
QString shotsFolder(const QStringList& arguments);
// The small school of the shots: 300 students in 30 class-sections.
SyntheticSchool::Shape shotsShape();

// The report layouts of the source tree (found from the build folder).
QString layoutsFolder();
// A printout as its screen hands it to the report engine, with the school's name.
ReportRequest requestOf(const ReportPrintout& printout);
// Each printout to FOLDER/NAME.pdf, its path written to out; 1 at the first that fails.
int writePdfs(QSqlDatabase db, const QList<QPair<QString, ReportPrintout>>& printouts,
              const QString& folder, QTextStream& out);

struct ReportTiming {
    int rows = 0;         // read by the select
    double select = 0;    // seconds of a plain read of the select's rows (median)
    double report = 0;    // seconds of the report to PDF (median)
    double model = 0;     // of which the page model (median)
    double pdf = 0;       // and the PDF drawn from it (median)
    double selectCpu = 0; // processor seconds of this program in the plain read (median)
    double reportCpu = 0; // and in the report (median)
    int runs = 0;
};
// The report to PDF against a plain read of the rows its select gives (the column count read
// once, each value by index, as the engine reads them), alternated in one run, medians of each;
// the reason written to out when either fails. ORVANTA_BENCH_SHOW_SQL writes the select out
// first, ORVANTA_BENCH_RUNS sets the number of runs (default 3).
std::optional<ReportTiming> timeReport(QSqlDatabase db, const ReportRequest& request,
                                       const QString& pdf, QTextStream& out);

// What a printout must reach: within `ratio` times the plain read of its rows, or, for a
// small one, under `seconds`.
struct Goal {
    double ratio = 0;
    double seconds = 0;
    QString text() const;
    bool met(const ReportTiming& timing) const;
};
// The goal of the engine's printouts: 10 times the plain read above 1,000 rows, else 0.2 s.
Goal printoutGoal(int rows);
// One line of the benchmark table: task | engine | Orvanta | baseline | ratio | goal (met) |
// page model + PDF | processor seconds of the report / of the plain read.
QString tableRow(const QString& task, const ReportTiming& timing, const Goal& goal);

} // namespace Bench
