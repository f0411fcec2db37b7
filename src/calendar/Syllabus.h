#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The topics planned for a class and subject, with the days given to each.
namespace Syllabus
{

struct Topic {
    QString topic;
    double days = 0;
};

// The classes in their school order and the subjects as "name subtype", for the two lists.
Result<QStringList> classes();
Result<QStringList> subjects();

// The stored topics of the class and subject in the order they were saved.
Result<QList<Topic>> topics(const QString& cls, const QString& subject);

// Replaces the topics of the class and subject with the rows given, in their order; rows
// whose topic is blank are left out. One transaction: on failure the old list stays.
Check save(const QString& cls, const QString& subject, const QList<Topic>& rows);

// The leading number of a days text, as typed (abc gives 0, 2.5 gives 2.5).
double daysValue(const QString& text);

// What a days field shows once left: a topic with no days, or days that are no number, get
// "0"; a row without a topic is emptied.
QString daysOnLeaving(const QString& topic, const QString& days);

} // namespace Syllabus
