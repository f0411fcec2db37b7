// Backs up and restores a made-up school of 5,000 students and prints the seconds of each and
// the size of the copy: the backup includes its check, the restore its check of the backup, its
// safety copy of the data in use and the reopening. On a PostgreSQL server with
// ORVANTA_BENCH_SERVER.
#include "SyntheticSchool.h"

#include "core/Database.h"
#include "core/DatabaseBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString server = qEnvironmentVariable("ORVANTA_BENCH_SERVER");
    if (const auto why =
            server.isEmpty() ? Database::open(dir.path()) : Database::openServer(server)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    const SyntheticSchool::Shape shape;
    SyntheticSchool::School school;
    if (!SyntheticSchool::build(Database::connection(), shape, &school))
        return 1;
    const QString copy =
        QDir(dir.path())
            .filePath(server.isEmpty() ? QStringLiteral("copy.db") : QStringLiteral("copy.dump"));

    QElapsedTimer timer;
    timer.start();
    if (const auto why = DatabaseBackup::backup(copy)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    const double backupSeconds = timer.nsecsElapsed() / 1e9;

    timer.restart();
    const auto restored = DatabaseBackup::restore(copy, dir.path());
    if (!restored) {
        std::fprintf(stderr, "%s\n", qPrintable(restored.refusal().message));
        return 1;
    }
    const double restoreSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("%s, %d students, copy of %.1f MB: backup %.2f s, restore %.2f s\n",
                server.isEmpty() ? "SQLite" : "PostgreSQL", school.students,
                QFileInfo(copy).size() / 1e6, backupSeconds, restoreSeconds);
    return 0;
}
