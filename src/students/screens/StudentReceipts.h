#pragma once

#include "core/Result.h"

#include <QString>

#include <optional>

// The receipts of the application and registration counters on the report component.
namespace StudentReceipts
{

inline constexpr const char* ApplicationLayout = "applicationReceipt.rpt";
inline constexpr const char* RegistrationLayout = "regReceipt.rpt";

// Sets the component for the receipt without running it (tests look at it, or render it);
// its copies are counted, every one after the first marked "DUPLICATE".
Check prepareApplication(qint64 receiptNo, const QString& title);
Check prepareRegistration(qint64 receiptNo, const QString& title);

// Shows the receipt in the preview window (a read that fails is shown instead).
void printApplication(qint64 receiptNo, const QString& title);
void printRegistration(qint64 receiptNo, const QString& title);

// Tells the numbers just stored (another PC may have taken the ones shown) and asks whether
// to print that receipt.
bool askToPrint(const QString& stored);
// Asks which receipt to print: none when the box is cancelled or holds no number above 0.
std::optional<qint64> askReceiptNo();

} // namespace StudentReceipts
