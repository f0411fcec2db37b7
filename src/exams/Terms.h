#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>

// The terms of a session, each in a category at a position among that category's terms.
namespace Terms
{

// The term form as typed.
struct Form {
    QString name;
    QString category;
    bool include = false;
    QString session;
    QString sortOrder;
    QDate termDate;
    QDate resultDate;
};

struct Term {
    QString name;
    QString category;
    bool include = false;
    QString session;
    int sortOrder = 0;
    QDate termDate;
    QDate resultDate;
};

// The session's terms, by category (descending) and position.
Result<QList<Term>> list(const QString& session);

// Adds the term at its position, moving the later terms of its category down one, or, for a
// name the category already has in the session, changes it and moves it to its new position.
Check save(const Form& form);

// Refused while the term has a test in its session.
Check canRemove(const QString& name, const QString& session);

// Removes the term and closes the gap it leaves in its category; refused while it has a test.
Check remove(const QString& name, const QString& session, const QString& category);

} // namespace Terms
