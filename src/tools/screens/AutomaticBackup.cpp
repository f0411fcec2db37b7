#include "tools/screens/AutomaticBackup.h"

#include "core/BackupPlan.h"
#include "core/Globals.h"
#include "core/screens/Messages.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

namespace AutomaticBackup
{

std::optional<QString> copyInBackground(const QString& path, const DatabaseBackup::Source& source)
{
    std::optional<QString> why;
    QThread* worker =
        QThread::create([&why, path, source] { why = DatabaseBackup::backup(path, source); });
    QEventLoop wait;
    QObject::connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    return why;
}

void remind()
{
    const auto warning = BackupPlan::reminder(globals().DataFolder, QDateTime::currentDateTime());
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
    const auto copy = [&](const QString& path) {
        QProgressDialog busy(QStringLiteral("Taking the automatic backup to %1 ...")
                                 .arg(QDir::toNativeSeparators(path)),
                             QString(), 0, 0, parent);
        busy.setObjectName(QStringLiteral("AutomaticBackupProgress"));
        busy.setWindowTitle(QStringLiteral("Backup Database"));
        busy.setCancelButton(nullptr);
        busy.setMinimumDuration(0);
        busy.show();
        return copyInBackground(path, source);
    };
    const auto done =
        BackupPlan::backUpOnClosing(globals().DataFolder, QDateTime::currentDateTime(), copy);
    if (done.warning)
        Msg::box(*done.warning, QStringLiteral("Backup Database"), Msg::Icon::Warning);
}

} // namespace AutomaticBackup
