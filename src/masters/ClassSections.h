#pragma once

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

// Creates the class-sections of the ticked classes and sections that are not yet listed.
// No section ticked creates the class without sections. Returns the texts created, in order.
QStringList create(const QList<ClassEntry>& classes, const QStringList& sections,
                   const QStringList& listed);

// classid of the class-section shown as the text; nothing when there is none.
std::optional<int> classIdOf(const QString& text);

// Deletes the class-section unless students are placed in it (in any session); says why not.
bool remove(const QString& text);

} // namespace ClassSections
