/*
 * Tests the user screen and login rights. Each case builds a fresh TestDb, records messages
 * through ScriptedMessages instead of showing dialogs, and drives FrmCreateUser through the
 * widgets that UsersScreen finds by object name. Rights set in the tree and grid are saved to
 * users and userdtl. They are then checked in the database, through UserAccounts, or by logging in
 * with FrmLogin and checking which MDIFeeMain menu actions SetMenuAccess hid. Several cases set
 * globals().LoginUser to act as the user who is logged in.
 */
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "app/FrmLogin.h"
#include "app/MDIFeeMain.h"
#include "app/MenuAccess.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/UserAccounts.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/FrmCreateUser.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

class TestUsers : public QObject
{
    Q_OBJECT
private slots:
    void createStoresHashAndNeverShowsIt();
    void rightsGridFollowsTheTree();
    void topLevelNoHidesWholeMenuAtNextLogin();
    void rightsGivenOnPurposeStartWithheld();
    void existingUserUpdate_data();
    void existingUserUpdate();
    void refusals();
    void changePassword();
    void deleteLoggedInUserRefused_data();
    void deleteLoggedInUserRefused();
    void deleteOtherUser();
    void userListFollowsChangesElsewhere();
    void nameWithALetterBeyondAToZHasOneForm_data();
    void nameWithALetterBeyondAToZHasOneForm();
    void tabLeavesTheRightsGrid();
};

namespace
{

// Member initialisers run in the order of declaration, so the screen must come first for the
// lookups below to find its children. A renamed object leaves its pointer null.
struct UsersScreen {
    FrmCreateUser screen;
    QComboBox* user = screen.findChild<QComboBox*>("CmbUser");
    QLineEdit* password = screen.findChild<QLineEdit*>("TxtPassword");
    QLineEdit* confirm = screen.findChild<QLineEdit*>("TxtConfirm");
    QTreeWidget* tree = screen.findChild<QTreeWidget*>("TreeView1");
    FlexGrid* grid = screen.findChild<FlexGrid*>("MSF1");
    QPushButton* create = screen.findChild<QPushButton*>("CmdOk");
    QPushButton* change = screen.findChild<QPushButton*>("CmdChange");
    QPushButton* remove = screen.findChild<QPushButton*>("CmdDelete");

    // Each field is cleared and then typed key by key, so the screen's per-key handling applies as
    // it does for a user: spaces are dropped from the name and the password shows in upper case.
    void type(const QString& name, const QString& pass, const QString& again)
    {
        user->lineEdit()->clear();
        QTest::keyClicks(user->lineEdit(), name);
        password->clear();
        QTest::keyClicks(password, pass);
        confirm->clear();
        QTest::keyClicks(confirm, again);
    }
    // Starts at row 1 to skip the heading row and compares the menu names in column 0 exactly;
    // returns -1 when no row matches.
    int gridRow(const QString& name) const
    {
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 0) == name)
                return r;
        return -1;
    }
    // Searches the whole tree for an exact name and takes the first match, or returns null when
    // none is found.
    QTreeWidgetItem* node(const QString& name) const
    {
        const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
};

// Puts a user straight into the table with a hashed password and an empty permission, without
// going through the screen; this adds no userdtl rows.
void addUser(const TestDb& db, const QString& name, const QString& password)
{
    db.exec("insert into users (\"user\", password, permission) values (?, ?, '')",
            {name, PasswordHash::make(password)});
}

// Logs in on the login screen and hides in the main window what the user may not use.
bool logInTo(MDIFeeMain& main, const QString& user, const QString& password)
{
    FrmLogin login;
    QSignalSpy loggedIn(&login, &FrmLogin::loggedIn);
    login.findChild<QLineEdit*>("txtUserName")->setText(user);
    login.findChild<QLineEdit*>("txtPassword")->setText(password);
    // A login counts only when loggedIn is emitted exactly once. Its first argument is the list of
    // menu ids to hide, and each id is applied to the main window.
    login.login();
    if (loggedIn.size() != 1)
        return false;
    for (const int id : loggedIn.first().first().value<QList<int>>())
        SetMenuAccess(&main, id);
    return true;
}

} // namespace

void TestUsers::createStoresHashAndNeverShowsIt()
{
    TestDb db;
    ScriptedMessages msgs;
    UsersScreen s;
    s.type("clerk one", "abc", "abc");
    QCOMPARE(s.user->currentText(), QString("clerkone")); // spaces go while typing
    QCOMPARE(s.password->text(), QString("ABC"));
    s.create->click();
    QCOMPARE(msgs.last().text, QString("User Created"));
    QCOMPARE(msgs.last().title, QString("Confirmed"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Information);

    // The users table holds the name in upper case, CLERKONE, even though it was typed in lower
    // case.
    const QString stored =
        db.value("select password from users where \"user\" = 'CLERKONE'").toString();
    QVERIFY(stored.startsWith("$argon2id$"));
    QVERIFY(!stored.contains("ABC"));
    QCOMPARE(UserAccounts::checkLogin("clerkone", "abc").value(),
             UserAccounts::LoginCheck::Accepted);
    // Every right granted but the three given only on purpose.
    QCOMPARE(db.count("userdtl", "\"user\" = 'clerkone' and show = 'Yes'"), db.count("menu") - 3);
    QCOMPARE(s.user->findText("CLERKONE"), 0);
    QVERIFY(s.password->text().isEmpty());

    // Choosing the user shows his rights, never his password.
    s.user->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it to run the screen's handler.
    emit s.user->activated(0);
    QVERIFY(s.password->text().isEmpty());
    QVERIFY(s.confirm->text().isEmpty());
}

void TestUsers::rightsGridFollowsTheTree()
{
    TestDb db;
    ScriptedMessages msgs;
    UsersScreen s;
    QTreeWidgetItem* root = s.tree->topLevelItem(0);
    QCOMPARE(root->text(0), QString("Kavro Orvanta"));
    QCOMPARE(root->childCount(), db.count("menu", "parentid = 0"));
    QCOMPARE(s.grid->textMatrix(0, 0), QString("Menu Name"));
    QCOMPARE(s.grid->textMatrix(0, 1), QString("Rights(Y/N)"));
    // The grid always has 30 rows, filled or not, below its heading row.
    QCOMPARE(s.grid->rows(), 30);
    // The root shows the top-level menus themselves.
    QCOMPARE(s.grid->textMatrix(1, 0), QString("File"));
    QCOMPARE(s.grid->textMatrix(1, 1), QString("Yes"));
    // The Tools row number equals the count of top-level menus, so Tools is the last of them.
    QCOMPARE(s.gridRow("Tools"), root->childCount());

    // A menu with items shows its items; a leaf shows itself.
    s.tree->setCurrentItem(s.node("Fee Structure")); // as a click or the arrow keys do
    QCOMPARE(s.grid->textMatrix(1, 0), QString("Fee Heads"));
    QCOMPARE(s.grid->textMatrix(3, 0), QString("Fee Allotment"));
    QVERIFY(s.grid->textMatrix(4, 0).isEmpty());
    // Space turns the current row over from the keyboard, twice back again.
    s.grid->setCurrentCell(1, 1);
    QTest::keyClick(s.grid, Qt::Key_Space);
    QCOMPARE(s.grid->textMatrix(1, 1), QString("No"));
    QTest::keyClick(s.grid, Qt::Key_Return);
    QCOMPARE(s.grid->textMatrix(1, 1), QString("Yes"));
    // The grid writes the right back to its tree node: the node's UserRole data becomes "N" and
    // its sibling keeps "Y". Selecting that node later shows No in the grid.
    s.screen.toggleRight(2);
    QCOMPARE(s.grid->textMatrix(2, 1), QString("No"));
    QCOMPARE(s.node("Fee Installments")->data(0, Qt::UserRole).toString(), QString("N"));
    QCOMPARE(s.node("Fee Heads")->data(0, Qt::UserRole).toString(), QString("Y"));
    s.tree->setCurrentItem(s.node("Fee Installments"));
    QCOMPARE(s.grid->textMatrix(1, 0), QString("Fee Installments"));
    QCOMPARE(s.grid->textMatrix(1, 1), QString("No"));
    // The heading row and empty rows do not turn.
    s.screen.toggleRight(0);
    s.screen.toggleRight(5);
    QCOMPARE(s.grid->textMatrix(0, 1), QString("Rights(Y/N)"));
    QVERIFY(s.grid->textMatrix(5, 1).isEmpty());
}

void TestUsers::topLevelNoHidesWholeMenuAtNextLogin()
{
    TestDb db;
    ScriptedMessages msgs;
    {
        UsersScreen s;
        // A mouse click at the centre of the Fee rights cell turns it to No, as a user would.
        QTest::mouseClick(s.grid->viewport(), Qt::LeftButton, {},
                          s.grid->visualRect(s.grid->model()->index(s.gridRow("Fee"), 1)).center());
        QCOMPARE(s.grid->textMatrix(s.gridRow("Fee"), 1), QString("No"));
        s.type("CASHIER", "PW", "PW");
        s.create->click();
        QCOMPARE(msgs.last().text, QString("User Created"));
    }
    // Saying No for a top-level menu is stored as No for the menu and for every item under it.
    for (const char* menu :
         {"Fee", "Fee Structure", "Fee Heads", "Exempt Schemes", "Fee Deposit", "Due Notices"})
        QCOMPARE(
            db.value("select show from userdtl where \"user\" = 'CASHIER' and menu = ?", {menu})
                .toString(),
            QString("No"));
    // Eleven rows in all say No, apart from the three withheld ones, while Attendance, outside
    // Fee, stays Yes.
    QCOMPARE(db.count("userdtl", "\"user\" = 'CASHIER' and show = 'No' and menu not in "
                                 "('Restore Database', 'Audit Log', 'School at a Glance')"),
             11);
    QCOMPARE(db.count("userdtl", "\"user\" = 'CASHIER' and menu = 'Attendance' and show = 'Yes'"),
             1);

    MDIFeeMain main{ScreenRegistry{}};
    // The screen block has already ended, so the login sees only what the save stored.
    QVERIFY(logInTo(main, "cashier", "pw"));
    for (const char* name : {"MnuFeeMaster", "MnuFeeStru", "MnuDefHeads", "MnuGenDues"})
        QVERIFY2(!main.menuAction(name)->isVisible(), name);
    QVERIFY(main.menuAction("MnuAtn")->isVisible());
    QVERIFY(main.menuAction("MnuCalc")->isVisible());
}

// A new user may not restore the data, read the audit log or see the school at a glance until
// someone gives him these on purpose; for them a right that is not stored is not granted. A
// school without users is open to anyone, these included.
void TestUsers::rightsGivenOnPurposeStartWithheld()
{
    TestDb db;
    ScriptedMessages msgs;
    // A school with no users hides nothing, whatever name is asked about.
    QVERIFY(UserAccounts::hiddenMenuIds("ANYONE")->isEmpty());
    {
        UsersScreen s;
        s.tree->setCurrentItem(s.node("Tools"));
        QCOMPARE(s.grid->textMatrix(s.gridRow("Backup Database"), 1), QString("Yes"));
        QCOMPARE(s.grid->textMatrix(s.gridRow("Restore Database"), 1), QString("No"));
        QCOMPARE(s.grid->textMatrix(s.gridRow("Audit Log"), 1), QString("No"));
        // CLERK is created with the default grid; the three rights are then turned to Yes, and
        // ADMIN is created from that grid.
        s.type("CLERK", "PW", "PW");
        s.create->click();
        QCOMPARE(msgs.last().text, QString("User Created"));

        s.tree->setCurrentItem(s.node("Tools"));
        s.screen.toggleRight(s.gridRow("Restore Database"));
        s.screen.toggleRight(s.gridRow("Audit Log"));
        s.tree->setCurrentItem(s.node("Reports (General)"));
        QCOMPARE(s.grid->textMatrix(s.gridRow("School at a Glance"), 1), QString("No"));
        s.screen.toggleRight(s.gridRow("School at a Glance"));
        s.type("ADMIN", "PW", "PW");
        s.create->click();
        QCOMPARE(msgs.last().text, QString("User Created"));
    }
    // A failed lookup gives {-1}, so the comparison fails in a way that can be seen.
    const auto hidden = [](const char* user) {
        const auto ids = UserAccounts::hiddenMenuIds(user);
        return ids ? *ids : QList<int>{-1};
    };
    QCOMPARE(hidden("ADMIN"), QList<int>{});
    QCOMPARE(hidden("CLERK"), QList<int>({92, 88, 89}));
    // Rights stored before these two existed: missing rows do not grant them.
    db.exec("delete from userdtl where \"user\" = 'ADMIN' and menu = 'Audit Log'");
    QCOMPARE(hidden("ADMIN"), QList<int>{89});

    MDIFeeMain main{ScreenRegistry{}};
    QVERIFY(logInTo(main, "clerk", "pw"));
    QVERIFY(!main.menuAction("MnuRestore")->isVisible());
    QVERIFY(!main.menuAction("MnuAuditLog")->isVisible());
    QVERIFY(!main.menuAction("mnuGlance")->isVisible());
    QVERIFY(main.menuAction("MnuBackup")->isVisible());
}

void TestUsers::existingUserUpdate_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No changes nothing") << false;
    QTest::newRow("Yes replaces the rights") << true;
}

void TestUsers::existingUserUpdate()
{
    QFETCH(bool, yes);
    TestDb db;
    ScriptedMessages msgs;
    addUser(db, "ADMIN", "OLD");
    db.exec("insert into userdtl (\"user\", menu, show) values ('ADMIN', 'Tools', 'No')");
    const QString hash = db.value("select password from users").toString();
    UsersScreen s;
    s.type("admin", "NEW", "NEW");
    // The answer is scripted before the click, because the question comes up during the click.
    msgs.answer(yes ? Msg::Answer::Yes : Msg::Answer::No);
    s.create->click();
    QCOMPARE(msgs.shown().first().text, QString("User already exists. Update Details?"));
    QCOMPARE(msgs.shown().first().title, QString("Update"));
    QCOMPARE(msgs.shown().first().icon, Msg::Icon::Question);
    QCOMPARE(db.count("users"), 1);
    // The stored hash stays the same after either answer; this button never changes a password.
    QCOMPARE(db.value("select password from users").toString(), hash); // never changed here
    if (!yes) {
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(db.count("userdtl"), 1);
        QCOMPARE(s.password->text(), QString("NEW"));
        return;
    }
    QCOMPARE(msgs.last().text, QString("Details Updated. Rights will take effect from next login"));
    // Every right but the three given only on purpose.
    QCOMPARE(db.count("userdtl", "show = 'Yes'"), db.count("menu") - 3);
}

void TestUsers::refusals()
{
    TestDb db;
    ScriptedMessages msgs;
    UsersScreen s;
    s.type("NEWUSER", "ONE", "TWO");
    s.create->click();
    QCOMPARE(msgs.last().text, QString("Please check the password!"));
    QCOMPARE(msgs.last().title, QString("Invalid Data"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Information);
    // The mismatched confirmation is selected, so retyping it replaces it.
    QCOMPARE(s.confirm->selectedText(), QString("TWO"));
    s.type("", "A", "A");
    s.create->click();
    QCOMPARE(msgs.last().text, QString("Enter User Name"));
    QCOMPARE(msgs.last().title, QString());
    QCOMPARE(db.count("users"), 0);
    QCOMPARE(db.count("userdtl"), 0);
}

void TestUsers::changePassword()
{
    TestDb db;
    ScriptedMessages msgs;
    addUser(db, "ADMIN", "OLD");
    UsersScreen s;
    // The Change button stays disabled until a name has been typed.
    QVERIFY(!s.change->isEnabled());
    s.type("GHOST", "X", "X");
    QVERIFY(s.change->isEnabled());
    s.change->click();
    QCOMPARE(msgs.last().text, QString("User does not exists"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
    s.type("ADMIN", "NEW", "NEX");
    s.change->click();
    QCOMPARE(msgs.last().text, QString("Please check the password!"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
    // The lower-case "new" is stored in upper case, so "NEW" logs in and the old password no
    // longer does.
    s.type("admin", "new", "new");
    s.change->click();
    QCOMPARE(msgs.last().text, QString("Password Changed"));
    QCOMPARE(UserAccounts::checkLogin("ADMIN", "NEW").value(), UserAccounts::LoginCheck::Accepted);
    QCOMPARE(UserAccounts::checkLogin("ADMIN", "OLD").value(),
             UserAccounts::LoginCheck::WrongPassword);
    QVERIFY(s.password->text().isEmpty());
}

void TestUsers::deleteLoggedInUserRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("same case") << "ADMIN";
    QTest::newRow("other case") << "Admin";
}

void TestUsers::deleteLoggedInUserRefused()
{
    QFETCH(QString, typed);
    TestDb db;
    ScriptedMessages msgs;
    addUser(db, "ADMIN", "PW");
    db.exec("insert into userdtl (\"user\", menu, show) values ('ADMIN', 'Tools', 'No')");
    // The logged-in user is held in lower case while the name is typed in other case, so refusing
    // the delete must ignore case.
    globals().LoginUser = "admin";
    UsersScreen s;
    s.user->setEditText(typed);
    s.remove->click();
    QCOMPARE(msgs.last().text, QString("This is the current user. Can't be deleted"));
    QCOMPARE(msgs.last().title, QString("Deletion Error"));
    QCOMPARE(db.count("users"), 1);
    QCOMPARE(db.count("userdtl"), 1);
}

void TestUsers::deleteOtherUser()
{
    TestDb db;
    ScriptedMessages msgs;
    addUser(db, "ADMIN", "PW");
    addUser(db, "CLERK", "PW");
    // CLERK's rights are stored under 'clerk', and deleting the user removes them too while
    // ADMIN's row stays.
    db.exec("insert into userdtl (\"user\", menu, show) values ('clerk', 'Tools', 'No'), "
            "('ADMIN', 'Tools', 'No')");
    globals().LoginUser = "ADMIN";
    UsersScreen s;
    s.user->setEditText("nobody");
    s.remove->click();
    QCOMPARE(msgs.last().text, QString("User does not exists"));
    s.user->setEditText("clerk");
    s.remove->click();
    QCOMPARE(msgs.last().text, QString("user Deleted"));
    QCOMPARE(msgs.last().title, QString("Confirmed"));
    QCOMPARE(db.count("users", "\"user\" = 'CLERK'"), 0);
    QCOMPARE(db.count("userdtl"), 1);
    QCOMPARE(s.user->count(), 1);
}

void TestUsers::userListFollowsChangesElsewhere()
{
    TestDb db;
    ScriptedMessages msgs;
    addUser(db, "ADMIN", "PW");
    UsersScreen s;
    QCOMPARE(s.user->count(), 1);
    QTest::keyClicks(s.user->lineEdit(), "typist");
    // The user is created outside the screen, and the combo box lists it while keeping the text
    // being typed.
    QVERIFY(!UserAccounts::saveUser("clerk", "PW", true, {})); // made on another PC
    QCOMPARE(s.user->count(), 2);
    QVERIFY(s.user->findText("CLERK") >= 0);
    QCOMPARE(s.user->currentText(), QString("typist"));
}

void TestUsers::nameWithALetterBeyondAToZHasOneForm_data()
{
    QTest::addColumn<QString>("loginAs");
    QTest::newRow("as typed") << QString::fromUtf8("m\u00fcller");
    QTest::newRow("capitals") << QString::fromUtf8("M\u00dcLLER");
    QTest::newRow("first capital") << QString::fromUtf8("M\u00fcller");
}

// The database folds A to Z alone: a user named "müller" keeps his rights under one form of
// his name, so they are applied at his login, shown on the rights screen and deleted with him.
void TestUsers::nameWithALetterBeyondAToZHasOneForm()
{
    QFETCH(QString, loginAs);
    TestDb db;
    ScriptedMessages msgs;
    addUser(db, "ADMIN", "PW");
    globals().LoginUser = "ADMIN";
    // The user is typed in lower case with a letter beyond A to Z; the data rows log in with three
    // spellings of it.
    const QString typed = QString::fromUtf8("m\u00fcller");
    {
        UsersScreen s;
        s.user->setEditText(typed);
        s.password->setText("PW");
        s.confirm->setText("PW");
        s.tree->setCurrentItem(s.tree->topLevelItem(0));
        s.screen.toggleRight(s.gridRow("Tools"));
        s.create->click();
        QCOMPARE(msgs.last().text, QString("User Created"));
    }
    const QString one = QString::fromUtf8("M\u00dcLLER");
    // The users table holds one upper-case form, with the letter beyond A to Z upper-cased as
    // well, and one rights row for each menu.
    QCOMPARE(db.count("users", "\"user\" = ?", {one}), 1);
    QCOMPARE(db.count("userdtl", "\"user\" = ?", {one}), db.count("menu"));

    // Every spelling finds the same rights, so Tools and the item under it are hidden at login.
    const auto hidden = UserAccounts::hiddenMenuIds(loginAs);
    QVERIFY(hidden);
    QVERIFY(hidden->contains(73)); // Tools
    QVERIFY(hidden->contains(74)); // and the items under it

    UsersScreen again;
    const int at = again.user->findText(one);
    QVERIFY(at >= 0);
    again.user->setCurrentIndex(at);
    emit again.user->activated(at);
    again.tree->setCurrentItem(again.tree->topLevelItem(0));
    QCOMPARE(again.grid->textMatrix(again.gridRow("Tools"), 1), QString("No"));
    QCOMPARE(again.grid->textMatrix(again.gridRow("File"), 1), QString("Yes"));

    // Deleting by the spelling used at login removes the user and every one of his rights rows.
    again.user->setEditText(loginAs);
    again.remove->click();
    QCOMPARE(msgs.last().text, QString("user Deleted"));
    QCOMPARE(db.count("users", "\"user\" <> 'ADMIN'"), 0);
    QCOMPARE(db.count("userdtl"), 0);
}

// Tab moves on from the rights grid (and from every grid of the shared helper), the arrow keys
// stay inside it.
void TestUsers::tabLeavesTheRightsGrid()
{
    TestDb db;
    ScriptedMessages msgs;
    UsersScreen s;
    // The window must be shown and active, or focus changes would not happen.
    s.screen.show();
    s.screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&s.screen));
    s.grid->setFocus();
    s.grid->setCurrentCell(1, 1);
    QTest::keyClick(s.grid, Qt::Key_Down);
    QCOMPARE(s.grid->currentRow(), 2);
    QVERIFY(s.grid->hasFocus());
    TestOutput::keepShot(s.screen, "users-rights");
    // Tab moves focus out of the grid but leaves its current row where it was, and no message is
    // shown.
    QTest::keyClick(s.grid, Qt::Key_Tab);
    QVERIFY(!s.grid->hasFocus());
    QCOMPARE(s.grid->currentRow(), 2);
    QVERIFY(msgs.shown().isEmpty());
}

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
