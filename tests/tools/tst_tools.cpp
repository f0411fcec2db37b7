/*
 * Tests the Tools menu. It checks that an audit-log row exists only when the operation's save
 * succeeds, and that the log screen and its printout take the same rows. It also covers the backup
 * and restore screens and automatic backup's settings and warnings. Each test owns a TestDb.
 * ScriptedMessages collects the messages the screens show and gives prepared answers, so no user
 * is needed. Screens are driven through child widgets found by object name, and pictures are kept
 * only when a shots folder is set.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/AuditLog.h"
#include "core/BackupPlan.h"
#include "core/Database.h"
#include "core/DatabaseBackup.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/ReportEngine.h"
#include "reportengine/screens/ReportPresenter.h"
#include "tools/AuditLogReport.h"
#include "tools/screens/AutomaticBackup.h"
#include "tools/screens/FrmAuditLog.h"
#include "tools/screens/FrmBackup.h"
#include "tools/screens/FrmRestore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

// The Tools menu: the log of money operations, backup and restore from their screens.
class TestTools : public QObject
{
    Q_OBJECT
private slots:
    void logRowIsWrittenOnlyInsideTheOperationsSave();
    void logFilterAndItsPrintoutTakeTheSameRows_data();
    void logFilterAndItsPrintoutTakeTheSameRows();
    void logPrintoutListsTheOperations();
    void auditLogScreenFiltersAndPrints();
    void backupScreenWritesACheckedCopy();
    void restoreScreenAsksNamingTheBackupThenRestarts();
    void automaticBackupIsSetOnTheBackupScreenAndWarnsWithoutStopping();
};

namespace
{

void addStoppage(const TestDb& db, int no)
{
    // The location is "STOP n" and the fee 10; backup and restore use the number of these rows to
    // tell copies apart.
    db.exec(QStringLiteral("insert into stoppagemaster (stoppageno, location, fee) values (?, ?, "
                           "?)"),
            {no, QStringLiteral("STOP %1").arg(no), 10});
}

// One logged operation, stored the way every money operation stores its row.
Check logged(const AuditLog::Entry& entry, const QString& when = {})
{
    // Runs inside Db::save as money operations do. An empty Check means success. A non-empty
    // `when` then rewrites the time of the newest row, found by the largest logid, so tests can
    // place entries on given dates.
    return Db::save([&]() -> Check {
        if (const auto why = AuditLog::record(entry))
            return why;
        if (when.isEmpty())
            return {};
        return Db::exec(QStringLiteral("update auditlog set loggedat = '?' where "
                                       "logid = (select max(logid) from auditlog)"),
                        {when});
    });
}

// Four entries from two users and three kinds, with amounts in the order 1450, 1450, 600, 0. The
// last April entry falls one second before May and the last entry falls just inside May.
void fillLog()
{
    // The user is set before each entry because the log takes it from the program's values.
    globals().LoginUser = QStringLiteral("ADMIN");
    QVERIFY(!logged({AuditLog::Kind::Deposit, 1, 2026, QStringLiteral("2026/0001"), 1450, {}},
                    QStringLiteral("2026-04-15 10:00:00")));
    QVERIFY(!logged({AuditLog::Kind::Cancellation, 1, 2026, QStringLiteral("2026/0001"), 1450,
                     QStringLiteral("WRONG STUDENT")},
                    QStringLiteral("2026-04-16 11:30:00")));
    globals().LoginUser = QStringLiteral("D'SOUZA");
    QVERIFY(!logged({AuditLog::Kind::Deposit, 2, 2026, QStringLiteral("2026/0002"), 600, {}},
                    QStringLiteral("2026-04-30 23:59:59")));
    QVERIFY(!logged({AuditLog::Kind::DuesGenerated, 0, 0, {}, 0, QStringLiteral("CLASS V-A")},
                    QStringLiteral("2026-05-01 08:00:00")));
}

// With ORVANTA_SHOTS set, the screen as the user sees it, for looking at.
void shot(QWidget& screen, const QString& name)
{
    // The screen is shown only when shots are kept, so ordinary runs open no windows.
    if (TestOutput::shotsFolder().isEmpty())
        return;
    screen.show();
    TestOutput::keepShot(screen, name);
}

// The screen's progress bar ended on its total: "Backed up 120 of 120 pages".
void expectCountedToTheEnd(QWidget& screen, const QString& verb)
{
    const auto* box = screen.findChild<QProgressDialog*>();
    QVERIFY(box);
    // The verb, a number that may contain commas, "of", the same number again through the
    // backreference \1, then "pages" or "tables". "Backed up 1,204 of 1,204 pages" matches;
    // "Backed up 12 of 1,204 pages" does not.
    const QRegularExpression count(QStringLiteral("^%1 ([0-9,]+) of \\1 (pages|tables)").arg(verb));
    QVERIFY2(count.match(box->labelText()).hasMatch(), qPrintable(box->labelText()));
}

} // namespace

void TestTools::logRowIsWrittenOnlyInsideTheOperationsSave()
{
    TestDb db;
    QVERIFY(db.ok());
    globals().LoginUser = QStringLiteral("CASHIER");
    // Outside a save: refused, nothing written.
    QVERIFY(AuditLog::record({AuditLog::Kind::Deposit, 5, 2026, QStringLiteral("E1"), 100, {}}));
    QCOMPARE(db.count(QStringLiteral("auditlog")), 0);

    // A save that fails after its log row leaves no log row either.
    db.failOn(QStringLiteral("insert"), QStringLiteral("stoppagemaster"));
    Check logRow;
    const Check failed = Db::save([&]() -> Check {
        logRow =
            AuditLog::record({AuditLog::Kind::Deposit, 5, 2026, QStringLiteral("E1"), 100, {}});
        if (logRow)
            return logRow;
        return Db::exec(QStringLiteral("insert into stoppagemaster (stoppageno, location, fee) "
                                       "values (?, '?', ?)"),
                        {1, QStringLiteral("X"), 1});
    });
    // The log row itself was accepted, yet the failed insert took it back with the rest of the
    // save.
    QVERIFY(!logRow);
    QVERIFY(failed);
    QCOMPARE(db.count(QStringLiteral("auditlog")), 0);
    // The trigger is removed so the next save can succeed.
    db.stopFailing();

    QVERIFY(!logged({AuditLog::Kind::Deposit, 5, 2026, QStringLiteral("E1"), 100, {}}));
    QCOMPARE(db.count(QStringLiteral("auditlog")), 1);
    const auto rows = AuditLog::rows({});
    QVERIFY(rows.ok());
    QCOMPARE(rows->first().user, QStringLiteral("CASHIER"));
    // Each row also carries the machine's host name.
    QCOMPARE(rows->first().host, QSysInfo::machineHostName());
    QCOMPARE(rows->first().entry.receiptNo, 5);
    QCOMPARE(rows->first().entry.amount, 100);
}

void TestTools::logFilterAndItsPrintoutTakeTheSameRows_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<int>>("amounts");
    QTest::addColumn<QString>("selection");
    // Null dates and empty user and kind apply no filter, so the selection formula is empty.
    QTest::newRow("everything") << QDate() << QDate() << ""
                                << "" << QList<int>{1450, 1450, 600, 0} << "";
    // The end date includes the whole day: the formula uses "< next day", so 23:59:59 on April 30
    // is in and 08:00 on May 1 is out.
    QTest::newRow("april, to the last second")
        << QDate(2026, 4, 1) << QDate(2026, 4, 30) << ""
        << "" << QList<int>{1450, 1450, 600}
        << "{auditlog.loggedat} >= '2026-04-01' and {auditlog.loggedat} < '2026-05-01'";
    // The apostrophe is doubled inside the quoted formula text.
    QTest::newRow("one user with an apostrophe")
        << QDate() << QDate() << "D'SOUZA"
        << "" << QList<int>{600, 0} << "{auditlog.username} = 'D''SOUZA'";
    QTest::newRow("one kind") << QDate() << QDate() << ""
                              << "FEE DEPOSIT" << QList<int>{1450, 600}
                              << "{auditlog.kind} = 'FEE DEPOSIT'";
}

void TestTools::logFilterAndItsPrintoutTakeTheSameRows()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, user);
    QFETCH(QString, kind);
    QFETCH(QList<int>, amounts);
    QFETCH(QString, selection);
    TestDb db;
    QVERIFY(db.ok());
    fillLog();
    const AuditLog::Filter filter{from, to, user, kind};
    const auto rows = AuditLog::rows(filter);
    QVERIFY(rows.ok());
    QList<int> shown;
    for (const auto& r : *rows)
        shown << int(r.entry.amount);
    QCOMPARE(shown, amounts);
    // The screen's rows and the printout's selection come from the same Filter, so they cannot
    // drift apart.
    QCOMPARE(AuditLogReport::selection(filter), selection);

    CryRep rep;
    rep.prepare(QStringLiteral("KAVRO PUBLIC SCHOOL"));
    AuditLogReport::prepare(rep, TestDb::layoutsFolder(), filter);
    const auto out = rep.pageModel();
    QVERIFY2(out.ok(), qPrintable(out.error));
    // The printout's total line must match the number of filtered rows.
    QVERIFY2(out.model->texts().contains(QStringLiteral("Operations: %1").arg(amounts.size())),
             qPrintable(out.model->texts().join(u'|')));
}

void TestTools::logPrintoutListsTheOperations()
{
    TestDb db;
    QVERIFY(db.ok());
    fillLog();
    CryRep rep;
    rep.prepare(QStringLiteral("KAVRO PUBLIC SCHOOL"));
    AuditLogReport::prepare(rep, TestDb::layoutsFolder(), {});
    const QString pdf = QDir(db.folder()).filePath(QStringLiteral("auditlog.pdf"));
    QVERIFY(rep.renderToPdf(pdf));
    const QString text = TestOutput::pdfText(pdf);
    // The PDF was already rendered; only the reading of its text is skipped.
    if (text.isNull())
        QSKIP("pdftotext is not installed");
    for (const char* expected :
         {"KAVRO PUBLIC SCHOOL", "Audit Log", "All operations", "RECEIPT CANCELLED",
          "WRONG STUDENT", "1/2026", "D'SOUZA", "1450", "Operations: 4", "Page 1 of 1"})
        QVERIFY2(text.contains(QLatin1String(expected)),
                 qPrintable(expected + QStringLiteral(" in:\n") + text));
}

void TestTools::auditLogScreenFiltersAndPrints()
{
    TestDb db;
    QVERIFY(db.ok());
    fillLog();
    globals().AppFolder = TestDb::layoutsFolder();
    ScriptedMessages msgs;
    FrmAuditLog screen;
    // With dates unchecked, the screen shows all four entries.
    screen.findChild<QCheckBox*>(QStringLiteral("ChkDates"))->setChecked(false);
    screen.showRows();
    auto* grid = screen.findChild<QTableWidget*>(QStringLiteral("GrdLog"));
    QCOMPARE(grid->rowCount(), 4);
    // Row 1 is the cancellation: its receipt is shown as number/year and its reason in the last
    // column.
    QCOMPARE(grid->item(1, 4)->text(), QStringLiteral("1/2026"));
    QCOMPARE(grid->item(1, 7)->text(), QStringLiteral("WRONG STUDENT"));
    auto* users = screen.findChild<QComboBox*>(QStringLiteral("CmbUser"));
    QCOMPARE(users->count(), 3); // everyone, and the two who worked
    users->setCurrentText(QStringLiteral("D'SOUZA"));
    screen.findChild<QPushButton*>(QStringLiteral("CmdShow"))->click();
    QCOMPARE(grid->rowCount(), 2);
    QVERIFY(!grid->editTriggers()); // nothing in the log can be changed here
    shot(screen, QStringLiteral("FrmAuditLog"));

    screen.findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
    // Printing gives the shared report component the screen's current filter and opens a preview.
    CryRep& rep = *ReportComponent();
    QCOMPARE(rep.selectionFormula(), QStringLiteral("{auditlog.username} = 'D''SOUZA'"));
    QVERIFY(ReportPresenter::lastPreviewOf(rep));
    QVERIFY(msgs.shown().isEmpty());
}

void TestTools::backupScreenWritesACheckedCopy()
{
    TestDb db;
    QVERIFY(db.ok());
    addStoppage(db, 1);
    globals().DataFolder = db.folder();
    ScriptedMessages msgs;
    FrmBackup screen;
    // The screen proposes a file in the backup folder: "school-..." ending in .dump on the server
    // and .db on SQLite.
    const QString file = screen.findChild<QLineEdit*>(QStringLiteral("TxtFile"))->text();
    QVERIFY2(file.startsWith(DatabaseBackup::folder(db.folder()) + QStringLiteral("/school-")),
             qPrintable(file));
    QVERIFY(file.endsWith(TestDb::onServer() ? QStringLiteral(".dump") : QStringLiteral(".db")));
    screen.findChild<QPushButton*>(QStringLiteral("CmdBackup"))->click();
    QCOMPARE(msgs.last().title, QStringLiteral("Backup Database"));
    QVERIFY2(msgs.last().text.startsWith(QStringLiteral("Backup complete.")),
             qPrintable(msgs.last().text));
    QVERIFY(DatabaseBackup::inspect(file).ok());
    // The count went up to the whole database.
    expectCountedToTheEnd(screen, QStringLiteral("Backed up"));
    shot(screen, QStringLiteral("FrmBackup"));

    // A folder that cannot be written: the reason, and no "complete".
    screen.findChild<QLineEdit*>(QStringLiteral("TxtFile"))
        ->setText(QStringLiteral("/proc/no-such/school.db"));
    screen.findChild<QPushButton*>(QStringLiteral("CmdBackup"))->click();
    QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
    QVERIFY(!msgs.last().text.contains(QLatin1String("complete")));
}

void TestTools::restoreScreenAsksNamingTheBackupThenRestarts()
{
    TestDb db;
    QVERIFY(db.ok());
    // The school details are reduced to one name, which the restore screen then reads from the
    // backup.
    db.exec(QStringLiteral("delete from libdtl"));
    db.exec(QStringLiteral("insert into libdtl (libname) values ('KAVRO PUBLIC SCHOOL')"));
    addStoppage(db, 1);
    globals().DataFolder = db.folder();
    const QString backup =
        QDir(DatabaseBackup::folder(db.folder()))
            .filePath(TestDb::onServer() ? QStringLiteral("a.dump") : QStringLiteral("a.db"));
    // The backup holds one stoppage; the second is added after it, so a restore shows as 2 rows
    // going back to 1.
    QVERIFY(!DatabaseBackup::backup(backup));
    addStoppage(db, 2);

    ScriptedMessages msgs;
    FrmRestore screen;
    int restarts = 0;
    // The restart is replaced by a counter, so the test process keeps running.
    screen.setRestart([&] { ++restarts; });
    // The newest backup is offered, and what it holds shown.
    QCOMPARE(
        QDir::fromNativeSeparators(screen.findChild<QLineEdit*>(QStringLiteral("TxtFile"))->text()),
        backup);
    QVERIFY(screen.findChild<QLabel*>(QStringLiteral("LblBackup"))
                ->text()
                .contains(QLatin1String("KAVRO PUBLIC SCHOOL")));

    // Answering No leaves the data and the program as they were, though the question still named
    // the backup's school.
    msgs.answer(Msg::Answer::No);
    screen.restoreChosen();
    QVERIFY(msgs.shown().first().text.contains(QLatin1String("KAVRO PUBLIC SCHOOL")));
    QCOMPARE(db.count(QStringLiteral("stoppagemaster")), 2);
    QCOMPARE(restarts, 0);

    // Answering Yes restores, reports copying to the end and restarts exactly once.
    msgs.answer(Msg::Answer::Yes);
    screen.restoreChosen();
    QCOMPARE(db.count(QStringLiteral("stoppagemaster")), 1);
    expectCountedToTheEnd(screen, QStringLiteral("Copied"));
    QCOMPARE(restarts, 1);
    QVERIFY(msgs.last().text.contains(QLatin1String("starts again at the login")));
    shot(screen, QStringLiteral("FrmRestore"));
}

// The screen keeps the automatic backup's settings; at login a school that never took a backup
// is told so, and a closing whose folder is not there warns and goes on.
void TestTools::automaticBackupIsSetOnTheBackupScreenAndWarnsWithoutStopping()
{
    TestDb db;
    QVERIFY(db.ok());
    globals().DataFolder = db.folder();
    ScriptedMessages msgs;
    // A new database has never taken a backup, so the login reminder warns.
    AutomaticBackup::remind();
    QCOMPARE(msgs.last().icon, Msg::Icon::Warning);
    QVERIFY2(msgs.last().text.contains(QLatin1String("No backup")), qPrintable(msgs.last().text));

    // The folder is not created yet, so the first closing backup finds it missing.
    const QString usb = QDir(db.folder()).filePath(QStringLiteral("usb"));
    {
        FrmBackup screen;
        // Defaults on a fresh database: automatic on, keeping 10.
        QVERIFY(screen.findChild<QCheckBox*>(QStringLiteral("ChkAutomatic"))->isChecked());
        QCOMPARE(screen.findChild<QSpinBox*>(QStringLiteral("TxtKeep"))->value(), 10);
        QCOMPARE(screen.findChild<QLabel*>(QStringLiteral("LblLastBackup"))->text(),
                 QStringLiteral("No backup has been taken yet."));
        screen.findChild<QSpinBox*>(QStringLiteral("TxtKeep"))->setValue(4);
        screen.findChild<QSpinBox*>(QStringLiteral("TxtEveryDays"))->setValue(2);
        screen.findChild<QLineEdit*>(QStringLiteral("TxtFolder"))->setText(usb);
        screen.findChild<QPushButton*>(QStringLiteral("CmdSave"))->click();
        QCOMPARE(msgs.last().icon, Msg::Icon::Information);
        shot(screen, QStringLiteral("FrmBackup-automatic"));
    }
    const auto saved = BackupPlan::settings();
    QVERIFY(saved);
    QCOMPARE(saved->keep, 4);
    QCOMPARE(saved->everyDays, 2);
    QCOMPARE(saved->folder, usb);

    const int before = msgs.shown().size();
    // A missing folder adds exactly one warning and returns instead of stopping the closing.
    AutomaticBackup::backUpOnClosing(nullptr);
    QCOMPARE(msgs.shown().size(), before + 1);
    QCOMPARE(msgs.last().icon, Msg::Icon::Warning);
    QVERIFY2(msgs.last().text.contains(QLatin1String("cannot be reached")),
             qPrintable(msgs.last().text));

    QVERIFY(QDir().mkpath(usb));
    // With the folder present, the backup is taken silently into one school-auto-* file.
    AutomaticBackup::backUpOnClosing(nullptr);
    QCOMPARE(msgs.shown().size(), before + 1); // taken, nothing to say
    QCOMPARE(QDir(usb).entryList({QStringLiteral("school-auto-*")}, QDir::Files).size(), 1);
    // A new screen reads back today's date, in dd/MM/yyyy form, as the last backup.
    FrmBackup again;
    QVERIFY(again.findChild<QLabel*>(QStringLiteral("LblLastBackup"))
                ->text()
                .startsWith(QStringLiteral("Last backup: ") +
                            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
}

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
