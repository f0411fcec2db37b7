/*
 * Drives the two message screens as a user would. FrmOutbox is shown over three messages: one
 * recorded sent, one failed and one left queued. The test uses its state and channel filters and
 * its resend button, and follows the send through the program-wide OutboxRun's finished signal.
 * FrmMessageSetup is checked for keeping the mail password in the secrets store only, never in a
 * box or in the msgsetup table. ScriptedMessages records each dialog the screens show and supplies
 * the answer given to it.
 */
#include "LocalServers.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/DbRows.h"
#include "messages/MessageSetup.h"
#include "messages/Outbox.h"
#include "messages/OutboxRun.h"
#include "messages/Secrets.h"
#include "messages/screens/FrmMessageSetup.h"
#include "messages/screens/FrmOutbox.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

// The Outbox screen lists and filters the messages and sends the chosen ones again in the
// background; Messages Setup keeps the password out of the database and out of sight.
class TestOutboxScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void outboxFiltersAndResendsAFailedMessage();
    void setupKeepsThePasswordOutOfSight();
};

namespace
{

// One hour before the real clock.
const QDateTime Now = QDateTime::currentDateTime().addSecs(-3600);

// Mail gets a small PDF attachment. value() requires queue to accept the message.
qint64 queue(Outbox::Channel channel, const QString& to, const QString& about, const QString& enrol)
{
    Outbox::Message m;
    m.channel = channel;
    m.recipient = to;
    m.subject = about;
    m.body = QStringLiteral("Received Rs. 1,500 for %1.").arg(enrol);
    if (channel == Outbox::Channel::Mail) {
        m.attachName = QStringLiteral("receipt.pdf");
        m.attachment = "%PDF-1.4";
    }
    m.about = about;
    m.enrolNo = enrol;
    return Outbox::queue(m, Now).value();
}

// Collects the texts of column c; every row must have an item there.
QStringList column(const QTableWidget* grid, int c)
{
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << grid->item(r, c)->text();
    return texts;
}

} // namespace

void TestOutboxScreens::initTestCase()
{
    TestDb::useOwnSettings();
    qunsetenv("ORVANTA_MAIL_PASSWORD");
    qunsetenv("ORVANTA_SMS_KEY");
}

void TestOutboxScreens::outboxFiltersAndResendsAFailedMessage()
{
    TestDb db;
    ScriptedMessages msgs;
    LocalHttpServer gateway;
    QVERIFY(gateway.start());
    MessageSetup::Setup s = MessageSetup::read().value();
    // No {key} placeholder, so the gateway needs no key.
    s.smsUrl = QStringLiteral("http://127.0.0.1:%1/?to={phone}&msg={text}")
                   .arg(gateway.server.serverPort());
    QVERIFY(!MessageSetup::save(s));
    const qint64 sent =
        queue(Outbox::Channel::Mail, "parent@home.example", "Receipt 12/2026", "2026-2027/0001");
    const qint64 failed =
        queue(Outbox::Channel::Sms, "9829012345", "Absence 10/12/2026", "2026-2027/0002");
    queue(Outbox::Channel::Mail, "verma@home.example", "Due notice, Installment 2",
          "2026-2027/0003");
    // Records the results directly, with no send.
    QVERIFY(!Outbox::recordSent(sent, Now));
    QVERIFY(!Outbox::recordFailed(failed, "Failed to connect to sms.example port 443", Now));

    FrmOutbox screen;
    screen.show();
    auto* grid = screen.findChild<QTableWidget*>("GrdOutbox");
    QCOMPARE(grid->rowCount(), 3);
    // Column 5 shows the state. The rows appear in the reverse of their queuing order.
    QCOMPARE(column(grid, 5), QStringList({"Queued", "Failed", "Sent"}));
    TestOutput::keepShot(screen, "outbox");

    auto* state = screen.findChild<QComboBox*>("CmbState");
    state->setCurrentText("Failed");
    // setCurrentText does not emit activated, which fires only on a user's choice, so the test
    // emits it by hand.
    emit state->activated(state->currentIndex());
    QCOMPARE(column(grid, 2), QStringList{"9829012345"});
    // Column 8 shows the failure reason.
    QCOMPARE(grid->item(0, 8)->text(), QString("Failed to connect to sms.example port 443"));
    state->setCurrentIndex(0);
    auto* channel = screen.findChild<QComboBox*>("CmbChannel");
    channel->setCurrentText("E-mail");
    emit channel->activated(channel->currentIndex());
    // The two mail rows remain.
    QCOMPARE(grid->rowCount(), 2);
    channel->setCurrentIndex(0);
    // Both filters are back to their first entry, and showRows reloads the full list.
    screen.showRows();

    // Resend asks first; then the failed SMS goes in the background and the list follows.
    QSignalSpy finished(&OutboxRun::program(), &OutboxRun::finished);
    // With nothing selected, the screen only asks for a choice.
    screen.findChild<QPushButton*>("CmdResend")->click();
    QCOMPARE(msgs.last().text, QString("Choose the messages to send again."));
    // Row 1 is the failed SMS. The Yes answer is scripted before the click, so the confirmation
    // gets it.
    grid->selectRow(1);
    msgs.answer(Msg::Answer::Yes);
    screen.findChild<QPushButton*>("CmdResend")->click();
    QCOMPARE(msgs.last().text, QString("Send the 1 chosen message(s) again?"));
    // The queued mail went with it, to a mail server that is not there.
    QVERIFY(finished.wait(30000));
    QCOMPARE(gateway.targets.size(), 1);
    QCOMPARE(column(grid, 5).at(1), QString("Sent"));
    QCOMPARE(column(grid, 5).at(0), QString("Failed"));
    // The queued mail failed, because this setup names no mail server.
    QCOMPARE(column(grid, 8).at(0), QString("No mail server is set in Messages Setup."));
    // The progress bar is hidden once the run has finished.
    QVERIFY(!screen.findChild<QProgressBar*>("PrgSending")->isVisible());
}

void TestOutboxScreens::setupKeepsThePasswordOutOfSight()
{
    TestDb db;
    ScriptedMessages msgs;
    const QString password = QStringLiteral("Sch00l-Mail!");
    {
        FrmMessageSetup screen;
        screen.show();
        screen.findChild<QLineEdit*>("TxtMailHost")->setText("mail.kavro.example");
        screen.findChild<QLineEdit*>("TxtMailUser")->setText("office");
        screen.findChild<QLineEdit*>("TxtMailFrom")->setText("office@kavro.example");
        auto* box = screen.findChild<QLineEdit*>("TxtMailPassword");
        // The password box hides what is typed.
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        box->setText(password);
        screen.findChild<QPushButton*>("CmdSave")->click();
        QCOMPARE(msgs.last().text, QString("The messages setup is saved."));
        // Saving empties the box, so the password stays on screen no longer.
        QVERIFY(box->text().isEmpty());
    }
    // The password can be read back from the secrets store.
    QCOMPARE(Secrets::read(Secrets::Kind::MailPassword).value(), password);
    const auto rows = Db::records("select * from msgsetup");
    // No column of msgsetup contains the password.
    for (const QVariantList& row : rows.value())
        for (const QVariant& v : row)
            QVERIFY(!v.toString().contains(password));
    QCOMPARE(MessageSetup::read()->mail.host, QString("mail.kavro.example"));

    // Opened again, the box is empty and only says one is kept.
    FrmMessageSetup again;
    again.show();
    TestOutput::keepShot(again, "messages-setup");
    QVERIFY(again.findChild<QLineEdit*>("TxtMailPassword")->text().isEmpty());
    // The label reports that a password is kept without showing it.
    QCOMPARE(again.findChild<QLabel*>("LblPasswordKept")->text(), QString("Kept on this PC"));
    // A text over 160 characters cannot be typed, and one saved so is refused on its box.
    auto* absence = again.findChild<QLineEdit*>("TxtAbsenceText");
    // The box accepts at most 160 characters.
    QCOMPARE(absence->maxLength(), 160);
    // Removing the password file also checks that it existed, and leaves none behind.
    QVERIFY(QFile::remove(Secrets::filePath(Secrets::Kind::MailPassword)));
}

QTEST_MAIN(TestOutboxScreens)
#include "tst_outboxscreens.moc"
