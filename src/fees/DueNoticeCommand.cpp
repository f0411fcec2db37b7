/*
 * Runs the due notices from the command line. parse checks the arguments into an option map. run
 * then builds the batch with DueNotices::make, fetches the sender, and writes either one PDF of
 * sheets or one PDF per student into a folder. Every failure goes to the `tell` callback and
 * decides the exit code.
 */
#include "fees/DueNoticeCommand.h"

#include "core/DateText.h"
#include "fees/DueNoticePages.h"
#include "fees/DueNotices.h"
#include "reportengine/ReportCommandLine.h"

#include <QDir>
#include <QHash>

namespace DueNoticeCommand
{

namespace
{

const QString Usage = QStringLiteral(
    "usage: orvanta [--data DIR | --server CONNINFO] --due-notices --session SESSION "
    "--installment NAME [--class CLASS] [--last-date dd/mm/yyyy] (--pdf OUT.pdf | --folder DIR)");

struct Options {
    QHash<QString, QString> values;
    // A missing option reads as an empty string.
    QString value(const char* option) const { return values.value(QLatin1String(option)); }
};

std::optional<QString> parse(const QStringList& args, Options* out)
{
    static const QStringList withValue = {
        QStringLiteral("--session"),   QStringLiteral("--installment"), QStringLiteral("--class"),
        QStringLiteral("--last-date"), QStringLiteral("--pdf"),         QStringLiteral("--folder"),
        QStringLiteral("--data"),      QStringLiteral("--server")};
    // Index 0 is skipped as the program's own name. --due-notices is a bare flag, and every other
    // option takes the next argument as its value.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& option = args.at(i);
        if (option == QLatin1String("--due-notices"))
            continue;
        if (!withValue.contains(option))
            return QStringLiteral("unknown option \"%1\"\n%2").arg(option, Usage);
        // A following argument that starts with "--" counts as a missing value, so "--class --pdf
        // x.pdf" is refused.
        if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
            return QStringLiteral("%1 needs a value\n%2").arg(option, Usage);
        // Each option may appear once; a repeat is refused rather than overriding the first value.
        if (out->values.contains(option))
            return QStringLiteral("%1 is given twice\n%2").arg(option, Usage);
        out->values.insert(option, args.at(++i));
    }
    // Session and installment are required, and an installment made only of spaces counts as
    // missing.
    if (out->value("--session").isEmpty() || out->value("--installment").trimmed().isEmpty())
        return Usage;
    // The two tests are equal when both options are empty or both are given, so exactly one of
    // --pdf and --folder must be present.
    if (out->value("--pdf").isEmpty() == out->value("--folder").isEmpty())
        return QStringLiteral("give either --pdf OUT.pdf or --folder DIR\n%1").arg(Usage);
    const QString lastDate = out->value("--last-date");
    if (!lastDate.isEmpty() && !DateText::parseScreen(lastDate))
        return QStringLiteral("--last-date %1 is not a date dd/mm/yyyy").arg(lastDate);
    return std::nullopt;
}

} // namespace

std::optional<QString> argumentsFault(const QStringList& args)
{
    // The parsed options are thrown away here; only the fault matters.
    Options options;
    return parse(args, &options);
}

int run(const QStringList& args, const QSqlDatabase& db, const QDate& today,
        const std::function<void(const QString&)>& tell)
{
    Options o;
    if (const auto fault = parse(args, &o)) {
        tell(*fault);
        return 2;
    }
    const QString pdf = o.value("--pdf");
    // Writing the PDF over the open database file is refused with the argument code 2.
    if (!pdf.isEmpty() && isDatabaseFile(pdf, db)) {
        tell(pdf + QStringLiteral(": this is the school's database file; give another name for "
                                  "the notices"));
        return 2;
    }
    const QString lastDate = o.value("--last-date");
    // Without --last-date the date comes from DueNotices::defaultLastDate. A given date was
    // already proved readable by parse, so dereferencing it holds.
    const DueNotices::Choice choice{
        o.value("--session"), o.value("--installment"), o.value("--class"), today,
        lastDate.isEmpty() ? DueNotices::defaultLastDate(today) : *DateText::parseScreen(lastDate)};
    const auto batch = DueNotices::make(choice);
    if (!batch) {
        tell(batch.refusal().message);
        return 1;
    }
    // An empty batch is an error for a script: nothing is written and the code is 1.
    if (batch->notices.isEmpty()) {
        tell(QStringLiteral("Nobody owes anything of %1 of %2%3; no notice was written.")
                 .arg(batch->installment, batch->session,
                      choice.classSection.isEmpty()
                          ? QString()
                          : QStringLiteral(" in ") + choice.classSection));
        return 1;
    }
    const auto sender = DueNotices::sender();
    if (!sender) {
        tell(sender.refusal().message);
        return 1;
    }
    if (!pdf.isEmpty()) {
        if (const Check failed = DueNoticePages::writePdf(*batch, *sender, pdf)) {
            tell(failed->message);
            return 1;
        }
        return 0;
    }
    // The folder case passes no progress callback, so every notice is written unless one fails.
    const auto written = DueNoticePages::writeFolder(*batch, *sender, o.value("--folder"));
    if (!written) {
        tell(written.refusal().message);
        return 1;
    }
    return 0;
}

} // namespace DueNoticeCommand
