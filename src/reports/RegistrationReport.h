#pragma once

#include "reports/ReportPrintout.h"

#include <QDate>
#include <optional>

// Applications, registrations and admissions of a period.
namespace RegistrationReport
{

inline constexpr const char* Application = "APPLICATION";
inline constexpr const char* Registration = "REGISTRATION";
inline constexpr const char* Admission = "ADMISSION";

enum class Status { All, Admitted, NotAdmitted };

struct Choice {
    QDate from;
    QDate to;
    Status status = Status::All;
    bool feeCollection = false; // registrations: the fee collected instead of the list
    bool byClass = false;       // admissions: grouped on class instead of date
};

// The caption the screen shows for the kind and choice; the admissions read "Admission Report"
// until the user chooses a grouping.
QString caption(const QString& kind, Status status, bool byClass, bool groupingChosen);

// The printout; the title is the screen's caption at that moment.
std::optional<ReportPrintout> printout(const QString& kind, const Choice& choice,
                                       const QString& title);

} // namespace RegistrationReport
