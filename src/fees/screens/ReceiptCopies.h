#pragma once

#include "core/ReceiptBook.h"
#include "core/Result.h"

// The copies of a receipt on the report component: a copy counts when it is printed or saved
// as PDF (a preview is none), and every copy after the first carries "DUPLICATE" (the layout's
// formula "copy").
namespace ReceiptCopies
{

inline constexpr int Formula = 2; // the index of the formula "copy"

// The mark a copy carries when `printed` copies were made before it.
QString mark(int printed);

// Counts the copies of the receipt the component is prepared for; its formula "copy" is set
// for the next copy.
Check count(ReceiptBook::Kind kind, int year, qint64 receiptNo);

} // namespace ReceiptCopies
