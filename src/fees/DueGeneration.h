#pragma once

#include "core/Result.h"
#include "fees/Dues.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The generate dues screen's work: generating with its log row, the logged due date, and how
// much each class owes.
namespace DueGeneration
{

// Generates the dues of the scope and logs the generation (today) with the due date, in one
// transaction.
Check generate(const DuesScope& scope, const QDate& dueDate, const QDate& today,
               const Progress& progress = {});

// Changes the logged due date of the scope; refused when the scope has no log row.
Check changeDueDate(const DuesScope& scope, const QDate& dueDate, const QDate& today);

// The due date to show: the logged one, else the installment's due date plus 10 days, else
// today plus 10 days.
Result<QDate> dueDateShown(const DuesScope& scope, const QDate& today);

// Whether the installment has any log row.
Result<bool> generated(const QString& session, int breakupId);

struct ClassDues {
    QString classSection;
    qint64 students = 0;
    qint64 fee = 0;
};
// Per class-section with dues of the installment: students owing and the sum they owe.
Result<QList<ClassDues>> summary(const QString& session, int breakupId);

// Enrolled students admitted in the session or earlier.
Result<QStringList> enrolNumbers(const QString& session);

} // namespace DueGeneration
