/*
 * Reads, corrects and deletes admitted students over the studentmaster table, with its stoppage
 * and class-section rows joined in. search and students both build their query on selectFrom and
 * turn each row into a Student through studentAt, which reads columns by position from the Column
 * enum, so the enum and Columns must stay in step. save and remove each do all their work inside
 * one Db::save call, where a returned refusal stops the remaining steps. remove reads the audit
 * entry and the registration number before anything is deleted. It then clears detail rows reached
 * through master tables before the tables keyed by enrolment number.
 */
#include "students/StudentMaster.h"

#include "core/AuditLog.h"
#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/ValueHelpers.h"
#include "fees/Dues.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

#include <iterator>

namespace StudentMaster
{
namespace
{

// The columns of the search, by position: a name looked up per row and column costs more
// than the read itself on a large result.
enum Column {
    // Each value is the index of the matching expression in Columns and of the value in a read
    // row. ColumnCount closes the list and must stay last.
    EnrolNo,
    Session,
    RegistrationNo,
    ClassApplied,
    Enrolled,
    ClassId,
    ClassText,
    FirstName,
    LastName,
    Dob,
    Sex,
    Nationality,
    Religion,
    Language,
    LivesWith,
    GuardianName,
    GuardianAddress,
    FatherName,
    FatherOccupation,
    FatherPhone,
    MotherName,
    MotherOccupation,
    MotherPhone,
    PermAddress,
    PermCity,
    PermState,
    Caste,
    Health,
    Sports,
    House,
    Route,
    PickupPoint,
    DropPoint,
    PickupName,
    DropName,
    School1,
    YearFrom1,
    YearTo1,
    ClassLeft1,
    School2,
    YearFrom2,
    YearTo2,
    ClassLeft2,
    JoinDate,
    PhotoPath,
    NameHindi,
    FatherNameHindi,
    ParentEmail,
    ColumnCount
};

// One select expression per Column, in the same order. The static_assert below checks only the
// count, so a column added to one list must go at the same place in the other, or every later
// field is read from the wrong column.
const char* const Columns[] = {
    "sm.enrolno",
    "sm.session",
    "sm.registrationno",
    "sm.classapplied",
    "sm.enrolled",
    "sm.classid",
    "cs.class || '-' || cs.section",
    "sm.fname",
    "sm.lname",
    "sm.dob",
    "sm.sex",
    "sm.nationality",
    "sm.religion",
    "sm.language",
    "sm.whomlives",
    "sm.grname",
    "sm.graddress",
    "sm.fathername",
    "sm.foccupation",
    "sm.fphone",
    "sm.mothername",
    "sm.moccupation",
    "sm.mphone",
    "sm.permaddress1",
    "sm.permcity",
    "sm.permstate",
    "sm.caste",
    "sm.healthstatus",
    "sm.sportstatus",
    "sm.house",
    "sm.route",
    "sm.pickuppoint",
    "sm.droppoint",
    "sp1.location",
    "sp2.location",
    "sm.schoolname1",
    "sm.yearfrom1",
    "sm.yearto1",
    "sm.classleft1",
    "sm.schoolname2",
    "sm.yearfrom2",
    "sm.yearto2",
    "sm.classleft2",
    "sm.joindate",
    "sm.photopath",
    "sm.name_hindi",
    "sm.fname_hindi",
    "sm.email",
};
static_assert(std::size(Columns) == ColumnCount);

// Left joins: a student without transport (stoppage 0) or whose class-section was removed is
// still a student to correct or delete.
// The student as the screen shows him, with his stoppages and class-section.
QString selectFrom()
{
    QStringList columns;
    for (const char* column : Columns)
        columns << QLatin1String(column);
    // The joined columns are followed by the three left joins. The text ends in a space so that
    // callers can append their where clause directly.
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(" from studentmaster sm "
                          "left join stoppagemaster sp1 on sp1.stoppageno = sm.pickuppoint "
                          "left join stoppagemaster sp2 on sp2.stoppageno = sm.droppoint "
                          "left join classsection cs on cs.classid = sm.classid ");
}

QString searchSql()
{
    // Each criterion is bound as a like pattern. coalesce turns a null column into an empty text,
    // so the pattern '%' of an empty criterion still matches it; enrolno is matched as stored. The
    // one phone pattern is tested against both the father's and the mother's phone.
    return selectFrom() +
           QStringLiteral(
               "where sm.enrolno like ? and coalesce(sm.fname, '') like ? "
               "and coalesce(sm.lname, '') like ? and coalesce(sm.fathername, '') like ? "
               "and coalesce(sm.mothername, '') like ? and coalesce(sm.permaddress1, '') like ? "
               "and (coalesce(sm.fphone, '') like ? or coalesce(sm.mphone, '') like ?) "
               "and coalesce(sm.route, '') like ? "
               "order by sm.enrolno");
}

QString prefix(const QString& text)
{
    // Turns a criterion into a starts-with pattern: "AB" gives "AB%", and an empty text gives "%".
    // A % or _ typed in the criterion still acts as a like wildcard.
    return text + u'%';
}

QString year(const QVariant& stored)
{
    // A stored 0, a null or a non-number reads as 0 and shows blank; a stored 2015 shows "2015".
    const int y = stored.toInt();
    return y > 0 ? QString::number(y) : QString();
}

QString sexText(const QString& stored)
{
    // Any stored text starting with M or m reads as MALE. Every other non-empty text, such as "F"
    // or "X", reads as FEMALE, and an empty text stays empty.
    if (stored.isEmpty())
        return {};
    return stored.startsWith(u'M', Qt::CaseInsensitive) ? QStringLiteral("MALE")
                                                        : QStringLiteral("FEMALE");
}

QString text(const Recordset& r, Column column)
{
    return r.value(column).toString();
}

Student studentAt(const Recordset& r)
{
    Student s;
    s.enrolNo = text(r, EnrolNo);
    s.registrationNo = text(r, RegistrationNo);
    s.classApplied = text(r, ClassApplied);
    // Only Y or y marks him enrolled; a null or any other text gives false.
    s.enrolled = text(r, Enrolled).compare(u"Y", Qt::CaseInsensitive) == 0;
    Admissions::Form& f = s.form;
    f.registrationNo = s.registrationNo;
    f.session = text(r, Session);
    // Stored dates go through DateText::storedToScreen to reach the screen's dd/mm/yyyy form.
    f.joinDate = DateText::storedToScreen(r.value(JoinDate));
    f.firstName = text(r, FirstName);
    f.lastName = text(r, LastName);
    f.dob = DateText::storedToScreen(r.value(Dob));
    // Class and section joined by a hyphen, taken from the class-section join and not from the
    // student row.
    f.classText = text(r, ClassText);
    f.classId = r.value(ClassId).toInt();
    f.sex = sexText(text(r, Sex));
    f.languages = text(r, Language);
    f.religion = text(r, Religion);
    f.nationality = text(r, Nationality);
    f.fatherName = text(r, FatherName);
    f.fatherOccupation = text(r, FatherOccupation);
    f.fatherPhone = text(r, FatherPhone);
    f.motherName = text(r, MotherName);
    f.motherOccupation = text(r, MotherOccupation);
    f.motherPhone = text(r, MotherPhone);
    f.parentEmail = text(r, ParentEmail);
    f.caste = text(r, Caste);
    f.permAddress = text(r, PermAddress);
    f.permCity = text(r, PermCity);
    f.permState = text(r, PermState);
    f.livesWith = text(r, LivesWith);
    f.guardianName = text(r, GuardianName);
    f.guardianAddress = text(r, GuardianAddress);
    f.health = text(r, Health);
    f.sports = text(r, Sports);
    f.house = text(r, House);
    f.route = text(r, Route);
    // Stoppage numbers read as 0 when null. The names beside them come from the two stoppage joins
    // and are empty when no stoppage matches.
    f.pickupPoint = r.value(PickupPoint).toInt();
    f.dropPoint = r.value(DropPoint).toInt();
    f.pickupText = text(r, PickupName);
    f.dropText = text(r, DropName);
    f.school1 = text(r, School1);
    f.yearFrom1 = year(r.value(YearFrom1));
    f.yearTo1 = year(r.value(YearTo1));
    f.classLeft1 = text(r, ClassLeft1);
    f.school2 = text(r, School2);
    f.yearFrom2 = year(r.value(YearFrom2));
    f.yearTo2 = year(r.value(YearTo2));
    f.classLeft2 = text(r, ClassLeft2);
    f.photoPath = text(r, PhotoPath);
    f.nameHindi = text(r, NameHindi);
    f.fatherNameHindi = text(r, FatherNameHindi);
    return s;
}

// Rows reached through his rows rather than by his enrolment number: receipt heads, due and
// waiver heads, the certificate lines printed for him.
const QStringList DependentDeletes = {
    QStringLiteral("delete from feedtl where (receiptno, year) in (select receiptno, year from "
                   "feemast where enrolno = '?')"),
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
    // The phone pattern is built once and bound twice, once for each phone column in searchSql.
    // Criteria are trimmed, except address and route, which go in as typed. The bind order follows
    // the placeholders of searchSql.
    const QString phone = prefix(c.phone.trimmed());
    return Db::rows(searchSql(),
                    {prefix(c.enrolNo.trimmed()), prefix(c.firstName.trimmed()),
                     prefix(c.lastName.trimmed()), prefix(c.fatherName.trimmed()),
                     prefix(c.motherName.trimmed()), prefix(c.address), phone, phone,
                     prefix(c.route)},
                    studentAt);
}

Result<QList<Student>> students(const QStringList& enrolNos)
{
    // An empty list returns no students without reaching the database.
    if (enrolNos.isEmpty())
        return QList<Student>{};
    QStringList marks;
    QVariantList binds;
    for (const QString& enrolNo : enrolNos) {
        // One placeholder per number: three numbers give in (?,?,?), each bound in turn.
        marks << QStringLiteral("?");
        binds << enrolNo;
    }
    auto found =
        Db::rows(selectFrom() + QStringLiteral("where sm.enrolno in (") + marks.join(u',') + u')',
                 binds, studentAt);
    if (!found)
        return found;
    // Maps each requested number, upper-cased, to its place in the list. A repeated number keeps
    // its last place, because insert replaces the earlier one.
    QHash<QString, qsizetype> order;
    for (qsizetype i = 0; i < enrolNos.size(); ++i)
        order.insert(enrolNos.at(i).toUpper(), i);
    const auto place = [&order](const Student& s) { return order.value(s.enrolNo.toUpper()); };
    // Puts the found rows in the order asked: asking for ["B2", "a1"] gives B2 then A1, whatever
    // order the database returned them in. Numbers that are not stored are simply absent.
    std::stable_sort(found->begin(), found->end(),
                     [&](const Student& a, const Student& b) { return place(a) < place(b); });
    return found;
}

Result<int> positionOf(const QList<Student>& found, const QString& typed)
{
    // The typed number is trimmed and expanded with NormalizeEnrolNo, then compared
    // case-insensitively. The index of the first match is returned.
    const QString wanted = NormalizeEnrolNo(typed.trimmed());
    for (int i = 0; i < found.size(); ++i) {
        if (found.at(i).enrolNo.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return Refusal{{},
                   QStringLiteral("Record not Found"),
                   QStringLiteral("Anavailable Data"),
                   Msg::Icon::Critical};
}

Check validate(const Admissions::Form& form)
{
    return Admissions::validate(form, form.session, false);
}

Check save(const QString& enrolNo, const Admissions::Form& form, bool partial)
{
    // The checks run before the transaction opens, so a refused form touches nothing.
    if (auto refused = validate(form))
        return refused;
    return Db::save([&]() -> Check {
        // coalesce prefers the current session over the admission session. A null result is taken
        // to mean the student is no longer stored.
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
        // partialentry is written as Y or N alongside the form's own columns.
        row.text("partialentry", partial ? QStringLiteral("Y") : QStringLiteral("N"));
        if (auto failed = row.update(QStringLiteral("studentmaster"),
                                     QStringLiteral("enrolno = '?'"), {enrolNo}))
            return failed;
        // His class lists and dues of the session follow the class chosen here.
        if (auto failed = Db::exec(QStringLiteral("update studentdetail set classid = ? where "
                                                  "enrolno = '?' and session = '?'"),
                                   {form.classId, enrolNo, current->toString()}))
            return failed;
        // Dues are rebuilt last, after studentdetail carries the new class. Their result becomes
        // the transaction's result.
        return GenerateDuesForStudent(enrolNo);
    });
}

Result<qint64> receiptCount(const QString& enrolNo)
{
    // Counts every receipt row for him, cancelled or not; gives 0 when there are none.
    return Db::number(QStringLiteral("select count(*) from feemast where enrolno = ?"), {enrolNo});
}

QStringList studentTables()
{
    // studentdetail and studentmaster come last, after every other table that holds his rows by
    // enrolment number.
    return {QStringLiteral("atndtl"),          QStringLiteral("atndisplay"),
            QStringLiteral("studentleave"),    QStringLiteral("studentatn"),
            QStringLiteral("duegenlog"),       QStringLiteral("duemast"),
            QStringLiteral("duereport"),       QStringLiteral("dues"),
            QStringLiteral("exemptedfeemast"), QStringLiteral("exemptfee"),
            QStringLiteral("feemast"),         QStringLiteral("marks"),
            QStringLiteral("studmarks"),       QStringLiteral("studentsubjects"),
            QStringLiteral("markmaster"),      QStringLiteral("markdetail"),
            QStringLiteral("monthmaster"),     QStringLiteral("monthdetail"),
            QStringLiteral("stufeedback"),     QStringLiteral("teacherfeedback"),
            QStringLiteral("tcmaster"),        QStringLiteral("tc"),
            QStringLiteral("tcsession"),       QStringLiteral("outbox"),
            QStringLiteral("studentdetail"),   QStringLiteral("studentmaster")};
}

namespace
{

// The log row of the deletion: his name, what money went with him, the total of his valid
// receipts. Read before anything of his is deleted.
Result<AuditLog::Entry> deletionEntry(const QString& enrolNo)
{
    // All four placeholders bind the same number. Columns 2 to 4 are his receipt count, the sum of
    // total over receipts whose cancelled is not Y (a null counts as not cancelled), and his due
    // count.
    const auto rs = Db::read(
        QStringLiteral(
            "select sm.fname, sm.lname, (select count(*) from feemast where enrolno = ?), "
            "(select coalesce(sum(total), 0) from feemast where enrolno = ? and "
            "coalesce(cancelled, 'N') <> 'Y'), (select count(*) from duemast where enrolno = ?) "
            "from studentmaster sm where sm.enrolno = ?"),
        {enrolNo, enrolNo, enrolNo, enrolNo});
    if (!rs)
        return rs.refusal();
    const Recordset& r = *rs;
    AuditLog::Entry entry{AuditLog::Kind::StudentDeleted, 0, 0, enrolNo, 0, {}};
    // When no student is stored, the entry carries only the kind and the number, with no amount or
    // details.
    if (r.eof())
        return entry;
    entry.amount = r.value(3).toLongLong();
    // The details read as his first and last name, then "; 3 receipt(s) and 12 due(s) deleted with
    // him" for those counts. amount is set to the total of his valid receipts.
    entry.details = QStringLiteral("%1 %2; %3 receipt(s) and %4 due(s) deleted with him")
                        .arg(r.value(0).toString(), r.value(1).toString())
                        .arg(r.value(2).toLongLong())
                        .arg(r.value(4).toLongLong());
    return entry;
}

} // namespace

Check remove(const QString& enrolNo)
{
    return Db::save([&]() -> Check {
        // The registration number is read first because the studentmaster row that holds it is
        // deleted below.
        const auto registration =
            Db::value(QStringLiteral("select registrationno from studentmaster where enrolno = ?"),
                      {enrolNo});
        if (!registration)
            return registration.check();
        // The log entry is built from his receipts and dues before they are deleted. It is
        // recorded only as the last step, inside the same transaction.
        const auto logged = deletionEntry(enrolNo);
        if (!logged)
            return logged.check();
        // Detail rows go first because they are found through feemast, duemast, exemptedfeemast
        // and tcmaster, which studentTables clears next. In the reverse order the subselects would
        // find nothing and the detail rows would remain.
        for (const QString& sql : DependentDeletes) {
            if (auto failed = Db::exec(sql, {enrolNo}))
                return failed;
        }
        const QStringList tables = studentTables();
        for (const QString& table : tables) {
            if (auto failed = Db::exec(
                    QStringLiteral("delete from %1 where enrolno = '?'").arg(table), {enrolNo}))
                return failed;
        }
        // His registration is marked not admitted, so it can be admitted again.
        if (auto failed = Db::exec(
                QStringLiteral("update registration set admitted = 'N' where registrationno = '?'"),
                {registration->toString()}))
            return failed;
        return AuditLog::record(*logged);
    });
}

} // namespace StudentMaster
