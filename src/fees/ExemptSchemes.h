#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// Exemption schemes: per session, a named percentage of each head that is waived.
namespace ExemptSchemes
{

struct Scheme {
    int id = 0;
    QString name;
};

struct Line {
    int headId = 0;
    QString head;
    QString percent; // as typed or stored; empty is 0
};

// The session's schemes by name.
Result<QList<Scheme>> schemes(const QString& session);

// A new scheme's lines: every head of the session, nothing typed.
Result<QList<Line>> newLines(const QString& session);

// A stored scheme's lines: the heads stored with it, in the heads' order.
Result<QList<Line>> lines(int schemeId);

// A scheme with its lines, for the list of the session's schemes.
struct Overview {
    Scheme scheme;
    QList<Line> lines;
};
Result<QList<Overview>> overview(const QString& session);

// Stores a new scheme with one percentage per line (0 for an empty one); gives its id.
Result<int> saveNew(const QString& session, const QString& name, const QList<Line>& lines);

// Replaces a scheme's name and percentages, keeping its id; refused while a student holds it.
Check saveEdit(int schemeId, const QString& session, const QString& name, const QList<Line>& lines);

} // namespace ExemptSchemes
