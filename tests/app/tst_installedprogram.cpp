/*
 * Installs the build into a temporary prefix with cmake once, then runs the installed program and
 * the system's own checkers on what was copied there. run() starts each child with the build
 * tree's variables taken out of its environment and gives back its exit code, standard output and
 * standard error. tool() finds a helper program on PATH and names the package that provides it
 * when it is absent. initTestCase must pass first, because every other slot reads files under
 * m_prefix, which lasts as long as the test object.
 */
#include "TestDb.h"
#include "TestOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The program as an office PC gets it: installed into a prefix, away from the build tree, with
// its menu entry, metainfo and manual page.
class TestInstalledProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installedProgramSaysItsVersion();
    void installedProgramPrintsWithTheLayoutsOfItsPrefix();
    void desktopEntryAndMetainfoPassTheirValidators();
    void manualPageReadsWithoutWarnings();

private:
    // Outcome of one child process; exitCode stays -1 when the process could not start, timed out
    // or crashed, so a check for 0 fails in each of those cases.
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QString& program, const QStringList& args) const;
    // Turns a path relative to the prefix, such as bin/orvanta, into its absolute place inside the
    // temporary prefix.
    QString installed(const QString& path) const { return QDir(m_prefix.path()).filePath(path); }
    // Returns an empty path when the helper is missing; run() then cannot start it and gives back
    // exit code -1, so the caller's check fails after the warning.
    QString tool(const QString& name, const char* package) const;

    // Removed together with the test object, so each run installs afresh and leaves nothing
    // behind.
    QTemporaryDir m_prefix;
};

TestInstalledProgram::Run TestInstalledProgram::run(const QString& program,
                                                    const QStringList& args) const
{
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    // Nothing of the build tree may be found through the environment.
    env.remove(QStringLiteral("ORVANTA_DATA"));
    env.remove(QStringLiteral("ORVANTA_SERVER"));
    // Fixes the width man formats the page to, so its text and any warnings do not depend on the
    // terminal the tests run in.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // Two minutes leaves room for an install or a report print; on timeout the default Run, with
    // exit code -1, is returned.
    if (!p.waitForFinished(120000))
        return {};
    // A crash counts as -1 rather than whatever exit code QProcess holds for it.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString TestInstalledProgram::tool(const QString& name, const char* package) const
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        qWarning("%s is missing: tools/deps.sh installs it (%s)", qPrintable(name), package);
    return path;
}

void TestInstalledProgram::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const QString cmake = tool(QStringLiteral("cmake"), "cmake");
    QVERIFY(!cmake.isEmpty());
    // The same step a package build takes: copy what the build tree at ORVANTA_BINARY_DIR produced
    // into the prefix.
    const Run install =
        run(cmake, {QStringLiteral("--install"), qEnvironmentVariable("ORVANTA_BINARY_DIR"),
                    QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
    QVERIFY(QFileInfo(installed(QStringLiteral("bin/orvanta"))).isExecutable());
    // Nothing beside the program: the layouts must come from share/.
    QVERIFY(!QFileInfo::exists(installed(QStringLiteral("bin/layouts"))));
}

void TestInstalledProgram::installedProgramSaysItsVersion()
{
    const Run version =
        run(installed(QStringLiteral("bin/orvanta")), {QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // The whole standard output must be exactly one line carrying the version compiled into this
    // test, so the installed binary is the one just built.
    QCOMPARE(version.out, QStringLiteral("Orvanta " ORVANTA_VERSION "\n"));

    // The package's other faces carry the same version.
    QFile metainfo(installed(QStringLiteral("share/metainfo/org.orvanta.orvanta.metainfo.xml")));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QVERIFY(metainfo.readAll().contains("<release version=\"" ORVANTA_VERSION "\""));
}

void TestInstalledProgram::installedProgramPrintsWithTheLayoutsOfItsPrefix()
{
    TestDb db;
    QVERIFY(db.ok());
    db.exec(QStringLiteral("insert into rooms (roomid, roomno, strength, floor) "
                           "values (1, 'R-417', 36, 2)"));
    // The same database is reached by a connection string or by its folder, whichever way the
    // tests are being run.
    const QStringList where = TestDb::onServer() ? QStringList{"--server", db.conninfo()}
                                                 : QStringList{"--data", db.folder()};
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("rooms.pdf"));
    const QString program = installed(QStringLiteral("bin/orvanta"));
    const Run printed = run(program, where + QStringList{"--report", "rooms.rpt", "--pdf", pdf});
    QVERIFY2(printed.exitCode == 0, qPrintable(printed.err));
    const QString text = TestOutput::pdfText(pdf);
    // Only the text check needs pdftotext; the exit code has already been checked by then.
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    QVERIFY2(text.contains(QStringLiteral("Room Details")) &&
                 text.contains(QStringLiteral("R-417")),
             qPrintable(text));

    // With its copy taken out of the prefix a layout is missing: nothing else is looked in.
    QVERIFY(QFile::remove(installed(QStringLiteral("share/orvanta/layouts/teachers.rpt"))));
    const Run missing = run(program, where + QStringList{"--report", "teachers.rpt", "--pdf", pdf});
    // Exit code 1 together with the message shows the program reported the missing layout itself
    // rather than crashing (-1) or finding a copy elsewhere.
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(QStringLiteral("teachers.rpt: the layout file cannot be opened")),
             qPrintable(missing.err));
}

void TestInstalledProgram::desktopEntryAndMetainfoPassTheirValidators()
{
    const QString desktop = installed(QStringLiteral("share/applications/orvanta.desktop"));
    const Run entry =
        run(tool(QStringLiteral("desktop-file-validate"), "desktop-file-utils"), {desktop});
    QVERIFY2(entry.exitCode == 0, qPrintable(entry.out + entry.err));
    // "hint:" lines are advice; a warning or an error is a fault.
    QVERIFY2(!entry.out.contains(QStringLiteral("error:")) &&
                 !entry.out.contains(QStringLiteral("warning:")),
             qPrintable(entry.out));

    const Run metainfo =
        run(tool(QStringLiteral("appstreamcli"), "appstream"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"),
             installed(QStringLiteral("share/metainfo/org.orvanta.orvanta.metainfo.xml"))});
    QVERIFY2(metainfo.exitCode == 0, qPrintable(metainfo.out + metainfo.err));

    // The entry starts the installed program and shows the installed icon.
    QFile file(desktop);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray lines = file.readAll();
    // Each key is matched with the newlines around it, so only a whole line equal to it counts.
    QVERIFY(lines.contains("\nExec=orvanta\n"));
    QVERIFY(lines.contains("\nIcon=orvanta\n"));
    QVERIFY(QFileInfo::exists(
        installed(QStringLiteral("share/icons/hicolor/scalable/apps/orvanta.svg"))));
}

void TestInstalledProgram::manualPageReadsWithoutWarnings()
{
    const Run page =
        run(tool(QStringLiteral("man"), "man-db"),
            {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
             QStringLiteral("-l"), installed(QStringLiteral("share/man/man1/orvanta.1.gz"))});
    QVERIFY2(page.exitCode == 0, qPrintable(page.err));
    // An empty standard error means man gave no warning of any kind, not only that it succeeded.
    QVERIFY2(page.err.isEmpty(), qPrintable(page.err));
    // Each of these must appear in the formatted page, the version line included, so the page
    // matches this build.
    for (const char* says : {"ORVANTA_DATA", "ORVANTA_SERVER", "--sample-school", "EXIT STATUS",
                             "Orvanta " ORVANTA_VERSION})
        QVERIFY2(page.out.contains(QLatin1String(says)), says);
}

QTEST_MAIN(TestInstalledProgram)
#include "tst_installedprogram.moc"
