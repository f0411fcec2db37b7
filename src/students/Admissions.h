#pragma once

#include "core/Result.h"
#include "core/RowWriter.h"

#include <QDate>
#include <QList>
#include <QString>

// Admission: a registered applicant becomes a student with an enrolment number of the session.
namespace Admissions
{

// What the admission form holds, as typed. Dates are dd/mm/yyyy texts, years four digits or
// blank ("____").
struct Form {
    QString registrationNo;
    QString session;
    QString joinDate;
    QString firstName, lastName;
    QString dob;
    QString classText; // "class-section"
    int classId = 0;
    QString sex; // "FEMALE" or "MALE"
    QString languages;
    QString religion;
    QString nationality;
    QString fatherName, fatherOccupation, fatherPhone;
    QString motherName, motherOccupation, motherPhone;
    QString parentEmail; // where receipts and notices are mailed
    QString currAddress, currCity, currState;
    QString caste;
    QString permAddress, permCity, permState;
    QString livesWith;
    QString guardianName, guardianAddress;
    QString health, sports;
    QString house;
    QString route;
    int pickupPoint = 0; // stoppage numbers, 0 for none
    int dropPoint = 0;
    QString pickupText, dropText; // what the boxes show
    QString school1, yearFrom1, yearTo1, classLeft1;
    QString school2, yearFrom2, yearTo2, classLeft2;
    QString photoPath;
    QString nameHindi, fatherNameHindi;
};

struct OpenRegistration {
    QString registrationNo;
    QString applicantName;
    QString fatherName;
};

struct Stop {
    QString name;
    int stoppageNo = 0; // 0 when no stoppage of that name is stored
};

// The session's next enrolment number, a proposal; the save takes its own. Refused when the
// session's 9999 numbers are used up.
Result<QString> proposedEnrolNo(const QString& session);

// The serial after the session's largest stored one (1 when it has none); read it inside the
// save that takes it.
Result<qint64> nextSerial(const QString& session);

// Registrations of the session on which no student has been admitted yet.
Result<QList<OpenRegistration>> openRegistrations(const QString& session);

// The form with what the registration holds written over it, so nothing is typed twice: the
// names, the father's name, the address and city (as both addresses), the phone (as the
// father's) and the class applied for. What the registration leaves empty stays as it was.
Result<Form> fillFromRegistration(Form form, const QString& registrationNo);

// The stoppages of a route in travel order.
Result<QList<Stop>> routeStops(const QString& route);

// The date of birth as the clerk leaves its box: day, month and year within range.
Check checkBirthDate(const QString& dob, int currentYear = QDate::currentDate().year());

// The checks of a save, in their order. The date of admission must fall in joiningSession (the
// program's session for a new student, his admission session when he is edited).
Check validate(const Form& form, const QString& joiningSession, bool registrationNeeded = true);
// The details a complete record needs; a refusal here may still be saved as a partial entry.
Check completeness(const Form& form);

// The columns of the student's row that the admission and the student master both write: his
// details, class, house and transport (not his numbers, sessions, current address or flags).
RowWriter studentColumns(const Form& form);

// The student's row and his place in his class for the session, under the number given, inside
// the caller's save: what every admission writes before his dues are made.
Check place(const Form& form, const QString& enrolNo, bool partial);

// Stores the student in one transaction: the student row, his class of the session, his dues,
// the registration marked admitted. A record that fails completeness is stored as a partial
// entry (the screen asks first). Gives the enrolment number stored.
Result<QString> admit(const Form& form, const QString& currentSession);

} // namespace Admissions
