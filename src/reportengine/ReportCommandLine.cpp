/*
 * Turns command-line arguments into one report run. parse checks the options and that exactly one
 * output file is given. runReportCommandLine then refuses an output that would land on the
 * database's own files, builds a ReportRequest with the layout from the layouts folder and a
 * School formula ahead of the user's, and passes it to ReportEngine for PDF, XLSX or CSV. Each
 * failure is printed to stderr and optionally returned in faultText, with exit code 2 for bad
 * arguments or formulas and 1 for a failed render.
 */
#include "ReportCommandLine.h"

#include "ReportEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace
{

// A repeated option overwrites the earlier value, except --formula and --sort, which accumulate in
// order.
struct Options {
    QString report;
    QString title;
    QString selection;
    QStringList formulas;
    QStringList sorts;
    QString pdf;
    QString xlsx;
    QString csv;

    // The file written, whichever kind it is.
    QString output() const { return !pdf.isEmpty() ? pdf : !xlsx.isEmpty() ? xlsx : csv; }
};

const QString usage =
    QStringLiteral("usage: orvanta [--data DIR | --server CONNINFO] --report NAME.rpt [--title "
                   "TEXT] [--selection TEXT] "
                   "[--formula 'name = text']... [--sort +{table.field}]... "
                   "(--pdf OUT.pdf | --xlsx OUT.xlsx | --csv OUT.csv)");

// args[0] is skipped, and every option takes exactly one value, so names and values alternate.
// --data and --server are accepted and their values dropped here.
bool parse(const QStringList& args, Options* out, QString* error)
{
    const QStringList known = {QStringLiteral("--report"),    QStringLiteral("--title"),
                               QStringLiteral("--selection"), QStringLiteral("--formula"),
                               QStringLiteral("--sort"),      QStringLiteral("--pdf"),
                               QStringLiteral("--xlsx"),      QStringLiteral("--csv"),
                               QStringLiteral("--data"),      QStringLiteral("--server")};
    for (int i = 1; i < args.size(); ++i) {
        const QString& option = args.at(i);
        if (!known.contains(option)) {
            *error = QStringLiteral("unknown option \"%1\"\n%2").arg(option, usage);
            return false;
        }
        // An option that comes last, with nothing after it, is refused rather than read past the
        // end.
        if (i + 1 >= args.size()) {
            *error = QStringLiteral("%1 needs a value\n%2").arg(option, usage);
            return false;
        }
        const QString value = args.at(++i);
        if (option == QLatin1String("--report"))
            out->report = value;
        else if (option == QLatin1String("--title"))
            out->title = value;
        else if (option == QLatin1String("--selection"))
            out->selection = value;
        else if (option == QLatin1String("--formula"))
            out->formulas.append(value);
        else if (option == QLatin1String("--sort"))
            out->sorts.append(value);
        else if (option == QLatin1String("--pdf"))
            out->pdf = value;
        else if (option == QLatin1String("--xlsx"))
            out->xlsx = value;
        else if (option == QLatin1String("--csv"))
            out->csv = value;
    }
    // An empty value, as in --pdf "", counts as not given.
    const int outputs =
        int(!out->pdf.isEmpty()) + int(!out->xlsx.isEmpty()) + int(!out->csv.isEmpty());
    if (out->report.isEmpty() || outputs != 1) {
        *error = usage;
        return false;
    }
    // A layout is named, not a path: it is always one of the layouts folder.
    if (out->report.contains(u'/') || out->report.contains(u'\\')) {
        *error = QStringLiteral("%1: give the layout's file name only").arg(out->report);
        return false;
    }
    return true;
}

} // namespace

// The database file, its journal and its write-ahead log are never overwritten by a printout.
bool isDatabaseFile(const QString& output, const QSqlDatabase& db)
{
    // Canonical paths resolve links and "..", so another spelling of the same file still matches.
    // When databaseName is not an existing file the result is empty and nothing is refused.
    const QString database = QFileInfo(db.databaseName()).canonicalFilePath();
    if (database.isEmpty())
        return false;
    QFileInfo target(output);
    // A canonical path is empty for a file that does not exist yet, so a new output is resolved
    // through its folder plus its own name.
    const QString path = target.exists() ? target.canonicalFilePath()
                                         : QFileInfo(target.absolutePath()).canonicalFilePath() +
                                               QLatin1Char('/') + target.fileName();
    // The '-' prefix catches side files named after the database: school.db-journal and
    // school.db-wal both match school.db.
    return path == database || path.startsWith(database + QLatin1Char('-'));
}

namespace
{

// Writes the message to stderr, hands it to the caller when asked, and returns the exit code the
// caller should use.
int fault(const QString& text, int code, QString* faultText)
{
    QTextStream(stderr) << text << Qt::endl;
    if (faultText)
        *faultText = text;
    return code;
}

} // namespace

// Runs the same checks as a real run without touching the database. std::nullopt means the
// arguments are acceptable.
std::optional<QString> reportArgumentsFault(const QStringList& args)
{
    Options options;
    QString error;
    if (parse(args, &options, &error))
        return std::nullopt;
    return error;
}

int runReportCommandLine(const QStringList& args, QSqlDatabase db, const QString& layoutsFolder,
                         const QString& schoolName, QString* faultText)
{
    Options options;
    QString error;
    if (!parse(args, &options, &error))
        return fault(error, 2, faultText);
    if (isDatabaseFile(options.output(), db))
        return fault(options.output() + QStringLiteral(": this is the school's database file; "
                                                       "give another name for the printout"),
                     2, faultText);
    ReportRequest request;
    request.layoutFile = QDir(layoutsFolder).filePath(options.report);
    request.title = options.title;
    request.selection = options.selection;
    // School goes first, so any --formula assigning School comes after it in the list.
    request.formulas = {FormulaAssignment{QStringLiteral("School"), schoolName}};
    for (const QString& text : std::as_const(options.formulas)) {
        const auto assignment = FormulaParser::parseAssignment(text, &error);
        if (!assignment)
            return fault(error, 2, faultText);
        request.formulas.append(*assignment);
    }
    request.sortFields = options.sorts;
    // parse ensures exactly one output is set, so the final branch is the CSV file.
    if (!options.pdf.isEmpty())
        error = ReportEngine::renderPdf(request, db, options.pdf);
    else if (!options.xlsx.isEmpty())
        error = ReportEngine::renderSheet(request, db, SheetFile::Format::Xlsx, options.xlsx);
    else
        error = ReportEngine::renderSheet(request, db, SheetFile::Format::Csv, options.csv);
    // An empty message from the engine means the file was written.
    if (!error.isEmpty())
        return fault(error, 1, faultText);
    return 0;
}
