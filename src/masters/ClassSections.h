#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Creating and deleting class-sections. A class-section is shown as class-section ("V-A");
// a class without sections as the class followed by "-".
namespace ClassSections
{

struct ClassEntry {
    QString name;
    int sortOrder = 0;
};

QString text(const QString& cls, const QString& section);

// The classes sections are made of, in class order.
Result<QList<ClassEntry>> classes();

// Every class-section as shown, in class order.
Result<QStringList> list();

// Creates, in one transaction, the class-sections of the ticked classes and sections that are
// not stored yet. No section ticked creates the class without sections. Gives the texts
// created, in order.
Result<QStringList> create(const QList<ClassEntry>& classes, const QStringList& sections);

// classid of the class-section shown as the text; nothing when there is none.
Result<std::optional<int>> classIdOf(const QString& text);

// Deletes the class-section unless students are placed in it (in any session).
Check remove(const QString& text);

} // namespace ClassSections
