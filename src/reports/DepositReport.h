#pragma once

#include "reports/ReportPrintout.h"

#include <QDate>
#include <optional>

// The receipts of a period, summed per day or listed with their heads.
namespace DepositReport
{

inline constexpr const char* Summary = "FEEDEPOSIT";
inline constexpr const char* Detail = "FEEDETAIL";

// The screen's caption for the kind; empty for a kind it does not print.
QString caption(const QString& kind);

// The printout of the kind over the dates; with From after To every receipt, without a period.
std::optional<ReportPrintout> printout(const QString& kind, const QDate& from, const QDate& to);

} // namespace DepositReport
