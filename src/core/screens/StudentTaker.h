#pragma once

#include <QString>
#include <QStringList>

// A screen that works on one student at a time and can be given him: the main window's find
// opens the student it found in such a screen.
class StudentTaker
{
public:
    virtual ~StudentTaker() = default;
    // Shows the student as if his enrolment number had been chosen on the screen; listed are
    // the students the find listed with him, for a screen that browses them.
    virtual void takeStudent(const QString& enrolNo, const QStringList& listed) = 0;
};
