/*
 * Tests the due notices for an installment. Each test starts a fresh TestDb, seeds it with
 * school(), builds a batch with DueNotices::make and passes that batch, with DueNotices::sender(),
 * to the page layout, the PDF and folder writers, the command runner or the message queue. The
 * tests check the owed and late amounts, the refusals, the printed text and the QR payment codes
 * read back from rendered pages. They also check the command's exit codes and files, the names of
 * per-student files, and what reaches the outbox.
 */
#include "Builders.h"
#include "TestDb.h"

#include "core/Database.h"
#include "core/DbRows.h"
#include "core/Globals.h"
#include "fees/DueNoticeCommand.h"
#include "fees/DueNoticeMessages.h"
#include "fees/DueNoticePages.h"
#include "fees/DueNotices.h"
#include "fees/Dues.h"
#include "fees/FeeDeposit.h"
#include "messages/Outbox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Notices to the students who still owe an installment, with the school's UPI code on each.
class TestDueNotices : public QObject
{
    Q_OBJECT
private slots:
    void noticesShowWhatIsStillOwed();
    void aMissingInstallmentOrClassIsRefused_data();
    void aMissingInstallmentOrClassIsRefused();
    void upiCodeReadsBackAsThePaymentLink();
    void withoutAUpiIdNoticesCarryNoCode();
    void commandLineExitsZeroOnlyWithTheFileWritten_data();
    void commandLineExitsZeroOnlyWithTheFileWritten();
    void theProgramWritesNoticesFromTheCommandLine();
    void eachStudentsFileStaysInTheFolder();
    void noticesGoToTheParentsThroughTheOutbox();
};

namespace
{

// Session, installment and as-of date shared by every test; late fees are counted up to AsOf.
const QString S = QStringLiteral("2026-2027");
const QString Inst = QStringLiteral("Installment 2");
const QDate AsOf(2026, 10, 20);

// Builds a padded enrolment number; for example enrol(4) gives "2026-2027/0004".
QString enrol(int n)
{
    return QStringLiteral("2026-2027/%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Installment 2 (due 10/10/2026, 5 a day late) of TUITION 1000 and COMPUTER 300 in V-A and V-B:
//   0001 V-A owes all of it;
//   0002 V-A paid 600 of TUITION on 15/10 with its late fee;
//   0003 V-A paid everything;
//   0004 V-B was admitted on 18/10, after the due date;
//   0005 V-B owes but has left the school.
void school(const TestDb& db, bool withUpi = true)
{
    // School details printed on each notice and signed at the end of the SMS text.
    db.exec("insert into libdtl (libname, add1, city, state) values ('KAVRO PUBLIC SCHOOL', "
            "'12 CIVIL LINES', 'JAIPUR', 'RAJASTHAN')");
    // The late fee is 5 a day. With withUpi false, both UPI columns are stored as null, so the
    // sender has no UPI id and notices carry no code.
    db.exec("insert into generaladmn (session, Financialyear, latefee, upiid, upiname) values "
            "(?, 2026, 5, ?, ?)",
            {S, withUpi ? QVariant("kavro.school@sbi") : QVariant(),
             withUpi ? QVariant("KAVRO SCHOOL & TRUST") : QVariant()});
    // Sets the session and financial year in globals before any builder or due generation runs.
    globals().CurrentSession = S;
    globals().FinancialYear = 2026;
    const int va = Builders::classSection("V", "A");
    const int vb = Builders::classSection("V", "B");
    // VI-A gets no fee structure, so the command-line cases can ask for a class where nobody owes
    // anything.
    Builders::classSection("VI", "A"); // where nobody owes anything
    const QList<QPair<QString, int>> heads{{"TUITION", 1000}, {"COMPUTER", 300}};
    // The installment's fee structure is made for V-A only; the loop below adds the same heads and
    // amounts for V-B under the same breakup.
    const auto f = Builders::feeStructure(S, va, Inst, "2026-10-10", heads);
    for (const auto& [name, amount] : heads)
        Builders::exec("insert into classfee (session, classid, breakupid, feeheadid, amount) "
                       "select '?', ?, ?, feeheadid, ? from feeheads where feehead = '?'",
                       {S, vb, f.breakupId, amount, name});
    const QStringList names{"ASHA VERMA", "RAVI SHARMA", "MEERA IYER", "KABIR KHAN", "NEHA JAIN"};
    for (int i = 1; i <= 5; ++i) {
        Builders::Student st;
        st.enrolno = enrol(i);
        st.session = S;
        st.classid = i <= 3 ? va : vb;
        // Splits each name at the first space: the first word becomes fname and the rest becomes
        // lname.
        st.fname = names[i - 1].section(u' ', 0, 0);
        st.lname = names[i - 1].section(u' ', 1);
        Builders::student(st);
    }
    // Sets 0004's join date after the due date but before dues are generated; the test expects its
    // late fee to run from 18/10.
    db.exec("update studentmaster set joindate = '2026-10-18' where enrolno = ?", {enrol(4)});
    // Generates the dues while all five students are still enrolled, so 0005 gets a due like the
    // others.
    if (const Check failed = GenerateDues({S, f.breakupId, {}}))
        QFAIL(qPrintable(failed->message));
    // 0005 leaves only after its due exists, so the notices must skip a student who has left even
    // though an unpaid due remains.
    db.exec("update studentmaster set enrolled = 'N' where enrolno = ?", {enrol(5)});
    // Stores a receipt dated 15/10 against the installment. Empty strings leave a head unpaid, and
    // a refused deposit fails with its message.
    const auto pay = [&](const QString& enrolNo, const QString& tuition, const QString& computer,
                         const QString& late) {
        FeeDeposit::Payment p;
        p.session = S;
        p.breakupId = f.breakupId;
        p.enrolNo = enrolNo;
        p.amounts = {{f.headIds[0], "TUITION", tuition, {}},
                     {f.headIds[1], "COMPUTER", computer, {}}};
        p.lateFee = late;
        p.receiptDate = QDate(2026, 10, 15);
        const auto stored = FeeDeposit::deposit(p, QDate(2026, 10, 15));
        QVERIFY2(stored, stored ? "" : qPrintable(stored.refusal().message));
    };
    // Part payment: TUITION 600 of 1000, so 400 of TUITION and all 300 of COMPUTER stay owed.
    pay(enrol(2), "600", "", "25");
    // Full payment, so 0003 gets no notice.
    pay(enrol(3), "1000", "300", "25");
}

DueNotices::Choice choice(const QString& cls = {})
{
    // The empty class means every class-section. The last field is the last date to pay, which
    // appears as 27/10/2026 in the SMS text.
    return {S, Inst, cls, AsOf, QDate(2026, 10, 27)};
}

// The heads still due of the student's due as stored.
QList<QPair<QString, qint64>> storedHeads(const QString& enrolNo)
{
    // Reads the due lines as stored, ordered by the head's sort order, so they can be compared in
    // order with a notice's heads.
    const auto rows = Db::records(
        "select fh.feehead, dd.amount from duedtl dd join duemast dm on dm.dueid = dd.dueid join "
        "feeheads fh on fh.feeheadid = dd.feeheadid where dm.enrolno = ? order by fh.sortorder",
        {enrolNo});
    QList<QPair<QString, qint64>> heads;
    for (const QVariantList& r : *rows)
        heads.append({r[0].toString(), r[1].toLongLong()});
    return heads;
}

// Looks a command-line tool up on PATH. If it is absent, qFail records a failure and the empty
// path is returned, so the caller gives up.
QString tool(const char* name)
{
    const QString path = QStandardPaths::findExecutable(QLatin1String(name));
    if (path.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("%1 is not installed (tools/deps.sh installs it)")
                                    .arg(QLatin1String(name))),
                     __FILE__, __LINE__);
    return path;
}

// Every QR code on the pages of the PDF, as zbarimg reads them from the rendered pages.
QStringList codesIn(const QString& pdf)
{
    // Renders every page to PNG at 150 dpi, then reads QR codes only from each image.
    const QString pdftoppm = tool("pdftoppm");
    const QString zbarimg = tool("zbarimg");
    if (pdftoppm.isEmpty() || zbarimg.isEmpty())
        return {};
    const QString prefix = QFileInfo(pdf).absolutePath() + QStringLiteral("/page");
    QProcess render;
    render.start(pdftoppm, {"-r", "150", "-png", pdf, prefix});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {QStringLiteral("pdftoppm failed")};
    QStringList codes;
    const QDir dir(QFileInfo(pdf).absolutePath());
    // The rendered pages sit beside the PDF as page*.png files and are read in name order.
    for (const QString& png : dir.entryList({"page*.png"}, QDir::Files, QDir::Name)) {
        QProcess read;
        // The options print only the decoded data, with all symbologies off except QR.
        read.start(zbarimg, {"--raw", "-q", "-Sdisable", "-Sqrcode.enable", dir.filePath(png)});
        read.waitForFinished(60000);
        for (const QString& line :
             QString::fromUtf8(read.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            codes << line;
    }
    // The codes are sorted so comparisons do not depend on page order.
    codes.sort();
    return codes;
}

} // namespace

void TestDueNotices::noticesShowWhatIsStillOwed()
{
    TestDb db;
    school(db);
    const auto batch = DueNotices::make(choice());
    QVERIFY2(batch, batch ? "" : qPrintable(batch.refusal().message));
    // Nobody who paid everything or has left; V-A before V-B.
    QStringList who;
    for (const DueNotices::Notice& n : batch->notices)
        who << n.enrolNo;
    // 0003 paid everything and 0005 has left, so only three notices remain, with V-A before V-B.
    QCOMPARE(who, (QStringList{enrol(1), enrol(2), enrol(4)}));
    struct Expected {
        QString name;
        QString cls;
        qint64 late;
        qint64 total;
    };
    // Late fee at 5 a day to 20/10: 0001 has 10 days, so 50, and a total of 1000+300+50=1350. 0002
    // has 400+300+25=725. 0004 has 1300+10=1310.
    const QList<Expected> expected{
        {"ASHA VERMA", "V-A", 50, 1350},  // 10 days after 10/10
        {"RAVI SHARMA", "V-A", 25, 725},  // 5 days after the 15/10 his receipt charged to
        {"KABIR KHAN", "V-B", 10, 1310}}; // 2 days after he came on 18/10
    for (int i = 0; i < expected.size(); ++i) {
        const DueNotices::Notice& n = batch->notices[i];
        QCOMPARE(n.name, expected[i].name);
        QCOMPARE(n.classSection, expected[i].cls);
        QCOMPARE(n.dueDate, QDate(2026, 10, 10));
        QList<QPair<QString, qint64>> heads;
        for (const DueNotices::Line& l : n.heads)
            heads.append({l.head, l.amount});
        // The notice heads must match the stored due lines, which hold what is still owed after
        // payments.
        QCOMPARE(heads, storedHeads(n.enrolNo));
        // owed() covers the heads only and must equal the due's stored total; total() adds the
        // late fee.
        QCOMPARE(n.owed(),
                 db.value("select total from duemast where enrolno = ?", {n.enrolNo}).toLongLong());
        QCOMPARE(n.late.amount(), expected[i].late);
        QCOMPARE(n.total(), expected[i].total);
    }
    // The part payment leaves TUITION 400 beside COMPUTER 300.
    QCOMPARE(batch->notices[1].heads.first().amount, qint64(400));

    // The printed figures are those of the notices; two notices to a sheet.
    const PageModel pages = DueNoticePages::sheets(*batch, *DueNotices::sender());
    QCOMPARE(pages.pages.size(), 2);
    QCOMPARE(pages.pageSize, QSizeF(210, 297));
    for (const QString& text : {QStringLiteral("400.00"), QStringLiteral("1,350.00"),
                                QStringLiteral("Late fee to 20/10/2026 (5 days late x 5)"),
                                QStringLiteral("Installment 2 (2026-2027)")})
        QVERIFY2(pages.pageOf(text) == 0, qPrintable(text));
    QCOMPARE(pages.pageOf(QStringLiteral("1,310.00")), 1);

    // A class filter keeps only that section's debtors; V-B has just 0004, because 0005 has left.
    const auto vb = DueNotices::make(choice("V-B"));
    QCOMPARE(vb->notices.size(), 1);
    QCOMPARE(vb->notices.first().enrolNo, enrol(4));
}

void TestDueNotices::aMissingInstallmentOrClassIsRefused_data()
{
    QTest::addColumn<QString>("installment");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    // Each refusal names the field to correct: CmbInstalment for an unknown installment, CmbClass
    // for an unknown class-section.
    QTest::newRow("installment") << "Installment 9"
                                 << ""
                                 << "CmbInstalment"
                                 << "Session 2026-2027 has no installment \"Installment 9\"";
    QTest::newRow("class") << Inst << "IX-Z"
                           << "CmbClass"
                           << "There is no class-section \"IX-Z\"";
}

void TestDueNotices::aMissingInstallmentOrClassIsRefused()
{
    QFETCH(QString, installment);
    QFETCH(QString, cls);
    QFETCH(QString, field);
    QFETCH(QString, message);
    TestDb db;
    school(db);
    auto c = choice(cls);
    c.installment = installment;
    const auto batch = DueNotices::make(c);
    QVERIFY(!batch);
    QCOMPARE(batch.refusal().field, field);
    QCOMPARE(batch.refusal().message, message);
}

void TestDueNotices::upiCodeReadsBackAsThePaymentLink()
{
    TestDb db;
    school(db);
    auto typed = choice();
    // A leading space and lower case still find the installment; the codes below show the stored
    // name "Installment 2" in the note.
    typed.installment = QStringLiteral(" installment 2"); // the note names it as stored
    const auto batch = DueNotices::make(typed);
    const QString pdf = db.folder() + QStringLiteral("/notices.pdf");
    QVERIFY(!DueNoticePages::writePdf(*batch, *DueNotices::sender(), pdf));
    // The payee address and name are percent-encoded in the link, so the space becomes %20 and &
    // becomes %26.
    const QString head = "upi://pay?pa=kavro.school@sbi&pn=KAVRO%20SCHOOL%20%26%20TRUST";
    // Each notice has one code, with am as the total and tn as the encoded enrolment, installment
    // and name. The sorted strings put am=1310 before am=1350 before am=725, because the text
    // compares '1' before '7'.
    QCOMPARE(
        codesIn(pdf),
        (QStringList{head + "&am=1310.00&tn=2026-2027%2F0004%20Installment%202%20KABIR%20KHAN",
                     head + "&am=1350.00&tn=2026-2027%2F0001%20Installment%202%20ASHA%20VERMA",
                     head + "&am=725.00&tn=2026-2027%2F0002%20Installment%202%20RAVI%20SHARMA"}));
}

void TestDueNotices::withoutAUpiIdNoticesCarryNoCode()
{
    TestDb db;
    school(db, false);
    const auto batch = DueNotices::make(choice());
    const auto sender = DueNotices::sender();
    // With the UPI columns null, the sender has no UPI id.
    QVERIFY(!sender->upiId);
    const PageModel pages = DueNoticePages::sheets(*batch, *sender);
    for (const Page& page : pages.pages)
        for (const PageItem& item : page.items)
            QVERIFY(item.kind != PageItem::Kind::Squares);
    QCOMPARE(pages.pageOf(QStringLiteral("Total to pay")), 0);
    const QString pdf = db.folder() + QStringLiteral("/plain.pdf");
    QVERIFY(!DueNoticePages::writePdf(*batch, *sender, pdf));
    QCOMPARE(codesIn(pdf), QStringList());
}

void TestDueNotices::commandLineExitsZeroOnlyWithTheFileWritten_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    // Exit codes: 0 means the PDF was written, 1 a refusal or a file that could not be written,
    // and 2 a usage error such as a missing output option or an unknown option.
    const QStringList base{"orvanta", "--due-notices", "--session", S, "--installment", Inst};
    QTest::newRow("written") << base + QStringList{"--class", "V-A", "--pdf", "@/out.pdf"} << 0
                             << "";
    QTest::newRow("unknown installment")
        << QStringList{"orvanta",       "--due-notices", "--session", S,
                       "--installment", "JUNE",          "--pdf",     "@/out.pdf"}
        << 1 << "has no installment \"JUNE\"";
    QTest::newRow("unknown class") << base + QStringList{"--class", "V-C", "--pdf", "@/out.pdf"}
                                   << 1 << "no class-section \"V-C\"";
    // VI-A has no fees, so the command refuses rather than writing an empty PDF.
    QTest::newRow("nobody owes") << base + QStringList{"--class", "VI-A", "--pdf", "@/out.pdf"} << 1
                                 << "Nobody owes anything of Installment 2 of 2026-2027 in VI-A";
    QTest::newRow("folder missing")
        << base + QStringList{"--pdf", "@/missing/out.pdf"} << 1 << "cannot be written";
    QTest::newRow("no output") << base << 2 << "either --pdf";
    QTest::newRow("misspelt") << base + QStringList{"--pfd", "@/out.pdf"} << 2
                              << "unknown option \"--pfd\"";
}

void TestDueNotices::commandLineExitsZeroOnlyWithTheFileWritten()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, says);
    TestDb db;
    school(db);
    QTemporaryDir out;
    // Each "@" becomes the temporary folder, so every case writes inside it. The missing subfolder
    // case cannot be written.
    args.replaceInStrings(QStringLiteral("@"), out.path());
    QString told;
    // Runs the command in-process on the test database with AsOf as today, collecting everything
    // it prints into told.
    QCOMPARE(DueNoticeCommand::run(args, Database::connection(), AsOf,
                                   [&](const QString& text) { told += text; }),
             code);
    QVERIFY2(told.contains(says), qPrintable(told));
    const QFileInfo pdf(out.path() + QStringLiteral("/out.pdf"));
    // out.pdf must exist exactly when the code is 0, and the folder must hold that one file or
    // nothing.
    QCOMPARE(pdf.exists(), code == 0);
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), code == 0 ? 1 : 0);
}

void TestDueNotices::theProgramWritesNoticesFromTheCommandLine()
{
    // Runs the built program as a separate process. The test is skipped when the environment
    // variable does not lead to an executable.
    const QString program = qEnvironmentVariable("ORVANTA_BINARY_DIR") + QStringLiteral("/orvanta");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the program is not built");
    TestDb db;
    school(db);
    QTemporaryDir out;
    // Points the program at the same database the test seeded, either a server connection or a
    // data folder.
    QStringList args = TestDb::onServer() ? QStringList{"--server", db.conninfo()}
                                          : QStringList{"--data", db.folder()};
    args << "--due-notices"
         << "--session" << S << "--installment" << Inst << "--class"
         << "V-B"
         << "--pdf" << out.filePath("vb.pdf");
    QProcess p;
    p.start(program, args);
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    // A size over 1000 bytes shows that a real PDF was written, not just an empty file.
    QVERIFY(QFileInfo(out.filePath("vb.pdf")).size() > 1000);
    // Switches the class to VI-A, where nobody owes, so the same run must exit with 1.
    args.replace(args.indexOf("V-B"), "VI-A");
    p.start(program, args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
}

void TestDueNotices::eachStudentsFileStaysInTheFolder()
{
    TestDb db;
    school(db);
    // A first name with dots and slashes and a last name with a backslash must not lead outside
    // the folder.
    db.exec("update studentmaster set fname = '../../ETC/PASSWD', lname = 'A\\B' where "
            "enrolno = ?",
            {enrol(1)});
    const auto batch = DueNotices::make(choice("V-A"));
    QTemporaryDir out;
    const auto written = DueNoticePages::writeFolder(*batch, *DueNotices::sender(), out.path());
    QVERIFY(written);
    // The '/' in the enrolment number and the dots and slashes of the name each become '_'.
    // "../../ETC/PASSWD" becomes six underscores followed by "ETC_PASSWD", and "A\B" becomes
    // "A_B". 0003 has no file because it paid.
    QCOMPARE(
        QDir(out.path()).entryList(QDir::Files),
        (QStringList{"2026-2027_0001 ______ETC_PASSWD A_B.pdf", "2026-2027_0002 RAVI SHARMA.pdf"}));
    // writeFolder returns the full paths it wrote, in the same order as the notices.
    QCOMPARE(*written, (QStringList{out.filePath("2026-2027_0001 ______ETC_PASSWD A_B.pdf"),
                                    out.filePath("2026-2027_0002 RAVI SHARMA.pdf")}));
    // Each student's own PDF carries exactly one payment code.
    QCOMPARE(codesIn(written->at(1)).size(), 1);
}

// By e-mail each parent with an address gets his child's own notice as a PDF; by SMS each with a
// phone gets the due reminder filled in; the others are counted, not queued.
void TestDueNotices::noticesGoToTheParentsThroughTheOutbox()
{
    TestDb db;
    school(db);
    // 0001 has a usable e-mail address. 0002 has an unusable one but a phone number written with a
    // space.
    db.exec("update studentmaster set email = 'verma.family@home.example' where enrolno = ?",
            {enrol(1)});
    db.exec("update studentmaster set email = 'not an address', fphone = '98290 12345' "
            "where enrolno = ?",
            {enrol(2)});
    const auto batch = DueNotices::make(choice());
    const auto sender = DueNotices::sender();
    QVERIFY(batch && sender);
    const int notices = int(batch->notices.size());
    QVERIFY(notices >= 2);
    const QDateTime now(AsOf, QTime(9, 0));

    const auto mailed =
        DueNoticeMessages::queue(*batch, *sender, DueNoticeMessages::Way::Mail, now);
    QVERIFY(mailed);
    QCOMPARE(mailed->queued, 1);
    // Every notice without a usable address is counted as unreachable, and only one mail is
    // queued.
    QCOMPARE(mailed->unreachable, notices - 1);
    // An empty filter lists every outbox row; only the one mail exists so far.
    const auto rows = Outbox::rows({});
    QCOMPARE(rows->size(), 1);
    const auto mail = Outbox::message(rows->first().id);
    QCOMPARE(mail->recipient, QString("verma.family@home.example"));
    // The attachment is named like that student's file in the folder and starts with the PDF
    // header.
    QCOMPARE(mail->attachName, DueNoticePages::fileName(batch->notices.first()));
    QVERIFY(mail->attachment.startsWith("%PDF-"));

    const auto texted = DueNoticeMessages::queue(*batch, *sender, DueNoticeMessages::Way::Sms, now);
    QCOMPARE(texted->queued, 1);
    // Filters to the SMS channel, so the earlier mail row is left out.
    const auto sms = Outbox::rows({std::nullopt, Outbox::Channel::Sms, {}, {}});
    QCOMPARE(sms->size(), 1);
    const DueNotices::Notice& ravi = batch->notices.at(1);
    QCOMPARE(ravi.enrolNo, enrol(2));
    // The space in the stored phone number is dropped, giving ten digits.
    QCOMPARE(sms->first().recipient, QString("9829012345"));
    // The amount is the notice total with the late fee, 725 for 0002, followed by the last date
    // from choice() and the school name.
    QCOMPARE(sms->first().body,
             QString("Rs. %1 is due for RAVI SHARMA (Installment 2), last date 27/10/2026. "
                     "KAVRO PUBLIC SCHOOL")
                 .arg(ravi.total()));
}

QTEST_MAIN(TestDueNotices)
#include "tst_duenotices.moc"
