/*
 * Checks how the report component is reached for a printout. PrepareReport must hand back the same
 * report each time, with the last printout's settings cleared. Printing to the default printer
 * must show a progress box only for a long printout, and must leave no file when that box is
 * cancelled. printingInto prepares the report and points its default printer at a PDF file, pages
 * builds a page model of the wanted size, and progressBox looks for the progress dialog among the
 * top-level windows. Shown messages are caught through Msg::setResponder, which the cancel test
 * sets at its start and clears at its end.
 */
#include "TestDb.h"

#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportPresenter.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProgressDialog>
#include <QTest>

class TestReportAccess : public QObject
{
    Q_OBJECT
private slots:
    void prepareResetsWhatTheLastPrintoutSet();
    void longPrintoutCountsAndCancelPrintsNothing();
};

namespace
{

// Builds count pages of one text item each, numbered from 1, so pages(3) holds PAGE-1, PAGE-2 and
// PAGE-3, each in a 100 by 10 box at 20,20.
PageModel pages(int count)
{
    PageModel model;
    for (int i = 0; i < count; ++i) {
        PageItem item;
        item.rect = QRectF(20, 20, 100, 10);
        item.text = QStringLiteral("PAGE-%1").arg(i + 1);
        model.pages.append(Page{{item}});
    }
    return model;
}

// The report component's default printer, printing into the PDF given.
CryRep& printingInto(const QString& pdf)
{
    // PrepareReport resets the destination, as the first test shows, so the printer and the
    // destination are set only after it.
    CryRep& rep = PrepareReport();
    // The file name is captured by value, so the stored callback does not refer to the caller's
    // string once this function has returned.
    ReportPresenter::of(rep)->setDefaultPrinter([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    rep.setDestination(CryRep::Destination::DefaultPrinter);
    return rep;
}

// Returns the first progress dialog among the top-level widgets, or null when none is open; the
// tests read null as no box shown.
QProgressDialog* progressBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QProgressDialog*>(w))
            return box;
    return nullptr;
}

} // namespace

// Loads the report with a selection, formulas, a sort and a destination, then prepares it again.
// The same object must come back with only formula 0 set, to School and the school name, and every
// other setting back to empty, Preview or 0.
void TestReportAccess::prepareResetsWhatTheLastPrintoutSet()
{
    TestDb db;
    // Set before the report is prepared, since the prepared report's formula 0 is expected to
    // carry it.
    globals().SchoolName = "ST. MARY'S";
    CryRep& rep = PrepareReport();
    rep.setSelectionFormula("{StoppageMaster.fee} <> 0");
    rep.setFormula(1, "period", "x");
    rep.setFormula(4, "caption", "y");
    rep.setSortFields(1, "-{studentmaster.enrolno}");
    rep.setDestination(CryRep::Destination::Printer);

    CryRep& again = PrepareReport();
    QCOMPARE(&again, &rep);
    QVERIFY(again.formula(0) == (FormulaAssignment{"School", "ST. MARY'S"}));
    for (int i = 1; i <= 4; ++i)
        QVERIFY(again.formula(i).name.isEmpty());
    QCOMPARE(again.selectionFormula(), QString());
    QCOMPARE(again.sortFields(0), QString());
    QCOMPARE(again.sortFields(1), QString());
    QVERIFY(again.destination() == CryRep::Destination::Preview);
    QCOMPARE(again.secondSetting(), 0);
}

// Prints 200 pages, then 1001, then 1001 again with a cancel at page 120, checking the progress
// box, the PDF and the messages after each.
void TestReportAccess::longPrintoutCountsAndCancelPrintsNothing()
{
    TestDb db;
    QStringList shown;
    // Every message is answered Ok and its text kept in shown, so the test can check that none
    // appeared on success and exactly one on cancel.
    Msg::setResponder({[&](const Msg::Shown& box) {
                           shown.append(box.text);
                           return Msg::Answer::Ok;
                       },
                       {},
                       {}});
    const QString pdf = db.folder() + "/long.pdf";

    // 200 pages print without any progress box; the PDF is removed so the next printout's checks
    // see only its own file.
    QVERIFY(printingInto(pdf).present(pages(200)));
    QVERIFY(!progressBox());
    QVERIFY(QFile::remove(pdf));

    // 1001 pages do bring the box, left at its last step: value and maximum both 1001, and the
    // label with grouped digits, 1,001.
    QVERIFY(printingInto(pdf).present(pages(1001)));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QProgressDialog* box = progressBox();
    QVERIFY(box);
    QCOMPARE(box->value(), 1001);
    QCOMPARE(box->maximum(), 1001);
    QCOMPARE(box->findChild<QLabel*>()->text(), QString("Printing page 1,001 of 1,001"));
    QVERIFY(QFile::remove(pdf));
    QVERIFY(shown.isEmpty());

    // Cancel pressed on the box at page 120.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The previous box must be gone once deferred deletions are delivered; otherwise progressBox
    // would find the old one when page 120 is reached.
    QVERIFY(!progressBox());
    CryRep& rep = printingInto(pdf);
    // The count shown is replaced by one that wraps the usual PrintoutCount box, presses its
    // cancel when page 120 is reported, and then passes the step on.
    ReportPresenter::of(rep)->setCountShown([](const QString& text) -> PagePainter::Progress {
        return [box = PrintoutCount()(text)](int done, int total) {
            if (done == 120)
                progressBox()->cancel();
            return box(done, total);
        };
    });
    // A cancelled printout reports failure, leaves no PDF behind and tells the user once that
    // nothing was printed.
    QVERIFY(!rep.present(pages(1001)));
    QVERIFY(!QFileInfo::exists(pdf));
    QCOMPARE(shown, QStringList{"Printing was stopped: nothing was printed."});
    // Cleared so messages are no longer answered by a lambda that holds a reference to shown, a
    // local that ends here.
    Msg::setResponder({});
}

QTEST_MAIN(TestReportAccess)
#include "tst_reportaccess.moc"
