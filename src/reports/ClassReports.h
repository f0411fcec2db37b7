#pragma once

#include "core/Result.h"
#include "reports/ReportPrintout.h"

#include <QString>
#include <QStringList>
#include <optional>

// The class reports screen: one screen for the transport fee by class, the class strength,
// the students' list and the parents' details, told apart by the report kind.
namespace ClassReports
{

inline const QString All = QStringLiteral("All");

struct Choice {
    QString kind; // "CLASS-WISE", "CLASSSTRENGTH", "STUDENT LIST", "PARENT DETAIL"
    QString session;
    QString cls = All;     // "All" or a class
    QString section = All; // "All" or a section; ignored with every class
};

// The classes in class order and the sections in name order, each once, for the choice lists.
Result<QStringList> classes();
Result<QStringList> sections();

// Only the class strength asks for a session.
bool showsSession(const QString& kind);

// The printout of the choice; none for a kind this screen does not print.
std::optional<ReportPrintout> printout(const Choice& choice);

// The class and section condition, each joined to what comes before it with "and" (no space
// before it: the selection is handed on as written). Empty for every class.
QString classPart(const QString& before, const QString& cls, const QString& section);

} // namespace ClassReports
