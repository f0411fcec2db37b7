#pragma once

#include "core/Recordset.h"
#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The register of teachers.
namespace Teachers
{

struct Teacher {
    QString uniqueId;
    QString name;
    QString shortName;
    QString designation;
    std::optional<QDate> dom; // none when not married
    QString gender;
    QString address;
    QString city;
    QString state;
    QString phone;
    QString email;
    QDate doj;
    QString bloodGroup;
    QDate dob;
    QString maritalStatus;
    QString fatherName;
    QString motherName;
    QString motherTongue;
    QString qualification;
    QString religion;
    QString photoPath;
    QString husbandName;
    QString payScale;
    QString monthInc;
    QString yearRetire;
};

struct Listed {
    int teacherId = 0;
    QString uniqueId;
    QString name;
};
// Every teacher by name.
Result<QList<Listed>> list();
// The teacher's stored row, every column a screen shows; empty when there is none.
Result<Recordset> record(int teacherId);

// The states and union territories a teacher's address may name.
const QStringList& states();
const QStringList& bloodGroups();

// The first letter of each blank-separated word: "Ram Kumar Sharma" gives "RKS".
QString initials(const QString& name);
// Initials, "-" and the next two-digit serial for those initials: RKS-01, RKS-02...
Result<QString> nextUniqueId(const QString& name);

// The case of a letter typed into the name: capital at the start of each word.
QString nameKeyText(const QString& current, const QString& typed);

// The first date check that fails, as its message; nothing when the dates are sound.
std::optional<QString> checkDates(const QDate& dob, const QDate& doj, bool married,
                                  const std::optional<QDate>& dom, const QDate& today);

// Photographs are .jpg or .bmp files.
bool isPictureFile(const QString& path);

// A photograph is chosen for a teacher already named.
Check checkPhotoAllowed(const QString& name);
// The refusal of a chosen file that is not a photograph.
Check checkPicture(const QString& path);

// The name and the dates of the form, before it is stored.
Check validate(const Teacher& teacher, const QDate& today);

// Stores a new teacher (a new teacherid and unique identification, still working) or changes
// the one of that uniqueid. Gives the unique identification stored.
Result<QString> save(Teacher teacher, bool isNew);

Check remove(const QString& uniqueId);

} // namespace Teachers
