/*
 * Imports students from a spreadsheet in two passes. check reads the school's classes, routes,
 * stoppages and existing students once. It then turns each row with at least two filled cells into
 * an admission form and collects refusals from the place, form and duplicate checks, storing
 * nothing. admit repeats the school checks against a fresh read inside ImportSave::save, stops at
 * the first row with any refusal, assigns enrolment numbers, places every student and then
 * generates dues in batches. Progress counts twice the rows: placing covers the first half and the
 * dues the second.
 */
#include "students/StudentImport.h"

#include "core/AuditLog.h"
#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/ImportSave.h"
#include "core/ValueHelpers.h"
#include "fees/Dues.h"
#include "messages/Outbox.h"
#include "students/SerialNumbers.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace StudentImport
{
namespace
{

using SheetImport::Cells;
using SheetImport::filledCells;
using SheetImport::keepsGoing;
using SheetImport::keepsGoingEveryFew;

// Each call to GenerateDuesForStudents gets at most this many enrolment numbers. For example, 1200
// rows go in batches of 500, 500 and 200.
constexpr int DuesBatch = 500; // the dues' own batch: one pass per installment

// Every School lookup goes through this key, so the file's case and spacing do not matter: "  v
// -a" and "V -A" both become "V -A".
QString upperKey(const QString& text)
{
    return text.simplified().toUpper();
}

// What the school holds that the rows are checked against, keyed in upper case.
struct School {
    // A class-section text ending in "-", meaning a class without sections, is also entered
    // without the dash, so "V-" and "V" find the same id.
    QHash<QString, int> classes; // "I-A" (and "V" for a class without sections)
    QHash<QString, QString> routes;
    QHash<QString, int> stoppages;
    // Only students whose stored birth date can be read are here, so a student without a readable
    // date is never found as a duplicate.
    QHash<QString, QString> students; // name, father and birth date to enrolment number
    QSet<QString> enrolNos;
};

// Because the two names are joined before simplifying, the same name split differently gives one
// key. "Anil Kumar" with an empty last name and "Anil" with last name "Kumar" both give "ANIL
// KUMAR|father|date".
QString studentKey(const QString& first, const QString& last, const QString& father,
                   const QDate& born)
{
    return upperKey(first + u' ' + last) + u'|' + upperKey(father) + u'|' +
           born.toString(Qt::ISODate);
}

struct Student {
    QString enrolNo, first, last, father;
    QVariant dob;
};

Result<School> readSchool()
{
    School school;
    const auto classes = ClassSectionNames();
    if (!classes)
        return classes.refusal();
    for (const Db::Named& c : *classes) {
        school.classes.insert(upperKey(c.text), c.id);
        if (c.text.endsWith(u'-'))
            school.classes.insert(upperKey(c.text.chopped(1)), c.id);
    }
    const auto routes = Db::texts(QStringLiteral("select route from route"));
    if (!routes)
        return routes.refusal();
    for (const QString& r : *routes)
        school.routes.insert(upperKey(r), r);
    const auto stops = Db::named(QStringLiteral("select location, stoppageno from stoppagemaster"));
    if (!stops)
        return stops.refusal();
    for (const Db::Named& s : *stops)
        school.stoppages.insert(upperKey(s.text), s.id);
    const auto students =
        Db::rows(QStringLiteral("select enrolno, fname, lname, fathername, dob from studentmaster"),
                 {}, [](const Recordset& r) {
                     return Student{r.value(0).toString(), r.value(1).toString(),
                                    r.value(2).toString(), r.value(3).toString(), r.value(4)};
                 });
    if (!students)
        return students.refusal();
    for (const Student& s : *students) {
        // Every enrolment number is kept, upper-cased, whether or not the student's birth date can
        // be read.
        school.enrolNos.insert(upperKey(s.enrolNo));
        if (const auto born = DateText::fromStored(s.dob))
            school.students.insert(studentKey(s.first, s.last, s.father, *born), s.enrolNo);
    }
    return school;
}

// Any text other than the six listed words comes back upper-cased as it is, and formChecks then
// refuses it.
QString sexOf(const QString& text)
{
    const QString t = upperKey(text);
    if (t == u"F" || t == u"FEMALE" || t == u"GIRL")
        return QStringLiteral("FEMALE");
    if (t == u"M" || t == u"MALE" || t == u"BOY")
        return QStringLiteral("MALE");
    return t;
}

// The sex and the join date fall back to the options only when cells.has is false for them. The
// remaining fields are taken as the cells give them.
Admissions::Form formOf(const Cells& cells, const Options& options)
{
    Admissions::Form f;
    f.session = options.session;
    f.firstName = cells.text("fname");
    f.lastName = cells.text("lname");
    if (!cells.has("fname") && !cells.has("lname")) {
        // One name column: the last word is the surname.
        const QString name = cells.cell("name").plainText().simplified();
        // Splitting at the last space turns "Anil Kumar Sharma" into first name "Anil Kumar" and
        // last name "Sharma". A single word becomes the first name only.
        const qsizetype space = name.lastIndexOf(u' ');
        f.firstName = space < 0 ? name : name.left(space);
        f.lastName = space < 0 ? QString() : name.mid(space + 1);
    }
    f.sex = cells.has("sex") ? sexOf(cells.text("sex")) : options.sex;
    f.dob = DateText::ofCell(cells.cell("dob"));
    f.joinDate =
        cells.has("joindate") ? DateText::ofCell(cells.cell("joindate")) : options.joinDate;
    f.classText = cells.text("class");
    f.fatherName = cells.text("fathername");
    f.fatherOccupation = cells.text("foccupation");
    f.fatherPhone = cells.text("fphone");
    f.motherName = cells.text("mothername");
    f.motherOccupation = cells.text("moccupation");
    f.motherPhone = cells.text("mphone");
    f.parentEmail = cells.text("email");
    f.permAddress = cells.text("address");
    f.permCity = cells.text("city");
    f.permState = cells.text("state");
    f.currAddress = cells.text("curraddress");
    f.currCity = cells.text("currcity");
    f.currState = cells.text("currstate");
    f.religion = cells.text("religion").toUpper();
    f.caste = cells.text("caste");
    f.nationality = cells.text("nationality");
    f.languages = cells.text("languages");
    f.livesWith = cells.text("liveswith").toUpper();
    f.guardianName = cells.text("guardian");
    f.house = cells.text("house");
    f.route = cells.text("route");
    f.pickupText = cells.text("pickup");
    f.dropText = cells.text("drop");
    return f;
}

// The admission's own checks, in the order its screen makes them.
void formChecks(Row& row)
{
    // add lists a message only once, so two checks refusing with the same text are reported once.
    // The sex and e-mail refusals below are appended directly.
    const auto add = [&row](const Check& c) {
        if (c && !row.refusals.contains(c->message))
            row.refusals << c->message;
    };
    add(Admissions::checkBirthDate(row.form.dob));
    add(Admissions::validate(row.form, row.form.session, false));
    if (!row.form.sex.isEmpty() && row.form.sex != u"FEMALE" && row.form.sex != u"MALE")
        row.refusals << QStringLiteral("Sex should be FEMALE or MALE, not %1.").arg(row.form.sex);
    // The outbox mails a parent at this address: one it cannot mail to is refused here.
    if (!row.form.parentEmail.trimmed().isEmpty() &&
        !Outbox::reachable(Outbox::Channel::Mail, row.form.parentEmail))
        row.refusals << QStringLiteral("The parent's e-mail %1 is not an e-mail address.")
                            .arg(row.form.parentEmail);
    // A partial entry is not refused. It is noted, and placeAndCharge tells Admissions::place
    // whether a row carries such a note.
    if (const Check partial = Admissions::completeness(row.form))
        row.note = QStringLiteral("A partial entry: %1").arg(partial->message);
}

// The class, route and stoppages the row names, as the school has them; the refusals when it
// has none of that name.
QStringList placeChecks(Row& row, const School& school)
{
    // The form is updated in place: classId and the stoppage numbers are filled in, and the route
    // takes the school's spelling. An empty class, route or stoppage text is left alone and never
    // refused here.
    QStringList refusals;
    Admissions::Form& f = row.form;
    if (!f.classText.isEmpty()) {
        f.classId = school.classes.value(upperKey(f.classText));
        // QHash::value gives 0 for a missing key, so 0 means the school has no class of that name.
        if (f.classId == 0)
            refusals << QStringLiteral("The school has no class-section %1.").arg(f.classText);
    }
    if (!f.route.isEmpty()) {
        const QString route = school.routes.value(upperKey(f.route));
        if (route.isEmpty())
            refusals << QStringLiteral("The school has no route %1.").arg(f.route);
        else
            f.route = route;
    }
    const auto stop = [&](const QString& name, int& number) {
        if (name.isEmpty())
            return;
        number = school.stoppages.value(upperKey(name));
        // Here too 0 means no such stoppage, and the refusal is added while the form keeps 0.
        if (number == 0)
            refusals << QStringLiteral("The school has no stoppage %1.").arg(name);
    };
    stop(f.pickupText, f.pickupPoint);
    stop(f.dropText, f.dropPoint);
    return refusals;
}

// Numbers and students the file gives twice or the school holds already.
void duplicateChecks(QList<Row>& rows, const School& school, const QString& session)
{
    // For session "2003-2004", "2003-2004/0007" passes. "2003-2004/0000" is refused because its
    // serial is below 1, and a number of another session is refused because of its prefix.
    static const QRegularExpression serialForm(QStringLiteral(R"(^\d{4}-\d{4}/(\d{4})$)"));
    QHash<QString, int> enrolLines;
    QHash<QString, int> studentLines;
    for (Row& row : rows) {
        if (!row.enrolNo.isEmpty()) {
            const auto m = serialForm.match(row.enrolNo);
            const QString key = upperKey(row.enrolNo);
            // Each enrolment number gets at most one refusal, checked in this order. Only a
            // number's first row is remembered, so a third copy in the file also names that first
            // row.
            if (!m.hasMatch() || !row.enrolNo.startsWith(session + u'/') ||
                m.captured(1).toInt() < 1)
                row.refusals << QStringLiteral("Enrolment No. %1 is not of the form %2/0001.")
                                    .arg(row.enrolNo, session);
            else if (school.enrolNos.contains(key))
                row.refusals
                    << QStringLiteral("Enrolment No. %1 is a student's already.").arg(row.enrolNo);
            else if (enrolLines.contains(key))
                row.refusals << QStringLiteral("Enrolment No. %1 is given on row %2 too.")
                                    .arg(row.enrolNo)
                                    .arg(enrolLines.value(key));
            else
                enrolLines.insert(key, row.line);
        }
        // Rows without a readable birth date or a first name skip the student duplicate check
        // altogether.
        const auto born = DateText::parseScreen(row.form.dob);
        if (!born || row.form.firstName.isEmpty())
            continue;
        const QString key =
            studentKey(row.form.firstName, row.form.lastName, row.form.fatherName, *born);
        if (school.students.contains(key))
            row.refusals << QStringLiteral("The school has this student already (%1): the same "
                                           "name, father and date of birth.")
                                .arg(school.students.value(key));
        else if (studentLines.contains(key))
            row.refusals << QStringLiteral("The same student (name, father and date of birth) is "
                                           "on row %1.")
                                .arg(studentLines.value(key));
        else
            studentLines.insert(key, row.line);
    }
}

// Used by admit. check instead runs placeChecks row by row while reading, and duplicateChecks once
// all rows are read.
void schoolChecks(QList<Row>& rows, const School& school, const QString& session)
{
    for (Row& row : rows)
        row.refusals << placeChecks(row, school);
    duplicateChecks(rows, school, session);
}

// The enrolment numbers of the rows: the given ones, and after the highest of those and the
// session's the serials that follow.
Result<QStringList> enrolNumbers(const QList<Row>& rows, const QString& session)
{
    // Numbering continues after both the session's next serial and the highest serial the file
    // gives. For example, if nextSerial is 12 and a row gives ".../0020", the rows without a
    // number get 21, 22 and so on.
    const auto stored = Admissions::nextSerial(session);
    if (!stored)
        return stored.refusal();
    qint64 next = *stored;
    for (const Row& row : rows)
        if (!row.enrolNo.isEmpty())
            next = std::max(next, row.enrolNo.right(4).toLongLong() + 1);
    QStringList numbers;
    for (const Row& row : rows) {
        if (!row.enrolNo.isEmpty()) {
            numbers << row.enrolNo;
            continue;
        }
        // One row that would pass 9999 refuses the whole import, including rows that give their
        // own number.
        if (next > SerialNumbers::Largest)
            return Refusal{QString(),
                           QStringLiteral("Enrolment numbers of the session %1 are used up (9999). "
                                          "No further student can be admitted in it.")
                               .arg(session),
                           QStringLiteral("Invalid Data"), Msg::Icon::Critical};
        numbers << SerialNumbers::compose(session, next++);
    }
    return numbers;
}

// Places every row in his class, then charges the dues batch by batch.
Check placeAndCharge(const QList<Row>& rows, const QStringList& numbers, const ImportSave::Run& run)
{
    // Progress runs from 0 to total-1 while placing, then from total upward, one step per dues
    // batch start.
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        if (!keepsGoingEveryFew(run.progress, i, run.steps))
            return ImportSave::stopped(kind());
        const Row& row = rows.at(i);
        if (auto failed = Admissions::place(row.form, numbers.at(i), !row.note.isEmpty()))
            return failed;
    }
    // Refreshed once, after every row is placed and before the first dues batch.
    if (auto failed =
            Db::refreshPlans({QStringLiteral("studentmaster"), QStringLiteral("studentdetail")}))
        return failed;
    for (int from = 0; from < total; from += DuesBatch) {
        if (!keepsGoing(run.progress, total + from, run.steps))
            return ImportSave::stopped(kind());
        if (auto failed = GenerateDuesForStudents(numbers.mid(from, DuesBatch)))
            return failed;
        // The next batch looks its students' dues up among those of the batches before.
        if (auto failed =
                Db::refreshPlans({QStringLiteral("duemast"), QStringLiteral("exemptedfeemast")}))
            return failed;
    }
    return std::nullopt;
}

} // namespace

// The keys here must match those formOf and check read through cells.text and cells.has. Each
// entry gives a key, the heading the template uses and other headings accepted for it.
const SheetImport::Kind& kind()
{
    // The template asks for the two names apart.
    static const SheetImport::Kind students{
        QStringLiteral("Import Students"),
        QStringLiteral("student"),
        QStringLiteral("StudentImport"),
        QStringLiteral("Students"),
        {
            {"enrolno", "Enrolment No.", {"Enrol No.", "Enrolment Number", "Admission No."}},
            {"name", "Name", {"Student", "Student Name", "Student's Name", "Full Name"}},
            {"fname", "First Name", {}},
            {"lname", "Last Name", {"Surname"}},
            {"sex", "Sex", {"Gender"}},
            {"dob", "Date of Birth", {"Birth Date", "DOB", "Born On"}},
            {"class", "Class", {"Class-Section", "Class Section"}},
            {"joindate",
             "Date of Admission",
             {"Admission Date", "Joined On", "Date of Joining", "Joining Date"}},
            {"fathername", "Father's Name", {"Father", "Father Name"}},
            {"foccupation", "Father's Occupation", {}},
            {"fphone", "Father's Phone", {"Phone", "Mobile", "Father's Mobile"}},
            {"mothername", "Mother's Name", {"Mother", "Mother Name"}},
            {"moccupation", "Mother's Occupation", {}},
            {"mphone", "Mother's Phone", {"Mother's Mobile"}},
            {"email", "E-mail", {"Email", "Parent's E-mail", "E-mail Address"}},
            {"address", "Address", {"Permanent Address"}},
            {"city", "City", {"Permanent City"}},
            {"state", "State", {"Permanent State"}},
            {"curraddress", "Current Address", {"Present Address"}},
            {"currcity", "Current City", {}},
            {"currstate", "Current State", {}},
            {"religion", "Religion", {}},
            {"caste", "Caste", {}},
            {"nationality", "Nationality", {}},
            {"languages", "Languages", {"Language"}},
            {"liveswith", "Lives With", {}},
            {"guardian", "Guardian's Name", {"Guardian"}},
            {"house", "House", {}},
            {"route", "Route", {}},
            {"pickup", "Pickup Point", {"Pickup"}},
            {"drop", "Drop Point", {"Drop"}},
        },
        {QStringLiteral("name")}};
    return students;
}

Result<QList<Row>> check(const Sheet& sheet, const Layout& layout, const Options& options,
                         const Progress& progress)
{
    QList<Row> rows;
    // A layout without a heading row gives an empty list, not a refusal.
    if (layout.headingRow < 0)
        return rows;
    const auto school = readSchool();
    if (!school)
        return school.refusal();
    const bool read = SheetImport::eachRow(sheet, layout, progress, [&](const Cells& cells, int r) {
        if (filledCells(sheet, r) < 2)
            return;
        Row row;
        // line is the one-based sheet row that the refusal messages name.
        row.line = r + 1;
        row.enrolNo = NormalizeEnrolNo(cells.text("enrolno"));
        row.form = formOf(cells, options);
        // placeChecks runs first so the form checks see the filled classId, route and stoppage
        // numbers. Its refusals are still appended after the form's own.
        const QStringList unknown = placeChecks(row, *school);
        formChecks(row);
        row.refusals << unknown;
        rows << row;
    });
    // Reading stopped through progress returns the stopped result, with no rows.
    if (!read)
        return ImportSave::stopped(kind());
    // Duplicates are checked only once every row is read, since a row is compared with the rows
    // before it.
    duplicateChecks(rows, *school, options.session);
    return rows;
}

Result<int> admit(const QList<Row>& rows, const Options& options, const QString& fileName,
                  const Progress& progress)
{
    const int total = int(rows.size());
    // Placing is the first half of the work, the dues the second.
    const ImportSave::Run run{.auditKind = AuditLog::Kind::StudentsImported,
                              .fileName = fileName,
                              .count = total,
                              .steps = 2 * total,
                              .progress = progress};
    return ImportSave::save(kind(), run, [&]() -> Check {
        // Another PC may have admitted some of them since the file was checked.
        const auto school = readSchool();
        if (!school)
            return school.refusal();
        // A copy is made with its refusals cleared, so only the fresh school checks fill it. The
        // earlier refusals, including the form checks, are still read from rows.
        QList<Row> again = rows;
        for (Row& row : again)
            row.refusals.clear();
        schoolChecks(again, *school, options.session);
        for (int i = 0; i < total; ++i) {
            // The first row in file order with any old or new refusal stops the whole import, and
            // only its first message is reported.
            const QStringList refusals = rows.at(i).refusals + again.at(i).refusals;
            if (!refusals.isEmpty())
                return ImportSave::rowRefused(kind(), rows.at(i).line, refusals.first());
        }
        // Numbers and placing use the fresh copy, so the class ids, routes and stoppage numbers
        // come from the school as read just now.
        const auto numbers = enrolNumbers(again, options.session);
        if (!numbers)
            return numbers.refusal();
        return placeAndCharge(again, *numbers, run);
    });
}

} // namespace StudentImport
