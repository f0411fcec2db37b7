#pragma once

#include "core/Progress.h"
#include "core/Result.h"

#include <QList>
#include <QString>

// Moving the students of a class-section to their class-section of the same or a later session.
namespace Promotion
{

struct Student {
    QString enrolno;
    QString name;
};

// The students on the rolls whose current class-section and session these are, by enrolment
// number. Students who left (transfer certificate) are never among them.
Result<QList<Student>> students(const QString& session, int classid);

// A student chosen to move, with the class-section chosen at the moment he was moved.
struct Move {
    QString enrolno;
    QString name;
    int classid = 0;
    QString classText;
};

// The to-session may not lie before the from-session (both as "yyyy-yyyy").
Check checkSessions(const QString& fromSession, const QString& toSession);
// Before moving: the sessions, then a to-class chosen (classid 0: none).
Check checkMove(const QString& fromSession, const QString& toSession, int toClassId);

// Places every student in his class-section for the to-session: his studentdetail row of that
// session is updated or inserted, his current class and session follow, and his dues are
// rebuilt (each existing due with its own session's class, and the to-session's installments
// already generated for everybody). All students or none: a student who cannot be promoted is
// named in the refusal and nothing is stored.
// progress counts the students placed; stopped, nothing is stored.
Check save(const QString& fromSession, const QString& toSession, const QList<Move>& moves,
           const Progress& progress = {});

} // namespace Promotion
