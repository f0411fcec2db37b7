#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// Finding a student from any screen by whatever the office knows of him: a part of his first or
// last name, his father's or mother's name, a phone number, his enrolment or registration
// number, in any letter case. Every screen that takes a student uses it, so it lives in core.
namespace StudentFind
{

struct Match {
    QString enrolNo;
    QString name; // first name, a blank, last name
    QString cls;  // class-section as "VI-A"; empty when his class-section is gone
    QString fatherName;
    bool left = false; // off the rolls (a transfer certificate was issued)
};

struct Matches {
    QList<Match> students;
    bool more = false; // more students matched than the list holds: type more of the name
};

// The most students one find lists; a few typed letters can match the whole school.
inline constexpr int MostListed = 300;

// Students matching every word of the text, each word anywhere in one of the columns above;
// students on the rolls first, then by name. The words are bound, their '%' and '_' taken as
// typed. An empty text finds nobody.
Result<Matches> find(const QString& text);

} // namespace StudentFind
