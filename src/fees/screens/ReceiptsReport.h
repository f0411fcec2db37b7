#pragma once

#include "core/Result.h"
#include "fees/Receipts.h"

#include <optional>

// The fee receipt on the report component.
namespace ReceiptsReport
{

inline constexpr const char* Layout = "feerec.rpt";

// Sets the component for the receipt without running it (tests render it); refused when
// there is no such receipt.
Check prepare(const Receipts::Key& key);

// Shows the receipt in the preview window.
Check print(const Receipts::Key& key);

// Writes the receipt as a PDF for the parent: counted as no copy, so the printed one stays
// the original.
Check writePdf(const Receipts::Key& key, const QString& path);

// Prints the receipt at once on the computer's default printer, asking nothing.
Check printNow(const Receipts::Key& key);

// Tells the clerk the receipt just saved is stored and asks whether to print it; Yes prints it
// at once, its number and year being known. Then, as the school's messages setup says, the
// receipt goes to the parent through the outbox.
Check offerToPrint(const Receipts::Key& key);

// Asks for the receipt number and its financial year (proposing the one given, else this
// year's), then shows that receipt; nothing when either question is left.
Check askAndPrint(const std::optional<Receipts::Key>& proposed);

} // namespace ReceiptsReport
