#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CryRep;

// The transfer certificate: the student's history at the school, issuing (he leaves the rolls)
// and cancelling (he comes back).
namespace TransferCertificate
{

// One session of the student's history.
struct HistoryRow {
    int classid = 0;
    QString classText; // class-section; empty when it no longer exists
    QString session;
    std::optional<QDate> passDate; // the last term end date of the session
    qint64 meetings = 0;           // his attendance records of the session, holidays aside
    double present = 0;            // meetings less the weight of his absences
    qint64 strength = 0;           // students placed in the class-section that session
    int rank = 0;                  // 0: not ranked
    QString subjects;
};

// Every session of the student, oldest first.
Result<QList<HistoryRow>> history(const QString& enrolno);

// The marks of the included tests of the included terms of the session, 0 when none.
Result<qint64> grandTotal(const QString& enrolno, const QString& session, int classid);

// The student's position among those placed in the class-section that session, ordered by
// grand total (highest first) and equal totals by enrolment number; 0 when he is not among them.
Result<int> rank(int classid, const QString& enrolno, const QString& session);

// Age in completed years and months by the calendar.
struct Age {
    int years = 0;
    int months = 0;
};
Age ageOn(const QDate& born, const QDate& on);

// An enrolled student's name and current class-section.
struct Student {
    QString name;
    QString classText;
};
// Refuses "Not a valid Enrolment No." when he is not on the rolls.
Result<Student> enrolledStudent(const QString& enrolno);

// Enrolment numbers of the students on the rolls.
Result<QStringList> enrolledNumbers();

// The certificates in force, latest first.
struct Certificate {
    std::optional<QDate> date;
    QString enrolno;
    QString name;
    QString classText;
    QString reason;
    QString remarks;
};
Result<QList<Certificate>> certificates();

struct Issue {
    QDate date;
    QString enrolno;
    QString reason;
    QString remarks;
};

// A date after today is refused; otherwise, in one transaction: the certificate is recorded
// with the particulars and history it certifies that day (its first copy is the one printed
// now), and the student leaves the rolls.
Check issue(const Issue& form, const QDate& today);

// Removes the certificate and puts the student back on the rolls, in one transaction.
Check cancel(const QString& enrolno);

// What the student still owes, all sessions together.
Result<qint64> duesOwed(const QString& enrolno);

// Counts one more copy of the student's certificate in force; true when copies were printed
// before (this one is a duplicate). No enrolment number: no certificate was chosen.
Result<bool> countCopy(const QString& enrolno);

// Sets the component for the student's certificate as kept, marked DUPLICATE when asked.
void prepare(CryRep& rep, const QString& folder, const QString& enrolno, bool duplicate);

} // namespace TransferCertificate
