#pragma once

#include "core/Db.h"
#include "core/Result.h"

#include <QList>
#include <QString>

// How much each class-section pays on each head in each installment of a session.
namespace FeeAllotment
{

using Item = Db::Named;

struct Row {
    int breakupId = 0;
    int classId = 0;
    int headId = 0;
    int amount = 0;
    bool sameCombination(const Row& o) const
    {
        return breakupId == o.breakupId && classId == o.classId && headId == o.headId;
    }
};

struct Structure {
    QList<Item> installments; // in their order
    QList<Item> classes;      // "class-section", in class order
    QList<Item> heads;        // the non-transport heads, in their order
    QList<Row> rows;          // the stored class fees of those installments and heads
    QString installmentName(int id) const;
    QString className(int id) const;
    QString headName(int id) const;
};

Result<Structure> load(const QString& session);

// The amount typed: a whole number from 1 to 32767.
Result<int> amount(const QString& typed);

struct Clash {
    Row row;       // with the new amount
    int oldAmount; // the amount in the list now
};

// Adding needs at least one installment, one class and one head chosen.
Check checkChosen(const QList<int>& installments, const QList<int>& classes,
                  const QList<int>& heads);

// Adds every combination of the chosen installments, classes and heads (in that nesting)
// at the amount; a combination already listed takes the amount when overwriting, else it
// comes back as a clash and the list keeps its amount.
QList<Clash> add(QList<Row>& rows, const QList<int>& installments, const QList<int>& classes,
                 const QList<int>& heads, int amount, bool overwrite);

// The listed combinations of the clashes chosen take their new amounts.
void overwrite(QList<Row>& rows, const QList<Clash>& chosen);

// Replaces the session's class fees by the rows (a repeated combination is stored once), all
// or nothing.
Check save(const QString& session, const QList<Row>& rows);

// "2003-2004" gives "2002-2003".
QString previousSession(const QString& session);

// Copies the heads, installments (due a year later) and class fees of the previous session
// into the session, which must have none yet. All or nothing.
Check copyPrevious(const QString& session);

} // namespace FeeAllotment
