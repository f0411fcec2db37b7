/*
 * Tests the AcademicCalendar model without any screen. save stores the entries of one session and
 * one kind (holiday or event) and returns an optional refusal, empty on success. monthView lays a
 * month out as week rows of day cells, and printout builds the layout file, window title and
 * selection formula for the report engine. Each test that touches storage opens its own TestDb
 * first; printoutSelections opens none, because it only compares strings. The last test runs
 * printout's selection through a CryRep, which shows that the formula picks the rows it describes.
 */
#include "TestDb.h"

#include "calendar/AcademicCalendar.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QTest>

using AcademicCalendar::Entry;
using AcademicCalendar::Kind;

class TestAcadCal : public QObject
{
    Q_OBJECT
private slots:
    void savingOneKindKeepsTheOther();
    void backwardsEntryIsRefused();
    void monthViewShowsEntriesOfEverySession();
    void printoutSelections();
    void printoutsSelectTheirSessionAndMonth();
};

namespace
{

// Takes day, month and year in the order the expected dates are written and hands them to QDate,
// which wants the year first; dmy(1, 11, 2003) is 1 November 2003.
QDate dmy(int d, int m, int y)
{
    return QDate(y, m, d);
}

} // namespace

void TestAcadCal::savingOneKindKeepsTheOther()
{
    TestDb db;
    // save returns an optional refusal that is empty when the rows were stored, hence the
    // negation. One of the three holidays has an empty title, so only two come back below.
    QVERIFY(!AcademicCalendar::save("2003-2004", true,
                                    {{"DIWALI", dmy(1, 11, 2003), dmy(3, 11, 2003)},
                                     {"", dmy(1, 1, 2004), dmy(1, 1, 2004)},
                                     {"HOLI", dmy(6, 3, 2004), dmy(6, 3, 2004)}}));
    QVERIFY(!AcademicCalendar::save("2003-2004", false,
                                    {{"SPORTS DAY", dmy(5, 12, 2003), dmy(5, 12, 2003)}}));
    // An event of another session, checked at the end to show that saves under 2003-2004 leave it
    // alone.
    QVERIFY(!AcademicCalendar::save("2002-2003", false,
                                    {{"OLD DAY", dmy(5, 12, 2002), dmy(5, 12, 2002)}}));
    // A second save of 2003-2004 events replaces the single SPORTS DAY rather than adding to it,
    // so the count stays two. The apostrophe in O'NEIL CUP must be stored and read back as typed.
    QVERIFY(!AcademicCalendar::save("2003-2004", false,
                                    {{"ANNUAL DAY", dmy(9, 12, 2003), dmy(9, 12, 2003)},
                                     {"O'NEIL CUP", dmy(10, 12, 2003), dmy(11, 12, 2003)}}));
    const auto holidays = AcademicCalendar::entries("2003-2004", true);
    QCOMPARE(holidays->size(), 2);
    // HOLI is at index 1, so the untitled row left no entry between DIWALI and HOLI.
    QCOMPARE(holidays->at(1).title, QString("HOLI"));
    const auto events = AcademicCalendar::entries("2003-2004", false);
    QCOMPARE(events->size(), 2);
    QCOMPARE(events->at(1).title, QString("O'NEIL CUP"));
    QCOMPARE(events->at(1).to, dmy(11, 12, 2003));
    QCOMPARE(AcademicCalendar::entries("2002-2003", false)->size(), 1);
}

void TestAcadCal::backwardsEntryIsRefused()
{
    TestDb db;
    QVERIFY(!AcademicCalendar::save("2003-2004", true,
                                    {{"DIWALI", dmy(1, 11, 2003), dmy(3, 11, 2003)}}));
    // The second row runs backwards, from 5 November to 4 November. The refusal names the grid and
    // row 1, which counts from zero and so points at the second row.
    const auto why = AcademicCalendar::save(
        "2003-2004", true,
        {{"A", dmy(1, 11, 2003), dmy(1, 11, 2003)}, {"B", dmy(5, 11, 2003), dmy(4, 11, 2003)}});
    QVERIFY(why.has_value());
    QCOMPARE(why->message, QString("To Date can't be less than from Date"));
    QCOMPARE(why->field, QString("MSFlexGrid1"));
    QCOMPARE(why->row, 1);
    // DIWALI is still the first holiday: a refused save stores none of its rows and keeps the ones
    // saved before.
    QCOMPARE(AcademicCalendar::entries("2003-2004", true)->at(0).title, QString("DIWALI"));
}

void TestAcadCal::monthViewShowsEntriesOfEverySession()
{
    TestDb db;
    // August 2003 starts on a Friday and needs six week rows.
    QVERIFY(
        !AcademicCalendar::save("2003-2004", false, {{"FAIR", dmy(30, 8, 2003), dmy(2, 9, 2003)}}));
    // These holidays belong to 2002-2003 yet fall in August 2003; monthView goes by date, not by
    // session, so they still show.
    QVERIFY(!AcademicCalendar::save("2002-2003", true,
                                    {{"LONG BREAK", dmy(25, 7, 2003), dmy(4, 8, 2003)},
                                     {"OVERLAP", dmy(1, 8, 2003), dmy(1, 8, 2003)}}));
    // cells is indexed [week row][weekday] with column 0 as Sunday, so 1 August, a Friday, sits at
    // column 5 of row 0.
    const auto view = AcademicCalendar::monthView(2003, 8);
    QVERIFY(view.ok());
    const auto& first = view->cells[0];
    QCOMPARE(first[5].day, 1); // Friday
    // Both LONG BREAK and OVERLAP cover 1 August; the cell keeps LONG BREAK, the earlier and first
    // listed of the two.
    QCOMPARE(first[5].title, QString("LONG BREAK"));
    QVERIFY(first[5].holiday);
    QCOMPARE(first[0].day, 31); // the sixth week wraps into the first row
    QCOMPARE(first[6].day, 2);
    // Row 4, column 6 is Saturday 30 August, the first day of FAIR. FAIR is an event, so holiday
    // is false.
    QCOMPARE(view->cells[4][6].day, 30);
    QCOMPARE(view->cells[4][6].title, QString("FAIR"));
    QVERIFY(!view->cells[4][6].holiday);
    // Monday 4 August is the last day of LONG BREAK and still shows it; Tuesday 5 August is past
    // its end and has no title.
    QCOMPARE(view->cells[1][1].day, 4);
    QCOMPARE(view->cells[1][1].title, QString("LONG BREAK"));
    QCOMPARE(view->cells[1][2].title, QString());
}

void TestAcadCal::printoutSelections()
{
    using AcademicCalendar::printout;
    // Kind::Both uses calendar2.rpt and selects by session alone. Events and Holidays use
    // calendar.rpt and add holiday=0 or holiday=1.
    auto p = printout("2003-2004", Kind::Both, 0);
    QCOMPARE(p.file, QString("calendar2.rpt"));
    QCOMPARE(p.title, QString("Academic Calendar (Session - 2003-2004)"));
    QCOMPARE(p.selection, QString("{holidays.session}='2003-2004'"));
    p = printout("2003-2004", Kind::Events, 0);
    QCOMPARE(p.file, QString("calendar.rpt"));
    QCOMPARE(p.title, QString("Event List (Session - 2003-2004)"));
    QCOMPARE(p.selection, QString("{holidays.session}='2003-2004' and {holidays.holiday}=0"));
    // A month above zero adds a clause that keeps any entry starting or ending in that month;
    // month 0 adds nothing.
    p = printout("2003-2004", Kind::Holidays, 11);
    QCOMPARE(p.title, QString("Holiday List (Session - 2003-2004)"));
    QCOMPARE(p.selection, QString("{holidays.session}='2003-2004' and {holidays.holiday}=1 and "
                                  "( month({holidays.startingdate}) = 11 or "
                                  "month({holidays.endingdate}) = 11 ) "));
    // sessionStartingIn(2026) names the session that begins in that year: 2026-2027.
    QCOMPARE(AcademicCalendar::sessionStartingIn(2026), QString("2026-2027"));
}

void TestAcadCal::printoutsSelectTheirSessionAndMonth()
{
    TestDb db;
    QVERIFY(!AcademicCalendar::save("2003-2004", true,
                                    {{"DIWALI", dmy(30, 10, 2003), dmy(2, 11, 2003)},
                                     {"PUJA", dmy(3, 10, 2003), dmy(5, 10, 2003)},
                                     {"WINTER", dmy(28, 12, 2003), dmy(5, 1, 2004)}}));
    QVERIFY(!AcademicCalendar::save("2003-2004", false,
                                    {{"SPORTS", dmy(1, 11, 2003), dmy(1, 11, 2003)}}));
    QVERIFY(
        !AcademicCalendar::save("2002-2003", true, {{"OLD", dmy(1, 11, 2002), dmy(1, 11, 2002)}}));
    // Runs the layout named by printout against this test's database and returns the laid-out
    // pages, or an error.
    const auto rows = [&](Kind kind, int month) {
        const auto p = AcademicCalendar::printout("2003-2004", kind, month);
        CryRep rep;
        rep.setDatabase(db.connection());
        rep.setReportFileName(TestDb::layoutsFolder() + p.file);
        rep.setWindowTitle(p.title);
        rep.setSelectionFormula(p.selection);
        rep.setFormula(1, "title", p.title);
        const auto outcome = rep.pageModel();
        return outcome;
    };
    // Month 10 picks PUJA, which lies wholly in October, and DIWALI, which starts on 30 October.
    // Months 12 and 1 both pick WINTER, which spans the turn of the year.
    struct Case {
        Kind kind;
        int month;
        QStringList titles;
    } cases[] = {
        {Kind::Both, 0, {"PUJA", "DIWALI", "SPORTS", "WINTER"}},
        {Kind::Holidays, 0, {"PUJA", "DIWALI", "WINTER"}},
        {Kind::Events, 0, {"SPORTS"}},
        {Kind::Holidays, 11, {"DIWALI"}}, // ends in November
        {Kind::Holidays, 10, {"PUJA", "DIWALI"}},
        {Kind::Both, 1, {"WINTER"}},
        {Kind::Both, 12, {"WINTER"}},
    };
    for (const Case& c : cases) {
        const auto outcome = rows(c.kind, c.month);
        // On failure, the engine's error text is shown.
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        const QStringList texts = outcome.model->texts();
        QStringList shown;
        // Only these five titles are looked for, in this fixed order, so headings and row order on
        // the page are ignored; OLD, from 2002-2003, must never show.
        for (const QString t : {"PUJA", "DIWALI", "SPORTS", "WINTER", "OLD"})
            if (texts.contains(t))
                shown << t;
        QCOMPARE(shown, c.titles);
    }
}

QTEST_MAIN(TestAcadCal)
#include "tst_acadcal.moc"
