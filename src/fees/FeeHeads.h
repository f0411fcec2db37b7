#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The fee heads of a session: name, position, and the transport and admission-only flags.
namespace FeeHeads
{

struct Head {
    int id = 0; // 0 for a row added on the screen
    QString name;
    QString sortOrder; // as typed
    bool transport = false;
    bool admission = false;
};

// The session's heads in their order.
Result<QList<Head>> load(const QString& session);

// Stores the rows as the session's heads, all or nothing: new rows get new identifiers,
// stored heads keep theirs, heads left out are deleted unless class fees, dues, waivers or
// receipts still use them. Refusals name the row's control (TxtHead<i>, TxtSortOrder<i>).
Check save(const QString& session, const QList<Head>& rows);

// A sort order typed in row `row` that another row already has pushes every other row with
// that order or a larger one down by one. Orders compare as numbers; text is left alone.
QStringList makeRoom(const QStringList& orders, int row);

} // namespace FeeHeads
