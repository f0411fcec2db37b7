#include "TestDb.h"

#include "core/Globals.h"
#include "printing/screens/ReportAccess.h"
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

QTEST_MAIN(TestReportAccess)
#include "tst_reportaccess.moc"
