#include "BenchResult.h"

#include "BenchSupport.h"
#include "core/Database.h"

#include <QSqlQuery>
#include <QStringList>
#include <cstdio>

namespace Bench
{

namespace
{

// Gives the first column of the first row as text, or "?" when the statement fails or returns no
// row, so one unreadable setting still leaves the rest of the line.
QString shown(const QString& statement)
{
    QSqlQuery q(Database::connection());
    return q.exec(statement) && q.next() ? q.value(0).toString() : QStringLiteral("?");
}

} // namespace

QString durability()
{
    if (!Database::connection().isOpen())
        return {};
    if (server().isEmpty())
        return QStringLiteral("journal_mode %1, synchronous %2")
            .arg(shown(QStringLiteral("pragma journal_mode")),
                 shown(QStringLiteral("pragma synchronous")));
    QStringList settings;
    for (const char* name : {"fsync", "synchronous_commit", "full_page_writes"}) {
        const QString setting = QString::fromLatin1(name);
        settings << setting + u' ' + shown(QStringLiteral("show ") + setting);
    }
    return settings.join(QStringLiteral(", "));
}

void printDurability()
{
    std::printf("%s durability: %s\n", qPrintable(engine()), qPrintable(durability()));
}

void printResult(const QString& task, double seconds, const Baseline& baseline)
{
    const QString against =
        baseline.seconds < 0 ? QStringLiteral("SQLite") : QString::number(baseline.seconds, 'f', 4);
    const QString goal =
        baseline.goalRatio > 0 ? QString::number(baseline.goalRatio) : QStringLiteral("-");
    std::printf("RESULT\t%s\t%s\t%.4f\t%s\t%s\n", qPrintable(task), qPrintable(engine()), seconds,
                qPrintable(against), qPrintable(goal));
    std::fflush(stdout);
}

} // namespace Bench
