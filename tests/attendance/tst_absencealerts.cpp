#include "Builders.h"
#include "TestDb.h"

#include "attendance/AbsenceAlerts.h"
#include "attendance/ClassAttendance.h"
#include "messages/MessageSetup.h"
#include "messages/Outbox.h"

#include <QTest>

// After a class's attendance is saved, each absent student's parent with a phone may get one
// SMS about the day, and only one however often the month is saved.
class TestAbsenceAlerts : public QObject
{
    Q_OBJECT
private slots:
    void oneSmsPerAbsentStudentWithAPhone();
    void noGatewayNoAlerts();
};

namespace
{

const QString Session = QStringLiteral("2002-2003");
const QDate Today(2003, 1, 15);

// V-A: ASHA absent (father's phone), KABIR absent (mother's phone only), MEERA present,
// NEHA half a day away, RAVI absent without a phone; ASHA was also absent on the 14th.
MonthGrid::Sheet savedClass(const TestDb& db)
{
    db.exec("insert into libdtl (libname, city) values ('KAVRO PUBLIC SCHOOL', 'JAIPUR')");
    db.exec("insert into codelist (codeid, name, alias, permanent, charge) "
            "values (3, 'HALF DAY', 'H', 'N', 0.5)");
    const int va = Builders::classSection("V", "A");
    const QStringList names{"ASHA", "KABIR", "MEERA", "NEHA", "RAVI"};
    for (int i = 0; i < names.size(); ++i) {
        Builders::Student s;
        s.enrolno = QStringLiteral("2002-2003/000%1").arg(i + 1);
        s.classid = va;
        s.fname = names[i];
        Builders::student(s);
    }
    db.exec("update studentmaster set fphone = '98290 12345' where fname = 'ASHA'");
    db.exec("update studentmaster set fphone = 'none', mphone = '+91 98290 55555' "
            "where fname = 'KABIR'");
    db.exec("update studentmaster set fphone = '9829066666' where fname in ('MEERA', 'NEHA')");
    auto sheet = ClassAttendance::load(va, Session, 2003, 1, Today).value();
    const QStringList today{"A", "A", "P", "H", "A"};
    for (int i = 0; i < sheet.rows.size(); ++i) {
        sheet.rows[i].marks[14] = today[names.indexOf(sheet.rows[i].name.section(' ', 0, 0))];
        sheet.rows[i].marks[13] = i == 0 ? "A" : "P";
    }
    if (const Check c = ClassAttendance::save(sheet))
        qWarning() << c->message;
    MessageSetup::Setup setup = MessageSetup::read().value();
    setup.smsUrl = "https://sms.example/send?to={phone}&text={text}";
    setup.absenceText = "{name} of {class} was absent on {date}. {school}";
    if (const Check c = MessageSetup::save(setup))
        qWarning() << c->message;
    return sheet;
}

} // namespace

void TestAbsenceAlerts::oneSmsPerAbsentStudentWithAPhone()
{
    TestDb db;
    const MonthGrid::Sheet sheet = savedClass(db);
    const auto day = AbsenceAlerts::day(sheet, Today);
    QCOMPARE(day, std::optional<QDate>(Today));
    // A later day of the month is not the one the alert is about.
    QCOMPARE(AbsenceAlerts::day(sheet, Today.addDays(-1)), std::optional<QDate>(Today.addDays(-1)));

    const auto absent = AbsenceAlerts::absentees(sheet, *day);
    QVERIFY(absent);
    QStringList who;
    for (const AbsenceAlerts::Absent& a : *absent)
        who << a.name.section(' ', 0, 0) + " " + a.phone;
    QCOMPARE(who, QStringList({"ASHA 9829012345", "KABIR +919829055555"}));

    QCOMPARE(AbsenceAlerts::queue(*absent, *day, "V-A", QDateTime(Today, QTime(11, 0))).value(), 2);
    const auto rows = Outbox::rows({});
    QCOMPARE(rows->size(), 2);
    const Outbox::Row& asha = rows->at(1);
    QCOMPARE(asha.channel, Outbox::Channel::Sms);
    QCOMPARE(asha.recipient, QString("9829012345"));
    QCOMPARE(asha.body, QString("ASHA KUMAR of V-A was absent on 15/01/2003. KAVRO PUBLIC SCHOOL"));
    QCOMPARE(asha.about, QString("Absence 15/01/2003"));
    QCOMPARE(asha.state, Outbox::State::Queued);

    // Saved again, the same day offers nobody; the day before is a day of its own.
    QVERIFY(AbsenceAlerts::absentees(sheet, *day)->isEmpty());
    QCOMPARE(AbsenceAlerts::absentees(sheet, Today.addDays(-1))->size(), 1);
}

void TestAbsenceAlerts::noGatewayNoAlerts()
{
    TestDb db;
    const MonthGrid::Sheet sheet = savedClass(db);
    db.exec("update msgsetup set smsurl = NULL");
    QVERIFY(AbsenceAlerts::absentees(sheet, Today)->isEmpty());
}

QTEST_GUILESS_MAIN(TestAbsenceAlerts)
#include "tst_absencealerts.moc"
