/*
 * Tests the login window and the password helpers against a fresh test database for each case.
 * Each window case builds a LoginScreen, fills in a name and password, then checks the loggedIn
 * signal, the title of the frame that carries refusals, the focused box and the globals the window
 * fills. ScriptedMessages collects the messages the program shows, so a case can require none, or
 * an error one. The PasswordHash cases check the Argon2id form, salting and the case and space
 * rules, and that older or weaker stored forms are written again in the current form on the next
 * accepted login.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "app/FrmLogin.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/UserAccounts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void loginCases_data();
    void loginCases();
    void acceptedLoginSetsValuesAndHidesRights();
    void storedPasswordIsSaltedHash();
    void repeatedFailuresMakeTheUserWait();
    void argon2idKnownAnswer();
    void olderFormsStoredAgainOnLogin_data();
    void olderFormsStoredAgainOnLogin();
    void lockedUsersTableLetsNobodyIn();
    void showsTheSchoolsName();
};

namespace
{

// screen is declared first so it is built before the findChild lookups that set the other members;
// declared later, those lookups would run on a widget not yet constructed.
struct LoginScreen {
    FrmLogin screen;
    QLineEdit* user = screen.findChild<QLineEdit*>("txtUserName");
    QLineEdit* password = screen.findChild<QLineEdit*>("txtPassword");
    QGroupBox* frame = screen.findChild<QGroupBox*>("Frame2");
    QPushButton* ok = screen.findChild<QPushButton*>("cmdOK");
};

} // namespace

void TestLogin::loginCases_data()
{
    QTest::addColumn<QString>("storedUser");
    QTest::addColumn<QVariant>("storedPassword"); // plain text, hashed before storing
    QTest::addColumn<QString>("typedUser");
    QTest::addColumn<QString>("typedPassword");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    // Object name of the box that must hold focus after a refusal; not checked when the login is
    // accepted.
    QTest::addColumn<QString>("focus");

    // With no row in users at all, any name and password are let in.
    QTest::newRow("no users at all") << QString() << QVariant() << "ANYONE"
                                     << "any" << QString() << QString();
    QTest::newRow("wrong name") << "ADMIN" << QVariant("SECRET") << "ADMN"
                                << "SECRET"
                                << "User name is not correct"
                                << "txtUserName";
    QTest::newRow("wrong password") << "ADMIN" << QVariant("SECRET") << "ADMIN"
                                    << "SECRE"
                                    << "Password is not correct"
                                    << "txtPassword";
    // The stored name is ADMIN and the hash is of SECRET, yet admin and secret typed are accepted:
    // case plays no part in either.
    QTest::newRow("lower-case password and name") << "ADMIN" << QVariant("SECRET") << "admin"
                                                  << "secret" << QString() << QString();
    // A user stored with a null password gets in with nothing typed or only spaces, but is refused
    // as soon as real text is typed.
    QTest::newRow("null password, empty typed") << "CLERK" << QVariant() << "CLERK"
                                                << "" << QString() << QString();
    QTest::newRow("null password, spaces typed") << "CLERK" << QVariant() << "CLERK"
                                                 << "   " << QString() << QString();
    QTest::newRow("null password, text typed") << "CLERK" << QVariant() << "CLERK"
                                               << "X"
                                               << "Password is not correct"
                                               << "txtPassword";
}

void TestLogin::loginCases()
{
    QFETCH(QString, storedUser);
    QFETCH(QVariant, storedPassword);
    QFETCH(QString, typedUser);
    QFETCH(QString, typedPassword);
    QFETCH(QString, refusal);
    QFETCH(QString, focus);
    TestDb db;
    ScriptedMessages msgs;
    // The first row stores no user; a null password is stored as SQL NULL, not as a hash of an
    // empty string.
    if (!storedUser.isEmpty()) {
        db.exec("insert into users (\"user\", password, permission) values (?, ?, '')",
                {storedUser, storedPassword.isNull()
                                 ? QVariant()
                                 : QVariant(PasswordHash::make(storedPassword.toString()))});
    }
    LoginScreen s;
    QSignalSpy loggedIn(&s.screen, &FrmLogin::loggedIn);
    s.screen.show();
    s.user->setText(typedUser);
    s.password->setFocus();
    QTest::keyClicks(s.password, typedPassword);
    // Enter in the password box logs in, before the box is upper-cased on leaving it.
    QTest::keyClick(s.password, Qt::Key_Return);

    // Exactly one loggedIn on acceptance and none on refusal; the frame title is the refusal text,
    // empty when accepted.
    QCOMPARE(loggedIn.size(), refusal.isEmpty() ? 1 : 0);
    QCOMPARE(s.frame->title(), refusal);
    QVERIFY(msgs.shown().isEmpty());
    if (refusal.isEmpty()) {
        QCOMPARE(globals().LoginUser, typedUser.toUpper()); // the one form of the name
        QVERIFY(!s.screen.isVisible());
    } else {
        QCOMPARE(s.screen.focusWidget()->objectName(), focus);
        QVERIFY(s.screen.isVisible());
        // A refused login leaves LoginUser empty, so nothing downstream sees a half-logged-in
        // user.
        QCOMPARE(globals().LoginUser, QString());
    }
}

void TestLogin::acceptedLoginSetsValuesAndHidesRights()
{
    TestDb db;
    ScriptedMessages msgs;
    // The doubled quote is SQL's escape for the apostrophe, which must come back as ST. MARY'S.
    db.exec("insert into libdtl (libname, City) values ('ST. MARY''S', 'AGRA')");
    db.exec("insert into userdtl (\"user\", menu, show) values ('anyone', 'Tools', 'No'), "
            "('ANYONE', 'Calculator', 'N'), ('ANYONE', 'File', 'Yes'), "
            "('OTHER', 'Masters', 'No')");
    LoginScreen s;
    QSignalSpy loggedIn(&s.screen, &FrmLogin::loggedIn);
    s.user->setText("ANYONE");
    s.ok->click();
    QCOMPARE(loggedIn.size(), 1);
    // The signal's first argument is the list of menu entries to hide; it is sorted next because
    // only its contents are compared, not its order.
    auto hidden = loggedIn.first().first().value<QList<int>>();
    std::sort(hidden.begin(), hidden.end());
    QCOMPARE(hidden, (QList<int>{73, 74}));
    QCOMPARE(globals().SchoolName, QString("ST. MARY'S"));
    QCOMPARE(globals().SchoolCity, QString("AGRA"));
}

void TestLogin::storedPasswordIsSaltedHash()
{
    // The two inputs differ only in case and spaces, yet each hash matches the other's form below:
    // the password is compared without case and without the spaces around it.
    const QString once = PasswordHash::make(" Secret ");
    const QString twice = PasswordHash::make("SECRET");
    QVERIFY(once.startsWith("$argon2id$v=19$m=65536,t=2,p=1$"));
    QVERIFY(!once.contains("SECRET", Qt::CaseInsensitive));
    QVERIFY(once != twice); // salted
    QVERIFY(PasswordHash::matches(once, "secret"));
    QVERIFY(PasswordHash::matches(twice, "  secret"));
    QVERIFY(!PasswordHash::matches(once, "secrets"));
    QVERIFY(!PasswordHash::matches(once, ""));
    // A form that is not Argon2id, or an Argon2id prefix with a damaged tail, simply does not
    // match.
    QVERIFY(!PasswordHash::matches("pbkdf2$x$y$z", "anything"));
    QVERIFY(!PasswordHash::matches("$argon2id$v=19$m=65536,t=2,p=1$broken", "anything"));
    // A freshly made hash already uses the current parameters, so it is never marked for
    // rewriting.
    QVERIFY(!PasswordHash::needsRehash(once));
}

void TestLogin::repeatedFailuresMakeTheUserWait()
{
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into users (\"user\", password) values ('ADMIN', ?)",
            {PasswordHash::make("RIGHT")});
    LoginScreen s;
    // The wait is cut to 200 ms so the case does not spend the window's normal delay.
    s.screen.setRetryDelay(200);
    QSignalSpy loggedIn(&s.screen, &FrmLogin::loggedIn);
    s.user->setText("ADMIN");
    // One failure short of TriesBeforeWait keeps OK enabled; the next failure below starts the
    // wait.
    for (int i = 0; i < FrmLogin::TriesBeforeWait - 1; ++i) {
        s.password->setText("WRONG");
        s.screen.login();
        QVERIFY(s.ok->isEnabled());
    }
    s.password->setText("WRONG");
    s.screen.login();
    QVERIFY(!s.ok->isEnabled());
    // The window says that it waits, and for how long.
    QVERIFY2(s.frame->title().startsWith("Password is not correct - please wait"),
             qPrintable(s.frame->title()));
    s.screen.show();
    TestOutput::keepShot(s.screen, "login-waiting");
    // While waiting even the right password is not tried.
    s.password->setText("RIGHT");
    s.screen.login();
    QCOMPARE(loggedIn.size(), 0);
    // 3000 ms leaves ample room beyond the 200 ms delay; once OK is enabled again the title drops
    // the wait part.
    QTRY_VERIFY_WITH_TIMEOUT(s.ok->isEnabled(), 3000);
    QCOMPARE(s.frame->title(), QString("Password is not correct"));
    // After the wait the right password, still in the box, is tried and accepted.
    s.screen.login();
    QCOMPARE(loggedIn.size(), 1);
}

// Hashes made by libsodium for "SECRET": the check is the real Argon2id, not a look-alike.
void TestLogin::argon2idKnownAnswer()
{
    const QString interactive = "$argon2id$v=19$m=65536,t=2,p=1$ZAdjk4seAZ3D6RdClms3hA$"
                                "LAbaH4ov3QnKiZ426cGsln8bnSerIHzK0odNwMnVuXk";
    const QString weak = "$argon2id$v=19$m=8,t=1,p=1$BqP+3lls1QOQcYBqDM8sEA$"
                         "AJ5e9vTcsg8tEWhBogN8psuCssY7WTDBDO8Fmsuy5Pw";
    // The same case and space rules hold for a hash made outside this code.
    QVERIFY(PasswordHash::matches(interactive, " secret"));
    QVERIFY(!PasswordHash::matches(interactive, "SECRET1"));
    QVERIFY(!PasswordHash::needsRehash(interactive));
    QVERIFY(PasswordHash::matches(weak, "SECRET"));
    // The hash with lower cost parameters in its prefix still matches but is marked for rewriting.
    QVERIFY(PasswordHash::needsRehash(weak));
}

void TestLogin::olderFormsStoredAgainOnLogin_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "SECRET";
    // PBKDF2-HMAC-SHA256 of "SECRET", 20,000 rounds, as the previous release stored it.
    QTest::newRow("pbkdf2") << "pbkdf2$20000$c2FsdA==$"
                               "BFkLWMVFjeTIsjYD6vqAkgqazuXy+F1KnqZ2KFvzsMg=";
    QTest::newRow("weak argon2id") << "$argon2id$v=19$m=8,t=1,p=1$BqP+3lls1QOQcYBqDM8sEA$"
                                      "AJ5e9vTcsg8tEWhBogN8psuCssY7WTDBDO8Fmsuy5Pw";
}

void TestLogin::olderFormsStoredAgainOnLogin()
{
    QFETCH(QString, stored);
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into users (\"user\", password) values ('ADMIN', ?)", {stored});
    // An accepted login with a stored form older than the current one must store the password
    // again.
    QCOMPARE(UserAccounts::checkLogin("admin", "secret").value(),
             UserAccounts::LoginCheck::Accepted);
    // The stored value is now in the current Argon2id form and still matches the same password.
    const QString now = db.value("select password from users").toString();
    QVERIFY(now.startsWith("$argon2id$v=19$m=65536,t=2,p=1$"));
    QVERIFY(PasswordHash::matches(now, "SECRET"));
}

// Another program holds the file: the users cannot be read, so nobody gets in.
void TestLogin::lockedUsersTableLetsNobodyIn()
{
    if (TestDb::onServer())
        QSKIP("a file held by another program is a SQLite case");
    TestDb db;
    ScriptedMessages msgs;
    db.exec("insert into users (\"user\", password) values ('ADMIN', ?)",
            {PasswordHash::make("RIGHT")});
    {
        // A second connection under its own name takes an exclusive lock on the same file, so the
        // program's read of users fails while it is held.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "locker");
        other.setDatabaseName(db.folder() + "/school.db");
        other.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        QVERIFY(other.open());
        QSqlQuery hold(other);
        QVERIFY(hold.exec("begin exclusive"));
        LoginScreen s;
        QSignalSpy loggedIn(&s.screen, &FrmLogin::loggedIn);
        s.user->setText("INTRUDER");
        s.password->setText("WRONG");
        s.screen.login();
        QCOMPARE(loggedIn.size(), 0);
        // The failure reaches the user as an error message rather than as a plain refusal or an
        // accepted login.
        QVERIFY(!msgs.shown().isEmpty());
        QVERIFY(msgs.shown().last().text.startsWith("Error :"));
        // Releases the lock before the block ends, so the query and connection objects go out of
        // scope with no open transaction.
        hold.exec("rollback");
    }
    // Called after the block, once no query or handle uses the connection; removing a connection
    // still in use makes Qt warn.
    QSqlDatabase::removeDatabase("locker");
}

void TestLogin::showsTheSchoolsName()
{
    TestDb db;
    ScriptedMessages msgs;
    // Built like the program's own command line, its name first, pointing at the test database
    // either way.
    const QStringList args = TestDb::onServer() ? QStringList{"orvanta", "--server", db.conninfo()}
                                                : QStringList{"orvanta", "--data", db.folder()};
    // Cleared so a name left in the globals by an earlier case cannot show on the label.
    globals().SchoolName.clear();
    {
        LoginScreen login; // a new school has no name yet
        QVERIFY(login.screen.load(args));
        // With no row in libdtl the label falls back to the program's name.
        QCOMPARE(login.screen.findChild<QLabel*>("lblSchool")->text(), QString("Orvanta"));
    }
    db.exec("insert into libdtl (libname) values ('GREEN VALLEY SCHOOL')");
    // A new window is loaded after the insert, so the label reflects what load() reads at that
    // time.
    LoginScreen login;
    QVERIFY(login.screen.load(args));
    QCOMPARE(login.screen.findChild<QLabel*>("lblSchool")->text(), QString("GREEN VALLEY SCHOOL"));
    QVERIFY(msgs.shown().isEmpty());
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
