#include "students/StudentMaster.h"

#include "core/DataAccess.h"
#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Db.h"
#include "fees/Dues.h"

#include <QStringList>

namespace StudentMaster
{
namespace
{

// Left joins: a student without transport (stoppage 0) or whose class-section was removed is
// still a student to correct or delete.
const QString SearchSql = QStringLiteral(
    "select sm.enrolno, sm.session, sm.registrationno, sm.classapplied, sm.enrolled, "
    "sm.classid, cs.class || '-' || cs.section as classtext, sm.fname, sm.lname, sm.dob, sm.sex, "
    "sm.nationality, sm.religion, sm.language, sm.whomlives, sm.grname, sm.graddress, "
    "sm.fathername, sm.foccupation, sm.fphone, sm.mothername, sm.moccupation, sm.mphone, "
    "sm.permaddress1, sm.permcity, sm.permstate, sm.caste, sm.healthstatus, sm.sportstatus, "
    "sm.house, sm.route, sm.pickuppoint, sm.droppoint, sp1.location as pickup, "
    "sp2.location as dropat, sm.schoolname1, sm.yearfrom1, sm.yearto1, sm.classleft1, "
    "sm.schoolname2, sm.yearfrom2, sm.yearto2, sm.classleft2, sm.joindate, sm.photopath, "
    "sm.name_hindi, sm.fname_hindi "
    "from studentmaster sm "
    "left join stoppagemaster sp1 on sp1.stoppageno = sm.pickuppoint "
    "left join stoppagemaster sp2 on sp2.stoppageno = sm.droppoint "
    "left join classsection cs on cs.classid = sm.classid "
    "where sm.enrolno like ? and coalesce(sm.fname, '') like ? "
    "and coalesce(sm.lname, '') like ? and coalesce(sm.fathername, '') like ? "
    "and coalesce(sm.mothername, '') like ? and coalesce(sm.permaddress1, '') like ? "
    "and (coalesce(sm.fphone, '') like ? or coalesce(sm.mphone, '') like ?) "
    "and coalesce(sm.route, '') like ? "
    "order by sm.enrolno");

QString prefix(const QString& text)
{
    return text + u'%';
}

QString year(const QVariant& stored)
{
    const int y = stored.toInt();
    return y > 0 ? QString::number(y) : QString();
}

QString sexText(const QString& stored)
{
    if (stored.isEmpty())
        return {};
    return stored.startsWith(u'M', Qt::CaseInsensitive) ? QStringLiteral("MALE")
                                                        : QStringLiteral("FEMALE");
}

Student studentAt(const Recordset& r)
{
    Student s;
    s.enrolNo = r.text("enrolno");
    s.registrationNo = r.text("registrationno");
    s.classApplied = r.text("classapplied");
    s.enrolled = r.text("enrolled").compare(u"Y", Qt::CaseInsensitive) == 0;
    Admissions::Form& f = s.form;
    f.registrationNo = s.registrationNo;
    f.session = r.text("session");
    f.joinDate = DateText::storedToScreen(r.value("joindate"));
    f.firstName = r.text("fname");
    f.lastName = r.text("lname");
    f.dob = DateText::storedToScreen(r.value("dob"));
    f.classText = r.text("classtext");
    f.classId = r.value("classid").toInt();
    f.sex = sexText(r.text("sex"));
    f.languages = r.text("language");
    f.religion = r.text("religion");
    f.nationality = r.text("nationality");
    f.fatherName = r.text("fathername");
    f.fatherOccupation = r.text("foccupation");
    f.fatherPhone = r.text("fphone");
    f.motherName = r.text("mothername");
    f.motherOccupation = r.text("moccupation");
    f.motherPhone = r.text("mphone");
    f.caste = r.text("caste");
    f.permAddress = r.text("permaddress1");
    f.permCity = r.text("permcity");
    f.permState = r.text("permstate");
    f.livesWith = r.text("whomlives");
    f.guardianName = r.text("grname");
    f.guardianAddress = r.text("graddress");
    f.health = r.text("healthstatus");
    f.sports = r.text("sportstatus");
    f.house = r.text("house");
    f.route = r.text("route");
    f.pickupPoint = r.value("pickuppoint").toInt();
    f.dropPoint = r.value("droppoint").toInt();
    f.pickupText = r.text("pickup");
    f.dropText = r.text("dropat");
    f.school1 = r.text("schoolname1");
    f.yearFrom1 = year(r.value("yearfrom1"));
    f.yearTo1 = year(r.value("yearto1"));
    f.classLeft1 = r.text("classleft1");
    f.school2 = r.text("schoolname2");
    f.yearFrom2 = year(r.value("yearfrom2"));
    f.yearTo2 = year(r.value("yearto2"));
    f.classLeft2 = r.text("classleft2");
    f.photoPath = r.text("photopath");
    f.nameHindi = r.text("name_hindi");
    f.fatherNameHindi = r.text("fname_hindi");
    return s;
}

// Rows reached through his rows rather than by his enrolment number: receipt heads, due and
// waiver heads, the certificate lines printed for him.
const QStringList DependentDeletes = {
    QStringLiteral("delete from feedtl where exists (select 1 from feemast f where f.enrolno = "
                   "'?' and f.receiptno = feedtl.receiptno and f.year = feedtl.year)"),
    QStringLiteral(
        "delete from duedtl where dueid in (select dueid from duemast where enrolno = '?')"),
    QStringLiteral("delete from exemptedfeedtl where exemptid in (select exemptid from "
                   "exemptedfeemast where enrolno = '?')"),
    QStringLiteral(
        "delete from tcdetail where linkno in (select linkno from tcmaster where enrolno = '?')"),
};

} // namespace

Result<QList<Student>> search(const Criteria& c)
{
    const QString phone = prefix(c.phone.trimmed());
    const auto rs =
        Db::read(SearchSql, {prefix(c.enrolNo.trimmed()), prefix(c.firstName.trimmed()),
                             prefix(c.lastName.trimmed()), prefix(c.fatherName.trimmed()),
                             prefix(c.motherName.trimmed()), prefix(c.address), phone, phone,
                             prefix(c.route)});
    if (!rs)
        return rs.refusal();
    QList<Student> found;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        found << studentAt(r);
    return found;
}

Check validate(const Admissions::Form& form)
{
    return Admissions::validate(form, form.session, false);
}

Check save(const QString& enrolNo, const Admissions::Form& form, bool partial)
{
    if (auto refused = validate(form))
        return refused;
    Transaction tx;
    const auto current = Db::value(
        QStringLiteral("select coalesce(currentsession, session) from studentmaster where "
                       "enrolno = ?"),
        {enrolNo});
    if (!current)
        return current.check();
    if (current->isNull())
        return Refusal{{},
                       QStringLiteral("The student %1 is no longer stored.").arg(enrolNo),
                       QStringLiteral("Anavailable Data"),
                       Msg::Icon::Critical};
    RowWriter row = Admissions::studentColumns(form);
    row.text("partialentry", partial ? QStringLiteral("Y") : QStringLiteral("N"));
    if (auto failed =
            row.update(QStringLiteral("studentmaster"), QStringLiteral("enrolno = '?'"), {enrolNo}))
        return failed;
    // His class lists and dues of the session follow the class chosen here.
    if (auto failed = Db::exec(QStringLiteral("update studentdetail set classid = ? where "
                                              "enrolno = '?' and session = '?'"),
                               {form.classId, enrolNo, current->toString()}))
        return failed;
    if (auto failed = GenerateDuesForStudent(enrolNo))
        return failed;
    if (auto failed = Db::commit(tx))
        return failed;
    DataEvents::announce({QStringLiteral("studentmaster"), QStringLiteral("studentdetail"),
                          QStringLiteral("duemast"), QStringLiteral("duedtl"),
                          QStringLiteral("exemptedfeemast"), QStringLiteral("exemptedfeedtl")});
    return {};
}

Result<qint64> receiptCount(const QString& enrolNo)
{
    return Db::number(QStringLiteral("select count(*) from feemast where enrolno = ?"), {enrolNo});
}

QStringList studentTables()
{
    return {QStringLiteral("atndtl"),
            QStringLiteral("studentleave"),
            QStringLiteral("studentatn"),
            QStringLiteral("duegenlog"),
            QStringLiteral("duemast"),
            QStringLiteral("duereport"),
            QStringLiteral("dues"),
            QStringLiteral("exemptedfeemast"),
            QStringLiteral("exemptfee"),
            QStringLiteral("feemast"),
            QStringLiteral("marks"),
            QStringLiteral("studmarks"),
            QStringLiteral("studentsubjects"),
            QStringLiteral("markmaster"),
            QStringLiteral("markdetail"),
            QStringLiteral("monthmaster"),
            QStringLiteral("monthdetail"),
            QStringLiteral("stufeedback"),
            QStringLiteral("teacherfeedback"),
            QStringLiteral("tcmaster"),
            QStringLiteral("tc"),
            QStringLiteral("studentdetail"),
            QStringLiteral("studentmaster")};
}

Check remove(const QString& enrolNo)
{
    Transaction tx;
    const auto registration = Db::value(
        QStringLiteral("select registrationno from studentmaster where enrolno = ?"), {enrolNo});
    if (!registration)
        return registration.check();
    for (const QString& sql : DependentDeletes) {
        if (auto failed = Db::exec(sql, {enrolNo}))
            return failed;
    }
    const QStringList tables = studentTables();
    for (const QString& table : tables) {
        if (auto failed = Db::exec(QStringLiteral("delete from %1 where enrolno = '?'").arg(table),
                                   {enrolNo}))
            return failed;
    }
    if (auto failed = Db::exec(
            QStringLiteral("update registration set admitted = 'N' where registrationno = '?'"),
            {registration->toString()}))
        return failed;
    if (auto failed = Db::commit(tx))
        return failed;
    DataEvents::announce(tables + QStringList{QStringLiteral("feedtl"), QStringLiteral("duedtl"),
                                              QStringLiteral("exemptedfeedtl"),
                                              QStringLiteral("registration")});
    return {};
}

} // namespace StudentMaster
