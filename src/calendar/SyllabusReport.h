#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

// Choosing which syllabus to print: the classes and subjects stored, and the printout they make.
namespace SyllabusReport
{

// The first entry of the class list, for every class.
inline constexpr const char* AllClasses = "All";

struct Printout {
    QString file;
    QString title;
    QString selection;
};

// The classes that have a syllabus, "All" first.
Result<QStringList> classes();
// The subjects with a syllabus in the class, or in any class for "All".
Result<QStringList> subjects(const QString& cls);

// The printout of the class ("All" for every class) and the subjects chosen among those listed
// (in list order). Refused when the list is empty or nothing is chosen.
Result<Printout> printout(const QString& cls, const QStringList& listed, const QStringList& chosen);

} // namespace SyllabusReport
