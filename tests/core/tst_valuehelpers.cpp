/*
 * Exercises the shared value helpers and the Amount statics with Qt Test: enrolment numbers,
 * session stepping, amounts in words, half-to-even rounding, reading typed numbers, Indian digit
 * grouping, the session list and id lookups by name. Data-driven checks come in pairs: a _data
 * method adds named columns and rows, and its slot reads each row with QFETCH and runs once per
 * row. Most checks are pure calls on literals. fillSessionsReachesNextYear sets
 * globals().CurrentSession, and idLookups seeds a TestDb, so these two depend on shared state
 * rather than arguments alone.
 */
#include "Builders.h"
#include "TestDb.h"

#include "core/Amount.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ScreenData.h"

#include <QComboBox>
#include <QDate>
#include <QTest>

// Each private slot is one test. Qt Test runs a slot's _data method before the slot itself and
// gives every row its own pass.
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
    void roundingHalfToEven_data();
    void roundingHalfToEven();
    void typedNumbers();
    void indianGrouping();
    void fillSessionsReachesNextYear();
    void idLookups();
    void upperCaseKey();
};

void TestValueHelpers::normalizeEnrolNo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Short years expand to four digits and the serial pads to four: 2 becomes 2002, 3 becomes
    // 2003 and 12 becomes 0012.
    QTest::newRow("short form") << "2-3/12"
                                << "2002-2003/0012";
    // Each year expands on its own, so 99 goes into the 1900s while 0 goes into the 2000s.
    QTest::newRow("ninety-nine") << "99-0/5"
                                 << "1999-2000/0005";
    // 98 and 99 fall on opposite sides of the expansion boundary: 98 becomes 2098 and 99 becomes
    // 1999, in the typed order.
    QTest::newRow("98 is 2098") << "98-99/1"
                                << "2098-1999/0001";
    QTest::newRow("full years") << "2002-2003/123"
                                << "2002-2003/0123";
    QTest::newRow("full form") << "2002-2003/0012"
                               << "2002-2003/0012";
    // This row and the three after it come back unchanged: no dash, a five-digit serial, letters
    // as years, and a slash before the dash.
    QTest::newRow("no dash") << "abc"
                             << "abc";
    QTest::newRow("fifteen chars") << "2002-2003/12345"
                                   << "2002-2003/12345";
    QTest::newRow("letters") << "ab-cd/12"
                             << "ab-cd/12";
    QTest::newRow("slash first") << "2/3-12"
                                 << "2/3-12";
    // With nothing after the slash, the years still expand, but no zeros are added.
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
    // Zero gives an empty string, and every other amount ends with a trailing space.
    QTest::newRow("0") << qint64(0) << "";
    QTest::newRow("12") << qint64(12) << "Twelve ";
    QTest::newRow("14") << qint64(14) << "Fourteen ";
    QTest::newRow("19") << qint64(19) << "Nineteen ";
    QTest::newRow("90") << qint64(90) << "Ninety ";
    QTest::newRow("99") << qint64(99) << "Ninety Nine ";
    QTest::newRow("1000") << qint64(1000) << "One Thousand ";
    QTest::newRow("1512") << qint64(1512) << "One Thousand Five Hundred Twelve ";
    QTest::newRow("32767") << qint64(32767) << "Thirty Two Thousand Seven Hundred Sixty Seven ";
    // Groups run in lakhs and thousands, and groups that are zero are left out: 2500075 reads as
    // 25 lakh, no thousand, then 75.
    QTest::newRow("100000") << qint64(100000) << "One Lakh ";
    QTest::newRow("101000") << qint64(101000) << "One Lakh One Thousand ";
    QTest::newRow("2500075") << qint64(2500075) << "Twenty Five Lakh Seventy Five ";
    QTest::newRow("9999999") << qint64(9999999)
                             << "Ninety Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine ";
    // Ten million is asserted as a hundred lakh, with no crore word.
    QTest::newRow("one crore") << qint64(10000000) << "One Hundred Lakh ";
}

void TestValueHelpers::amountInWords()
{
    QFETCH(qint64, amount);
    QFETCH(QString, words);
    QCOMPARE(AmountInWords(amount), words);
}

void TestValueHelpers::roundingHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    QTest::newRow("rupee tie to even below") << 2.5 << 0 << 2.0;
    QTest::newRow("rupee tie to even above") << 3.5 << 0 << 4.0;
    QTest::newRow("rupee not a tie") << 125.625 << 0 << 126.0;
    // 1005 × 12.5 / 100 is 125.625. That is not a tie at zero places, so it rounds up to 126.
    QTest::newRow("waiver of 12.5% on 1,005") << 1005 * 12.5 / 100 << 0 << 126.0;
    QTest::newRow("negative tie") << -2.5 << 0 << -2.0;
    // Held in binary as 12.34499..., typed as a tie: rounds as typed.
    QTest::newRow("hundredths tie down") << 12.345 << 2 << 12.34;
    // The kept digit 5 is odd, so the tie moves to the even 6.
    QTest::newRow("hundredths tie up") << 12.355 << 2 << 12.36;
    QTest::newRow("two thirds") << 200.0 / 3.0 << 2 << 66.67;
}

void TestValueHelpers::roundingHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, expected);
    QCOMPARE(Amount::roundHalfEven(value, places), expected);
    // At zero places, Amount::rupees must agree with roundHalfEven as a whole number.
    if (places == 0)
        QCOMPARE(Amount::rupees(value), qint64(expected));
}

void TestValueHelpers::typedNumbers()
{
    // whole accepts only the full text, trimmed, as unsigned digits, and here it also refuses ten
    // digits. leading reads a signed number from the start and stops at the first other character,
    // giving 0 when none is read.
    const struct {
        const char* text;
        std::optional<qint64> whole;
        qint64 leading;
    } cases[] = {
        {"  450 ", 450, 450},
        {"12A", std::nullopt, 12},
        {"", std::nullopt, 0},
        {"-5", std::nullopt, -5},
        {"+7", std::nullopt, 7},
        {"2.5", std::nullopt, 2},
        {"ABS", std::nullopt, 0},
        {"1234567890", std::nullopt, 1234567890},
        // Digits of another script are no number: "٣" would otherwise be read as 3 by one
        // screen and 0 by another.
        {"\u0663", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QCOMPARE(Amount::whole(text), c.whole);
        QCOMPARE(Amount::leading(text), c.leading);
    }
}

void TestValueHelpers::indianGrouping()
{
    // Indian grouping keeps three digits before the point, then pairs: 12345678.5 shows as
    // 1,23,45,678.50. Two decimals are the default, and the second argument changes it.
    QCOMPARE(Amount::grouped(12345678.5), QStringLiteral("1,23,45,678.50"));
    QCOMPARE(Amount::grouped(100000, 0), QStringLiteral("1,00,000"));
    QCOMPARE(Amount::grouped(999), QStringLiteral("999.00"));
    QCOMPARE(Amount::grouped(-1500), QStringLiteral("-1,500.00"));
    // -0.001 rounds to zero and shows no minus sign.
    QCOMPARE(Amount::grouped(-0.001), QStringLiteral("0.00"));
}

void TestValueHelpers::fillSessionsReachesNextYear()
{
    QComboBox combo;
    // An empty current session lists one entry per starting year, from 1990 through next year.
    globals().CurrentSession = QString();
    FillSessions(&combo);
    const int next = QDate::currentDate().year() + 1;
    QCOMPARE(combo.itemText(0), QString("1990-1991"));
    QCOMPARE(combo.itemText(combo.count() - 1), QString("%1-%2").arg(next).arg(next + 1));
    QCOMPARE(combo.count(), next - 1990 + 1);
    // A current session earlier than 1990 becomes the first entry when the same combo is filled
    // again.
    globals().CurrentSession = "1985-1986";
    FillSessions(&combo);
    QCOMPARE(combo.itemText(0), QString("1985-1986"));
}

void TestValueHelpers::idLookups()
{
    TestDb db;
    // The doubled quote is SQL escaping, so the stored name is D'SOUZA.
    db.exec("insert into teachers (teacherid, Teachername) values (7, 'D''SOUZA'), (3, 'RAM'), (9, "
            "'RAM')");
    QCOMPARE(TeacherIdByName("D'SOUZA").value(), 7);
    // An unknown name gives 0, not a refusal. A name held twice gives either id.
    QCOMPARE(TeacherIdByName("NOBODY").value(), 0);
    QVERIFY(QList<int>({3, 9}).contains(TeacherIdByName("RAM").value()));

    db.exec("insert into subjects (subid, subname) values (1, 'ENGLISH'), (2, 'SCIENCE')");
    // The empty subtype stands for the subject alone. A lookup joins subject and subtype with a
    // space and ignores case and outer spaces. SCIENCE alone finds nothing, because it has only a
    // PHYSICS row.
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
    // Only lower-case letters change; capitals and digits pass through.
    QCOMPARE(UpperCaseKey('a'), int('A'));
    QCOMPARE(UpperCaseKey('Z'), int('Z'));
    QCOMPARE(UpperCaseKey('5'), int('5'));
}

QTEST_MAIN(TestValueHelpers)
#include "tst_valuehelpers.moc"
