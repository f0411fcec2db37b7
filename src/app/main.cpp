#include "app/FrmLogin.h"
#include "app/MDIFeeMain.h"
#include "app/MenuAccess.h"
#include "app/ProgramLook.h"
#include "app/ProgramScreens.h"
#include "core/BackupPlan.h"
#include "core/Database.h"
#include "core/DatabaseBackup.h"
#include "core/DatabaseCopy.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/screens/Messages.h"
#include "fees/DueNoticeCommand.h"
#include "messages/OutboxRun.h"
#include "reportengine/ReportCommandLine.h"
#include "tools/SampleSchool.h"
#include "tools/screens/AutomaticBackup.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

namespace
{

bool hasOption(const QStringList& args, const char* option)
{
    return args.contains(QLatin1String(option));
}

// A printout for a script: no window, so no message box either. A fault goes to the error
// output with a non-zero exit; a data folder without its database is refused, never created.
// Due notices are such a printout, laid out by the program rather than by a layout.
int printFromCommandLine(const QStringList& args, bool notices)
{
    if (const auto usage =
            notices ? DueNoticeCommand::argumentsFault(args) : reportArgumentsFault(args)) {
        std::fprintf(stderr, "%s\n", qPrintable(*usage));
        return 2;
    }
    const QString folder = Database::resolveDataFolder(args);
    if (!Database::resolveServer(args) &&
        !QFileInfo::exists(QDir(folder).filePath(QLatin1String(Database::FileName)))) {
        std::fprintf(stderr, "%s: no %s here; a school's data is made by starting the program\n",
                     qPrintable(QDir::toNativeSeparators(folder)), Database::FileName);
        return 1;
    }
    bool faulted = false;
    Msg::Responder toStderr;
    toStderr.answer = [&faulted](const Msg::Shown& shown) {
        std::fprintf(stderr, "%s\n", qPrintable(shown.text));
        if (shown.icon == Msg::Icon::Critical || shown.icon == Msg::Icon::Warning ||
            shown.buttons != Msg::Buttons::Ok)
            faulted = true;
        return shown.buttons == Msg::Buttons::YesNo || shown.buttons == Msg::Buttons::YesNoCancel
                   ? Msg::Answer::No
                   : Msg::Answer::Cancel;
    };
    toStderr.input = [&faulted](const Msg::Shown& shown, const QString&) {
        std::fprintf(stderr, "%s\n", qPrintable(shown.text));
        faulted = true;
        return std::optional<QString>();
    };
    Msg::setResponder(toStderr);
    if (const auto why = InitApplication(args)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    if (faulted)
        return 1;
    if (notices)
        return DueNoticeCommand::run(
            args, Database::connection(), QDate::currentDate(),
            [](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    return runReportCommandLine(args, Database::connection(), globals().AppFolder,
                                globals().SchoolName);
}

QString optionValue(const QStringList& args, const QString& option)
{
    const qsizetype i = args.indexOf(option);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// orvanta --data DIR --backup FILE (a nightly job) and --restore FILE: the database of the
// folder (or the server) must exist already; the outcome on stdout or stderr, the exit code 0
// only when the copy was made and checked, or the restore done.
int backupOrRestore(const QStringList& args, bool restore)
{
    const QString option = restore ? QStringLiteral("--restore") : QStringLiteral("--backup");
    const QString file = optionValue(args, option);
    if (file.isEmpty() || file.startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: orvanta [--data DIR | --server CONNINFO] %s FILE\n",
                     qPrintable(option));
        return 2;
    }
    const QString folder = Database::resolveDataFolder(args);
    const auto server = Database::resolveServer(args);
    if (!server && !QFileInfo::exists(QDir(folder).filePath(QLatin1String(Database::FileName)))) {
        std::fprintf(stderr, "%s: no %s here\n", qPrintable(QDir::toNativeSeparators(folder)),
                     Database::FileName);
        return 1;
    }
    const QString path = QFileInfo(file).absoluteFilePath();
    if (restore && !server) {
        // A damaged school.db cannot be opened, yet is exactly what a restore is for.
        if (const auto why = DatabaseBackup::restoreFile(path, folder)) {
            std::fprintf(stderr, "%s\n", qPrintable(why->message));
            return 1;
        }
        std::printf("Restored %s into %s\n", qPrintable(path), qPrintable(folder));
        return 0;
    }
    if (const auto why = server ? Database::openServer(*server) : Database::open(folder)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    if (restore) {
        const auto done = DatabaseBackup::restore(path, folder);
        if (!done) {
            std::fprintf(stderr, "%s\n", qPrintable(done.refusal().message));
            return 1;
        }
        std::printf("Restored %s; the data as it was is kept in %s\n", qPrintable(path),
                    qPrintable(*done));
        return 0;
    }
    if (const auto why = DatabaseBackup::backup(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    std::printf("Backup complete: %s\n", qPrintable(path));
    if (const Check failed = BackupPlan::noteBackup(QDateTime::currentDateTime()))
        std::fprintf(stderr, "The date of this backup could not be kept: %s\n",
                     qPrintable(failed->message));
    return 0;
}

// orvanta --data DIR --sample-school: a new database in the folder, filled with a made-up
// school to try the program on. A folder that already holds a database is left alone.
int sampleSchool(const QStringList& args)
{
    if (Database::resolveServer(args)) {
        std::fprintf(stderr, "The sample school is made in a data folder (--data DIR), not on a "
                             "server\n");
        return 2;
    }
    const QString folder = Database::resolveDataFolder(args);
    std::printf("Making the sample school in %s\n", qPrintable(QDir::toNativeSeparators(folder)));
    const auto step = [](const QString& line) {
        std::printf("  %s\n", qPrintable(line));
        std::fflush(stdout);
    };
    if (const auto why = SampleSchool::makeInFolder(folder, {}, step)) {
        std::fprintf(stderr, "The sample school could not be made. %s\n", qPrintable(why->message));
        return 1;
    }
    std::printf("The sample school is ready: start Orvanta with --data %s\n",
                qPrintable(QDir::toNativeSeparators(folder)));
    return 0;
}

const char* const Usage =
    "usage: orvanta [--data DIR | --server CONNINFO]\n"
    "       orvanta [--data DIR | --server CONNINFO] --report NAME.rpt [--title TEXT]\n"
    "               [--selection TEXT] [--formula 'name = text']... [--sort +{table.field}]...\n"
    "               (--pdf OUT.pdf | --xlsx OUT.xlsx | --csv OUT.csv)\n"
    "       orvanta [--data DIR | --server CONNINFO] --due-notices --session SESSION\n"
    "               --installment NAME [--class CLASS] [--last-date dd/mm/yyyy]\n"
    "               (--pdf OUT.pdf | --folder DIR)\n"
    "       orvanta [--data DIR | --server CONNINFO] --backup FILE\n"
    "       orvanta [--data DIR | --server CONNINFO] --restore FILE\n"
    "       orvanta --data DIR --copy-to-server CONNINFO\n"
    "       orvanta --data DIR --sample-school\n"
    "       orvanta --version\n";

// A normal start takes only where the data is: a misspelt option must not quietly open the
// school of the default folder instead.
std::optional<QString> startArgumentsFault(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg.startsWith(QLatin1String("--data=")) || arg.startsWith(QLatin1String("--server=")))
            continue;
        if (arg != QLatin1String("--data") && arg != QLatin1String("--server"))
            return arg.startsWith(u'-') ? QStringLiteral("unknown option \"%1\"").arg(arg)
                                        : QStringLiteral("unexpected \"%1\"").arg(arg);
        if (++i == args.size())
            return QStringLiteral("%1 needs a value").arg(arg);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    // The command line is read before the window system is touched: a misspelt option, --help
    // and --version need no display.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (hasOption(args, "--help") || hasOption(args, "-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (hasOption(args, "--version")) {
        std::printf("Orvanta %s\n", ORVANTA_VERSION);
        return 0;
    }
    const bool copyOnly = hasOption(args, "--copy-to-server");
    const bool backupOnly = hasOption(args, "--backup");
    const bool restoreOnly = hasOption(args, "--restore");
    const bool sampleOnly = hasOption(args, "--sample-school");
    const bool notices = hasOption(args, "--due-notices");
    const bool printOnly = copyOnly || backupOnly || restoreOnly || sampleOnly || notices ||
                           hasOption(args, "--report");
    if (!printOnly) {
        if (const auto fault = startArgumentsFault(args)) {
            std::fprintf(stderr, "%s\n%s", qPrintable(*fault), Usage);
            return 2;
        }
    }
    // A printout for a script needs no screen.
    if (printOnly && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    ApplyProgramLook();

    if (copyOnly)
        return DatabaseCopy::runCommandLine(args);
    if (sampleOnly)
        return sampleSchool(args);
    if (backupOnly || restoreOnly)
        return backupOrRestore(args, restoreOnly);
    if (printOnly)
        return printFromCommandLine(args, notices);

    FrmLogin login;
    if (!login.load(args))
        return 1;

    std::unique_ptr<MDIFeeMain> mainWindow;
    QObject::connect(&login, &FrmLogin::loggedIn, &login, [&](const QList<int>& hidden) {
        mainWindow = std::make_unique<MDIFeeMain>(programScreens());
        // The items the user may not use are gone before the window is first seen.
        for (const int id : hidden)
            SetMenuAccess(mainWindow.get(), id);
        // Maximised also on a desktop whose window manager ignores the request.
        mainWindow->setGeometry(login.screen()->availableGeometry());
        mainWindow->showMaximized();
        // The keyboard goes on from the login to the menus, even where no window manager hands
        // it over.
        mainWindow->activateWindow();
        // Once the work area has its size.
        QTimer::singleShot(0, mainWindow.get(), &MDIFeeMain::showStartScreen);
        AutomaticBackup::remind();
        // Messages left queued are sent now, and each one queued from here on at once.
        OutboxRun::program().setAutomatic(true);
        OutboxRun::program().start();
    });
    login.show();
    const int code = QApplication::exec();
    OutboxRun::program().stop();
    if (mainWindow)
        AutomaticBackup::backUpOnClosing(mainWindow.get());
    return code;
}
