/*
 * Checks that PrepareReport returns the same CryRep on each call and clears what the previous
 * printout set on it. A selection formula, formulas 1 and 4, a sort field and destination 1 are
 * set first. The second call must leave only formula 0, holding the school name, and every other
 * setting empty or zero.
 */
#include "TestDb.h"

#include "core/Globals.h"
#include "core/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QTest>

class TestReportAccess : public QObject
{
    Q_OBJECT
private slots:
    void prepareResetsWhatTheLastPrintoutSet();
};

void TestReportAccess::prepareResetsWhatTheLastPrintoutSet()
{
    TestDb db;
    globals().SchoolName = "ST. MARY'S";
    CryRep& rep = PrepareReport();
    rep.setSelectionFormula("{StoppageMaster.fee} <> 0");
    rep.setFormulas(1, "period = 'x'");
    rep.setFormulas(4, "caption = 'y'");
    rep.setSortFields(1, "-{studentmaster.enrolno}");
    rep.setDestination(1);

    CryRep& again = PrepareReport();
    QCOMPARE(&again, &rep);
    QCOMPARE(again.formulas(0), QString("School = 'ST. MARY'S'"));
    // Formulas 2 and 3 were never set, yet they are checked too, so the whole range 1 to 4 must
    // come back empty.
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(again.formulas(i), QString());
    QCOMPARE(again.selectionFormula(), QString());
    QCOMPARE(again.sortFields(0), QString());
    QCOMPARE(again.sortFields(1), QString());
    QCOMPARE(again.destination(), 0);
    QCOMPARE(again.secondSetting(), 0);
}

QTEST_MAIN(TestReportAccess)
#include "tst_reportaccess.moc"
