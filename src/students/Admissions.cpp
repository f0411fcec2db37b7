/*
 * Turns an admission form into stored student rows, and gives the lookups the admission screen
 * fills its form from. admit runs validate first, then completeness only to set the partial flag.
 * Inside one Db::save it takes the enrolment number, refuses a registration already admitted,
 * writes the student through place, makes his dues and marks the registration admitted. place
 * writes the studentmaster row (the columns from studentColumns plus the admission-only ones) and
 * then the studentdetail row. Every check answers with a Refusal naming the form field to focus.
 */
#include "students/Admissions.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/RowWriter.h"
#include "fees/Dues.h"
#include "students/MaskedText.h"
#include "students/SerialNumbers.h"

#include <QStringList>
#include <algorithm>

namespace Admissions
{
namespace
{

// Titles of the refusal boxes: Incomplete goes with the information icon for something not yet
// entered, and Invalid goes with the critical icon for something entered wrongly.
const QString Incomplete = QStringLiteral("Incomplete Data");
const QString Invalid = QStringLiteral("Invalid Data");

Refusal incomplete(const char* field, const QString& message)
{
    return {QLatin1String(field), message, Incomplete, Msg::Icon::Information};
}

Refusal invalid(const char* field, const QString& message)
{
    return {QLatin1String(field), message, Invalid, Msg::Icon::Critical};
}

// An empty year box stores 0.
int yearValue(const QString& masked)
{
    QString digits = masked;
    digits.remove(u'_').remove(u' ');
    return digits.toInt();
}

// Called for the screen's proposal and again inside admit's save, where the number that is
// actually stored is taken.
Result<QString> enrolNo(const QString& session)
{
    const auto next = nextSerial(session);
    if (!next)
        return next.refusal();
    // When the largest stored serial has already reached SerialNumbers::Largest, the next one
    // passes it and the session is refused, so no number past the limit is composed.
    if (*next > SerialNumbers::Largest)
        return invalid("cmbsession",
                       QStringLiteral("Enrolment numbers of the session %1 are used up (9999). "
                                      "No further student can be admitted in it.")
                           .arg(session));
    return SerialNumbers::compose(session, *next);
}

// Adds to the shared columns those that only an admission writes: the enrolment number, both
// sessions set to the admission session, the current address and the flags. partial marks a record
// that failed completeness.
Check insertStudent(const Form& f, const QString& enrol, bool partial)
{
    RowWriter row = studentColumns(f);
    row.text("enrolno", enrol)
        .text("session", f.session)
        .text("currentsession", f.session)
        .text("classapplied", f.classText)
        .text("registrationno", f.registrationNo)
        .text("curraddress1", f.currAddress.trimmed())
        .text("currcity", f.currCity.trimmed())
        .text("currstate", f.currState.trimmed())
        .text("enrolled", QStringLiteral("Y"))
        .text("partialentry", partial ? QStringLiteral("Y") : QStringLiteral("N"));
    return row.insert(QStringLiteral("studentmaster"));
}

} // namespace

// Reads the four characters from position 11 of each enrolment number of the session as an integer
// and adds one to the largest. std::max lifts any result below 1 to 1, so a session with no
// students starts at serial 1.
Result<qint64> nextSerial(const QString& session)
{
    const auto next = Db::number(QStringLiteral("select max(cast(substr(enrolno,11,4) as "
                                                "integer))+1 from studentmaster where session = ?"),
                                 {session});
    if (!next)
        return next.refusal();
    return std::max<qint64>(*next, 1);
}

// Texts are trimmed, and names, nationality and languages are also cut to 20 characters. sex keeps
// only its first letter, so "FEMALE" is stored as "F". A blank year box is stored as 0 through
// yearValue.
RowWriter studentColumns(const Form& f)
{
    RowWriter row;
    row.number("classid", f.classId)
        .text("fname", f.firstName.trimmed().left(20))
        .text("lname", f.lastName.trimmed().left(20))
        .date("dob", f.dob)
        .text("sex", f.sex.left(1))
        .text("nationality", f.nationality.trimmed().left(20))
        .text("religion", f.religion)
        .text("language", f.languages.trimmed().left(20))
        .text("whomlives", f.livesWith)
        .text("grname", f.guardianName.trimmed())
        .text("graddress", f.guardianAddress.trimmed())
        .text("fathername", f.fatherName.trimmed())
        .text("foccupation", f.fatherOccupation)
        .text("fphone", f.fatherPhone.trimmed())
        .text("mothername", f.motherName.trimmed())
        .text("moccupation", f.motherOccupation)
        .text("mphone", f.motherPhone.trimmed())
        .text("email", f.parentEmail.trimmed())
        .text("permaddress1", f.permAddress.trimmed())
        .text("permcity", f.permCity.trimmed())
        .text("permstate", f.permState.trimmed())
        .text("schoolname1", f.school1.trimmed())
        .number("yearfrom1", yearValue(f.yearFrom1))
        .number("yearto1", yearValue(f.yearTo1))
        .text("classleft1", f.classLeft1.trimmed())
        .text("schoolname2", f.school2.trimmed())
        .number("yearfrom2", yearValue(f.yearFrom2))
        .number("yearto2", yearValue(f.yearTo2))
        .text("classleft2", f.classLeft2.trimmed())
        .date("joindate", f.joinDate)
        .text("healthstatus", f.health.trimmed())
        .text("sportstatus", f.sports.trimmed())
        .text("photopath", f.photoPath)
        .text("route", f.route)
        .number("pickuppoint", f.pickupPoint)
        .number("droppoint", f.dropPoint)
        .text("house", f.house)
        .text("caste", f.caste.trimmed())
        .text("name_hindi", f.nameHindi)
        .text("fname_hindi", f.fatherNameHindi);
    return row;
}

// Only a proposal: admit calls enrolNo again inside its save, so the stored number can differ from
// the one shown.
Result<QString> proposedEnrolNo(const QString& session)
{
    return enrolNo(session);
}

// Lists the registrations of the session that no studentmaster row holds, in receipt order. The
// applicant name is trimmed after joining, so a missing last name leaves no trailing space.
Result<QList<OpenRegistration>> openRegistrations(const QString& session)
{
    return Db::rows(
        QStringLiteral("select registrationno, applicantfname, applicantlname, fathername "
                       "from registration r where session = ? and not exists "
                       "(select 1 from studentmaster s where s.registrationno = r.registrationno) "
                       "order by receiptno"),
        {session}, [](const Recordset& r) {
            return OpenRegistration{
                r.value(0).toString(),
                (r.value(1).toString() + u' ' + r.value(2).toString()).trimmed(),
                r.value(3).toString()};
        });
}

// The join matches class, a hyphen and section against the registration's class text, so only a
// class text equal to a stored class-section yields a classid.
Result<Form> fillFromRegistration(Form form, const QString& registrationNo)
{
    const auto found = Db::read(
        QStringLiteral("select r.applicantfname, r.applicantlname, r.fathername, r.address, "
                       "r.city, r.phone, r.class, cs.classid from registration r "
                       "left join classsection cs on cs.class || '-' || cs.section = r.class "
                       "where r.registrationno = ?"),
        {registrationNo});
    if (!found)
        return found.refusal();
    Recordset rs = *found;
    if (rs.eof())
        return Refusal{{},
                       QStringLiteral("Registration %1 is no longer stored.").arg(registrationNo),
                       QStringLiteral("Anavailable Data"),
                       Msg::Icon::Critical};
    // take copies a column only when its trimmed text is not empty, so a blank registration column
    // never wipes what the clerk already typed.
    const auto take = [&rs](QString& field, int column) {
        const QString held = rs.value(column).toString().trimmed();
        if (!held.isEmpty())
            field = held;
    };
    take(form.firstName, 0);
    take(form.lastName, 1);
    take(form.fatherName, 2);
    // The registration has one address and one city, and each is written into both the permanent
    // and the current fields.
    take(form.permAddress, 3);
    take(form.currAddress, 3);
    take(form.permCity, 4);
    take(form.currCity, 4);
    take(form.fatherPhone, 5);
    // The class text and classid are taken together, and only when the join found a class-section;
    // otherwise the form keeps its own class.
    if (!rs.value(7).isNull()) {
        form.classText = rs.value(6).toString();
        form.classId = rs.value(7).toInt();
    }
    form.registrationNo = registrationNo;
    return form;
}

// A blank route gives no stops and runs no query. Otherwise the route detail is a comma-separated
// list of stoppage names, each looked up by its trimmed name, and the first failing lookup refuses
// the whole list.
Result<QList<Stop>> routeStops(const QString& route)
{
    QList<Stop> stops;
    if (route.trimmed().isEmpty())
        return stops;
    const auto detail =
        Db::value(QStringLiteral("select routedetail from route where route = ?"), {route});
    if (!detail)
        return detail.refusal();
    const QString text = detail->toString();
    if (text.isEmpty())
        return stops;
    for (const QString& name : text.split(u',')) {
        const auto no = Db::number(
            QStringLiteral("select stoppageno from stoppagemaster where trim(location) = ?"),
            {name.trimmed()});
        if (!no)
            return no.refusal();
        stops << Stop{name, int(*no)};
    }
    return stops;
}

// A box left at its mask passes here, because validate asks for a missing birth date itself. Only
// ranges are checked: a day of 00 or a month of 13 is refused, and so is a year equal to or after
// currentYear.
Check checkBirthDate(const QString& dob, int currentYear)
{
    if (isBlankMasked(dob))
        return {};
    const int day = dob.left(2).toInt();
    const int month = dob.mid(3, 2).toInt();
    const int year = dob.right(4).toInt();
    if (day < 1 || day > 31)
        return invalid("MskDOB", QStringLiteral("The Date should be between 1 to 31 only"));
    if (month < 1 || month > 12)
        return invalid("MskDOB", QStringLiteral("The Month should be between 1 to 12 only"));
    if (year >= currentYear)
        return invalid("MskDOB",
                       QStringLiteral("The year cannot be the current or after current year"));
    return {};
}

// The refusals come in a fixed order, so the clerk is sent only to the first wrong field. The
// joining year must equal the first or the last four characters of joiningSession. Only years are
// compared, so a birth year one before the joining year gives 1, below 2, and is refused. Pickup
// and drop points are needed only when a route is chosen.
Check validate(const Form& f, const QString& joiningSession, bool registrationNeeded)
{
    if (registrationNeeded && f.registrationNo.trimmed().isEmpty())
        return invalid("TxtRegistration", QStringLiteral("Not a valid Registration No."));
    if (f.classText.isEmpty() || f.classId == 0)
        return incomplete("cmbclass", QStringLiteral("Please select the Class applied for"));
    if (isBlankMasked(f.dob))
        return incomplete("MskDOB", QStringLiteral("Please enter the Date of Birth"));
    if (isBlankMasked(f.joinDate))
        return incomplete("MskJDate", QStringLiteral("Please enter the Date of Admission"));
    const auto joined = DateText::parseScreen(f.joinDate);
    const int first = joiningSession.left(4).toInt();
    const int second = joiningSession.right(4).toInt();
    if (!joined || (joined->year() != first && joined->year() != second))
        return incomplete("MskJDate", QStringLiteral("Please enter the Date of Current Session"));
    const auto born = DateText::parseScreen(f.dob);
    if (!born)
        return incomplete("MskDOB", QStringLiteral("Please Valid Birth Date"));
    if (joined->year() - born->year() < 2)
        return incomplete("MskJDate", QStringLiteral("Please Valid Birth Date"));
    if (f.firstName.trimmed().isEmpty())
        return incomplete("txtfname", QStringLiteral("Please Enter the First Name"));
    if (f.lastName.trimmed().isEmpty())
        return incomplete("txtlname", QStringLiteral("Please Enter the Last Name"));
    if (f.sex.isEmpty())
        return incomplete("CmbSex", QStringLiteral("Please Select Gender"));
    if (f.fatherName.trimmed().isEmpty())
        return incomplete("TxtFatherName", QStringLiteral("Please Enter the Father's Name"));
    if (!f.route.isEmpty()) {
        if (f.pickupText.trimmed().isEmpty())
            return incomplete("CmbPickup", QStringLiteral("Please Provide Pickup Point"));
        if (f.dropText.trimmed().isEmpty())
            return incomplete("CmbDrop", QStringLiteral("Please Provide Drop Point"));
    }
    return {};
}

// A refusal here does not stop admit: it only sets the partial flag, and the record is stored
// anyway.
Check completeness(const Form& f)
{
    if (f.religion.isEmpty())
        return incomplete("CmbReligion", QStringLiteral("Please select any religion"));
    if (f.nationality.trimmed().isEmpty())
        return incomplete("txtnation", QStringLiteral("Please Enter the Nationality"));
    if (f.fatherName.trimmed().isEmpty())
        return incomplete("TxtFatherName", QStringLiteral("Please Enter the Father's Name"));
    if (f.permAddress.trimmed().isEmpty())
        return incomplete("TxtAddress1", QStringLiteral("Please Enter the Address"));
    if (f.permCity.trimmed().isEmpty())
        return incomplete("TxtCity", QStringLiteral("Please Enter the Name of City"));
    if (f.livesWith.isEmpty())
        return incomplete("CmbWhom",
                          QStringLiteral("Please select with whom the applicant is staying"));
    return {};
}

// Must run inside the caller's save. The studentdetail row, which holds the student's class for
// his admission session, is written only when the studentmaster insert succeeded.
Check place(const Form& form, const QString& enrolNo, bool partial)
{
    if (auto failed = insertStudent(form, enrolNo, partial))
        return failed;
    return Db::exec(QStringLiteral("insert into studentdetail (enrolno,session,classid) values "
                                   "('?','?',?)"),
                    {enrolNo, form.session, form.classId});
}

// Validation runs before the transaction, so a refused form touches nothing. Inside the save, the
// dues come after place because they are made for a student already placed in his class. enrolled
// is set only after the dues succeed, and it is returned only when the whole save succeeded.
Result<QString> admit(const Form& form, const QString& currentSession)
{
    if (auto refused = validate(form, currentSession))
        return *refused;
    const bool partial = completeness(form).has_value();
    QString enrolled;
    const Check failed = Db::save([&]() -> Check {
        const auto enrol = enrolNo(form.session);
        if (!enrol)
            return enrol.refusal();
        const auto taken = Db::number(
            QStringLiteral("select count(*) from studentmaster where registrationno = ?"),
            {form.registrationNo});
        if (!taken)
            return taken.refusal();
        if (*taken > 0)
            return invalid("TxtRegistration",
                           QStringLiteral("A student has already been admitted on the "
                                          "registration %1.")
                               .arg(form.registrationNo));
        if (auto failed = place(form, *enrol, partial))
            return failed;
        if (auto failed = GenerateDuesForStudent(*enrol))
            return failed;
        enrolled = *enrol;
        return Db::exec(
            QStringLiteral("update registration set admitted = 'Y' where registrationno = '?'"),
            {form.registrationNo});
    });
    if (failed)
        return *failed;
    return enrolled;
}

} // namespace Admissions
