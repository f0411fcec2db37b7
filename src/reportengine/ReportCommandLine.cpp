#include "ReportCommandLine.h"

#include "ReportEngine.h"

#include <QDir>
#include <QTextStream>

namespace
{

struct Options {
    QString report;
    QString title;
    QString selection;
    QStringList formulas;
    QStringList sorts;
    QString pdf;
};

bool parse(const QStringList& args, Options* out, QString* error)
{
    const QStringList known = {QStringLiteral("--report"),    QStringLiteral("--title"),
                               QStringLiteral("--selection"), QStringLiteral("--formula"),
                               QStringLiteral("--sort"),      QStringLiteral("--pdf"),
                               QStringLiteral("--data")};
    for (int i = 1; i < args.size(); ++i) {
        const QString& option = args.at(i);
        if (!known.contains(option))
            continue;
        if (i + 1 >= args.size()) {
            *error = QStringLiteral("%1 needs a value").arg(option);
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
    }
    if (out->report.isEmpty() || out->pdf.isEmpty()) {
        *error =
            QStringLiteral("usage: --report NAME.rpt [--title TEXT] [--selection TEXT] "
                           "[--formula 'name = text']... [--sort +{table.field}]... --pdf OUT.pdf");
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

int runReportCommandLine(const QStringList& args, QSqlDatabase db, const QString& layoutsFolder,
                         const QString& schoolName)
{
    QTextStream err(stderr);
    Options options;
    QString error;
    if (!parse(args, &options, &error)) {
        err << error << Qt::endl;
        return 2;
    }
    ReportRequest request;
    request.layoutFile = QDir(layoutsFolder).filePath(options.report);
    request.title = options.title;
    request.selection = options.selection;
    request.formulas = {FormulaAssignment{QStringLiteral("School"), schoolName}};
    for (const QString& text : std::as_const(options.formulas)) {
        const auto assignment = FormulaParser::parseAssignment(text, &error);
        if (!assignment) {
            err << error << Qt::endl;
            return 2;
        }
        request.formulas.append(*assignment);
    }
    request.sortFields = options.sorts;
    error = ReportEngine::renderPdf(request, db, options.pdf);
    if (!error.isEmpty()) {
        err << error << Qt::endl;
        return 1;
    }
    return 0;
}
