#pragma once

#include "core/Result.h"
#include "fees/Receipts.h"

// After a deposit, the receipt to the parent as the school's messages setup says: asked first
// or always, by e-mail with the receipt as a PDF or by SMS; nothing when the school sends none
// or the parent cannot be reached.
namespace ReceiptToParent
{

Check offer(const Receipts::Key& key);

} // namespace ReceiptToParent
