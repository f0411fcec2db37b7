/*
 * Qt Test cases for backup, restore, compacting, the backup taken at closing and the login
 * reminder, each run against its own TestDb on either the SQLite file or the server, as
 * TestDb::onServer() says. The helpers below fill stoppagemaster, take backups into the folder
 * DatabaseBackup::folder gives for the data folder, and count rows per table. A backup's contents
 * are read by restoring it into a second TestDb. CountsSeen records each (done, total) pair a
 * Progress reports and can answer false to stop the work, which the cancellation tests rely on.
 * globals().LoginUser is shared state that the audit test sets and later clears.
 */
#include "TestDb.h"

#include "core/AuditLog.h"
#include "core/BackupPlan.h"
#include "core/Database.h"
#include "core/DatabaseBackup.h"
#include "core/DatabaseDialect.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "core/ReceiptBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

// Backups, restores and compacting of the school's data, on the file and on the server.
class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void backupHoldsAWholeSaveOrNoneOfIt();
    void restoreBringsBackEveryRowOfEveryTable();
    void backupAndRestoreCountUpToTheirTotal();
    void stoppedBackupLeavesNoFile_data();
    void stoppedBackupLeavesNoFile();
    void stoppedRestoreChangesNothing_data();
    void stoppedRestoreChangesNothing();
    void restoreKeepsTheHigherReceiptNumbers();
    void badBackupIsRefusedAndNothingChanges_data();
    void badBackupIsRefusedAndNothingChanges();
    void restoreRefusedWhileAnotherProgramHasTheDatabase();
    void restoreIsWrittenIntoTheRestoredAuditLog();
    void restoresInOneSecondEachKeepTheirSafetyCopy();
    void closingTakesABackupWhenDueAndKeepsTheNewest();
    void closingWithAnUnreachableFolderOnlyWarns();
    void loginRemindsWhenNoBackupIsRecent_data();
    void loginRemindsWhenNoBackupIsRecent();
    void compactKeepsEveryRow();
    void damagedFileIsNotOpenedAndNamesTheNewestBackup();
    void nightlyBackupFromTheCommandLine();
};

namespace
{

using Counts = QMap<QString, int>;

// Maps each table, its name lower-cased so a lookup such as "auditlog" matches, to its row count.
// If DatabaseDialect::tables fails, the map comes back empty, so a later comparison against a
// filled map fails instead of the test stopping here.
Counts countEveryTable(const TestDb& db)
{
    Counts counts;
    const auto tables = DatabaseDialect::tables(db.connection());
    if (!tables)
        return counts;
    for (const QString& table : *tables)
        counts[table.toLower()] = db.count(table);
    return counts;
}

// Inserts count rows numbered from from to from + count - 1 in one transaction, each with location
// "STOP n" and fee 100 + n. For example, from 1 with count 3 gives stoppages 1, 2 and 3 with fees
// 101 to 103. A failed begin or commit records the failure and returns from this helper only.
void addStoppages(const TestDb& db, int from, int count)
{
    QString error;
    QVERIFY2(Database::begin(db.connection(), &error), qPrintable(error));
    for (int i = from; i < from + count; ++i)
        db.exec(QStringLiteral("insert into stoppagemaster (stoppageno, location, fee) "
                               "values (?, ?, ?)"),
                {i, QStringLiteral("STOP %1").arg(i), 100 + i});
    QVERIFY2(Database::commit(db.connection(), &error), qPrintable(error));
}

// Rows enough for a copy to take several steps of its count (a few MB).
void addLongStoppages(const TestDb& db)
{
    QString error;
    QVERIFY2(Database::begin(db.connection(), &error), qPrintable(error));
    // Each of the 2000 rows carries about 1 KB of filler. Numbers 1000 to 2999 stay clear of the
    // small stoppage numbers that the tests add afterwards.
    const QString filler(1000, u'x');
    for (int i = 1000; i < 3000; ++i)
        db.exec(QStringLiteral("insert into stoppagemaster (stoppageno, location, fee) "
                               "values (?, ?, ?)"),
                {i, QStringLiteral("STOP %1 ").arg(i) + filler, 5});
    QVERIFY2(Database::commit(db.connection(), &error), qPrintable(error));
}

// Every count a piece of work reports, and the answer it is given.
struct CountsSeen {
    // Every report, in the order it arrived.
    QList<std::pair<qint64, qint64>> seen;
    // By default the work always goes on; tests replace this to stop it at a chosen count.
    std::function<bool(qint64 done, qint64 total)> goOn = [](qint64, qint64) { return true; };

    // The Progress captures this, so the CountsSeen must outlive the work it is handed to.
    Progress progress()
    {
        return Progress([this](qint64 done, qint64 total) {
            seen.append({done, total});
            return goOn(done, total);
        });
    }
    // Steady up to its one total, which it reaches.
    bool countsUp() const
    {
        // At least two reports are needed, with a positive final total, and the last report must
        // have reached that total.
        if (seen.size() < 2 || seen.last().second <= 0 || seen.last().first != seen.last().second)
            return false;
        // Every report must carry the same total, never be past it, and never go backwards. For
        // example, (0,5),(3,5),(5,5) passes, while (0,5),(5,6) fails on the changed total.
        for (qsizetype i = 0; i < seen.size(); ++i) {
            if (seen[i].second != seen.last().second || seen[i].first > seen[i].second ||
                (i > 0 && seen[i].first < seen[i - 1].first))
                return false;
        }
        return true;
    }
};

// Backups are .dump files on the server and .db files on the file, inside the backups folder of
// the test's data folder.
QString backupPath(const TestDb& db, const QString& name)
{
    return QDir(DatabaseBackup::folder(db.folder()))
        .filePath(name + (TestDb::onServer() ? QStringLiteral(".dump") : QStringLiteral(".db")));
}

// Returns the path of the new backup, or an empty string when DatabaseBackup::backup gives a
// reason, which is then printed as a warning.
QString take(const TestDb& db, const QString& name)
{
    const QString path = backupPath(db, name);
    const auto why = DatabaseBackup::backup(path);
    if (why)
        qWarning("%s", qPrintable(*why));
    return why ? QString() : path;
}

// Counts of a backup, read by restoring it into a fresh database of its own.
int stoppagesIn(const QString& backup)
{
    // A fresh database of its own, so the test's own data is left as it is; -1 marks a refused
    // restore and makes the comparison that follows fail visibly.
    TestDb other;
    const auto restored = DatabaseBackup::restore(backup, other.folder());
    if (!restored) {
        qWarning("%s", qPrintable(restored.refusal().message));
        return -1;
    }
    return other.count(QStringLiteral("stoppagemaster"));
}

} // namespace

// Rows a second connection has inserted but not yet committed must be absent from a backup taken
// meanwhile.
void TestBackup::backupHoldsAWholeSaveOrNoneOfIt()
{
    TestDb db;
    QVERIFY(db.ok());
    addStoppages(db, 1, 3);
    // A falsy answer means the extra connection opened.
    QVERIFY(!Database::openExtra(QStringLiteral("writer")));
    QString before;
    {
        QSqlDatabase writer = QSqlDatabase::database(QStringLiteral("writer"));
        QString error;
        QVERIFY2(Database::begin(writer, &error), qPrintable(error));
        QSqlQuery q(writer);
        for (int i = 10; i < 15; ++i)
            QVERIFY2(q.exec(QStringLiteral("insert into stoppagemaster (stoppageno, location, fee) "
                                           "values (%1, 'HALF %1', 5)")
                                .arg(i)),
                     qPrintable(q.lastError().text()));
        // The save is half way when the backup is taken.
        before = take(db, QStringLiteral("during"));
        // Once committed, the five rows belong in the next backup: 3 + 5 = 8.
        QVERIFY(Database::commit(writer, &error));
    }
    // The writer connection is closed before the second backup is taken.
    Database::close(QStringLiteral("writer"));
    const QString after = take(db, QStringLiteral("after"));
    QVERIFY(!before.isEmpty() && !after.isEmpty());
    QCOMPARE(stoppagesIn(before), 3);
    QCOMPARE(stoppagesIn(after), 8);
}

void TestBackup::restoreBringsBackEveryRowOfEveryTable()
{
    TestDb db;
    QVERIFY(db.ok());
    addStoppages(db, 1, 40);
    // A single libdtl row gives the school name that inspect must report.
    db.exec(QStringLiteral("delete from libdtl"));
    db.exec(QStringLiteral("insert into libdtl (libname) values ('KAVRO PUBLIC SCHOOL')"));
    const Counts original = countEveryTable(db);
    // More than 20 tables, so the comparison covers most of the schema and not just one table.
    QVERIFY(original.size() > 20);
    const QString path = take(db, QStringLiteral("school-2026-12-13-0900"));
    QVERIFY(!path.isEmpty());
    // The backup keeps the given name and adds its own extension.
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("school-2026-12-13-0900.")));

    const auto info = DatabaseBackup::inspect(path);
    QVERIFY2(info.ok(), qPrintable(info.ok() ? QString() : info.refusal().message));
    QCOMPARE(info->school, QStringLiteral("KAVRO PUBLIC SCHOOL"));

    // After the backup, rows 6 to 40 are deleted and 100 and 101 are added, leaving 5 + 2 = 7 rows
    // for the safety copy to hold.
    db.exec(QStringLiteral("delete from stoppagemaster where stoppageno > 5"));
    addStoppages(db, 100, 2);
    const auto restored = DatabaseBackup::restore(path, db.folder());
    QVERIFY2(restored.ok(), qPrintable(restored.ok() ? QString() : restored.refusal().message));
    // The restore adds one row of its own to the audit log; every other table must match its count
    // at backup time.
    Counts withTheRestoreLogged = original;
    ++withTheRestoreLogged[QStringLiteral("auditlog")];
    QCOMPARE(countEveryTable(db), withTheRestoreLogged);
    QCOMPARE(db.value(QStringLiteral("select location from stoppagemaster where stoppageno = 40"))
                 .toString(),
             QStringLiteral("STOP 40"));
    // The data as it was before the restore is kept.
    QVERIFY(QFileInfo(*restored).isFile());
    // The restore's result is the path of the safety copy, which holds the 7 rows as they were
    // just before the restore.
    QCOMPARE(stoppagesIn(*restored), 7);
}

// Numbers given after the backup was taken stay given; a counter the backup holds higher
// stays as the backup has it.
void TestBackup::backupAndRestoreCountUpToTheirTotal()
{
    TestDb db;
    QVERIFY(db.ok());
    addLongStoppages(db);
    const QString path = backupPath(db, QStringLiteral("counted"));
    CountsSeen backup;
    const auto why = DatabaseBackup::backup(path, backup.progress());
    QVERIFY2(!why, qPrintable(why.value_or(QString())));
    QVERIFY2(backup.countsUp(), qPrintable(QString::number(backup.seen.size())));
    // The one total the backup counted up to.
    const qint64 parts = backup.seen.last().second;
    // Pages of the file, or the server's tables.
    QVERIFY(TestDb::onServer() ? parts > 30 && parts < 500 : parts > 1000);
    // inspect reports the same number of parts the backup counted.
    QCOMPARE(DatabaseBackup::inspect(path)->parts, parts);

    CountsSeen restore;
    const auto restored = DatabaseBackup::restore(path, db.folder(), restore.progress());
    QVERIFY2(restored.ok(), qPrintable(restored.ok() ? QString() : restored.refusal().message));
    QVERIFY(restore.countsUp());
    // The safety copy of the data in use, then the backup.
    QCOMPARE(restore.seen.last().second, 2 * parts);
    // All 2000 long rows are back after the restore.
    QCOMPARE(db.count(QStringLiteral("stoppagemaster")), 2000);
}

// Where the cancel falls: on the very first report, or on the last one, after every page is
// copied.
void TestBackup::stoppedBackupLeavesNoFile_data()
{
    QTest::addColumn<bool>("atTheEnd");
    QTest::newRow("at its first count") << false;
    QTest::newRow("with every page copied, while it is checked") << true;
}

void TestBackup::stoppedBackupLeavesNoFile()
{
    QFETCH(bool, atTheEnd);
    TestDb db;
    QVERIFY(db.ok());
    addLongStoppages(db);
    const QString kept = take(db, QStringLiteral("kept"));
    QVERIFY(!kept.isEmpty());
    const qint64 keptSize = QFileInfo(kept).size();
    // With atTheEnd false the work stops on its first report (done 0); with true it goes on until
    // done equals total and stops on that last report.
    const auto stop = [atTheEnd](qint64 done, qint64 total) {
        return atTheEnd ? done < total : done == 0;
    };
    // A stop must leave no new file, and it must leave an existing backup at the same path
    // untouched.
    for (const QString& path : {backupPath(db, QStringLiteral("stopped")), kept}) {
        CountsSeen stopping;
        stopping.goOn = stop;
        QCOMPARE(DatabaseBackup::backup(path, stopping.progress()),
                 std::optional<QString>(Progress::cancelled().message));
    }
    // Only the backup taken before: the stopped one left no file, not even a part.
    QCOMPARE(QDir(DatabaseBackup::folder(db.folder())).entryList(QDir::Files),
             QStringList{QFileInfo(kept).fileName()});
    // The existing backup keeps its size and still inspects as a valid backup.
    QCOMPARE(QFileInfo(kept).size(), keptSize);
    QVERIFY(DatabaseBackup::inspect(kept).ok());
}

void TestBackup::stoppedRestoreChangesNothing_data()
{
    QTest::addColumn<bool>("duringSafetyCopy");
    QTest::newRow("during the safety copy") << true;
    QTest::newRow("while the backup goes in") << false;
}

// A stopped restore must leave the data, the rows added after the backup and the backups folder
// exactly as they were.
void TestBackup::stoppedRestoreChangesNothing()
{
    QFETCH(bool, duringSafetyCopy);
    TestDb db;
    QVERIFY(db.ok());
    addLongStoppages(db);
    const QString path = take(db, QStringLiteral("older"));
    QVERIFY(!path.isEmpty());
    // Stoppage 1 exists only in the live data, so if the restore had gone in, it would be missing.
    addStoppages(db, 1, 1); // after the backup
    CountsSeen stopping;
    // The safety copy counts the first half, a little more than the backup's.
    stopping.goOn = [duringSafetyCopy](qint64 done, qint64 total) {
        return duringSafetyCopy ? done == 0 : done <= total / 2 + 1;
    };
    const auto restored = DatabaseBackup::restore(path, db.folder(), stopping.progress());
    QVERIFY(!restored.ok());
    QVERIFY(Progress::isCancelled(restored.refusal()));
    // The last report is short of the total: the work stopped rather than finished.
    QVERIFY(stopping.seen.last().first < stopping.seen.last().second);
    QCOMPARE(db.count(QStringLiteral("stoppagemaster")), 2001);
    QCOMPARE(db.value(QStringLiteral("select location from stoppagemaster where stoppageno = 1"))
                 .toString(),
             QStringLiteral("STOP 1"));
    // No safety copy is left behind and no other file is written.
    QCOMPARE(QDir(DatabaseBackup::folder(db.folder())).entryList(QDir::Files),
             QStringList{QFileInfo(path).fileName()});
    // The program goes on saving as before.
    addStoppages(db, 2, 1);
    QCOMPARE(db.count(QStringLiteral("stoppagemaster")), 2002);
}

// Each counter comes back at the higher of the live value and the backup's value.
void TestBackup::restoreKeepsTheHigherReceiptNumbers()
{
    TestDb db;
    using ReceiptBook::Kind;
    // Takes count receipt numbers of a kind and year, each in its own save, which must succeed.
    const auto takeNumbers = [](Kind kind, int year, int count) {
        for (int i = 0; i < count; ++i)
            QVERIFY(!Db::save([&] { return ReceiptBook::take(kind, year).check(); }));
    };
    // Fee numbers for 2025: 3 are taken before the backup and 2 after it, so 5 are used and 6 is
    // proposed after the restore, although the backup holds 3.
    takeNumbers(Kind::Fee, 2025, 3);
    takeNumbers(Kind::Application, 0, 9);
    const QString path = take(db, QStringLiteral("counters"));
    QVERIFY(!path.isEmpty());
    takeNumbers(Kind::Fee, 2025, 2);
    // The backup holds no registration numbers; the 4 taken since keep the next one at 5.
    takeNumbers(Kind::Registration, 0, 4);
    // The live application counter is lowered to 2, below the backup's 9, so the restore keeps 9
    // and proposes 10.
    db.exec(QStringLiteral("update receiptcounter set lastno = 2 where kind = 'APPLICATION'"));
    const auto restored = DatabaseBackup::restore(path, db.folder());
    QVERIFY2(restored.ok(), qPrintable(restored.ok() ? QString() : restored.refusal().message));
    QCOMPARE(*ReceiptBook::proposed(Kind::Fee, 2025), 6);
    QCOMPARE(*ReceiptBook::proposed(Kind::Registration), 5);
    QCOMPARE(*ReceiptBook::proposed(Kind::Application), 10);
    // A year never used starts at 1.
    QCOMPARE(*ReceiptBook::proposed(Kind::Fee, 2026), 1);
    if (TestDb::onServer())
        return;
    // The same from the command line, on the file no program has open.
    takeNumbers(Kind::Fee, 2025, 4);
    // The connection is closed first so the file is not open in this process during restoreFile.
    Database::close();
    // Like Database::open, restoreFile returns a falsy value on success.
    QVERIFY(!DatabaseBackup::restoreFile(path, db.folder()));
    QVERIFY(!Database::open(db.folder()));
    // The four further fee numbers make 5 + 4 = 9, so restoring the backup that holds 3 still
    // proposes 10.
    QCOMPARE(*ReceiptBook::proposed(Kind::Fee, 2025), 10);
}

void TestBackup::badBackupIsRefusedAndNothingChanges_data()
{
    QTest::addColumn<QString>("kind");
    // Each row writes a different bad file at one path; "missing" writes nothing there at all.
    QTest::newRow("truncated backup") << "truncated";
    QTest::newRow("another program's database") << "foreign";
    QTest::newRow("not a database at all") << "text";
    QTest::newRow("missing file") << "missing";
}

void TestBackup::badBackupIsRefusedAndNothingChanges()
{
    QFETCH(QString, kind);
    TestDb db;
    QVERIFY(db.ok());
    addStoppages(db, 1, 30);
    const QString good = take(db, QStringLiteral("good"));
    QVERIFY(!good.isEmpty());
    addStoppages(db, 50, 1);
    // The bad file sits in the data folder, outside the backups folder, so that folder holds only
    // the good backup.
    const QString bad = QDir(db.folder()).filePath(QStringLiteral("bad-backup"));
    if (kind == QLatin1String("truncated")) {
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The first half of the good backup's bytes.
        out.write(in.read(in.size() / 2));
    } else if (kind == QLatin1String("foreign")) {
        // A SQLite file under a connection name of its own, holding one table the school's schema
        // does not have.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "foreign");
        other.setDatabaseName(bad);
        QVERIFY(other.open());
        QSqlQuery(other).exec(QStringLiteral("create table recipes (name text)"));
        QSqlQuery(other).exec(QStringLiteral("insert into recipes values ('dal')"));
        other.close();
        // The handle is dropped before removeDatabase, so the connection is no longer held when it
        // is removed.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    } else if (kind == QLatin1String("text")) {
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("name,class\nASHA,V\n");
    }
    const auto restored = DatabaseBackup::restore(bad, db.folder());
    QVERIFY(!restored.ok());
    QVERIFY(!restored.refusal().message.isEmpty());
    // 30 rows from before the backup plus the one added after it: the live data is unchanged.
    QCOMPARE(db.count(QStringLiteral("stoppagemaster")), 31);
    // Nothing was written beside it either: no safety copy of a restore that never began.
    QCOMPARE(QDir(DatabaseBackup::folder(db.folder())).entryList(QDir::Files).size(), 1);
}

void TestBackup::restoreRefusedWhileAnotherProgramHasTheDatabase()
{
    TestDb db;
    QVERIFY(db.ok());
    addStoppages(db, 1, 4);
    const QString path = take(db, QStringLiteral("one"));
    QVERIFY(!path.isEmpty());
    addStoppages(db, 10, 1);
    // fd stays -1 on the server and other stays invalid on the file, so the clean-up below
    // releases only what was taken.
    int fd = -1;
    QSqlDatabase other;
    if (TestDb::onServer()) {
        // Another PC: a session of its own on the same database.
        other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("otherpc"));
        other.setConnectOptions(db.conninfo());
        QVERIFY2(other.open(), qPrintable(other.lastError().text()));
    } else {
        // Another program holds the file open as this one does.
        fd = ::open(QFile::encodeName(db.folder()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_SH) == 0);
    }
    const auto refused = DatabaseBackup::restore(path, db.folder());
    QVERIFY(!refused.ok());
    // The refusal says the data is in use, and the 5 live rows stay.
    QVERIFY2(refused.refusal().message.contains(QLatin1String("in use")),
             qPrintable(refused.refusal().message));
    QCOMPARE(db.count(QStringLiteral("stoppagemaster")), 5);

    // Once the other holder is released, the same restore goes through and brings back the
    // backup's 4 rows.
    if (fd >= 0)
        ::close(fd);
    if (other.isValid()) {
        other.close();
        // The handle is dropped before the connection is removed.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("otherpc"));
    }
    const auto restored = DatabaseBackup::restore(path, db.folder());
    QVERIFY2(restored.ok(), qPrintable(restored.ok() ? QString() : restored.refusal().message));
    QCOMPARE(db.count(QStringLiteral("stoppagemaster")), 4);
}

// The restored data's log keeps its own rows and says, last, that it was put back: from which
// backup of which date, by whom and on which PC. From the command line the restorer is the
// system account.
void TestBackup::restoreIsWrittenIntoTheRestoredAuditLog()
{
    TestDb db;
    QVERIFY(db.ok());
    // Records a deposit audit entry for the given receipt, inside a save that must succeed.
    const auto logDeposit = [&](qint64 receipt) {
        QVERIFY(!Db::save([&] {
            return AuditLog::record({AuditLog::Kind::Deposit, receipt, 2026, "E1", 500, {}});
        }));
    };
    globals().LoginUser = QStringLiteral("PRINCIPAL");
    logDeposit(1);
    logDeposit(2);
    const QString path = take(db, QStringLiteral("before-deposit-3"));
    QVERIFY(!path.isEmpty());
    logDeposit(3);
    // The backup's time, in the format the restore entry is checked to contain.
    const QString taken = DatabaseBackup::inspect(path)->taken.toString("dd/MM/yyyy hh:mm");

    const auto restored = DatabaseBackup::restore(path, db.folder());
    QVERIFY2(restored.ok(), qPrintable(restored.ok() ? QString() : restored.refusal().message));
    auto rows = AuditLog::rows({});
    QVERIFY(rows);
    // Two deposits from the backup plus the restore's own entry; deposit 3, made after the backup,
    // is gone.
    QCOMPARE(rows->size(), 3);
    QCOMPARE(rows->at(1).entry.receiptNo, 2);
    const AuditLog::Row put = rows->last();
    QCOMPARE(put.entry.kind, AuditLog::Kind::Restore);
    QCOMPARE(put.user, QStringLiteral("PRINCIPAL"));
    QCOMPARE(put.host, QSysInfo::machineHostName());
    QVERIFY2(put.entry.details.contains(path) && put.entry.details.contains(taken),
             qPrintable(put.entry.details));

    if (TestDb::onServer())
        return; // the command line restores the file of a data folder
    // The file's path, kept to check that the command-line restore puts the data back at the same
    // place.
    const QString file = db.connection().databaseName();
    Database::close();
    // With no logged-in user, the restorer is taken from the process's effective account.
    globals().LoginUser.clear();
    const auto why = DatabaseBackup::restoreFile(path, db.folder());
    QVERIFY2(!why, qPrintable(why ? why->message : QString()));
    QVERIFY(!Database::open(db.folder()));
    rows = AuditLog::rows({});
    QVERIFY(rows);
    // Restoring the same backup again gives its two deposits plus this restore's entry, still 3
    // rows.
    QCOMPARE(rows->size(), 3);
    QCOMPARE(rows->last().user, QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    QVERIFY2(rows->last().entry.details.contains(QLatin1String("command line")),
             qPrintable(rows->last().entry.details));
    QCOMPARE(db.connection().databaseName(), file);
}

// Each restore keeps the data it replaced in a safety copy of its own, however quickly the next
// one follows.
void TestBackup::restoresInOneSecondEachKeepTheirSafetyCopy()
{
    TestDb db;
    QVERIFY(db.ok());
    addStoppages(db, 1, 3);
    const QString path = take(db, QStringLiteral("three"));
    QVERIFY(!path.isEmpty());
    const QDir backups(DatabaseBackup::folder(db.folder()));
    // Counts the safety copies in the backups folder.
    const auto kept = [&] {
        return backups.entryList({QStringLiteral("before-restore-*")}, QDir::Files).size();
    };
    // Each restore runs within moments of the previous one and must still add one more safety
    // copy, so their names cannot clash.
    for (int i = 1; i <= 3; ++i) {
        addStoppages(db, 10 * i, 1);
        const auto restored = DatabaseBackup::restore(path, db.folder());
        QVERIFY2(restored.ok(), qPrintable(restored.ok() ? QString() : restored.refusal().message));
        QCOMPARE(db.count(QStringLiteral("stoppagemaster")), 3);
        QCOMPARE(kept(), i);
    }
    if (TestDb::onServer())
        return;
    Database::close();
    for (int i = 1; i <= 3; ++i) {
        const auto why = DatabaseBackup::restoreFile(path, db.folder());
        QVERIFY2(!why, qPrintable(why ? why->message : QString()));
        // The command-line restores go on adding their own copies after the three made above.
        QCOMPARE(kept(), 3 + i);
    }
    QVERIFY(!Database::open(db.folder()));
}

// Each closing on a later day takes a backup into the chosen folder; only the newest automatic
// ones stay there, a backup taken by hand beside them is never removed, and a second closing on
// the same day takes none.
void TestBackup::closingTakesABackupWhenDueAndKeepsTheNewest()
{
    TestDb db;
    QVERIFY(db.ok());
    const QString usb = QDir(db.folder()).filePath(QStringLiteral("usb"));
    QVERIFY(QDir().mkpath(usb));
    // The plan is switched on and backs up into usb; five closings below leave only the last three
    // of the backups made.
    QVERIFY(!BackupPlan::save({true, 1, 3, usb}));
    // An empty file named like a backup taken by hand; removing old automatic backups must not
    // touch it.
    const QString byHand = QDir(usb).filePath(QStringLiteral("school-2026-01-01-0900.db"));
    QFile handMade(byHand);
    QVERIFY(handMade.open(QIODevice::WriteOnly));
    handMade.close();
    // The real backup, handed to the plan as its copy step.
    const auto copy = [](const QString& path) { return DatabaseBackup::backup(path); };
    // Closings start a day ahead of now and move one day further on each pass.
    const QDateTime start = QDateTime::currentDateTime().addDays(1);
    QStringList made;
    for (int day = 0; day < 5; ++day) {
        addStoppages(db, 100 + day, 1);
        const auto closing = BackupPlan::backUpOnClosing(db.folder(), start.addDays(day), copy);
        QVERIFY2(!closing.warning, qPrintable(closing.warning.value_or(QString())));
        QVERIFY(closing.made);
        made << QFileInfo(*closing.made).fileName();
        // One hour later on the same day, a closing makes no backup and gives no warning.
        const auto again =
            BackupPlan::backUpOnClosing(db.folder(), start.addDays(day).addSecs(3600), copy);
        QVERIFY(!again.made && !again.warning);
    }
    // Sorted by name, the kept automatic backups are compared in the order they were made.
    const QStringList kept =
        QDir(usb).entryList({QStringLiteral("school-auto-*")}, QDir::Files, QDir::Name);
    QCOMPARE(kept, made.mid(2));
    QVERIFY(QFileInfo::exists(byHand));
    // An outer failure or an empty inner value would mean no backup was recorded; the recorded
    // time is that of the fifth closing.
    const auto last = BackupPlan::lastBackup(db.folder());
    QVERIFY(last && *last);
    QCOMPARE((*last)->toString(Qt::ISODate), start.addDays(4).toString(Qt::ISODate));
    // Switched off, closing takes none.
    QVERIFY(!BackupPlan::save({false, 1, 3, usb}));
    QVERIFY(!BackupPlan::backUpOnClosing(db.folder(), start.addDays(9), copy).made);
    // The newest automatic backup holds the five rows added over the five closings.
    QCOMPARE(stoppagesIn(QDir(usb).filePath(kept.last())), 5); // opens a database of its own
}

void TestBackup::closingWithAnUnreachableFolderOnlyWarns()
{
    TestDb db;
    QVERIFY(db.ok());
    const QString unplugged = QDir(db.folder()).filePath(QStringLiteral("media/usb"));
    QVERIFY(!BackupPlan::save({true, 1, 10, unplugged}));
    // The copy step must never be reached when the folder cannot be reached.
    bool copied = false;
    const auto closing =
        BackupPlan::backUpOnClosing(db.folder(), QDateTime::currentDateTime(), [&](const QString&) {
            copied = true;
            return std::optional<QString>();
        });
    QVERIFY(!closing.made && !copied);
    QVERIFY(closing.warning);
    QVERIFY2(closing.warning->contains(QLatin1String("cannot be reached")) &&
                 closing.warning->contains(unplugged),
             qPrintable(*closing.warning));
    // No empty folder on this PC's own disk in the USB disk's place.
    QVERIFY(!QFileInfo::exists(unplugged));
    // No backup was recorded.
    QVERIFY(!*BackupPlan::lastBackup(db.folder()));
}

void TestBackup::loginRemindsWhenNoBackupIsRecent_data()
{
    // An empty text means no reminder is expected.
    QTest::addColumn<int>("daysAgo"); // of the last backup; -1: none
    QTest::addColumn<QString>("says");
    QTest::newRow("never") << -1 << "has been taken yet";
    QTest::newRow("three days ago") << 3 << "";
    QTest::newRow("eight days ago") << 8 << "newer than 7 days";
}

void TestBackup::loginRemindsWhenNoBackupIsRecent()
{
    QFETCH(int, daysAgo);
    QFETCH(QString, says);
    TestDb db;
    QVERIFY(db.ok());
    const QDateTime now = QDateTime::currentDateTime();
    if (daysAgo >= 0) // on the server another PC may have taken it: the database knows
        QVERIFY(!BackupPlan::noteBackup(now.addDays(-daysAgo)));
    const auto reminder = BackupPlan::reminder(db.folder(), now);
    QVERIFY(reminder);
    // The outer value must succeed; the inner one holds a reminder only when one is expected.
    QCOMPARE(reminder->has_value(), !says.isEmpty());
    if (*reminder) {
        QVERIFY2((*reminder)->contains(says), qPrintable(**reminder));
        // With a dated backup, the reminder names its date as dd/MM/yyyy.
        if (daysAgo > 0)
            QVERIFY((*reminder)->contains(now.addDays(-daysAgo).toString("dd/MM/yyyy")));
    }
}

void TestBackup::compactKeepsEveryRow()
{
    TestDb db;
    QVERIFY(db.ok());
    // 3000 rows with 2800 of them deleted leave free space behind for the compact to give back.
    addStoppages(db, 1, 3000);
    db.exec(QStringLiteral("delete from stoppagemaster where stoppageno > 200"));
    const Counts before = countEveryTable(db);
    const auto freed = DatabaseBackup::compact();
    QVERIFY2(freed.ok(), qPrintable(freed.ok() ? QString() : freed.refusal().message));
    // Only the file's compact is required to report freed space greater than zero; the server's
    // answer is not checked.
    if (!TestDb::onServer())
        QVERIFY(*freed > 0);
    QCOMPARE(countEveryTable(db), before);
}

void TestBackup::damagedFileIsNotOpenedAndNamesTheNewestBackup()
{
    if (TestDb::onServer())
        QSKIP("a damaged file is a case of the SQLite file");
    QString folder;
    QString file;
    QByteArray damaged;
    {
        TestDb db;
        QVERIFY(db.ok());
        // 2000 rows make the file large enough that its middle lies among the data pages.
        addStoppages(db, 1, 2000);
        QVERIFY(!take(db, QStringLiteral("school-2026-12-01-0800")).isEmpty());
        // The later of the two names, which the damage message must point to.
        const QString newest = take(db, QStringLiteral("school-2026-12-12-1700"));
        QVERIFY(!newest.isEmpty());
        folder = db.folder();
        file = db.connection().databaseName();
        Database::close();
        // Garbage over the middle of the file: its pages no longer hold together.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // 8192 bytes are overwritten at the middle of the file.
        f.seek(f.size() / 2);
        f.write(QByteArray(8192, '\x5a'));
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Keeps the damaged bytes to prove that the failed open leaves the file untouched.
        damaged = f.readAll();
        f.close();

        // Opening must fail with a message that names the damage, the newest backup and the
        // command-line restore option.
        const auto why = Database::open(folder);
        QVERIFY(why);
        QVERIFY2(why->contains(QLatin1String("damaged")), qPrintable(*why));
        QVERIFY2(why->contains(QLatin1String("school-2026-12-12-1700.db")), qPrintable(*why));
        QVERIFY2(why->contains(QLatin1String("--restore")), qPrintable(*why));
        QFile again(file);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QVERIFY(again.readAll() == damaged);
        again.close();

        // The restore the message names: from the command line, the damaged file kept aside.
        const auto restored = DatabaseBackup::restoreFile(newest, folder);
        QVERIFY2(!restored, qPrintable(restored ? restored->message : QString()));
        QVERIFY(!Database::open(folder));
        // All 2000 rows are back from the newest backup.
        QCOMPARE(db.count(QStringLiteral("stoppagemaster")), 2000);
        const QStringList kept =
            QDir(DatabaseBackup::folder(folder)).entryList({QStringLiteral("before-restore-*")});
        QCOMPARE(kept.size(), 1);
    }
}

void TestBackup::nightlyBackupFromTheCommandLine()
{
    // The path comes from an environment variable; without a built program the test is skipped.
    const QString program = qEnvironmentVariable("ORVANTA_BINARY_DIR") + QStringLiteral("/orvanta");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the program is not built");
    TestDb db;
    QVERIFY(db.ok());
    addStoppages(db, 1, 12);
    // The same data folder, plus the server connection when on the server.
    QStringList where{QStringLiteral("--data"), db.folder()};
    if (TestDb::onServer())
        where << QStringLiteral("--server") << db.conninfo();
    // The nightly subfolder is not created here beforehand.
    const QString file = QDir(db.folder()).filePath(QStringLiteral("nightly/school.copy"));
    QProcess p;
    // A backup into the named file must exit with 0, print "Backup complete" and leave a file that
    // inspects as a valid backup.
    p.start(program, where + QStringList{QStringLiteral("--backup"), file});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QVERIFY(p.readAllStandardOutput().contains("Backup complete"));
    QVERIFY(DatabaseBackup::inspect(file).ok());

    // --backup with no file given must end with exit code 2.
    p.start(program, where + QStringList{QStringLiteral("--backup")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
    // A data folder that does not exist must end with exit code 1.
    p.start(program, {QStringLiteral("--data"), QDir(db.folder()).filePath("none"),
                      QStringLiteral("--backup"), file});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
