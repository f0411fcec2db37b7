#pragma once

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
std::optional<SchoolDetails> loadSchoolDetails();

// The first required field left empty, in screen order, with its message.
enum class SchoolField { Name, Add1, City, State };
struct Missing {
    SchoolField field;
    QString message;
};
std::optional<Missing> checkSchoolDetails(const SchoolDetails& details);

// Inserts the row or updates the one row; false when the statement failed.
bool saveSchoolDetails(const SchoolDetails& details);

// The number the leading part of a text reads as ("12abc" 12, "12.50" 12.5, "abc" 0).
double leadingNumber(const QString& text);
// The number as it is written back into its box.
QString numberText(double value);

inline constexpr double LargestFee = 32767;

struct AdminSettings {
    // In the order they are normalised and checked.
    QString applicationFee;
    QString registrationFee;
    QString lateFee;
    QString convLateFee;
    QString bounceCharges;
    QString session;
    QString lastFeeDate;
};
enum class AdminField {
    ApplicationFee,
    RegistrationFee,
    LateFee,
    ConvLateFee,
    BounceCharges,
    Session
};
struct Refusal {
    AdminField field;
    QString message;
};

// The stored settings; adds an empty row first when the table has none.
AdminSettings loadAdminSettings();
// Normalises the fee texts in place, checks them and the session, then stores the settings and
// makes the session current. A move to a later session restarts the dues counter and keeps the
// stored late fees.
std::optional<Refusal> saveAdminSettings(AdminSettings& settings);

// Next financial year: receipt counters and the dues counter restart; the year in memory
// follows at once. False when nothing changed.
bool changeFinancialYear();

} // namespace SchoolSettings
