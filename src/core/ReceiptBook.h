#pragma once

#include "core/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The numbers each kind of receipt has given and the copies printed of each receipt. A number
// once given is never given again, even when the row that held it is deleted: each kind keeps
// its highest number (fee receipts per financial year; application and registration receipts
// across all years).
namespace ReceiptBook
{

enum class Kind { Fee, Application, Registration };

// The number the next receipt of the kind is expected to take (the save takes its own). The
// year counts for fee receipts alone.
Result<qint64> proposed(Kind kind, int year = 0);

// Takes the next number inside the saving transaction: past the highest ever given and every
// stored receipt, and kept as the highest given.
Result<qint64> take(Kind kind, int year = 0);

struct Counter {
    QString kind;
    int year = 0;
    qint64 last = 0;
    bool operator==(const Counter&) const = default;
};
// Every kind's highest number given, in the database given.
Result<QList<Counter>> counters(const QSqlDatabase& db = QSqlDatabase::database());
// Raises each counter to at least its value in `before` (a restore keeps the higher number).
Check keepAtLeast(const QList<Counter>& before);

// How many copies of the receipt were printed or saved as PDF.
Result<int> copies(Kind kind, int year, qint64 receiptNo);
// Counts one more copy of the receipt.
Check countCopy(Kind kind, int year, qint64 receiptNo);

} // namespace ReceiptBook
