/*
 * Tests what happens to a receipt after a deposit under the saved MessageSetup choice. paidReceipt
 * records one payment. setUp saves a setup that points mail at a local port and turns the SMS
 * gateway on or off. ReceiptsReport::offerToPrint then asks about printing and, depending on the
 * choice, about sending, which leaves one Outbox row or none in these tests. In the mail test
 * OutboxRun delivers the row to LocalMailServer, and the attached PDF is written to disk and its
 * text read back.
 */
#include "Builders.h"
#include "LocalServers.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "fees/FeeDeposit.h"
#include "fees/screens/ReceiptsReport.h"
#include "messages/MessageSetup.h"
#include "messages/Outbox.h"
#include "messages/OutboxRun.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// After a deposit the receipt goes to the parent as the school chose: mailed with the receipt
// as a PDF (the mail server gets it whole), or by SMS, asked first or always, or never.
class TestReceiptToParent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void receiptIsMailedWithItsPdf();
    void schoolsChoiceDecides_data();
    void schoolsChoiceDecides();
};

namespace
{

const QString S = QStringLiteral("2002-2003");
const QString Enrol = QStringLiteral("2002-2003/0001");

// RAM KUMAR of X-A pays TUITION 1200 of installment APRIL on 15/04/2002.
Receipts::Key paidReceipt(const TestDb& db)
{
    // No late fee, mode or cheque is set, so the receipt carries only the TUITION line.
    db.exec("insert into libdtl (libname, city) values ('KAVRO PUBLIC SCHOOL', 'JAIPUR')");
    const auto f =
        Builders::studentOwing(S, Enrol, "KAVRO PUBLIC SCHOOL", "2002-04-20", {{"TUITION", 1200}});
    FeeDeposit::Payment p;
    p.session = S;
    p.breakupId = f.breakupId;
    p.enrolNo = Enrol;
    p.amounts.append({f.headIds[0], "TUITION", "1200", {}});
    p.receiptDate = QDate(2002, 4, 15);
    return Builders::deposited(p);
}

// Starts from the saved setup and overwrites only the mail server, SMS address and receipt choice;
// an empty smsUrl leaves no gateway, so no SMS can be queued.
void setUp(MessageSetup::Receipts receipts, quint16 mailPort, bool gateway)
{
    MessageSetup::Setup s = MessageSetup::read().value();
    s.mail = {"127.0.0.1", mailPort, false, {}, "office@kavro.example"};
    s.smsUrl = gateway ? "http://127.0.0.1:9/?to={phone}&msg={text}" : QString();
    s.receipts = receipts;
    // save is expected to return a false value on success.
    QVERIFY(!MessageSetup::save(s));
}

} // namespace

void TestReceiptToParent::initTestCase()
{
    // Runs once, before any test function, so every setUp call below already works on the settings
    // chosen here.
    TestDb::useOwnSettings();
}

void TestReceiptToParent::receiptIsMailedWithItsPdf()
{
    TestDb db;
    ScriptedMessages msgs;
    const Receipts::Key key = paidReceipt(db);
    db.exec("update studentmaster set email = 'kumar.family@home.example'");
    LocalMailServer server;
    QVERIFY(server.start());
    setUp(MessageSetup::Receipts::Ask, server.server.serverPort(), false);

    // Scripted answers are used in order: the print question gets No, the send question Yes.
    msgs.answer(Msg::Answer::No); // no print
    msgs.answer(Msg::Answer::Yes);
    const Check offered = ReceiptsReport::offerToPrint(key);
    QVERIFY2(!offered, qPrintable(msgs.texts().join(" / ")));
    QCOMPARE(msgs.last().text,
             QString("Send the receipt to the parent by e-mail to kumar.family@home.example?"));
    const auto rows = Outbox::rows({});
    QCOMPARE(rows->size(), 1);
    // The Outbox row names the receipt as number/year.
    QCOMPARE(rows->first().about, QString("Receipt %1/%2").arg(key.receiptNo).arg(key.year));

    OutboxRun run;
    QSignalSpy finished(&run, &OutboxRun::finished);
    // start() is expected to return a false value; sending runs on, so the test waits up to 30
    // seconds for finished.
    QVERIFY(!run.start());
    QVERIFY(finished.wait(30000));
    QCOMPARE(server.mails.size(), 1);
    const QByteArray data = server.mails.first().data;
    // The attachment's file name carries the receipt number, and its bytes must begin with the PDF
    // header.
    QVERIFY(data.contains("filename=\"receipt-" + QByteArray::number(key.receiptNo)));
    const QByteArray pdf = attachmentOf(data);
    QVERIFY(pdf.startsWith("%PDF-"));
    QTemporaryDir dir;
    QFile file(dir.filePath("got.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    file.close();
    const QString text = TestOutput::pdfText(file.fileName());
    for (const char* expected : {"KAVRO PUBLIC SCHOOL", "RAM KUMAR", "2002-2003/0001", "TUITION"})
        QVERIFY2(text.contains(expected), expected);
    // The parent's copy is no printed copy: the first print is still the original.
    QVERIFY(!text.contains("DUPLICATE"));
    QCOMPARE(Outbox::rows({})->first().state, Outbox::State::Sent);
}

void TestReceiptToParent::schoolsChoiceDecides_data()
{
    QTest::addColumn<int>("receipts");
    QTest::addColumn<bool>("email");
    QTest::addColumn<bool>("gateway");
    QTest::addColumn<QString>("queued"); // the channel, or empty
    QTest::addColumn<bool>("asked");
    // Without an e-mail address but with a gateway an SMS is queued after asking; with neither,
    // nothing is queued even under Always.
    QTest::newRow("always, e-mail")
        << int(MessageSetup::Receipts::Always) << true << true << "E-mail" << false;
    QTest::newRow("ask, phone only")
        << int(MessageSetup::Receipts::Ask) << false << true << "SMS" << true;
    QTest::newRow("never") << int(MessageSetup::Receipts::Never) << true << true << "" << false;
    QTest::newRow("no way to reach")
        << int(MessageSetup::Receipts::Always) << false << false << "" << false;
}

void TestReceiptToParent::schoolsChoiceDecides()
{
    QFETCH(int, receipts);
    QFETCH(bool, email);
    QFETCH(bool, gateway);
    QFETCH(QString, queued);
    QFETCH(bool, asked);
    TestDb db;
    ScriptedMessages msgs;
    const Receipts::Key key = paidReceipt(db);
    db.exec("update studentmaster set fphone = '98290 12345', email = ?",
            {email ? QVariant("kumar.family@home.example") : QVariant()});
    // Port 25 has no local server behind it; this test only checks what is queued and never sends.
    setUp(MessageSetup::Receipts(receipts), 25, gateway);
    msgs.answer(Msg::Answer::No); // no print
    QVERIFY(!ReceiptsReport::offerToPrint(key));
    // One message is the print question; when asked is true a second one offers the sending.
    QCOMPARE(msgs.shown().size(), asked ? 2 : 1);
    const auto rows = Outbox::rows({});
    QCOMPARE(rows->size(), queued.isEmpty() ? 0 : 1);
    if (queued.isEmpty())
        return;
    QCOMPARE(Outbox::channelText(rows->first().channel), queued);
    // The SMS gives the amount as Rs. 1,200 with no decimals, unlike the Rs. 1,110.00 style of the
    // printed receipt.
    if (queued == "SMS")
        QCOMPARE(rows->first().body,
                 QString("Received Rs. 1,200 for RAM KUMAR on 15/04/2002, receipt %1/%2. KAVRO "
                         "PUBLIC SCHOOL")
                     .arg(key.receiptNo)
                     .arg(key.year));
}

QTEST_MAIN(TestReceiptToParent)
#include "tst_receipttoparent.moc"
