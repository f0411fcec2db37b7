#include "TestDb.h"

#include "core/Database.h"
#include "core/DatabaseCopy.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/UserAccounts.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"
#include "students/Applications.h"

#include <QApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

// Several PCs on one database: on the server, or several programs on one school.db.
class TestTwoPcs : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void twoWritersNeverShareANumber();
    void saveUsesTheYearAnotherPcChanged();
    void twoPrintoutsAtOnceKeepTheirOwnRows();
    void softwareUserNamedLikeTheServerLogin();
    void copyToServerCopiesEveryRowOnce();
};

namespace
{

constexpr int NumbersPerWriter = 200;

// A second program: takes numbers through the program's own numbering, each in its own save.
int runWriter(const QString& where, const QString& tag)
{
    Msg::Responder fail;
    fail.answer = [](const Msg::Shown& shown) {
        std::fprintf(stderr, "writer: %s\n", qPrintable(shown.text));
        std::exit(3);
        return Msg::Answer::Ok;
    };
    Msg::setResponder(fail);
    const auto why = where.contains(u'=') ? Database::openServer(where) : Database::open(where);
    if (why) {
        std::fprintf(stderr, "writer: %s\n", qPrintable(*why));
        return 2;
    }
    for (int i = 0; i < NumbersPerWriter; ++i) {
        Transaction tx;
        const auto no = Db::nextId(QStringLiteral("application"), QStringLiteral("receiptno"));
        if (!no)
            return 4;
        if (!ExecuteSql(QStringLiteral("insert into application (receiptno, applicantname) "
                                       "values (?, '?')"),
                        {*no, tag}) ||
            !tx.commit())
            return 4;
    }
    Database::close();
    return 0;
}

QString where(const TestDb& db)
{
    return TestDb::onServer() ? db.conninfo() : db.folder();
}

} // namespace

void TestTwoPcs::cleanup()
{
    Database::close(QStringLiteral("otherpc"));
}

void TestTwoPcs::twoWritersNeverShareANumber()
{
    TestDb db;
    QVERIFY(db.ok());
    QList<QProcess*> writers;
    for (const QString tag : {"FIRST", "SECOND"}) {
        auto* p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(), {"--writer", where(db), tag});
        writers << p;
    }
    for (QProcess* p : writers) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    QCOMPARE(db.count("application"), 2 * NumbersPerWriter);
    QCOMPARE(db.value("select count(distinct receiptno) from application").toInt(),
             2 * NumbersPerWriter);
    QCOMPARE(db.value("select max(receiptno) from application").toInt(), 2 * NumbersPerWriter);
    QCOMPARE(db.count("application", "applicantname = 'FIRST'"), NumbersPerWriter);
}

void TestTwoPcs::saveUsesTheYearAnotherPcChanged()
{
    TestDb db;
    db.exec("insert into generaladmn (session, Financialyear, applicationfee) values "
            "('2025-2026', 2025, 100)");
    LoadProgramValues();
    QCOMPARE(globals().FinancialYear, 2025);
    // The form is filled on this PC; meanwhile the office head's PC closes the year.
    Applications::Form form{QDate::currentDate(),     "ASHA", "RAVI",
                            globals().CurrentSession, "V",    100,
                            globals().FinancialYear};
    QVERIFY(!Database::openExtra(QStringLiteral("otherpc")));
    QSqlQuery other(QSqlDatabase::database(QStringLiteral("otherpc")));
    QVERIFY2(other.exec("update generaladmn set Financialyear = Financialyear + 1"),
             qPrintable(other.lastError().text()));
    const auto saved = Applications::save(form);
    QVERIFY2(saved, saved ? "" : qPrintable(saved.refusal().message));
    QCOMPARE(
        db.value("select financialyear from application where receiptno = ?", {*saved}).toInt(),
        2026);
    QCOMPARE(globals().FinancialYear, 2026); // and this PC works in the new year from now on
}

void TestTwoPcs::twoPrintoutsAtOnceKeepTheirOwnRows()
{
    TestDb db;
    QVERIFY(!Database::openExtra(QStringLiteral("otherpc")));
    const QSqlDatabase mine = Database::connection();
    const QSqlDatabase theirs = QSqlDatabase::database(QStringLiteral("otherpc"));
    auto fill = [](const QSqlDatabase& c, const QString& name) {
        QSqlQuery q(c);
        q.prepare("insert into atndisplay (studentname, total, status) values (?, '1', '')");
        q.addBindValue(name);
        return q.exec();
    };
    auto names = [](const QSqlDatabase& c) {
        QSqlQuery q(c);
        QStringList list;
        q.exec("select studentname from atndisplay order by studentname");
        while (q.next())
            list << q.value(0).toString();
        return list;
    };
    QVERIFY(fill(mine, "ASHA") && fill(theirs, "BINU") && fill(mine, "CHARU"));
    QCOMPARE(names(mine), QStringList({"ASHA", "CHARU"}));
    QCOMPARE(names(theirs), QStringList({"BINU"}));
    // One PC clears its printout while the other is still printing.
    QVERIFY(QSqlQuery(theirs).exec("delete from atndisplay"));
    QCOMPARE(names(mine), QStringList({"ASHA", "CHARU"}));
}

void TestTwoPcs::softwareUserNamedLikeTheServerLogin()
{
    TestDb db;
    // On the server a bare user is the login role; a software user of that name must not be
    // mistaken for whoever logs in.
    const QString role = TestDb::onServer() ? db.value("select upper(current_user)").toString()
                                            : QStringLiteral("POSTGRES");
    const auto menus = *UserAccounts::menus();
    QList<UserAccounts::Right> clerkRights = UserAccounts::buildRights(menus, {});
    for (auto& r : clerkRights)
        r.allowed = r.menu != QLatin1String("File");
    QVERIFY(!UserAccounts::saveUser(role, "secret", true, UserAccounts::buildRights(menus, {})));
    QVERIFY(!UserAccounts::saveUser("CLERK", "other", true, clerkRights));
    QCOMPARE(UserAccounts::checkLogin(role, "secret").value(), UserAccounts::LoginCheck::Accepted);
    QCOMPARE(UserAccounts::checkLogin(role, "other").value(),
             UserAccounts::LoginCheck::WrongPassword);
    QCOMPARE(UserAccounts::checkLogin("CLERK", "secret").value(),
             UserAccounts::LoginCheck::WrongPassword);
    QCOMPARE(UserAccounts::checkLogin("CLERK", "other").value(),
             UserAccounts::LoginCheck::Accepted);
    QVERIFY(UserAccounts::hiddenMenuIds(role).value().isEmpty());
    QVERIFY(!UserAccounts::hiddenMenuIds("CLERK").value().isEmpty());
}

void TestTwoPcs::copyToServerCopiesEveryRowOnce()
{
    if (!TestDb::onServer())
        QSKIP("needs the test server");
    TestDb target; // an empty server database to copy into
    const QString conninfo = target.conninfo();
    target.exec("drop schema public cascade");
    target.exec("create schema public");
    Database::close();

    QTemporaryDir folder;
    QVERIFY(!Database::open(folder.path()));
    QSqlQuery q(Database::connection());
    const QStringList rows = {
        "insert into libdtl (libname, city) values ('ST. MARY''S', 'PUNE')",
        "insert into generaladmn (session, Financialyear, latefee) values ('2025-2026', 2025, 5)",
        "insert into house (house) values ('RED'), ('BLUE')",
        "insert into rooms (roomid, roomno, strength, floor) values (1, '101', 40, 1)",
        "insert into classsection (class, section, sortorder, roomid) values ('V', 'A', 8, 1)",
        "insert into subjects (subname) values ('ENGLISH')",
        "insert into subjtype (subid, subtype) values (1, '')",
        "insert into teachers (teacherid, Teachername, uniqueid) values (1, 'D''SOUZA', 'DS-01')",
        "insert into stoppagemaster (stoppageno, location, fee) values (1, 'GATE', 10)",
        "insert into users (\"user\", password) values ('ADMIN', 'x')",
    };
    for (const QString& sql : rows)
        QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
    Database::close();

    QList<DatabaseCopy::TableCount> counts;
    const auto why = DatabaseCopy::copyToServer(folder.path(), conninfo, &counts);
    QVERIFY2(!why, why ? qPrintable(*why) : "");
    QVERIFY(counts.size() > 40);
    for (const auto& c : counts)
        QVERIFY2(c.source == c.copied, qPrintable(c.table));
    auto countOf = [&](const QString& table) {
        for (const auto& c : counts)
            if (c.table == table)
                return c.copied;
        return qint64(-1);
    };
    QCOMPARE(countOf("menu"), qint64(89));
    QCOMPARE(countOf("house"), qint64(2));

    QVERIFY(!Database::openServer(conninfo));
    QSqlQuery s(Database::connection());
    QVERIFY(s.exec("select libname from libdtl") && s.next());
    QCOMPARE(s.value(0).toString(), QString("ST. MARY'S"));
    QVERIFY(s.exec("select Teachername from teachers where uniqueid = 'ds-01'") && s.next());
    QCOMPARE(s.value(0).toString(), QString("D'SOUZA"));
    // A new class-section on the server gets the next key after the copied ones.
    QVERIFY(s.exec("insert into classsection (class, section) values ('V', 'B')"));
    QVERIFY(s.exec("select max(classid) from classsection") && s.next());
    QCOMPARE(s.value(0).toInt(), 2);
    Database::close();

    // The second run finds the server database in use and leaves it alone.
    counts.clear();
    const auto again = DatabaseCopy::copyToServer(folder.path(), conninfo, &counts);
    QVERIFY(again);
    QVERIFY2(again->contains("not empty"), qPrintable(*again));
    QVERIFY(!Database::openServer(conninfo));
    QCOMPARE(QSqlQuery(Database::connection()).exec("select 1"), true);
    QSqlQuery t(Database::connection());
    QVERIFY(t.exec("select count(*) from classsection") && t.next());
    QCOMPARE(t.value(0).toInt(), 2);
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--writer"))
        return runWriter(args[2], args[3]);
    TestTwoPcs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twopcs.moc"
