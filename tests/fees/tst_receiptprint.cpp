/*
 * Tests the printed fee, registration and application receipts. Each test seeds a fresh TestDb and
 * prepares a report through ReceiptsReport or StudentReceipts. It then renders the report held by
 * ReportComponent with rendered() and inspects the pages, texts and item positions. Fee receipts
 * must fit on one page and carry every expected text. Copies are counted in ReceiptBook by kind,
 * so a fee or registration receipt prepared after a copy was marked made carries DUPLICATE, and
 * one prepared before does not. keep() writes a PDF only when a shots folder is set.
 */
#include "Builders.h"
#include "ScriptedMessages.h"
#include "TestDb.h"
#include "TestOutput.h"

#include "core/Globals.h"
#include "core/ReceiptBook.h"
#include "core/Startup.h"
#include "core/ValueHelpers.h"
#include "fees/FeeDeposit.h"
#include "fees/screens/ReceiptsReport.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/PagePainter.h"
#include "reportengine/screens/ReportPreview.h"
#include "students/Applications.h"
#include "students/screens/StudentReceipts.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// The printed receipts: whole on one sheet, and every copy after the first marked.
class TestReceiptPrint : public QObject
{
    Q_OBJECT
private slots:
    void receiptIsNeverSplit_data();
    void receiptIsNeverSplit();
    void everyCopyAfterTheFirstIsADuplicate();
    void studentReceiptsAreCountedAndKeepTheirLines();
};

namespace
{

const QString S = QStringLiteral("2002-2003");
const QString Enrol = QStringLiteral("2002-2003/0001");
const QString LongSchool =
    QStringLiteral("KAVRO PUBLIC SENIOR SECONDARY SCHOOL AND JUNIOR COLLEGE OF SCIENCE");
const QString Letterhead = QStringLiteral("12 CIVIL LINES, NEAR GPO, JAIPUR");

// A school with a long name; X-A owes `lines` heads of 100 in installment 1 (due 10/04/2002,
// 2 a day late); the student pays all of them by cheque on 15/04/2002 with the late fee.
Receipts::Key paidReceipt(const TestDb& db, int lines)
{
    // add1, add2 and city are the parts the receipt is expected to show joined as Letterhead, and
    // the long name goes in as a bound value so its full length reaches the header.
    db.exec("insert into libdtl (libname, add1, add2, city, phone) values (?, '12 CIVIL LINES', "
            "'NEAR GPO', 'JAIPUR', '0141-2222')",
            {LongSchool});
    // Each head is named FEE HEAD n with 100 due, so the last fee line is FEE HEAD <lines> and the
    // heads sum to 100 × lines.
    QList<QPair<QString, int>> heads;
    for (int i = 1; i <= lines; ++i)
        heads.append({QStringLiteral("FEE HEAD %1").arg(i), 100});
    const auto f = Builders::studentOwing(S, Enrol, LongSchool, "2002-04-10", heads);
    FeeDeposit::Payment p;
    p.session = S;
    p.breakupId = f.breakupId;
    p.enrolNo = Enrol;
    // headIds and heads share one order, so index i pays head i in full.
    for (int i = 0; i < lines; ++i)
        p.amounts.append({f.headIds[i], heads[i].first, "100", {}});
    // Paid on the 15th against a due date of the 10th: 5 days at 2 a day gives this 10.
    p.lateFee = "10";
    p.mode = PayMode::Mode::Cheque;
    p.chequeNo = "004512";
    p.bank = "STATE BANK OF INDIA";
    p.chequeDate = QDate(2002, 4, 14);
    p.receiptDate = QDate(2002, 4, 15);
    return Builders::deposited(p);
}

// Renders whatever report was last prepared into ReportComponent and returns a copy of its model;
// qFatal ends the whole test program, since no check can go on without a model.
PageModel rendered()
{
    const ReportOutcome outcome = ReportComponent()->pageModel();
    if (!outcome.ok())
        qFatal("%s", qPrintable(outcome.error));
    return *outcome.model;
}

// Keeps the receipt's PDF to be looked at.
void keep(const PageModel& model, const QString& name)
{
    // With no shots folder nothing is written and the test goes on; writePdf's returned text must
    // be empty for the write to pass.
    if (TestOutput::shotsFolder().isEmpty())
        return;
    QVERIFY(PagePainter::writePdf(model, TestOutput::shotsFolder() + u'/' + name).isEmpty());
}

} // namespace

void TestReceiptPrint::receiptIsNeverSplit_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("halfSheet");
    QTest::addColumn<QString>("total");
    // total is 100 × lines plus the 10 late fee, so 10 lines give 1,010 with a thousands comma; 11
    // lines is the first row that needs the whole sheet.
    QTest::newRow("1 line") << 1 << true << "Rs. 110.00";
    QTest::newRow("4 lines") << 4 << true << "Rs. 410.00";
    QTest::newRow("10 lines") << 10 << true << "Rs. 1,010.00";
    QTest::newRow("11 lines") << 11 << false << "Rs. 1,110.00";
}

// One page with everything on it: on the top half of the sheet up to ten fee lines, on the
// whole sheet beyond.
void TestReceiptPrint::receiptIsNeverSplit()
{
    QFETCH(int, lines);
    QFETCH(bool, halfSheet);
    QFETCH(QString, total);
    TestDb db;
    const Receipts::Key key = paidReceipt(db, lines);
    // prepare is expected to return a false value when it succeeds.
    QVERIFY(!ReceiptsReport::prepare(key));
    const PageModel model = rendered();
    keep(model, QStringLiteral("feerec-%1-lines.pdf").arg(lines));
    QCOMPARE(model.pages.size(), 1);
    QCOMPARE(model.topHalf, halfSheet);
    // 148.5 is exactly half of 297, the whole sheet's height.
    QCOMPARE(model.pageSize.height(), halfSheet ? 148.5 : 297.0);
    // Every text must be on page 0, and a failure names the missing text; the words line comes
    // from AmountInWords on the same sum as total, followed by Only.
    for (const QString& text : QStringList{
             LongSchool, Letterhead, QStringLiteral("Receipt No :"), Enrol,
             QStringLiteral("RAM KUMAR"), QStringLiteral("FEE HEAD %1").arg(lines),
             QStringLiteral("Late Fee"), total,
             AmountInWords(100 * lines + 10) + QStringLiteral("Only"),
             QStringLiteral("Cheque/DD No. 004512 dated 14/04/2002, STATE BANK OF INDIA"),
             QStringLiteral("Installment still due: Rs. 0.00"),
             QStringLiteral("Session still due: Rs. 0.00"), QStringLiteral("Cashier's Signature")})
        QVERIFY2(model.pageOf(text) == 0, qPrintable(text));
    // The school's long name is made smaller to fit, never cut.
    QVERIFY(!model.texts().join(u' ').contains(QChar(0x2026)));
    // The first render, before any copy is marked made, is the original.
    QVERIFY(!model.texts().contains(QStringLiteral("DUPLICATE")));
}

void TestReceiptPrint::everyCopyAfterTheFirstIsADuplicate()
{
    TestDb db;
    const Receipts::Key key = paidReceipt(db, 4);
    QVERIFY(!ReceiptsReport::prepare(key));
    ReportPreview preview(rendered());
    // The preview shares the component's copy counter, so showing it must not count a copy.
    preview.setCopies(ReportComponent()->copies());
    // Previewed as often as one likes, it is the original.
    QVERIFY(!preview.model().texts().contains(QStringLiteral("DUPLICATE")));
    const ReportCopies& copies = ReportComponent()->copies();
    QVERIFY(copies.counted());
    // next() gives the model for the next copy, and made() records a printed copy in ReceiptBook;
    // only after that does the following copy carry DUPLICATE.
    const auto first = copies.next();
    QVERIFY(first && !first->texts().contains(QStringLiteral("DUPLICATE")));
    copies.made();
    QCOMPARE(*ReceiptBook::copies(ReceiptBook::Kind::Fee, key.year, key.receiptNo), 1);
    const auto second = copies.next();
    QVERIFY(second && second->texts().contains(QStringLiteral("DUPLICATE")));
    keep(*second, QStringLiteral("feerec-reprint.pdf"));
    // Printed again later, from another preview: still a duplicate, and counted.
    QVERIFY(!ReceiptsReport::prepare(key));
    QVERIFY(rendered().texts().contains(QStringLiteral("DUPLICATE")));
    ReportComponent()->copies().made();
    QCOMPARE(*ReceiptBook::copies(ReceiptBook::Kind::Fee, key.year, key.receiptNo), 2);
    // Another receipt number, or the same number of another year, is a first copy.
    QCOMPARE(*ReceiptBook::copies(ReceiptBook::Kind::Fee, key.year + 1, key.receiptNo), 0);
}

// The application and registration receipts: counted the same way; a long address wraps
// without a line struck through it.
void TestReceiptPrint::studentReceiptsAreCountedAndKeepTheirLines()
{
    TestDb db;
    db.exec("insert into libdtl (libname, add1, add2, city) values (?, '12 CIVIL LINES', "
            "'NEAR GPO', 'JAIPUR')",
            {LongSchool});
    db.exec("insert into generaladmn (session, Financialyear, registrationfee) values "
            "('2003-2004', 2003, 250)");
    // Program values are loaded only after the tables are seeded; globals are then set to the long
    // school name and the test layouts folder.
    LoadProgramValues();
    globals().SchoolName = LongSchool;
    globals().AppFolder = TestDb::layoutsFolder();
    auto form = Builders::registrationForm();
    form.address = "HOUSE 14, GALI NUMBER 3, NEAR THE OLD WATER TANK, BEHIND SHIV MANDIR, "
                   "MANSAROVAR EXTENSION";
    const auto saved = Registrations::save(form, QDate(2003, 6, 10));
    QVERIFY(saved);
    QVERIFY(!StudentReceipts::prepareRegistration(saved->receiptNo, "Registration Fee Receipt"));
    const PageModel original = rendered();
    keep(original, QStringLiteral("regreceipt.pdf"));
    QCOMPARE(original.pages.size(), 1);
    QVERIFY(original.texts().contains(Letterhead));
    // The line under the address lies below its last line.
    const PageItem* address = nullptr;
    for (const PageItem& item : original.pages[0].items)
        if (item.kind == PageItem::Kind::Text && item.text.contains("MANSAROVAR"))
            address = &item;
    QVERIFY(address);
    double under = 1000;
    for (const PageItem& item : original.pages[0].items)
        if (item.kind == PageItem::Kind::Line && qAbs(item.rect.width() - 138) < 0.5 &&
            item.rect.top() > address->rect.top())
            under = std::min(under, item.rect.top());
    QVERIFY2(
        under >= address->rect.bottom() - 0.01,
        qPrintable(QString("line at %1, address to %2").arg(under).arg(address->rect.bottom())));
    QVERIFY(!original.texts().contains(QStringLiteral("DUPLICATE")));
    // Marking this copy made turns the next preparation of the same registration receipt into a
    // duplicate.
    ReportComponent()->copies().made();
    QVERIFY(!StudentReceipts::prepareRegistration(saved->receiptNo, "Registration Fee Receipt"));
    QVERIFY(rendered().texts().contains(QStringLiteral("DUPLICATE")));

    // save returns the application's receipt number, which prepareApplication and the ReceiptBook
    // lookup below both take.
    const Applications::Form sale{QDate(2003, 6, 10), "MOHAN", "SOHAN", "2003-2004", "", 100, 2003};
    const auto sold = Applications::save(sale, QDate(2003, 6, 10));
    QVERIFY(sold);
    QVERIFY(!StudentReceipts::prepareApplication(*sold, "Application Fee receipt"));
    const PageModel application = rendered();
    QVERIFY(application.texts().contains(Letterhead));
    QVERIFY(!application.texts().contains(QStringLiteral("DUPLICATE")));
    ReportComponent()->copies().made();
    // Application and registration copies are counted under their own kinds, both looked up with
    // year 0, and each stands at 1 after one marked copy.
    QCOMPARE(*ReceiptBook::copies(ReceiptBook::Kind::Application, 0, *sold), 1);
    QCOMPARE(*ReceiptBook::copies(ReceiptBook::Kind::Registration, 0, saved->receiptNo), 1);
}

QTEST_MAIN(TestReceiptPrint)

#include "tst_receiptprint.moc"
