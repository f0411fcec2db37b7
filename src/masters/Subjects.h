#pragma once

#include <QString>

// Subject groups and the subjects within them. Messages have no title and an OK button.
namespace Subjects
{

// The subject as shown everywhere: group, a space, the subject's own name.
QString text(const QString& group, const QString& subject);

// A new group comes with its own subject of an empty name.
bool addGroup(const QString& name);
// Asks first; a group that still has subjects (its own included) stays.
bool removeGroup(int subId, const QString& name);
bool renameGroup(int subId, const QString& name);

bool addSubject(const QString& group, int subId, const QString& name);
// Asks first; a subject taught in any class stays.
bool removeSubject(int uniqueId, const QString& shown);
bool renameSubject(int uniqueId, const QString& name);

} // namespace Subjects
