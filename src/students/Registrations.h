#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>

// Applicants registered for the entrance examination, numbered per session.
namespace Registrations
{

struct Form {
    QDate date;
    QString session;
    QString firstName;
    QString lastName;
    QString fatherName;
    QString address;
    QString city;
    QString phone;
    QString cls;      // class-section text, "class-section"
    QString examDate; // as typed, dd/mm/yyyy; empty or "__/__/____" for none
    int amount = 0;
    int financialYear = 0;
};

struct Stored {
    qint64 receiptNo = 0;
    QString registrationNo;
};

struct Row {
    QString registrationNo;
    qint64 receiptNo = 0;
    QDate receiptDate;
    QString applicantName; // first and last name
    QString fatherName;
};

// "2003-2004/0001" for a session without registrations, else the next serial of the session.
// Refused when the session's 9999 numbers are used up.
Result<QString> proposedRegistrationNo(const QString& session);
Result<qint64> proposedReceiptNo();
// The registration fee of the settings; 0 when none is set.
Result<int> registrationFee();

// Checks and stores the registration in one transaction; the receipt and registration numbers
// are taken there.
Result<Stored> save(const Form& form, const QDate& today = QDate::currentDate());

// The session's registrations, latest number first.
Result<QList<Row>> list(const QString& session);

// Refused when no registration was chosen or a student was admitted on it.
Check checkRemovable(const QString& registrationNo);
// Deletes the registration of that receipt and logs it, unless a student was admitted on it.
Check remove(qint64 receiptNo, const QString& registrationNo);

} // namespace Registrations
