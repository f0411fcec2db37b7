/*
 * Runs database backups behind a progress box and shows the warnings that BackupPlan returns.
 * copyInBackground runs DatabaseBackup::backup on a worker thread while a local event loop polls
 * its count every 50 ms and passes it to the shown progress; a refusal there travels back as a
 * stop. copyCounted puts that inside a ProgressBox, and backUpOnClosing gives it to BackupPlan as
 * the copy to run.
 */
#include "tools/screens/AutomaticBackup.h"

#include "core/BackupPlan.h"
#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ProgressBox.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace AutomaticBackup
{

std::optional<QString> copyInBackground(const QString& path, const DatabaseBackup::Source& source,
                                        const Progress& shown)
{
    // The worker leaves its count here; this thread shows it and passes a stop back.
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> stop{false};
    // Returning false once the box has refused lets the worker stop at its next count.
    const Progress counted([&](qint64 d, qint64 t) {
        done = d;
        total = t;
        return !stop;
    });
    std::optional<QString> why;
    QThread* worker = QThread::create(
        [&why, &counted, path, source] { why = DatabaseBackup::backup(path, source, counted); });
    QEventLoop wait;
    QTimer look;
    look.setInterval(50);
    QObject::connect(&look, &QTimer::timeout, &wait, [&] {
        // The check on total skips looks taken before the worker reports anything, so the box
        // never sees a zero total.
        if (total > 0 && !shown.step(done, total))
            stop = true;
    });
    QObject::connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    look.start();
    worker->start();
    // User input is held back, so the window keeps painting but cannot be used during the copy.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    // Waiting for the thread to end before reading why ensures the worker's write to it is
    // complete.
    worker->wait();
    delete worker;
    if (total > 0)
        shown.step(done, total); // where it ended, as the last look may have come before
    return why;
}

std::optional<QString> copyCounted(QWidget* parent, const QString& path,
                                   const DatabaseBackup::Source& source)
{
    ProgressBox box(parent, QStringLiteral("Backup Database"),
                    DatabaseBackup::backupCountText(source));
    return copyInBackground(path, source, box.progress());
}

void remind()
{
    const auto warning = BackupPlan::reminder(globals().DataFolder, QDateTime::currentDateTime());
    // A refused reminder shows its own message; an empty answer means no backup is due.
    if (!warning) {
        Msg::box(warning.refusal().message, warning.refusal().title, warning.refusal().icon);
        return;
    }
    if (*warning)
        Msg::box(**warning, QStringLiteral("Backup Database"), Msg::Icon::Warning);
}

void backUpOnClosing(QWidget* parent)
{
    const DatabaseBackup::Source source = DatabaseBackup::source();
    const auto copy = [&](const QString& path) { return copyCounted(parent, path, source); };
    const auto done =
        BackupPlan::backUpOnClosing(globals().DataFolder, QDateTime::currentDateTime(), copy);
    if (done.warning)
        Msg::box(*done.warning, QStringLiteral("Backup Database"), Msg::Icon::Warning);
}

} // namespace AutomaticBackup
