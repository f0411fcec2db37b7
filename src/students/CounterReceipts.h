#pragma once

#include "core/Result.h"

#include <QString>

// What the application and registration counters share about a receipt once it is stored.
namespace CounterReceipts
{

struct Kind {
    QString table;   // application or registration
    QString name;    // the applicant's name as a select expression of the table
    QString logKind; // the audit log's kind of its deletion
};

const Kind& application();
const Kind& registration();

// Deletes the receipt's row and logs what went, in the caller's transaction. Nothing is
// deleted or logged when there is no such receipt (refused "Receipt does not exists").
Check removeLogged(const Kind& kind, qint64 receiptNo);

} // namespace CounterReceipts
