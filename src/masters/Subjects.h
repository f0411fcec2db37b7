#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// Subject groups and the subjects within them. Refusals have no title and no icon.
namespace Subjects
{

// The subject as shown everywhere: group, a space, the subject's own name.
QString text(const QString& group, const QString& subject);

struct Group {
    int subId = 0;
    QString name;
};
// The groups by name.
Result<QList<Group>> groups();

struct Subject {
    int uniqueId = 0;
    QString group;
    QString name; // the subject's own name within its group; empty for the group's own
};
// The subjects of the group, in the order they were added.
Result<QList<Subject>> subjectsOf(int subId);
// Every subject, group by group.
Result<QList<Subject>> all();

// A new group comes with its own subject of an empty name.
Check addGroup(const QString& name);
// A group that still has subjects (its own included) stays.
Check removeGroup(int subId);
Check renameGroup(int subId, const QString& name);

// Files the subject under the group of subId, chosen as the group named; a group deleted
// meanwhile takes no subject.
Check addSubject(const QString& group, int subId, const QString& name);
// A subject taught in any class stays.
Check removeSubject(int uniqueId);
Check renameSubject(int uniqueId, const QString& name);

} // namespace Subjects
