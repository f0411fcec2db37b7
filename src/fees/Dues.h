#pragma once

#include "core/Progress.h"
#include "core/Result.h"

#include <QString>
#include <QStringList>

// Turns the fee structure of a session into what each student owes for one installment.
//
// GenerateDues(scope) rebuilds, for the installment of the scope and for every student it
// charges, one due (duemast with a duedtl row per head still to pay) and, when something is
// waived, one exempted record (exemptedfeemast with exemptedfeedtl rows).
//
// A student is charged when he is enrolled, placed in the session (a studentdetail row of the
// session, whose classid is his class for it) and holds no valid receipt for the installment
// (one not cancelled that paid some of it beside its late fee). Only the dues and exempted records
// of charged students in the scope are replaced: a part-paid balance, and the dues of a student who
// has left, stay as they are.
//
// Per student: each class fee of his class and the installment is charged, an admission-only
// head only when his enrolment number starts with the session; the session's transport head
// is charged the larger of his pickup and drop stoppage fees (nothing when either is unknown).
// The waiver of a head is the amount times the percentage of his scheme for the session,
// divided by 100 and rounded to the nearest rupee (a half goes to the even rupee), never more
// than the amount. A due whose total is 0 is not written.
//
// It is all or nothing and runs inside the caller's save when there is one (the saves of
// admission, promotion and the student master call it within theirs). It writes no log row.
struct DuesScope {
    QString session;
    int breakupId = 0;
    QString enrolNo; // empty: every student of the session
};

// progress counts the students charged; stopped, it stores nothing.
Check GenerateDues(const DuesScope& scope, const Progress& progress = {});

// The dues of one student after a save that changed him (admission, promotion, the student
// master): every installment in which he has a due (any session) is rebuilt with that
// session's class, and every installment of his current session already generated for the
// whole session (a log row with an empty enrolment number) is generated for him. Nothing else
// is created. One save, nested in the caller's.
Check GenerateDuesForStudent(const QString& enrolNo);

// The same for several students at once (a promotion's class): each installment is rebuilt in
// one pass for those of them GenerateDuesForStudent would rebuild it for.
Check GenerateDuesForStudents(const QStringList& enrolNos);
