/*
 * Drives the general administration screen through its named child widgets, using a test database
 * and scripted message boxes, and checks what the screen loads, shows, refuses and writes. Each
 * test builds a fresh database and message script, sets the current session and financial year,
 * and only then constructs the screen, because the screen reads those globals and the stored row
 * when it is built. Input goes in by setText followed by a click on Save, or by key clicks where
 * the typing filters matter. Results are read back by SQL on the single generaladmn row and from
 * the recorded messages.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/Globals.h"
#include "masters/SchoolSettings.h"
#include "masters/screens/FrmGenAdmn.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestGenAdmn : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void openingAddsRowAndShowsValues();
    void lowerPartShowsWhenEnlarged();
    void followsChangesMadeElsewhere();
    void lastFeeDateIsARealDateOrEmpty_data();
    void lastFeeDateIsARealDateOrEmpty();
    void feeChecks_data();
    void feeChecks();
    void sessionRules();
    void feeBoxesTakeDigitsOnly();
    void changeFinancialYear();
    void upiIdIsCheckedAndNeedsItsName_data();
    void upiIdIsCheckedAndNeedsItsName();
};

namespace
{

// Bundles the screen with lookups of its widgets by object name. The default member initializers
// of session and save run in declaration order, after screen is built, so screen must stay the
// first member. A name that is not found gives a null pointer.
struct AdminScreen {
    FrmGenAdmn screen;
    QLineEdit* field(const char* name) const { return screen.findChild<QLineEdit*>(name); }
    QComboBox* session = screen.findChild<QComboBox*>("TxtSession");
    QPushButton* save = screen.findChild<QPushButton*>("CmdSave");
    // findText returns -1 for a session that is not in the list, which leaves the box with no
    // current item. sessionRules sets that same state directly to get "Not a valid session".
    void chooseSession(const QString& text) { session->setCurrentIndex(session->findText(text)); }
};

} // namespace

// Qt runs this slot before every test function. The tests also call it themselves after creating
// the database and message script, so the globals hold 2024-2025 and 2024 when each screen is
// constructed.
void TestGenAdmn::init()
{
    globals().CurrentSession = "2024-2025";
    globals().FinancialYear = 2024;
}

void TestGenAdmn::openingAddsRowAndShowsValues()
{
    TestDb db;
    ScriptedMessages msgs;
    init();
    {
        // The inner scope destroys the first screen before the row is edited, so the second screen
        // below reads the changed values when it is constructed.
        AdminScreen s;
        // Opening on an empty table inserts exactly one row.
        QCOMPARE(db.count("generaladmn"), 1);
        // A new school's row carries the year and session in use from the start.
        QCOMPARE(db.value("select Financialyear from generaladmn").toInt(), 2024);
        QCOMPARE(db.value("select session from generaladmn").toString(), QString("2024-2025"));
        QCOMPARE(s.session->currentText(), QString("2024-2025"));
        QVERIFY(s.field("TxtAppFee")->text().isEmpty());
    }
    // The stored session, 2023-2024, differs from the current one so that the test can tell which
    // of the two the box shows.
    db.exec("update generaladmn set applicationfee = 150, convlatefee = 7, session = '2023-2024', "
            "lastfeedate = '10/04/2024'");
    AdminScreen s;
    // Opening again with a row already present adds no second row.
    QCOMPARE(db.count("generaladmn"), 1);
    QCOMPARE(s.field("TxtAppFee")->text(), QString("150"));
    QCOMPARE(s.field("TxtConvLateFee")->text(), QString("7"));
    QCOMPARE(s.field("MskLastFeeDate")->text(), QString("10/04/2024"));
    QCOMPARE(s.session->currentText(), QString("2023-2024")); // the stored one wins
    QVERIFY(msgs.shown().isEmpty());
}

// At its size hint the screen hides its lower part, here the bounce charge box and the Command1
// button. Adding 400 pixels of height brings them into view, and the bounce charge box must then
// end inside the window.
void TestGenAdmn::lowerPartShowsWhenEnlarged()
{
    TestDb db;
    ScriptedMessages msgs;
    init();
    AdminScreen s;
    auto* changeYear = s.screen.findChild<QPushButton*>("Command1");
    s.screen.resize(s.screen.sizeHint());
    s.screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.screen));
    QVERIFY(!s.field("TxtBounceCharge")->isVisible());
    QVERIFY(!changeYear->isVisible());
    s.screen.resize(s.screen.width(), s.screen.height() + 400);
    // QTRY_VERIFY polls while processing events, which gives the resize time to be handled before
    // the button is expected to be visible.
    QTRY_VERIFY(changeYear->isVisible());
    QVERIFY(s.field("MskLastFeeDate")->isVisible());
    QVERIFY(s.field("TxtBounceCharge")->geometry().bottom() < s.screen.height());
}

// The screen picks up a database change made through Builders without being reopened, until the
// user starts typing.
void TestGenAdmn::followsChangesMadeElsewhere()
{
    TestDb db;
    ScriptedMessages msgs;
    init();
    AdminScreen s;
    Builders::exec("update generaladmn set applicationfee = 150, registrationfee = 90");
    QCOMPARE(s.field("TxtAppFee")->text(), QString("150"));
    // What is being typed is kept until saved.
    QTest::keyClicks(s.field("TxtRegFee"), "5");
    Builders::exec("update generaladmn set applicationfee = 175");
    // keyClicks appends after the 90 already shown, giving 905. The second outside update changes
    // neither box, so once typing has begun the screen stops pulling in stored values, even for
    // boxes that were not typed in.
    QCOMPARE(s.field("TxtRegFee")->text(), QString("905"));
    QCOMPARE(s.field("TxtAppFee")->text(), QString("150"));
    QVERIFY(msgs.shown().isEmpty());
}

// Each row types text into one fee box, saves, and states whether the save is accepted. If it is,
// the row gives the text expected both in the column and back in the box; refused rows carry a
// null stored text. The bound is 0 to 32767: 32767 passes, while 40000, 32768 and -1 are refused.
// A fraction and non-ASCII digits are refused rather than rounded or converted.
void TestGenAdmn::feeChecks_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("spaces around") << "TxtAppFee"
                                   << "applicationfee"
                                   << " 12 " << true << "12";
    QTest::newRow("empty is 0") << "TxtRegFee"
                                << "registrationfee"
                                << "" << true << "0";
    QTest::newRow("fraction refused, not rounded") << "TxtAppFee"
                                                   << "applicationfee"
                                                   << "12.5" << false << QString();
    QTest::newRow("devanagari digits refused")
        << "TxtTuitionLateFee"
        << "latefee" << QString::fromUtf8("\u0967\u0968") << false << QString();
    QTest::newRow("32767 accepted") << "TxtRegFee"
                                    << "registrationfee"
                                    << "32767" << true << "32767";
    QTest::newRow("40000 refused") << "TxtTuitionLateFee"
                                   << "latefee"
                                   << "40000" << false << QString();
    // TxtBounceCharge lies in the lower part, which is hidden at the default size; the refusal
    // must still show it and give it focus.
    QTest::newRow("hidden field refused") << "TxtBounceCharge"
                                          << "bouncecharges"
                                          << "32768" << false << QString();
    QTest::newRow("negative refused") << "TxtConvLateFee"
                                      << "convlatefee"
                                      << "-1" << false << QString();
}

// The latefee of 5 inserted beforehand is the witness for a refused save. Whichever box is
// refused, the test expects latefee unchanged, so a refused save writes no column at all.
void TestGenAdmn::feeChecks()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    TestDb db;
    ScriptedMessages msgs;
    init();
    db.exec("insert into generaladmn (session, latefee) values ('2024-2025', 5)");
    AdminScreen s;
    // The screen is shown so that isVisible and focusWidget in the refusal branch reflect real
    // visibility.
    s.screen.show();
    QLineEdit* field = s.field(qPrintable(fieldName));
    // setText bypasses the key filter that feeBoxesTakeDigitsOnly checks, so the save's own range
    // check is what must refuse these texts.
    field->setText(typed);
    s.save->click();
    if (accepted) {
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(db.value(QString("select %1 from generaladmn").arg(column)).toString(), stored);
        // The box is rewritten with the normalised value; for example, " 12 " becomes 12 and an
        // empty box becomes 0.
        QCOMPARE(field->text(), stored);
        return;
    }
    QCOMPARE(msgs.last().text, QString("Valid Fee is between 0 to 32767"));
    QCOMPARE(msgs.last().title, QString("Invalid Data"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Critical);
    QCOMPARE(s.screen.focusWidget(), field);
    QVERIFY(field->isVisible()); // a refused field of the lower part is brought into sight
    QCOMPARE(db.value("select latefee from generaladmn").toInt(), 5);
    // The refused column must not hold the typed text. For latefee this is already covered by the
    // check for 5 above.
    QVERIFY(db.value(QString("select %1 from generaladmn").arg(column)).toString() != typed);
}

// Checks the order of the session checks and what a session change writes. Moving back to
// 2023-2024, and leaving no session chosen, are each refused with nothing stored. Moving forward
// to 2025-2026 stores the session, resets duegenerateqtr from 4 to 1 and stores the typed
// application fee of 100. It leaves latefee and convlatefee at their stored 5 and 3, although 9
// and 8 were typed; a second save in the now-current session writes those too.
void TestGenAdmn::sessionRules()
{
    TestDb db;
    ScriptedMessages msgs;
    init();
    db.exec("insert into generaladmn (session, latefee, convlatefee, duegenerateqtr) values "
            "('2024-2025', 5, 3, 4)");
    AdminScreen s;
    s.field("TxtAppFee")->setText("100");
    s.field("TxtTuitionLateFee")->setText("9");
    s.field("TxtConvLateFee")->setText("8");

    s.chooseSession("2023-2024");
    s.save->click();
    QCOMPARE(msgs.last().text, QString("Can't change to previous session"));
    QCOMPARE(msgs.last().title, QString("Invalid Data"));
    QCOMPARE(db.value("select session from generaladmn").toString(), QString("2024-2025"));

    // An index of -1 clears the box, which is the case of a session not in its list.
    s.session->setCurrentIndex(-1);
    s.save->click();
    QCOMPARE(msgs.last().text, QString("Not a valid session"));

    // Cleared so that the emptiness check below sees only messages from this save.
    msgs.clear();
    s.chooseSession("2025-2026");
    s.save->click();
    QVERIFY(msgs.shown().isEmpty());
    QCOMPARE(db.value("select session from generaladmn").toString(), QString("2025-2026"));
    QCOMPARE(db.value("select duegenerateqtr from generaladmn").toInt(), 1);
    QCOMPARE(db.value("select applicationfee from generaladmn").toInt(), 100);
    QCOMPARE(db.value("select latefee from generaladmn").toInt(), 5);
    QCOMPARE(db.value("select convlatefee from generaladmn").toInt(), 3);
    // A successful change also updates the global current session, so the next save counts as
    // being in the same session.
    QCOMPARE(globals().CurrentSession, QString("2025-2026"));

    // The same session saves everything, the last fee date as typed.
    s.field("MskLastFeeDate")->setText("15/07/2025");
    s.save->click();
    QCOMPARE(db.value("select latefee from generaladmn").toInt(), 9);
    QCOMPARE(db.value("select convlatefee from generaladmn").toInt(), 8);
    QCOMPARE(db.value("select duegenerateqtr from generaladmn").toInt(), 1);
    QCOMPARE(db.value("select lastfeedate from generaladmn").toString(), QString("15/07/2025"));
}

void TestGenAdmn::feeBoxesTakeDigitsOnly()
{
    TestDb db;
    ScriptedMessages msgs;
    init();
    AdminScreen s;
    QLineEdit* fee = s.field("TxtAppFee");
    // The letters and the minus sign are dropped as they are typed, so 1a2-3 leaves 123.
    QTest::keyClicks(fee, "1a2-3");
    QCOMPARE(fee->text(), QString("123"));
    // Backspace at the end removes 3, Left moves the cursor between 1 and 2, and the second
    // Backspace removes 1, leaving 2. Editing keys must therefore pass the filter.
    QTest::keyClick(fee, Qt::Key_Backspace);
    QTest::keyClick(fee, Qt::Key_Left);
    QTest::keyClick(fee, Qt::Key_Backspace);
    QCOMPARE(fee->text(), QString("2"));
    // Every fee box alike; a point can be typed, for the save to refuse the fraction.
    QTest::keyClicks(s.field("TxtBounceCharge"), "1a.5");
    QCOMPARE(s.field("TxtBounceCharge")->text(), QString("1.5"));
}

// The typed text goes into the masked last fee date box. A null expected value means the save is
// refused and the stored 01/04/2024 is left untouched. Only a complete, existing dd/mm/yyyy date
// or a blank box is accepted: 99/99/9999, 31 February and a half-typed 12/0 are all refused.
void TestGenAdmn::lastFeeDateIsARealDateOrEmpty_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // null: refused
    QTest::newRow("a date") << "31/01/2025"
                            << "31/01/2025";
    QTest::newRow("left blank") << ""
                                << "";
    QTest::newRow("nines") << "99/99/9999" << QString();
    QTest::newRow("no such day") << "31/02/2025" << QString();
    QTest::newRow("half typed") << "12/0" << QString();
}

void TestGenAdmn::lastFeeDateIsARealDateOrEmpty()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TestDb db;
    ScriptedMessages msgs;
    init();
    db.exec("insert into generaladmn (session, lastfeedate) values ('2024-2025', '01/04/2024')");
    AdminScreen s;
    s.field("MskLastFeeDate")->setText(typed);
    s.save->click();
    if (stored.isNull()) {
        QCOMPARE(msgs.last().text, QString("Enter a valid date"));
        QCOMPARE(msgs.last().title, QString("Invalid Data"));
        QCOMPARE(db.value("select lastfeedate from generaladmn").toString(), QString("01/04/2024"));
        return;
    }
    QVERIFY(msgs.shown().isEmpty());
    // coalesce turns a NULL column into an empty text, so a blank box passes whether the save
    // stores it as NULL or as an empty text.
    QCOMPARE(db.value("select coalesce(lastfeedate, '') from generaladmn").toString(), stored);
}

// Command1 asks for confirmation. On acceptance it advances the financial year by one and zeroes
// duegenerateqtr and the four last receipt numbers. Of the two dues rows, with duefee 0 and 500,
// one is expected to remain, without checking which. The global financial year must follow the
// stored one.
void TestGenAdmn::changeFinancialYear()
{
    TestDb db;
    ScriptedMessages msgs;
    init();
    db.exec("insert into generaladmn (session, Financialyear, duegenerateqtr, lastapprecptno, "
            "lastadmrecptno, lastuniformrecptno, laststatrecptno) values "
            "('2024-2025', 2024, 3, 17, 230, 4, 5)");
    db.exec("insert into dues (enrolno, duefee) values ('A', 0), ('B', 500)");
    AdminScreen s;
    auto* button = s.screen.findChild<QPushButton*>("Command1");
    // The scripted No answers only the first confirmation, since the second click below goes
    // through. The declined first run must leave lastadmrecptno at 230.
    msgs.answer(Msg::Answer::No);
    button->click();
    // The expected text is compared exactly, including the newline and the 27 spaces that indent
    // the question.
    QCOMPARE(msgs.last().text, QString("This operation will change financial year to next and "
                                       "reset all the Receipt No with 1\n") +
                                   QString(27, ' ') + "Do you want to continue? ");
    QCOMPARE(msgs.last().title, QString("Confirmation"));
    QCOMPARE(msgs.last().icon, Msg::Icon::Question);
    QCOMPARE(db.value("select lastadmrecptno from generaladmn").toInt(), 230);

    button->click();
    QCOMPARE(db.value("select Financialyear from generaladmn").toInt(), 2025);
    QCOMPARE(db.count("generaladmn", "duegenerateqtr = 0 and lastapprecptno = 0 and "
                                     "lastadmrecptno = 0 and lastuniformrecptno = 0 and "
                                     "laststatrecptno = 0"),
             1);
    QCOMPARE(db.count("dues"), 1);
    QCOMPARE(globals().FinancialYear, 2025);
}

// Each row gives an id and a name, plus the box expected to be refused and focused, or empty when
// both are to be stored. An id is refused without an @ part, with an inner space, or with & and =
// characters. A non-blank id needs a name that is not blank after trimming, and a name of 51
// characters is refused. Leaving both blank is accepted.
void TestGenAdmn::upiIdIsCheckedAndNeedsItsName_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusedField"); // empty: stored
    QTest::newRow("id and name") << " kavro.school@sbi "
                                 << "KAVRO  SCHOOL"
                                 << "";
    QTest::newRow("neither") << ""
                             << ""
                             << "";
    QTest::newRow("no bank") << "kavro.school"
                             << "KAVRO SCHOOL"
                             << "TxtUpiId";
    QTest::newRow("a space inside") << "kavro school@sbi"
                                    << "KAVRO SCHOOL"
                                    << "TxtUpiId";
    QTest::newRow("a link's characters") << "kavro@sbi&am=1"
                                         << "KAVRO SCHOOL"
                                         << "TxtUpiId";
    QTest::newRow("id without a name") << "kavro@sbi"
                                       << " "
                                       << "TxtUpiName";
    QTest::newRow("name too long") << "kavro@sbi" << QString(51, u'K') << "TxtUpiName";
}

// A refusal must give one message, move focus to the refused box and keep the old id. On
// acceptance the id is stored trimmed and the name simplified, so the doubled inner space of the
// first row's name is stored as a single space.
void TestGenAdmn::upiIdIsCheckedAndNeedsItsName()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, refusedField);
    TestDb db;
    ScriptedMessages msgs;
    init();
    db.exec("insert into generaladmn (session, upiid, upiname) values ('2024-2025', 'old@upi', "
            "'OLD')");
    AdminScreen s;
    QCOMPARE(s.field("TxtUpiId")->text(), QString("old@upi"));
    s.screen.show();
    s.field("TxtUpiId")->setText(id);
    s.field("TxtUpiName")->setText(name);
    s.save->click();
    if (!refusedField.isEmpty()) {
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(s.screen.focusWidget(), s.field(qPrintable(refusedField)));
        QCOMPARE(db.value("select upiid from generaladmn").toString(), QString("old@upi"));
        return;
    }
    QVERIFY(msgs.shown().isEmpty());
    // Only a row that has an id hands the screen to TestOutput::keepShot.
    if (!id.isEmpty())
        TestOutput::keepShot(s.screen, "FrmGenAdmn-upi");
    QCOMPARE(db.value("select coalesce(upiid, '') from generaladmn").toString(), id.trimmed());
    QCOMPARE(db.value("select coalesce(upiname, '') from generaladmn").toString(),
             name.simplified());
}

// QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(TestGenAdmn)
#include "tst_genadmn.moc"
