#pragma once

#include "fees/FeeDeposit.h"
#include "fees/Receipts.h"
#include "students/Admissions.h"
#include "students/Registrations.h"

#include <QList>
#include <QString>
#include <QVariantList>

// Small builders for rows many tests need, written straight into the real tables.
namespace Builders
{

// A statement with the markers of Db::exec; a refusal fails the test.
void exec(const QString& sql, const QVariantList& values = {});

// A class-section (the class must be one of the delivered classes); returns its classid.
int classSection(const QString& cls, const QString& section);

struct Student {
    QString enrolno;
    QString session = QStringLiteral("2002-2003");
    int classid = 0;
    QString fname = QStringLiteral("RAM");
    QString lname = QStringLiteral("KUMAR");
    QString house;
    QString route;
    int pickuppoint = 0;
    int droppoint = 0;
    bool enrolled = true;
};
// An admitted student placed in his class-section for his session.
void student(const Student& s);
// The same, of the session 2002-2003, named by his first name.
void student(const QString& enrolno, int classid, const QString& fname);

struct FeeStructure {
    int breakupId = 0;
    QList<int> headIds;
};
// One installment due on the date given, and the heads with their amounts for the class-section.
FeeStructure feeStructure(const QString& session, int classid, const QString& installment,
                          const QString& dueDateIso, const QList<QPair<QString, int>>& heads);

// The student of X-A in the session (financial year 2002, a late fee of 2 a day) owing the heads
// of installment APRIL due on the date, his dues generated; the program's values are loaded
// first, with the school named as given.
FeeStructure studentOwing(const QString& session, const QString& enrolno, const QString& school,
                          const QString& dueDateIso, const QList<QPair<QString, int>>& heads);
// Deposits the payment on its receipt date; a refusal stops the test program.
Receipts::Key deposited(const FeeDeposit::Payment& payment);

// A registration form as typed on 10/06/2003, for class I-A.
Registrations::Form registrationForm(const QString& session = QStringLiteral("2003-2004"),
                                     const QString& firstName = QStringLiteral("ASHA"));
// The admission form of that registration into the class-section given, for 2003-2004.
Admissions::Form admissionForm(const QString& registrationNo, int classId);

} // namespace Builders
