#pragma once

#include "core/Result.h"
#include "students/Admissions.h"

#include <QList>
#include <QString>

// The student master: finds admitted students, saves corrections to one, deletes one with
// every row that belongs to him.
namespace StudentMaster
{

// What the search panel holds. Each criterion matches the start of its column; an empty one
// matches everything.
struct Criteria {
    QString enrolNo; // already expanded (NormalizeEnrolNo)
    QString firstName, lastName;
    QString fatherName, motherName;
    QString address; // not trimmed
    QString phone;   // father's or mother's
    QString route;
};

// A student as the screen shows him: the admission form's fields (dates dd/mm/yyyy, years
// blank when none) and what only the master shows.
struct Student {
    QString enrolNo;
    QString registrationNo;
    QString classApplied; // the class applied for at admission
    bool enrolled = true;
    Admissions::Form form;
};

// Students matching every criterion, by enrolment number. Students without transport, or
// whose stoppage or class-section is gone, are found too.
Result<QList<Student>> search(const Criteria& criteria);

// These students, in the order given (a find's list); a number not stored is left out.
Result<QList<Student>> students(const QStringList& enrolNos);

// The place among the students found of the enrolment number typed (expanded as typed on the
// screens); refused when none of them has it.
Result<int> positionOf(const QList<Student>& found, const QString& typed);

// The checks of a save: those of the admission, without the registration number, the date of
// admission within the student's own admission session.
Check validate(const Admissions::Form& form);

// Stores the corrections in one transaction: his row (never his numbers, sessions, class
// applied for, current address or enrolment flag), his class of his current session, his dues
// rebuilt, the partial-entry mark.
Check save(const QString& enrolNo, const Admissions::Form& form, bool partial);

// The receipts stored for him (cancelled ones too); the screen asks twice when there are any.
Result<qint64> receiptCount(const QString& enrolNo);

// Removes the student and every row of his in one transaction; his registration becomes open
// for admission again. The log of money operations keeps his rows and gains one for the
// deletion.
Check remove(const QString& enrolNo);

// The tables holding rows of a student by his enrolment number, in the order they are cleared.
QStringList studentTables();

} // namespace StudentMaster
