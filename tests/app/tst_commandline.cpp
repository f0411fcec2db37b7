/*
 * Starts the built program with help, version and faulty options, and checks its exit code, its
 * output and that nothing was written. Every run has no display, so the options must be checked
 * before the window system is needed. Both the --data folder and the default data folder must stay
 * empty. Without the built program the test is skipped.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program as a script or a desktop shortcut starts it.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void startOptionsAreCheckedBeforeAnythingOpens_data();
    void startOptionsAreCheckedBeforeAnythingOpens();
};

void TestCommandLine::startOptionsAreCheckedBeforeAnythingOpens_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    // Help and version end with code 0; each faulty option ends with 2.
    QTest::newRow("help") << QStringList{"--help"} << 0 << "usage: orvanta [--data DIR";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "Orvanta " ORVANTA_VERSION "\n";
    // "@" in the arguments stands for the temporary data folder; it is replaced before the start.
    QTest::newRow("misspelt data") << QStringList{"--dta", "@"} << 2 << "unknown option \"--dta\"";
    QTest::newRow("data without a folder") << QStringList{"--data"} << 2 << "--data needs a value";
    QTest::newRow("a stray word") << QStringList{"--data", "@", "school.db"} << 2
                                  << "unexpected \"school.db\"";
    // --selection after only --data is refused as an unknown option.
    QTest::newRow("selection without a report")
        << QStringList{"--data", "@", "--selection", "x"} << 2 << "unknown option \"--selection\"";
}

void TestCommandLine::startOptionsAreCheckedBeforeAnythingOpens()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    // The program is looked for in a folder given by an environment variable; when nothing
    // executable is there the test is skipped rather than failed.
    const QString program = qEnvironmentVariable("ORVANTA_BINARY_DIR") + QStringLiteral("/orvanta");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the program is not built");
    QTemporaryDir dir;
    QTemporaryDir fallback; // where a start without --data would make its school
    args.replaceInStrings(QStringLiteral("@"), dir.path());
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    // A start that ignored --data would write in this folder and fail the check at the end.
    env.insert(QStringLiteral("ORVANTA_DATA"), fallback.path());
    // As from a terminal without a display: the window system must not be needed to say this.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The program has 30 seconds to end; one waiting on a window system fails here.
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), exitCode);
    // Both streams are joined, so the text is found whichever stream it is written to; the whole
    // output is printed when the check fails.
    const QString output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    QVERIFY2(output.contains(says), qPrintable(output));
    // Nothing was opened, so nothing was made.
    for (const QTemporaryDir* folder : {&dir, &fallback})
        QVERIFY(QDir(folder->path()).isEmpty());
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
