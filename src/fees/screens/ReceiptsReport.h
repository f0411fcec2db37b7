#pragma once

#include "core/Result.h"
#include "fees/Receipts.h"

// The fee receipt on the report component.
namespace ReceiptsReport
{

inline constexpr const char* Layout = "feerec.rpt";

// Sets the component for the receipt without running it (tests render it); refused when
// there is no such receipt.
Check prepare(const Receipts::Key& key);

// Shows the receipt in the preview window.
Check print(const Receipts::Key& key);

} // namespace ReceiptsReport
