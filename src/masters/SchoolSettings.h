#pragma once

#include "core/Result.h"

#include <QString>
#include <optional>

// The one-row tables that describe the school (libdtl) and its administrative settings
// (generaladmn).
namespace SchoolSettings
{

struct SchoolDetails {
    QString name;
    QString add1;
    QString add2;
    QString city;
    QString state;
    QString phone;
    QString contactPerson;
    QString logoPath;
};

// The stored row, or nothing when the school has not been described yet.
Result<std::optional<SchoolDetails>> loadSchoolDetails();

// The first required field left empty, in screen order, with its message.
Check checkSchoolDetails(const SchoolDetails& details);

// Checks, then inserts the row or updates the one row.
Check saveSchoolDetails(const SchoolDetails& details);

inline constexpr qint64 LargestFee = 32767;

struct AdminSettings {
    // In the order they are normalised and checked.
    QString applicationFee;
    QString registrationFee;
    QString lateFee;
    QString convLateFee;
    QString bounceCharges;
    QString session;
    QString lastFeeDate; // dd/mm/yyyy, or empty
    // Where parents pay by UPI (name@bank) and the name their app shows; both empty: no codes.
    QString upiId;
    QString upiName;
};

// What is wrong with a typed UPI id (name@bank: letters, digits, '.', '-', '_' before the '@',
// letters and digits after it), for the office; nothing when it is sound or empty.
std::optional<QString> upiIdProblem(const QString& typed);

// The school's UPI id and name as stored; nothing while no id is set.
struct UpiPayee {
    QString id;
    QString name;
};
Result<std::optional<UpiPayee>> upiPayee();

// The stored settings. A school without its row gets one now, carrying the session and the
// financial year in use, so receipts never take a year that was never stored.
Result<AdminSettings> loadAdminSettings(const QString& sessionInUse, int yearInUse);

// Normalises the fee texts in place (whole rupees; empty is 0), checks them, the session, the
// last fee date and the UPI id and name, then stores the settings. A move to a later session
// restarts the dues counter and keeps the stored late fees. The session in use is the caller's to
// change.
Check saveAdminSettings(AdminSettings& settings, const QString& sessionInUse);

// Next financial year: receipt counters and the dues counter restart. Gives the new year, for
// the caller to make the year in use.
Result<int> changeFinancialYear(int yearInUse);

} // namespace SchoolSettings
