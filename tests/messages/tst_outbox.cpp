/*
 * Tests the outbox end to end against mail and HTTP servers started locally. Each test builds its
 * own database with TestDb, points the message setup at those servers through setUp, queues
 * messages with Outbox::queue, and drives an OutboxRun until its finished signal reports the sent
 * and failed counts. The rows are then read back through Outbox::rows to check their state, tries,
 * reason and stored recipient. Both init and cleanup clear the stored secret files and the secret
 * environment variables, so no test sees another test's password or key. Other tests cover the
 * secrets file's permissions, setup values that are refused and recipients that cannot be queued.
 */
#include "LocalServers.h"
#include "TestDb.h"

#include "core/Db.h"
#include "core/DbRows.h"
#include "messages/Delivery.h"
#include "messages/MessageSetup.h"
#include "messages/Outbox.h"
#include "messages/OutboxRun.h"
#include "messages/Secrets.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

// The outbox sends mail and SMS to a mail server and a gateway started here on 127.0.0.1, keeps
// what failed with its reason, and never lets the password or the key out.
class TestOutbox : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void mailGoesWithItsPdfAttached();
    void smsTextAndKeyArePercentEncoded();
    void failedSendIsKeptWithItsReasonAndSentOnRetry_data();
    void failedSendIsKeptWithItsReasonAndSentOnRetry();
    void passwordAndKeyAppearInNoRowNorMessage();
    void resultWaitsForAStoppedSaveToEnd();
    void secretsFileIsTheUsersAlone();
    void setupRefusesWhatCannotWork_data();
    void setupRefusesWhatCannotWork();
    void recipientsThatCannotBeReachedAreRefused();
};

namespace
{

// The password and the key contain ':', '&', '/', '=' and a space. If either one is ever passed on
// unescaped or percent-encoded, the byte searches in passwordAndKeyAppearInNoRowNorMessage will
// find it.
const QString Password = QStringLiteral("pa55:w0rd&more");
const QString Key = QStringLiteral("k3y/with space&=");
// A fixed queue time, so queued rows do not depend on the clock.
const QDateTime Now(QDate(2026, 12, 10), QTime(10, 30));
// Not text: every byte value, as a PDF's compressed streams hold.
const QByteArray Pdf = [] {
    // A PDF header followed by every byte from 0 to 255, including NUL, CR and LF. Any mail path
    // that handles the attachment as text, or rewrites its line ends, fails the byte-for-byte
    // comparisons.
    QByteArray bytes("%PDF-1.4\n");
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes + "\n%%EOF\n";
}();

// Saves a setup that uses the mail server on mailPort and a gateway template on httpPort. The
// template has {phone}, {text} and {key} placeholders, which the outbox fills in when it sends.
void setUp(quint16 mailPort, quint16 httpPort)
{
    // Starts from what read returns, so fields not set here, such as the message texts, keep their
    // values.
    MessageSetup::Setup s = MessageSetup::read().value();
    s.mail = {QStringLiteral("127.0.0.1"), mailPort, false, QStringLiteral("office"),
              QStringLiteral("office@kavro.example")};
    s.smsUrl =
        QStringLiteral("http://127.0.0.1:%1/send?to={phone}&msg={text}&key={key}").arg(httpPort);
    // save returns a Check that is false when nothing was refused, so the negation asserts the
    // setup was accepted.
    QVERIFY(!MessageSetup::save(s));
}

// The subject holds an em dash, which forces an encoded Subject header. The about and enrolNo
// fields only tag the row.
Outbox::Message receiptMail()
{
    Outbox::Message m;
    m.channel = Outbox::Channel::Mail;
    m.recipient = QStringLiteral("parent@home.example");
    m.subject = QStringLiteral("Fee receipt 12 — ASHA VERMA");
    m.body = QStringLiteral("Received Rs. 1,500 for ASHA VERMA.");
    m.attachName = QStringLiteral("receipt-12.pdf");
    m.attachment = Pdf;
    m.about = QStringLiteral("Receipt 12/2026");
    m.enrolNo = QStringLiteral("2026-2027/0001");
    return m;
}

Outbox::Message dueSms()
{
    Outbox::Message m;
    m.channel = Outbox::Channel::Sms;
    // Written with a space and a dash. The tests expect it stored and sent as "+919829012345".
    m.recipient = QStringLiteral("+91 98290-12345");
    // The body holds '&', parentheses, '/' and Devanagari text, so it tests the encoding of both
    // reserved and non-ASCII characters.
    m.body = QStringLiteral("Rs. 1,300 is due for RAVI & SONS (Installment 2), last date "
                            "27/10/2026. स्कूल");
    m.about = QStringLiteral("Due notice");
    m.enrolNo = QStringLiteral("2026-2027/0002");
    return m;
}

// Returns -1 when queue refuses. row(-1) then gives a default Row, so later comparisons fail
// instead of reading an empty optional.
qint64 queued(const Outbox::Message& m)
{
    const auto id = Outbox::queue(m, Now);
    return id ? *id : -1;
}

// Runs what is queued to the end; false when the run did not end in time.
bool sendAll(OutboxRun& run, int* sent = nullptr, int* failed = nullptr)
{
    // The spy is created before start, because it records only the emissions that follow its
    // creation.
    QSignalSpy finished(&run, &OutboxRun::finished);
    // start returns a false Check on success. A run that is not running after start, or that does
    // not finish within 30 seconds, counts as not ended.
    if (run.start() || !run.running() || !finished.wait(30000))
        return false;
    // finished carries the sent count, the failed count and an error text, in that order. The run
    // ended well only when that text is empty.
    if (sent)
        *sent = finished.first().at(0).toInt();
    if (failed)
        *failed = finished.first().at(1).toInt();
    return finished.first().at(2).toString().isEmpty();
}

Outbox::Row row(qint64 id)
{
    // An empty filter lists every row. A missing id gives a default-constructed Row.
    const auto all = Outbox::rows({});
    for (const Outbox::Row& r : all.value())
        if (r.id == id)
            return r;
    return {};
}

} // namespace

void TestOutbox::init()
{
    // Keeps settings in the test's own store. The secrets are removed from both of their sources,
    // because the environment variable takes precedence over the file.
    TestDb::useOwnSettings();
    QFile::remove(Secrets::filePath(Secrets::Kind::MailPassword));
    QFile::remove(Secrets::filePath(Secrets::Kind::SmsKey));
    qunsetenv("ORVANTA_MAIL_PASSWORD");
    qunsetenv("ORVANTA_SMS_KEY");
}

void TestOutbox::cleanup()
{
    // Runs the same clearing after each test, so no secret is left for the next test or on the
    // machine.
    init();
}

void TestOutbox::mailGoesWithItsPdfAttached()
{
    TestDb db;
    LocalMailServer mail;
    QVERIFY(mail.start());
    // A closed port for the gateway, since only mail is sent here.
    setUp(mail.server.serverPort(), closedPort());
    QVERIFY(!Secrets::store(Secrets::Kind::MailPassword, Password));
    const qint64 id = queued(receiptMail());
    QCOMPARE(row(id).state, Outbox::State::Queued);

    OutboxRun run;
    int sent = 0;
    QVERIFY(sendAll(run, &sent));
    QCOMPARE(sent, 1);
    QCOMPARE(mail.mails.size(), 1);
    const LocalMailServer::Mail& got = mail.mails.first();
    QCOMPARE(got.from, QByteArray("<office@kavro.example>"));
    QCOMPARE(got.to, QList<QByteArray>{"<parent@home.example>"});
    // The PLAIN login: an empty authorization id, NUL, the user, NUL, then the password.
    QCOMPARE(got.login, QByteArray("\0office\0", 8) + Password.toUtf8());
    QVERIFY(got.data.contains("Content-Type: application/pdf; name=\"receipt-12.pdf\""));
    // Every byte value must come through the mail's transfer encoding unchanged.
    QCOMPARE(attachmentOf(got.data), Pdf);
    // The subject is not ASCII, so it travels encoded.
    QVERIFY(got.data.contains("Subject: =?UTF-8?B?" +
                              QStringLiteral("Fee receipt 12 — ASHA VERMA").toUtf8().toBase64()));
    const Outbox::Row r = row(id);
    QCOMPARE(r.state, Outbox::State::Sent);
    // tries counts the send attempts, and this row has had exactly one.
    QCOMPARE(r.tries, 1);
    QVERIFY(r.sentAt.isValid());
    // The attachment is kept with the row, byte for byte, on either engine.
    QCOMPARE(Outbox::message(id)->attachment, Pdf);
}

void TestOutbox::smsTextAndKeyArePercentEncoded()
{
    TestDb db;
    LocalHttpServer http;
    QVERIFY(http.start());
    // A closed port for mail, since only SMS is sent here. The key is taken from the environment
    // rather than the file.
    setUp(closedPort(), http.server.serverPort());
    qputenv("ORVANTA_SMS_KEY", Key.toUtf8());
    const Outbox::Message m = dueSms();
    const qint64 id = queued(m);

    OutboxRun run;
    QVERIFY(sendAll(run));
    QCOMPARE(http.targets.size(), 1);
    const QByteArray target = http.targets.first();
    // The phone number becomes digits with a leading '+', encoded as %2B. The text and the key are
    // percent-encoded, so an '&' inside them cannot split the query into extra parameters.
    QCOMPARE(target, "/send?to=%2B919829012345&msg=" + QUrl::toPercentEncoding(m.body) +
                         "&key=" + QUrl::toPercentEncoding(Key));
    // Read back as a gateway would, the text is the one queued.
    const QUrlQuery query(QUrl(QString::fromLatin1(target)).query());
    QCOMPARE(query.queryItemValue("msg", QUrl::FullyDecoded), m.body);
    QCOMPARE(row(id).state, Outbox::State::Sent);
    QCOMPARE(row(id).recipient, QStringLiteral("+919829012345"));
}

void TestOutbox::failedSendIsKeptWithItsReasonAndSentOnRetry_data()
{
    QTest::addColumn<bool>("sms");
    // Three cases: mail with no listener, SMS with no listener, and a gateway that listens but
    // answers 503.
    QTest::addColumn<int>("status"); // the gateway's answer; 0: nothing listens
    QTest::newRow("mail server down") << false << 0;
    QTest::newRow("gateway down") << true << 0;
    QTest::newRow("gateway refuses") << true << 503;
}

void TestOutbox::failedSendIsKeptWithItsReasonAndSentOnRetry()
{
    QFETCH(bool, sms);
    QFETCH(int, status);
    TestDb db;
    LocalMailServer mail;
    LocalHttpServer http;
    // A port where nothing listens. The retry later starts the missing server on this same port.
    const quint16 port = closedPort();
    // Only the refusing gateway listens from the start, and it answers with the given status.
    if (status) {
        QVERIFY(http.start(port));
        http.status = status;
    }
    // Mail and SMS both name the same port; only the queued message's channel decides which one is
    // tried.
    setUp(port, port);
    qputenv("ORVANTA_MAIL_PASSWORD", Password.toUtf8());
    qputenv("ORVANTA_SMS_KEY", Key.toUtf8());
    const qint64 id = queued(sms ? dueSms() : receiptMail());

    OutboxRun run;
    int sent = -1;
    int failed = -1;
    QVERIFY(sendAll(run, &sent, &failed));
    QCOMPARE(sent, 0);
    QCOMPARE(failed, 1);
    Outbox::Row r = row(id);
    QCOMPARE(r.state, Outbox::State::Failed);
    QCOMPARE(r.tries, 1);
    // The reason holds "503" from the gateway's answer, or text containing "onnect" when nothing
    // listened. That substring matches both "Connect" and "connect".
    QVERIFY2(r.reason.contains(status ? QStringLiteral("503") : QStringLiteral("onnect")),
             qPrintable(r.reason));
    // A failed message stays failed until it is sent again on purpose.
    QVERIFY(sendAll(run) == false && !run.running());

    // From here on, the gateway answers 200.
    http.status = 200;
    // In the cases with no listener, the matching server is now started on the port the setup
    // names.
    if (!status)
        QVERIFY(sms ? http.start(port) : mail.start(port));
    // resend puts the id back to be sent. A false Check means it was accepted.
    QVERIFY(!Outbox::resend({id}));
    QVERIFY(sendAll(run, &sent, &failed));
    QCOMPARE(sent, 1);
    r = row(id);
    QCOMPARE(r.state, Outbox::State::Sent);
    // The retry counts as the second try, and it clears the earlier reason.
    QCOMPARE(r.tries, 2);
    QVERIFY(r.reason.isEmpty());
    // The gateway that refused was asked once before.
    QCOMPARE(sms ? http.targets.size() : mail.mails.size(), status ? 2 : 1);
}

// The key rides in the gateway's address and the password in the login, yet neither is kept
// in any column of any row, whether the send went or failed, nor in the mail itself.
void TestOutbox::passwordAndKeyAppearInNoRowNorMessage()
{
    TestDb db;
    LocalMailServer mail;
    LocalHttpServer http;
    QVERIFY(mail.start());
    QVERIFY(http.start());
    setUp(mail.server.serverPort(), http.server.serverPort());
    QVERIFY(!Secrets::store(Secrets::Kind::MailPassword, Password));
    QVERIFY(!Secrets::store(Secrets::Kind::SmsKey, Key));
    // First round: both servers are up, so both messages are sent.
    queued(receiptMail());
    queued(dueSms());
    OutboxRun run;
    QVERIFY(sendAll(run));
    // Then the same with both down, so the failures' reasons are kept too.
    http.server.close();
    mail.server.close();
    http.status = 500;
    queued(receiptMail());
    queued(dueSms());
    int failed = 0;
    QVERIFY(sendAll(run, nullptr, &failed));
    QCOMPARE(failed, 2);

    // Reads every column of every outbox row as stored. The four rows are two sent and two failed.
    const auto all = Db::records("select * from outbox").value();
    QCOMPARE(all.size(), 4);
    for (const QVariantList& r : all)
        for (const QVariant& v : r) {
            // Each value is searched as bytes, so both text and binary columns are checked.
            const QByteArray bytes = v.toByteArray();
            for (const QString& secret : {Password, Key}) {
                QVERIFY(!bytes.contains(secret.toUtf8()));
                // The encoded form is searched too, because the key travels percent-encoded in the
                // gateway URL.
                QVERIFY(!bytes.contains(QUrl::toPercentEncoding(secret)));
            }
        }
    QVERIFY(!mail.mails.first().data.contains(Password.toUtf8()));
    // The msgsetup table must not hold the secrets in mailuser or smsurl either. The '%' on each
    // side of the LIKE pattern matches any position.
    QVERIFY(!db.value("select count(*) from msgsetup where mailuser like ? or smsurl like ?",
                      {"%" + Password + "%", "%" + Key + "%"})
                 .toInt());
    // A reason that quotes the key (a library's error) has it blotted out, plain or encoded.
    QCOMPARE(
        Secrets::scrub("bad url http://x/?key=" + QUrl::toPercentEncoding(Key) + " " + Key, {Key}),
        QStringLiteral("bad url http://x/?key=*** ***"));
}

// A long save with a progress box lets events in; the message sent meanwhile must not be
// written with it, or stopping that save would undo the record of the send.
void TestOutbox::resultWaitsForAStoppedSaveToEnd()
{
    TestDb db;
    LocalHttpServer http;
    QVERIFY(http.start());
    setUp(closedPort(), http.server.serverPort());
    qputenv("ORVANTA_SMS_KEY", Key.toUtf8());
    const qint64 id = queued(dueSms());

    OutboxRun run;
    QSignalSpy finished(&run, &OutboxRun::finished);
    // start only begins the run; the send itself proceeds as events are processed.
    QVERIFY(!run.start());
    // The lambda runs inside Db::save. It spins events until the gateway is hit (at most 10
    // seconds), waits while the result arrives, then returns a Refusal, so the save is stopped.
    const Check stopped = Db::save([&]() -> Check {
        QDeadlineTimer deadline(10000);
        while (http.targets.isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QTest::qWait(500); // the result and the run's end arrive while the save is open
        return Refusal{QString(), QStringLiteral("Stopped."), QString(), Msg::Icon::Critical};
    });
    QVERIFY(stopped);
    QCOMPARE(http.targets.size(), 1);
    // finished may already have been caught during the save; if not, the test waits up to 5 more
    // seconds.
    QVERIFY(finished.count() == 1 || finished.wait(5000));
    // Still Sent with one try, so stopping the save did not roll back the record of the send.
    QCOMPARE(row(id).state, Outbox::State::Sent);
    QCOMPARE(row(id).tries, 1);
}

void TestOutbox::secretsFileIsTheUsersAlone()
{
    // Nothing is kept at the start, since init removed the file and unset the variable.
    QVERIFY(!Secrets::isKept(Secrets::Kind::SmsKey));
    QVERIFY(!Secrets::store(Secrets::Kind::SmsKey, Key));
    QFile file(Secrets::filePath(Secrets::Kind::SmsKey));
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther;
    // Among the read and write bits for owner, group and others, only the owner's may be set.
    // Execute bits are not checked.
    QCOMPARE(file.permissions() & (owner | others), owner);
    QCOMPARE(Secrets::read(Secrets::Kind::SmsKey).value(), Key);
    // The variable wins over the file.
    qputenv("ORVANTA_SMS_KEY", "from-the-environment");
    QCOMPARE(Secrets::read(Secrets::Kind::SmsKey).value(), QStringLiteral("from-the-environment"));
    qunsetenv("ORVANTA_SMS_KEY");
    // A file opened to others is not used, and the refusal does not quote it.
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ReadOther));
    const auto refused = Secrets::read(Secrets::Kind::SmsKey);
    QVERIFY(!refused);
    QVERIFY(!refused.refusal().message.contains(Key));
    // Storing again narrows it back; storing nothing removes it.
    QVERIFY(!Secrets::store(Secrets::Kind::SmsKey, Key));
    QVERIFY(Secrets::read(Secrets::Kind::SmsKey));
    // An empty string deletes the file instead of storing an empty secret.
    QVERIFY(!Secrets::store(Secrets::Kind::SmsKey, QString()));
    QVERIFY(!file.exists());
}

void TestOutbox::setupRefusesWhatCannotWork_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("field");
    // Each row names the change to make and the box the refusal must point to.
    QTest::newRow("port") << "port"
                          << "TxtMailPort";
    QTest::newRow("server without sender") << "from"
                                           << "TxtMailFrom";
    QTest::newRow("gateway without {text}") << "url"
                                            << "TxtSmsUrl";
    QTest::newRow("gateway not http") << "scheme"
                                      << "TxtSmsUrl";
    QTest::newRow("text of 161") << "text"
                                 << "TxtAbsenceText";
}

void TestOutbox::setupRefusesWhatCannotWork()
{
    QFETCH(QString, what);
    QFETCH(QString, field);
    TestDb db;
    // Ports 25 and 80 are valid values. No server is needed, since only save's checks are tested.
    setUp(25, 80);
    MessageSetup::Setup s = MessageSetup::read().value();
    const MessageSetup::Setup before = s;
    if (what == "port")
        s.mail.port = 70000;
    else if (what == "from")
        s.mail.from = "office";
    else if (what == "url")
        s.smsUrl = "https://sms.example/send?to={phone}";
    else if (what == "scheme")
        s.smsUrl = "file:///etc/passwd?{phone}{text}";
    else
        s.absenceText = QString(161, u'x');
    const Check refused = MessageSetup::save(s);
    QVERIFY(refused);
    // field names the screen box that the refusal points to.
    QCOMPARE(refused->field, field);
    const MessageSetup::Setup after = MessageSetup::read().value();
    // After the refusal, the stored setup is unchanged.
    QCOMPARE(after.mail.port, before.mail.port);
    QCOMPARE(after.smsUrl, before.smsUrl);
    QCOMPARE(after.absenceText, before.absenceText);
    // The delivered texts fit, and the receipt's reads as the school expects.
    QCOMPARE(before.receiptText,
             QStringLiteral("Received Rs. {amount} for {name} on {date}, receipt {no}. {school}"));
    // The default texts each fit within TextLimit.
    for (const QString& t : {before.receiptText, before.absenceText, before.dueText})
        QVERIFY(t.size() <= MessageSetup::TextLimit);
}

void TestOutbox::recipientsThatCannotBeReachedAreRefused()
{
    TestDb db;
    // Each case gives a channel, a recipient and whether queue should accept it.
    const struct {
        Outbox::Channel channel;
        const char* to;
        bool taken;
    } cases[] = {
        {Outbox::Channel::Mail, "parent@home.example", true},
        {Outbox::Channel::Mail, "parent@home", false},
        {Outbox::Channel::Mail, "a@b.c\r\nRCPT TO:<x@y.z>", false},
        {Outbox::Channel::Mail, "", false},
        {Outbox::Channel::Sms, "98290 12345", true},
        {Outbox::Channel::Sms, "12345", false},
        {Outbox::Channel::Sms, "98290&to=1111111111", false},
    };
    for (const auto& c : cases) {
        Outbox::Message m;
        m.channel = c.channel;
        m.recipient = QString::fromUtf8(c.to);
        m.body = "x";
        QCOMPARE(bool(Outbox::queue(m, Now)), c.taken);
    }
    // Only the two accepted cases left rows.
    QCOMPARE(db.count("outbox"), 2);
}

QTEST_GUILESS_MAIN(TestOutbox)
#include "tst_outbox.moc"
