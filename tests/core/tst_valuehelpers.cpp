#include "Builders.h"
#include "TestDb.h"

#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ScreenData.h"

#include <QComboBox>
#include <QDate>
#include <QTest>

class TestValueHelpers : public QObject
{
    Q_OBJECT
private slots:
    void normalizeEnrolNo_data();
    void normalizeEnrolNo();
    void nextSession_data();
    void nextSession();
    void amountInWords_data();
    void amountInWords();
    void fillSessionsReachesNextYear();
    void idLookups();
    void upperCaseKey();
};

void TestValueHelpers::normalizeEnrolNo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short form") << "2-3/12"
                                << "2002-2003/0012";
    QTest::newRow("ninety-nine") << "99-0/5"
                                 << "1999-2000/0005";
    QTest::newRow("98 is 2098") << "98-99/1"
                                << "2098-1999/0001";
    QTest::newRow("full years") << "2002-2003/123"
                                << "2002-2003/0123";
    QTest::newRow("full form") << "2002-2003/0012"
                               << "2002-2003/0012";
    QTest::newRow("no dash") << "abc"
                             << "abc";
    QTest::newRow("fifteen chars") << "2002-2003/12345"
                                   << "2002-2003/12345";
    QTest::newRow("letters") << "ab-cd/12"
                             << "ab-cd/12";
    QTest::newRow("slash first") << "2/3-12"
                                 << "2/3-12";
    QTest::newRow("empty serial") << "2-3/"
                                  << "2002-2003/";
    QTest::newRow("empty") << ""
                           << "";
}

void TestValueHelpers::normalizeEnrolNo()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(NormalizeEnrolNo(typed), expected);
}

void TestValueHelpers::nextSession_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "2002-2003"
                           << "2003-2004";
    QTest::newRow("beyond the old list") << "2010-2011"
                                         << "2011-2012";
    QTest::newRow("century") << "1999-2000"
                             << "2000-2001";
    QTest::newRow("empty") << ""
                           << "";
}

void TestValueHelpers::nextSession()
{
    QFETCH(QString, session);
    QFETCH(QString, expected);
    QCOMPARE(NextSession(session), expected);
}

void TestValueHelpers::amountInWords_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<QString>("words");
    QTest::newRow("0") << qint64(0) << "";
    QTest::newRow("12") << qint64(12) << "Twelve ";
    QTest::newRow("14") << qint64(14) << "Fourteen ";
    QTest::newRow("19") << qint64(19) << "Nineteen ";
    QTest::newRow("90") << qint64(90) << "Ninety ";
    QTest::newRow("99") << qint64(99) << "Ninety Nine ";
    QTest::newRow("1000") << qint64(1000) << "One Thousand ";
    QTest::newRow("1512") << qint64(1512) << "One Thousand Five Hundred Twelve ";
    QTest::newRow("32767") << qint64(32767) << "Thirty Two Thousand Seven Hundred Sixty Seven ";
    QTest::newRow("100000") << qint64(100000) << "One Lakh ";
    QTest::newRow("101000") << qint64(101000) << "One Lakh One Thousand ";
    QTest::newRow("2500075") << qint64(2500075) << "Twenty Five Lakh Seventy Five ";
    QTest::newRow("9999999") << qint64(9999999)
                             << "Ninety Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine ";
    QTest::newRow("one crore") << qint64(10000000) << "One Hundred Lakh ";
}

void TestValueHelpers::amountInWords()
{
    QFETCH(qint64, amount);
    QFETCH(QString, words);
    QCOMPARE(AmountInWords(amount), words);
}

void TestValueHelpers::fillSessionsReachesNextYear()
{
    QComboBox combo;
    globals().CurrentSession = QString();
    FillSessions(&combo);
    const int next = QDate::currentDate().year() + 1;
    QCOMPARE(combo.itemText(0), QString("1990-1991"));
    QCOMPARE(combo.itemText(combo.count() - 1), QString("%1-%2").arg(next).arg(next + 1));
    QCOMPARE(combo.count(), next - 1990 + 1);
    globals().CurrentSession = "1985-1986";
    FillSessions(&combo);
    QCOMPARE(combo.itemText(0), QString("1985-1986"));
}

void TestValueHelpers::idLookups()
{
    TestDb db;
    db.exec("insert into teachers (teacherid, Teachername) values (7, 'D''SOUZA'), (3, 'RAM'), (9, "
            "'RAM')");
    QCOMPARE(TeacherIdByName("D'SOUZA").value(), 7);
    QCOMPARE(TeacherIdByName("NOBODY").value(), 0);
    QVERIFY(QList<int>({3, 9}).contains(TeacherIdByName("RAM").value()));

    db.exec("insert into subjects (subid, subname) values (1, 'ENGLISH'), (2, 'SCIENCE')");
    db.exec("insert into subjtype (uniqueid, subid, subtype) values (10, 1, ''), (11, 1, "
            "'LITERATURE'), "
            "(20, 2, 'PHYSICS')");
    QCOMPARE(SubjectTypeId("ENGLISH").value(), 10);
    QCOMPARE(SubjectTypeId("  english literature ").value(), 11);
    QCOMPARE(SubjectTypeId("SCIENCE PHYSICS").value(), 20);
    QCOMPARE(SubjectTypeId("SCIENCE").value(), 0);
}

void TestValueHelpers::upperCaseKey()
{
    QCOMPARE(UpperCaseKey('a'), int('A'));
    QCOMPARE(UpperCaseKey('Z'), int('Z'));
    QCOMPARE(UpperCaseKey('5'), int('5'));
}

QTEST_MAIN(TestValueHelpers)
#include "tst_valuehelpers.moc"
