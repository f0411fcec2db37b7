/*
 * Runs start-up: InitApplication resolves the data folder and opens a server or the local
 * database. LoadProgramValues then reads the session, financial year and school name into
 * globals(), and the layout folder is set if empty. RefreshSharedValues and StoredFinancialYear
 * re-read generaladmn later, during saves.
 */
#include "core/Startup.h"

#include "core/Database.h"
#include "core/Db.h"
#include "core/Globals.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

QString DefaultAppFolder()
{
    // The build tree has the layouts beside the program; an installed program has them under
    // its prefix's share folder, found from where the program is so a moved prefix still works.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QString folder = programFolder.filePath(QStringLiteral("layouts"));
    const QString installed =
        QDir::cleanPath(programFolder.filePath(QStringLiteral(ORVANTA_INSTALLED_LAYOUTS)));
    // The build-tree folder wins; the installed one is used only when that folder is missing and
    // the installed one exists. When neither exists, the build-tree path is still returned.
    if (!QFileInfo(folder).isDir() && QFileInfo(installed).isDir())
        folder = installed;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

Check LoadProgramValues()
{
    ProgramValues& g = globals();
    const auto admin = Db::read(QStringLiteral("select session, Financialyear from generaladmn"));
    if (!admin)
        return admin.refusal();
    const int year = QDate::currentDate().year();
    // In 2025 this gives "2024-2025".
    const QString computed = QStringLiteral("%1-%2").arg(year - 1).arg(year);
    // With no row, the computed session and this year are used. A blank session also falls back to
    // the computed one. A null Financialyear keeps whatever value was set before.
    if (admin->isEmpty()) {
        g.CurrentSession = computed;
        g.FinancialYear = year;
    } else {
        const QString session = admin->text(QStringLiteral("session")).trimmed();
        g.CurrentSession = session.isEmpty() ? computed : session;
        if (!admin->isNull(QStringLiteral("Financialyear")))
            g.FinancialYear = admin->value(QStringLiteral("Financialyear")).toInt();
    }
    const auto school = Db::read(QStringLiteral("select libname from libdtl"));
    if (!school)
        return school.refusal();
    if (!school->isEmpty())
        g.SchoolName = school->text(QStringLiteral("libname"));
    return {};
}

void RefreshSharedValues()
{
    const Recordset admin =
        Recordset::open(QStringLiteral("select session, Financialyear from generaladmn"));
    // Unlike LoadProgramValues, a failed read, a missing row or a blank session silently leaves
    // the current values as they are.
    if (!admin.isOpen() || admin.isEmpty())
        return;
    ProgramValues& g = globals();
    const QString session = admin.text(QStringLiteral("session")).trimmed();
    if (!session.isEmpty())
        g.CurrentSession = session;
    if (!admin.isNull(QStringLiteral("Financialyear")))
        g.FinancialYear = admin.value(QStringLiteral("Financialyear")).toInt();
}

Result<int> StoredFinancialYear(int shown)
{
    const auto year = Db::value(QStringLiteral("select Financialyear from generaladmn"));
    if (!year)
        return year.refusal();
    // A null or empty stored year returns shown; a stored 2024 returns 2024.
    return year->isNull() || year->toString().isEmpty() ? shown : year->toInt();
}

std::optional<QString> InitApplication(const QStringList& arguments)
{
    ProgramValues& g = globals();
    g.DataFolder = Database::resolveDataFolder(arguments);
    const auto server = Database::resolveServer(arguments);
    // A server given in the arguments takes precedence over the data folder.
    if (auto why = server ? Database::openServer(*server) : Database::open(g.DataFolder))
        return why;
    if (const Check failed = LoadProgramValues())
        return failed->message;
    // An AppFolder already set is kept.
    if (g.AppFolder.isEmpty())
        g.AppFolder = DefaultAppFolder();
    return std::nullopt;
}
