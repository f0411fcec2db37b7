// Backs up and restores a made-up school of 5,000 students and prints the seconds of each and
// the size of the copy: the backup includes its check, the restore its check of the backup, its
// safety copy of the data in use and the reopening. On a PostgreSQL server with
// ORVANTA_BENCH_SERVER.
#include "BenchSupport.h"

#include "core/DatabaseBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    const auto school = Bench::buildSchool({});
    if (!school)
        return 1;
    const QString copy = QDir(workspace.folder())
                             .filePath(Bench::server().isEmpty() ? QStringLiteral("copy.db")
                                                                 : QStringLiteral("copy.dump"));

    Bench::Clock clock;
    if (const auto why = DatabaseBackup::backup(copy)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    const double backupSeconds = clock.seconds();

    clock.restart();
    const auto restored = DatabaseBackup::restore(copy, workspace.folder());
    if (!restored) {
        std::fprintf(stderr, "%s\n", qPrintable(restored.refusal().message));
        return 1;
    }
    const double restoreSeconds = clock.seconds();
    std::printf("%s, %d students, copy of %.1f MB: backup %.2f s, restore %.2f s\n",
                qPrintable(Bench::engine()), school->students, QFileInfo(copy).size() / 1e6,
                backupSeconds, restoreSeconds);
    return 0;
}
