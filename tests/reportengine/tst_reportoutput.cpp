// The report component and the command line: settings, faults shown as messages, the preview
// window, and PDF output read back as text.
#include "TestDb.h"
#include "TestOutput.h"

#include "reportengine/CryRep.h"
#include "reportengine/PagePainter.h"
#include "reportengine/PdfDocument.h"
#include "reportengine/ReportCommandLine.h"
#include "reportengine/screens/PagesToPrint.h"
#include "reportengine/screens/ReportPresenter.h"
#include "reportengine/screens/ReportPreview.h"
#include "sheets/CsvReader.h"
#include "sheets/XlsxReader.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace
{

// Returns an empty array both when the file cannot be opened and when it is empty, so callers
// treat "nothing read" as "nothing to compare".
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only when the file opens for writing and the byte count written equals the input size,
// so a short write counts as a failure.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every text item starts as 9-point DejaVu Sans with both style flags off; callers then change
// size, bold, italic, border or wrap on the copy they get back.
PageItem textItem(const QRectF& rect, const QString& text, Qt::Alignment align = Qt::AlignLeft)
{
    PageItem item;
    item.rect = rect;
    item.text = text;
    item.align = align;
    item.font = LayoutFont{QStringLiteral("DejaVu Sans"), 9, false, false};
    return item;
}

// Every kind of thing a page holds, with the texts that test placing: kerning, alignment, a
// bordered cell, word wrap, a text too long for its box, and a slanted and a bold font.
PageModel everyKind()
{
    // The first page tests placing, and a second page makes the output multi-page, so page breaks
    // and per-page text are checked as well.
    PageModel model;
    model.title = QStringLiteral("Every kind");
    model.topHalf = true;
    model.pageSize = QSizeF(210, 148);
    Page page;
    PageItem title = textItem(QRectF(10, 8, 190, 10), QStringLiteral("AVATAR Tower Fee Receipt"),
                              Qt::AlignHCenter);
    // The title is set to 16 points and bold, so one line checks a larger bold face against the
    // 9-point body text.
    title.font.size = 16;
    title.font.bold = true;
    page.items << title;
    page.items << textItem(QRectF(10, 22, 60, 6), QStringLiteral("Name : Priya Verma"));
    PageItem amount = textItem(QRectF(150, 22, 40, 6), QStringLiteral("5,550.00"), Qt::AlignRight);
    amount.border = true;
    page.items << amount;
    PageItem wrapped =
        textItem(QRectF(10, 32, 30, 20), QStringLiteral("Chq 317748 STATE BANK OF INDIA"));
    wrapped.wrap = true;
    page.items << wrapped;
    // A 20-wide, 5-high box is far smaller than this text, which tests the case of text too long
    // for its box.
    page.items << textItem(QRectF(50, 32, 20, 5), QStringLiteral("A NAME FAR TOO LONG FOR IT"));
    PageItem slanted = textItem(QRectF(80, 22, 60, 6), QStringLiteral("Received with thanks"));
    slanted.font.italic = true;
    page.items << slanted;
    PageItem line;
    line.kind = PageItem::Kind::Line;
    // A height of 0 makes this a horizontal rule 190 wide, drawn with a 0.5 pen.
    line.rect = QRectF(10, 55, 190, 0);
    line.pen = 0.5;
    PageItem box;
    box.kind = PageItem::Kind::Box;
    box.rect = QRectF(150, 60, 40, 30);
    // The colour channels stay in range: x*6 reaches at most 234 and y*12 at most 228. Columns
    // with x below 10 get alpha 0, so the picture carries transparency, which the PDF test expects
    // to show up as an /SMask.
    QImage logo(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgba(x * 6, 120, y * 12, x < 10 ? 0 : 255));
    PageItem picture;
    picture.kind = PageItem::Kind::Picture;
    picture.rect = QRectF(10, 60, 50, 30);
    picture.picture = logo;
    PageItem squares;
    squares.kind = PageItem::Kind::Squares;
    squares.rect = QRectF(70, 60, 25, 25);
    squares.grid = 5;
    // Six cells of a 5 by 5 grid are filled. Every index lies in 0..4, so each one falls inside
    // the grid.
    squares.filled = {{0, 0}, {1, 0}, {1, 1}, {4, 4}, {2, 3}, {3, 3}};
    page.items << line << box << picture << squares;
    model.pages << page;
    model.pages << Page{{textItem(QRectF(10, 10, 100, 6), QStringLiteral("Second page"))}};
    return model;
}

} // namespace

// Each private slot is one test, and QtTest runs init before each test and cleanup after it. Each
// slot ending in _data feeds rows to the slot of the same name without that suffix.
class TestReportOutput : public QObject
{
    Q_OBJECT

private:
    // Each test gets a fresh TestDb in init, and cleanup destroys it, so no test sees rows
    // inserted by another.
    std::unique_ptr<TestDb> m_db;

    // Numbers the stoppages from 1 to count and pads the location to three digits ("STOP 007").
    // The fee is 0 for every multiple of 7 and 100+i otherwise. With 120 rows, 17 multiples of 7
    // (7 to 119) have no fee, leaving 103 with one.
    void addStoppages(int count)
    {
        for (int i = 1; i <= count; ++i)
            m_db->exec(QStringLiteral(
                           "insert into stoppagemaster (stoppageno, location, fee) values (?,?,?)"),
                       {i, QStringLiteral("STOP %1").arg(i, 3, 10, QLatin1Char('0')),
                        i % 7 == 0 ? 0 : 100 + i});
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDb>();
        // If the database cannot be set up, the test stops here.
        QVERIFY(m_db->ok());
    }
    void cleanup() { m_db.reset(); }

    // Fills every kind of setting, then checks that prepare resets them all. Formula 0 becomes
    // School with the given name, formulas 1 to 4 (including the one set in slot 3) are emptied,
    // and selection and sort fields are cleared. Destination returns to Preview, the second
    // setting to 0, and the connect text is left non-empty.
    void prepareResetsInOrder()
    {
        CryRep rep;
        rep.setFormula(3, QStringLiteral("FromDate"), QStringLiteral("01/04/2002"));
        rep.setSelectionFormula(QStringLiteral("{feemast.session} = '2002-2003'"));
        rep.setSortFields(1, QStringLiteral("+{studentmaster.enrolno}"));
        rep.setDestination(CryRep::Destination::Printer);
        rep.setSecondSetting(5);
        rep.prepare(QStringLiteral("Kavro Public School"));
        QVERIFY(rep.formula(0) == (FormulaAssignment{QStringLiteral("School"),
                                                     QStringLiteral("Kavro Public School")}));
        for (int i = 1; i <= 4; ++i)
            QVERIFY(rep.formula(i).name.isEmpty());
        QCOMPARE(rep.selectionFormula(), QString());
        QCOMPARE(rep.sortFields(0), QString());
        QCOMPARE(rep.sortFields(1), QString());
        QVERIFY(rep.destination() == CryRep::Destination::Preview);
        QCOMPARE(rep.secondSetting(), 0);
        QVERIFY(!rep.connectText().isEmpty());
    }

    // No presenter is attached. The selection names a "fees" field, while the run that succeeds
    // below uses "fee".
    void faultGoesToTheMessageSink()
    {
        CryRep rep;
        QStringList shown;
        rep.setMessageSink(
            [&](const QString& title, const QString& text) { shown << title << text; });
        // prepare comes first because it clears the settings made after it, as the test above
        // shows.
        rep.prepare(QStringLiteral("Kavro Public School"));
        rep.setReportFileName(TestDb::layoutsFolder() + QStringLiteral("transport.rpt"));
        rep.setSelectionFormula(QStringLiteral("{StoppageMaster.fees} <> 0"));
        rep.setWindowTitle(QStringLiteral("Transport Charges"));
        rep.setAction(CryRep::Action::Run);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.at(0), QStringLiteral("Error"));
        // The fault text must name both the layout file and the faulty field, so the message
        // points to where the error is.
        QVERIFY2(shown.at(1).contains(QLatin1String("transport.rpt")) &&
                     shown.at(1).contains(QLatin1String("{StoppageMaster.fees}")),
                 qPrintable(shown.at(1)));
        QVERIFY(!ReportPresenter::lastPreviewOf(rep));
    }

    // 120 stoppages are enough to make the report span at least two pages. Any message sent to the
    // sink fails the test, so the run must succeed quietly.
    void actionOpensAMaximisedPreviewInTheWorkArea()
    {
        addStoppages(120);
        QMdiArea area;
        area.resize(1000, 700);
        area.show();
        CryRep rep;
        new ReportPresenter(&rep, &area);
        rep.setMessageSink([](const QString&, const QString& text) { QFAIL(qPrintable(text)); });
        rep.prepare(QStringLiteral("Kavro Public School"));
        rep.setSelectionFormula(QStringLiteral("{StoppageMaster.fee} <> 0"));
        rep.setReportFileName(TestDb::layoutsFolder() + QStringLiteral("transport.rpt"));
        rep.setWindowTitle(QStringLiteral("Transport Charges"));
        rep.setWindowState(CryRep::WindowState::Maximised);
        rep.setAction(CryRep::Action::Run);
        QCOMPARE(rep.windowTitle(), QStringLiteral("Transport Charges"));
        QCOMPARE(area.subWindowList().size(), 1);
        QMdiSubWindow* sub = area.subWindowList().first();
        QCOMPARE(sub->windowTitle(), QStringLiteral("Transport Charges"));
        // The window state set on the report before Run carries through to the sub-window opened
        // in the work area.
        QVERIFY(sub->isMaximized());

        ReportPreview* preview = ReportPresenter::lastPreviewOf(rep);
        QVERIFY(preview);
        const int pages = int(preview->model().pages.size());
        QVERIFY(pages >= 2);
        auto* label = preview->findChild<QLabel*>(QStringLiteral("pageLabel"));
        // The label counts pages from 1, while currentPage counts from 0.
        QCOMPARE(label->text(), QStringLiteral("Page 1 of %1").arg(pages));
        // lastPage moves to index pages-1, where nextPage is disabled, and previousPage then steps
        // back exactly one.
        preview->findChild<QPushButton*>(QStringLiteral("lastPage"))->click();
        QCOMPARE(preview->currentPage(), pages - 1);
        QVERIFY(!preview->findChild<QPushButton*>(QStringLiteral("nextPage"))->isEnabled());
        preview->findChild<QPushButton*>(QStringLiteral("previousPage"))->click();
        QCOMPARE(preview->currentPage(), pages - 2);

        // The keys work as soon as the window opens, without a click into it.
        QVERIFY(QTest::qWaitForWindowActive(&area));
        // Focus must lie inside the preview once the area is active, or the Ctrl+Home below would
        // not reach it.
        QVERIFY(preview->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(preview->currentPage(), 0);

        // The selection left out the stoppages without a fee.
        const QStringList texts = preview->model().texts();
        // STOP 007 has a fee of 0 and is filtered out. 103 matches the count worked out in
        // addStoppages.
        QVERIFY(texts.contains(QStringLiteral("STOP 001")));
        QVERIFY(!texts.contains(QStringLiteral("STOP 007")));
        QVERIFY(texts.contains(QStringLiteral("Stoppages: 103")));
    }

    // from and to are 1-based page numbers, as QPrinter uses them, while expected holds 0-based
    // indexes into 5 pages, with index 2 on view. "2 to 3" gives {1,2}. "4 to 9" is cut at page 5,
    // giving {3,4}. "7 to 8" gives nothing. LastPageFirst reverses 2 to 4 into {3,2,1}.
    void printRangeFromTheDialog_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("lastFirst");
        QTest::addColumn<QList<int>>("expected");
        const int all = QPrinter::AllPages, pages = QPrinter::PageRange,
                  current = QPrinter::CurrentPage;
        QTest::newRow("all") << all << 0 << 0 << false << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("2 to 3") << pages << 2 << 3 << false << QList<int>{1, 2};
        QTest::newRow("one page") << pages << 5 << 5 << false << QList<int>{4};
        QTest::newRow("past the end is cut") << pages << 4 << 9 << false << QList<int>{3, 4};
        QTest::newRow("wholly past the end") << pages << 7 << 8 << false << QList<int>{};
        QTest::newRow("page on view") << current << 0 << 0 << false << QList<int>{2};
        QTest::newRow("last page first") << pages << 2 << 4 << true << QList<int>{3, 2, 1};
    }
    void printRangeFromTheDialog()
    {
        QFETCH(int, range);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, lastFirst);
        QFETCH(QList<int>, expected);
        QPrinter printer;
        printer.setPrintRange(QPrinter::PrintRange(range));
        printer.setFromTo(from, to);
        printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        // 5 is the page count and 2 the index of the page on view, which is what the "page on
        // view" row returns.
        QCOMPARE(pagesToPrint(printer, 5, 2), expected);

        // Only those pages reach the sheets, in that order.
        PageModel model;
        // Each page carries a single 1-based label, so the text read back shows which pages were
        // printed and in what order.
        for (int i = 0; i < 5; ++i) {
            PageItem item;
            item.rect = QRectF(20, 20, 100, 10);
            item.text = QStringLiteral("SHEET-%1").arg(i + 1);
            model.pages.append(Page{{item}});
        }
        // With no pages to print, nothing is written, so the check stops here.
        if (expected.isEmpty())
            return;
        const QString pdf = m_db->folder() + QStringLiteral("/range.pdf");
        QPdfWriter writer(pdf);
        QVERIFY(PagePainter::print(model, writer, expected));
        const QString text = TestOutput::pdfText(pdf);
        // A null text means pdftotext did not run, so the order check is skipped rather than
        // failed.
        if (text.isNull())
            return;
        QStringList sheets;
        for (int i : expected)
            sheets.append(QStringLiteral("SHEET-%1").arg(i + 1));
        // One digit is enough because there are only five pages. The list of matches checks both
        // which sheets appear and their order; for example, "last page first" must read SHEET-4,
        // SHEET-3, SHEET-2.
        const QRegularExpression sheet(QStringLiteral("SHEET-\\d"));
        QStringList found;
        for (const auto& m : sheet.globalMatch(text))
            found.append(m.captured(0));
        QCOMPARE(found, sheets);
    }

    // Four empty pages are enough for paging. The six PageDown presses stop at index 3 rather than
    // going past the end. Zoom moves in steps of 0.25: Ctrl+= gives 1.25, two Ctrl+- presses give
    // 0.75, and Ctrl+0 goes back to 1.0.
    void previewWorksFromTheKeyboard()
    {
        PageModel model;
        model.title = QStringLiteral("Keys");
        model.pages.resize(4);
        ReportPreview preview(model);
        preview.resize(900, 600);
        preview.show();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        preview.setFocus();
        // Keys go to whichever widget holds focus, so the test also proves focus lands where the
        // preview handles its keys.
        const auto key = [&](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
        };
        key(Qt::Key_PageDown);
        QCOMPARE(preview.currentPage(), 1);
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_PageDown);
        QCOMPARE(preview.currentPage(), 3);
        key(Qt::Key_PageUp);
        QCOMPARE(preview.currentPage(), 2);
        key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(preview.currentPage(), 0);
        key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(preview.currentPage(), 3);
        QCOMPARE(preview.zoom(), 1.0);
        key(Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), 1.25);
        key(Qt::Key_Minus, Qt::ControlModifier);
        key(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), 0.75);
        key(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), 1.0);
        // The buttons are reached with Tab too.
        auto* next = preview.findChild<QPushButton*>(QStringLiteral("nextPage"));
        // The TabFocus bit must be set in the button's focus policy.
        QVERIFY(next->focusPolicy() & Qt::TabFocus);
    }

    // The preview's Export writes the printout it shows as a spreadsheet, by the name's kind.
    void previewExportsAsSpreadsheet()
    {
        // Both rooms are on floor 0, so that floor's capacity is 40 + 30 = 70.
        m_db->exec(QStringLiteral("insert into rooms (roomid, roomno, strength, floor) values "
                                  "(1,'12',40,0),(2,'3',30,0)"));
        CryRep rep;
        rep.setReportFileName(TestDb::layoutsFolder() + QStringLiteral("rooms.rpt"));
        // Formula 0 is set directly without prepare, and pageModel builds the pages without
        // opening a window.
        rep.setFormula(0, QStringLiteral("School"), QStringLiteral("S"));
        ReportOutcome outcome = rep.pageModel();
        // On failure the outcome's error text is printed with the test failure.
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        ReportPreview preview(std::move(*outcome.model));
        QVERIFY(preview.findChild<QPushButton*>(QStringLiteral("exportSheet"))->isEnabled());
        const QString xlsx = m_db->folder() + QStringLiteral("/rooms.xlsx");
        const QString csv = m_db->folder() + QStringLiteral("/rooms.csv");
        QVERIFY(preview.exportSheet(xlsx));
        QVERIFY(preview.exportSheet(csv));
        QString error;
        const auto sheet = XlsxReader::read(xlsx, &error);
        QVERIFY2(sheet, qPrintable(error));
        const auto table = CsvReader::readFile(csv, &error);
        QVERIFY2(table, qPrintable(error));
        // Both exports come from the same preview, so the CSV and the XLSX must have the same
        // number of rows.
        QCOMPARE(table->rows.size(), sheet->rows.size());
        // Floor (a heading of its own), Room Number, Capacity; the floor's total under Capacity.
        QCOMPARE(sheet->cell(2, 2).text, QStringLiteral("Capacity")); // under two titles
        // The 70 must be stored as a number cell, not as text, somewhere in column 2.
        bool capacity = false;
        for (int r = 0; r < sheet->rows.size(); ++r)
            capacity = capacity || (sheet->cell(r, 2).kind == SheetCell::Kind::Number &&
                                    sheet->cell(r, 2).number == 70.0);
        QVERIFY2(capacity, "the floor's capacity is a number under the strength column");
        // A page model made without the engine has no table: nothing to export.
        ReportPreview bare(PageModel{});
        QVERIFY(!bare.findChild<QPushButton*>(QStringLiteral("exportSheet"))->isEnabled());
    }

    void commandLineWritesAPdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        // Floor 0 totals 70. Adding room 201 gives 40 + 30 + 45 = 115, one of the texts expected
        // below.
        m_db->exec(QStringLiteral("insert into rooms (roomid, roomno, strength, floor) values "
                                  "(1,'12',40,0),(2,'3',30,0),(3,'201',45,2)"));
        const QString pdf = m_db->folder() + QStringLiteral("/rooms.pdf");
        // The argument list starts with the program name, as argv does. The connection, layouts
        // folder and school name are passed in, and a return of 0 means success.
        const int rc = runReportCommandLine(
            {QStringLiteral("orvanta"), QStringLiteral("--data"), m_db->folder(),
             QStringLiteral("--report"), QStringLiteral("rooms.rpt"), QStringLiteral("--pdf"), pdf},
            m_db->connection(), TestDb::layoutsFolder(), QStringLiteral("St. Mary's School"));
        QCOMPARE(rc, 0);
        QVERIFY(QFileInfo(pdf).size() > 0);
        const QString text = TestOutput::pdfText(pdf);
        for (const char* expected :
             {"St. Mary's School", "Room Details", "Floor 0", "Total Capacity of Floor 0", "70",
              "Floor 2", "115", "Page 1 of 1"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(expected + QStringLiteral(" in:\n") + text));
        // Room numbers are stored as text, where "12" would sort before "3". Finding " 3 " before
        // " 12 " shows the rows were ordered by number.
        QVERIFY(text.indexOf(QLatin1String(" 3 ")) < text.indexOf(QLatin1String(" 12 ")));
    }

    // Names in Hindi print as their letters, not as boxes: a font that covers Devanagari is
    // installed and embedded, so the text reads back.
    void hindiNamesPrintAndReadBack()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString name = QString::fromUtf8("\u0930\u093e\u092e \u0915\u0941\u092e\u093e\u0930");
        const QString school =
            QString::fromUtf8("\u0938\u0940\u0924\u093e \u0926\u0947\u0935\u0940");
        // The Devanagari name is bound as a parameter. A second teacher has a name in Latin
        // letters, so both scripts appear in one printout.
        m_db->exec(QStringLiteral("insert into teachers (teacherid, uniqueid, Teachername) values "
                                  "(1, 'T1', ?), (2, 'T2', 'ASHA RAO')"),
                   {name});
        const QString pdf = m_db->folder() + QStringLiteral("/teachers.pdf");
        QCOMPARE(
            runReportCommandLine({QStringLiteral("orvanta"), QStringLiteral("--report"),
                                  QStringLiteral("teachers.rpt"), QStringLiteral("--pdf"), pdf},
                                 m_db->connection(), TestDb::layoutsFolder(), school),
            0);
        // Keeps a copy of the output under a fixed name.
        TestOutput::keepPdf(pdf, QStringLiteral("hindi-names.pdf"));
        // pdftotext may set a vowel sign apart by a space: compare the letters alone.
        const auto letters = [](QString t) {
            return t.remove(QRegularExpression(QStringLiteral("\\s")));
        };
        const QString text = letters(TestOutput::pdfText(pdf));
        for (const QString& expected : {name, school, QStringLiteral("ASHA RAO")})
            QVERIFY2(text.contains(letters(expected)),
                     qPrintable(expected + QStringLiteral(" in:\n") + text));
    }

    // The PDF is written from the page model itself; it holds the picture and reads back
    // exactly as the same pages drawn through QPainter (and looks the same: see
    // tools/compare-layouts.sh for the pixels, on the two files kept here).
    void pdfFromTheModelReadsAsPainted()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const PageModel model = everyKind();
        QByteArray ours;
        // Made means the writer handled every item of the model itself.
        QVERIFY(PdfDocument::write(model, ours) == PdfDocument::Outcome::Made);
        // The transparent columns of the logo must come out as an image with a soft mask.
        QVERIFY(ours.contains("/Subtype /Image") && ours.contains("/SMask"));
        const QString oursPdf = m_db->folder() + QStringLiteral("/ours.pdf");
        const QString paintedPdf = m_db->folder() + QStringLiteral("/painted.pdf");
        QVERIFY(writeAll(oursPdf, ours));
        QVERIFY(writeAll(paintedPdf, PagePainter::paintedPdf(model)));
        TestOutput::keepPdf(oursPdf, QStringLiteral("every-kind.pdf"));
        TestOutput::keepPdf(paintedPdf, QStringLiteral("every-kind-painted.pdf"));
        const QString text = TestOutput::pdfText(oursPdf);
        // The text of the PDF written from the model must match, character for character, the text
        // of the same pages painted through QPainter.
        QCOMPARE(text, TestOutput::pdfText(paintedPdf));
        // Only "STATE" is sought from the bank line, because wrapping splits that line.
        for (const QString& expected :
             {QStringLiteral("AVATAR Tower Fee Receipt"), QStringLiteral("5,550.00"),
              QStringLiteral("STATE"), QStringLiteral("Received with thanks"),
              QStringLiteral("Second page")})
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
    }

    // A character the font lacks is drawn by Qt from another font: the whole file is then
    // drawn through QPainter, and the count shown never goes back.
    void pdfWithACharacterTheFontLacksIsPainted()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // A third page mixes Latin and Devanagari text in DejaVu Sans, so PdfDocument::write must
        // report Unsupported instead of writing a file.
        PageModel model = everyKind();
        model.pages.append(
            Page{{textItem(QRectF(10, 10, 100, 6), QString::fromUtf8("ASHA \u0930\u093e\u092e"))}});
        QByteArray ours;
        QVERIFY(PdfDocument::write(model, ours) == PdfDocument::Outcome::Unsupported);
        const QString pdf = m_db->folder() + QStringLiteral("/lacking.pdf");
        QList<int> seen;
        // Returning false from the callback stops the writing. Here it continues only while the
        // total is 3, so a wrong page count would end in an error. An empty return from writePdf
        // means success.
        QVERIFY(PagePainter::writePdf(model, pdf, [&](int done, int total) {
                    seen.append(done);
                    return total == 3;
                }).isEmpty());
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
        // The count rises and ends at 3, the number of pages.
        QCOMPARE(seen.last(), 3);
        const QString text = TestOutput::pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("ASHA")) &&
                     text.contains(QStringLiteral("Second page")),
                 qPrintable(text));
    }

    void pdfThatCannotBeWrittenIsAFault_data()
    {
        // Every target starting with DIR has that prefix replaced by the data folder at run time.
        // The full device and the missing folder must fail as unwritable. The database file and
        // its journal must be refused with a message about the database.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("mustSay");
        QTest::newRow("full device") << "/dev/full"
                                     << "cannot be written";
        QTest::newRow("missing folder") << "DIR/no/such/folder/out.pdf"
                                        << "cannot be written";
        QTest::newRow("the database") << "DIR/school.db"
                                      << "database";
        QTest::newRow("its journal") << "DIR/school.db-journal"
                                     << "database";
    }
    void pdfThatCannotBeWrittenIsAFault()
    {
        QFETCH(QString, target);
        QFETCH(QString, mustSay);
        // The full-device row runs only when that path exists and is not a regular file.
        if (target == QLatin1String("/dev/full") &&
            (!QFileInfo::exists(target) || QFileInfo(target).isFile()))
            QSKIP("no full device here"); // never write over a plain file of that name
        if (target.startsWith(QLatin1String("DIR/school.db")) && TestDb::onServer())
            QSKIP("the data is on the server, not in a file of the data folder");
        target.replace(QStringLiteral("DIR"), m_db->folder());
        // The target's contents are saved beforehand so the test can check that a refused run left
        // them unchanged. Devices are not read.
        const QByteArray before = QFile::exists(target) && !target.startsWith(QLatin1String("/dev"))
                                      ? readAll(target)
                                      : QByteArray();
        QString stderrText;
        const int rc = runReportCommandLine(
            {QStringLiteral("orvanta"), QStringLiteral("--report"), QStringLiteral("rooms.rpt"),
             QStringLiteral("--pdf"), target},
            m_db->connection(), TestDb::layoutsFolder(), QStringLiteral("S"), &stderrText);
        // Every row must give a nonzero exit and put the expected words on stderr.
        QVERIFY(rc != 0);
        QVERIFY2(stderrText.contains(mustSay), qPrintable(stderrText));
        if (!before.isEmpty())
            QCOMPARE(readAll(target), before);
        // No rooms are inserted here, so the database must still answer the count with 0 after the
        // refused run.
        QCOMPARE(m_db->count(QStringLiteral("rooms")), 0);
    }

    void everyStoppageOfALongRouteIsPrinted()
    {
        QStringList stops;
        // Fixed three-digit numbers keep each stop from matching inside another; for example,
        // STOP001 cannot match inside STOP010. So counting each name exactly once shows that no
        // stop was lost or repeated across page breaks.
        for (int i = 1; i <= 220; ++i)
            stops.append(QStringLiteral("STOP%1").arg(i, 3, 10, QLatin1Char('0')));
        m_db->exec(QStringLiteral("insert into route (routeid, route, type, vehicleno, driver, "
                                  "conductor, routedetail) values (1, 'R1', 'BUS', 'DL 1C 2345', "
                                  "'RAM', 'SHYAM', ?)"),
                   {stops.join(QStringLiteral(", "))});
        const QString pdf = m_db->folder() + QStringLiteral("/routes.pdf");
        const int rc =
            runReportCommandLine({QStringLiteral("orvanta"), QStringLiteral("--report"),
                                  QStringLiteral("routedetail.rpt"), QStringLiteral("--pdf"), pdf},
                                 m_db->connection(), TestDb::layoutsFolder(), QStringLiteral("S"));
        QCOMPARE(rc, 0);
        const QString text = TestOutput::pdfText(pdf);
        // The skip comes after the run, so the exit code is still checked even without pdftotext.
        if (text.isNull())
            QSKIP("pdftotext is not installed");
        for (const QString& stop : std::as_const(stops))
            QVERIFY2(text.count(stop) == 1, qPrintable(stop));
    }

    void commandLineFaultsReturnNonZero_data()
    {
        QTest::addColumn<QStringList>("args");
        // The rows are: no --pdf, an unknown layout, a path instead of a name, an incomplete
        // selection, an unknown formula, a misspelt option, the --name=value form, and a stray
        // word.
        QTest::newRow("no pdf") << QStringList{"orvanta", "--report", "rooms.rpt"};
        QTest::newRow("missing layout")
            << QStringList{"orvanta", "--report", "nosuch.rpt", "--pdf", "out.pdf"};
        QTest::newRow("a path, not a name")
            << QStringList{"orvanta", "--report", "../rooms.rpt", "--pdf", "out.pdf"};
        QTest::newRow("bad selection")
            << QStringList{"orvanta",          "--report", "rooms.rpt", "--selection",
                           "{rooms.floor} = ", "--pdf",    "out.pdf"};
        QTest::newRow("unknown formula") << QStringList{
            "orvanta", "--report", "rooms.rpt", "--formula", "nosuch = 'x'", "--pdf", "out.pdf"};
        QTest::newRow("misspelt option")
            << QStringList{"orvanta",           "--report", "rooms.rpt", "--selecton",
                           "{rooms.floor} = 1", "--pdf",    "out.pdf"};
        QTest::newRow("option with =")
            << QStringList{"orvanta", "--report", "rooms.rpt", "--selection={rooms.floor} = 1",
                           "--pdf",   "out.pdf"};
        QTest::newRow("stray word")
            << QStringList{"orvanta", "--report", "rooms.rpt", "extra", "--pdf", "out.pdf"};
    }
    void commandLineFaultsReturnNonZero()
    {
        QFETCH(QStringList, args);
        const QString out = m_db->folder() + QStringLiteral("/out.pdf");
        // Every argument containing out.pdf is pointed at the data folder, so the check that the
        // file does not exist looks in a known place.
        args.replaceInStrings(QStringLiteral("out.pdf"), out);
        QVERIFY(runReportCommandLine(args, m_db->connection(), TestDb::layoutsFolder(),
                                     QStringLiteral("S")) != 0);
        // A failed run must leave no output file behind.
        QVERIFY(!QFileInfo::exists(out));
    }

    // Only a long printout shows a count; it reaches the total, and Cancel writes no file.
    void longPrintoutCountsAndCancelLeavesNoFile()
    {
        // 250 one-item pages, each labelled with its 1-based number.
        PageModel model;
        for (int i = 0; i < 250; ++i) {
            PageItem item;
            item.rect = QRectF(20, 20, 100, 10);
            item.text = QStringLiteral("PAGE-%1").arg(i + 1);
            model.pages.append(Page{{item}});
        }
        QString shownText;
        int stopAt = -1;
        QList<int> seen;
        // The count text is recorded. The callback returns false for any total other than 250 and,
        // after recording done, also returns false when done reaches stopAt. The first run sets
        // stopAt to -1, which never matches.
        const PagePainter::CountShown shown = [&](const QString& text) -> PagePainter::Progress {
            shownText = text;
            return [&](int done, int total) {
                if (total != 250)
                    return false;
                seen.append(done);
                return done != stopAt;
            };
        };
        // stopped starts as true to prove that counted sets it back to false.
        bool stopped = true;
        // For 200 pages counted returns an empty callable and never calls shown, so no count
        // appears. 250 pages do get one.
        QVERIFY(!PagePainter::counted(shown, 200, QStringLiteral("%1 of %2"), stopped));
        QVERIFY(!stopped);
        QVERIFY(shownText.isEmpty());

        const QString pdf = m_db->folder() + QStringLiteral("/long.pdf");
        auto progress = PagePainter::counted(shown, 250, QStringLiteral("%1 of %2"), stopped);
        // shown receives the format string with its placeholders still unfilled.
        QCOMPARE(shownText, QStringLiteral("%1 of %2"));
        QVERIFY(PagePainter::writePdf(model, pdf, progress).isEmpty());
        QVERIFY(!stopped);
        // A full run gives 251 calls for 250 pages, in rising order, ending at 250.
        QCOMPARE(seen.size(), 251);
        QCOMPARE(seen.last(), 250);
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
        // The file is removed so the stopped run below starts with no PDF present.
        QVERIFY(QFile::remove(pdf));

        // The callback now returns false when done reaches 120. writePdf reports an error, stopped
        // is set, and the count goes no further.
        stopAt = 120;
        seen.clear();
        progress = PagePainter::counted(shown, 250, QStringLiteral("%1 of %2"), stopped);
        QVERIFY(!PagePainter::writePdf(model, pdf, progress).isEmpty());
        QVERIFY(stopped);
        QCOMPARE(seen.last(), 120);
        QVERIFY(!QFileInfo::exists(pdf));
        // No file whose name contains ".pdf" remains in the data folder, so nothing partial is
        // left behind.
        QVERIFY(QDir(m_db->folder()).entryList({QStringLiteral("*.pdf*")}, QDir::Files).isEmpty());
    }
};

// QTEST_MAIN builds the main function that creates the application object and runs every test
// slot.
QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
