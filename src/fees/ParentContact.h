#pragma once

#include "core/Result.h"

#include <QString>

// Where a student's parents can be reached: the e-mail given at admission, and the father's
// phone, or the mother's when he has none.
namespace ParentContact
{

struct Contact {
    QString email;
    QString phone;
};

// Empty when the student is not found.
Result<Contact> of(const QString& enrolNo);

} // namespace ParentContact
