/*
 * Checks and stores teachers read from a spreadsheet. check reads the school's teachers once into
 * a map keyed by name and date of birth, and turns each sheet row into a Row holding a
 * Teachers::Teacher and its refusals. It then marks teachers repeated in the file or already in
 * the school. Inside one ImportSave::save, store reads the school again, redoes the duplicate
 * checks on a copy and revalidates every teacher against today. Only then does it save them in
 * order, stopping at the first refusal. store expects the rows check gave and the same today.
 */
#include "masters/TeacherImport.h"

#include "core/AuditLog.h"
#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/ImportSave.h"

#include <QHash>

namespace TeacherImport
{
namespace
{

using SheetImport::Cells;

// The name as the form takes it typed: a capital at the start of each word.
QString formName(const QString& typed)
{
    QString name;
    // The text is simplified first. Each letter goes through Teachers::nameKeyText with the name
    // built so far, and other characters are kept as they are.
    for (const QChar c : typed.simplified())
        name += c.isLetter() ? Teachers::nameKeyText(name, QString(c)) : QString(c);
    return name;
}

// The entry of the list that the text names, spelt as the list spells it; empty for none.
QString listed(const QStringList& list, const QString& text)
{
    // Compared without case and given back in the list's spelling, so "married" yields "Married".
    for (const QString& entry : list)
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

QString teacherKey(const QString& name, const QDate& dob)
{
    // The name is collapsed and capitalised and the date put in ISO form, so Asha Rao born 2 May
    // 1990 keys as "ASHA RAO|1990-05-02".
    return name.simplified().toUpper() + u'|' + dob.toString(Qt::ISODate);
}

// The teachers the school has, by name and date of birth, to their identification.
Result<QHash<QString, QString>> readSchool()
{
    struct Stored {
        QString uniqueId, name;
        QVariant dob;
    };
    const auto teachers =
        Db::rows(QStringLiteral("select uniqueid, teachername, dob from teachers"), {},
                 [](const Recordset& r) {
                     return Stored{r.value(0).toString(), r.value(1).toString(), r.value(2)};
                 });
    if (!teachers)
        return teachers.refusal();
    QHash<QString, QString> school;
    // A teacher whose stored date of birth does not read as a date is left out, so no row can
    // match it. Two teachers of the same key keep the later one's id.
    for (const Stored& t : *teachers)
        if (const auto born = DateText::fromStored(t.dob))
            school.insert(teacherKey(t.name, *born), t.uniqueId);
    return school;
}

// A date of the row: nothing for a blank cell; a refusal when the cell holds no date.
std::optional<QDate> dateOf(const Cells& cells, const char* key, const QString& heading,
                            QStringList& refusals)
{
    // A blank cell is no refusal here; rowOf refuses missing required dates itself.
    if (!cells.has(key))
        return std::nullopt;
    const QString text = DateText::ofCell(cells.cell(key));
    const auto date = DateText::parseScreen(text);
    if (!date)
        refusals << QStringLiteral("%1 %2 is no date (dd/mm/yyyy).").arg(heading, text);
    // A cell that fails to parse also gives nothing, with its refusal added, so callers tell the
    // two apart by the refusal list.
    return date;
}

// The choices of the form's lists, each refused when the list has no such entry.
void choices(const Cells& cells, Row& row)
{
    Teachers::Teacher& t = row.teacher;
    const QString gender = cells.text("gender").toUpper();
    // F, M, Female or Male are taken in any case. Anything else, a blank included, leaves the
    // gender empty and refused.
    t.gender = gender == u"F" || gender == u"FEMALE" ? QStringLiteral("Female")
               : gender == u"M" || gender == u"MALE" ? QStringLiteral("Male")
                                                     : QString();
    if (t.gender.isEmpty())
        row.refusals << QStringLiteral("Gender should be Female or Male, not \"%1\".")
                            .arg(cells.text("gender"));
    const QString marital = cells.text("marital");
    // A blank status is taken from the Date of Marriage: a date given means Married, otherwise
    // Single. So only a typed status can be refused.
    if (marital.isEmpty())
        t.maritalStatus = cells.has("dom") ? QStringLiteral("Married") : QStringLiteral("Single");
    else
        t.maritalStatus = listed({QStringLiteral("Married"), QStringLiteral("Single")}, marital);
    if (t.maritalStatus.isEmpty())
        row.refusals
            << QStringLiteral("Marital Status should be Married or Single, not %1.").arg(marital);
    // A blank cell gives an empty choice without refusal. A typed entry the list lacks is refused
    // and left empty.
    const auto pick = [&](const char* key, const QStringList& list, const QString& heading) {
        const QString text = cells.text(key);
        const QString entry = listed(list, text.simplified());
        if (!text.isEmpty() && entry.isEmpty())
            row.refusals << QStringLiteral("%1 %2 is not one the form offers.").arg(heading, text);
        return entry;
    };
    t.state = pick("state", Teachers::states(), QStringLiteral("State"));
    t.bloodGroup = pick("bloodgroup", Teachers::bloodGroups(), QStringLiteral("Blood Group"));
}

Row rowOf(const Cells& cells, int line, const QDate& today)
{
    Row row;
    row.line = line;
    Teachers::Teacher& t = row.teacher;
    t.name = formName(cells.text("name"));
    t.shortName = cells.text("shortname");
    t.designation = cells.text("designation");
    t.address = cells.text("address");
    t.city = cells.text("city");
    t.phone = cells.text("phone");
    t.email = cells.text("email");
    t.fatherName = cells.text("father");
    t.motherName = cells.text("mother");
    t.husbandName = cells.text("husband");
    t.motherTongue = cells.text("mothertongue");
    t.qualification = cells.text("qualification");
    t.religion = cells.text("religion");
    t.payScale = cells.text("payscale");
    t.monthInc = cells.text("monthinc");
    t.yearRetire = cells.text("yearretire");
    choices(cells, row);
    // The dates' cell texts are kept whatever they hold, beside the parsed dates.
    row.dobText = DateText::ofCell(cells.cell("dob"));
    row.dojText = DateText::ofCell(cells.cell("doj"));
    // The form's date boxes are never blank: a row must give both dates.
    const auto dob = dateOf(cells, "dob", QStringLiteral("Date of Birth"), row.refusals);
    const auto doj = dateOf(cells, "doj", QStringLiteral("Date of Join"), row.refusals);
    t.dom = dateOf(cells, "dom", QStringLiteral("Date of Marriage"), row.refusals);
    if (!cells.has("dob"))
        row.refusals << QStringLiteral("Enter the Date of Birth.");
    if (!cells.has("doj"))
        row.refusals << QStringLiteral("Enter the Date of Join.");
    // A missing or unreadable date leaves an invalid QDate, which duplicateChecks then skips.
    t.dob = dob.value_or(QDate());
    t.doj = doj.value_or(QDate());
    const bool married = t.maritalStatus == u"Married";
    // A blank status with a Date of Marriage is already Married, so this refuses only a typed
    // Single.
    if (cells.has("dom") && !married)
        row.refusals << QStringLiteral("A Date of Marriage is kept only for the married.");
    if (!t.husbandName.isEmpty() && !(married && t.gender == u"Female"))
        row.refusals << QStringLiteral("A Husband's Name is kept only for a married woman.");
    // The form's validation runs only when both dates parsed, or when the name is empty. Its
    // message goes first.
    if (t.name.isEmpty() || (dob && doj))
        if (const Check refused = Teachers::validate(t, today))
            row.refusals.prepend(refused->message);
    return row;
}

// The same teacher twice in the file, or one the school has already.
void duplicateChecks(QList<Row>& rows, const QHash<QString, QString>& school)
{
    // The first line of each name and birth date. A later row is refused naming that line, and a
    // match in the school gives the teacher's identification.
    QHash<QString, int> lines;
    for (Row& row : rows) {
        const Teachers::Teacher& t = row.teacher;
        if (t.name.isEmpty() || !t.dob.isValid())
            continue;
        const QString key = teacherKey(t.name, t.dob);
        if (school.contains(key))
            row.refusals << QStringLiteral("The school has this teacher already (%1): the same "
                                           "name and date of birth.")
                                .arg(school.value(key));
        else if (lines.contains(key))
            row.refusals << QStringLiteral("The same teacher (name and date of birth) is on "
                                           "row %1.")
                                .arg(lines.value(key));
        else
            lines.insert(key, row.line);
    }
}

} // namespace

const SheetImport::Kind& kind()
{
    // Each entry pairs the key rowOf reads cells by with a heading and a list of further headings.
    static const SheetImport::Kind teachers{
        QStringLiteral("Import Teachers"),
        QStringLiteral("teacher"),
        QStringLiteral("TeacherImport"),
        QStringLiteral("Teachers"),
        {
            {"name", "Teacher Name", {"Name", "Teacher", "Teacher's Name"}},
            {"shortname", "Short Name", {}},
            {"designation", "Designation", {"Post"}},
            {"gender", "Gender", {"Sex"}},
            {"dob", "Date of Birth", {"Birth Date", "DOB", "Born On"}},
            {"doj", "Date of Join", {"Date of Joining", "Joining Date", "Joined On", "DOJ"}},
            {"address", "Address", {}},
            {"city", "City", {}},
            {"state", "State", {}},
            {"phone", "Phone No", {"Phone", "Phone Number", "Mobile"}},
            {"email", "E-Mail", {"Email Address"}},
            {"payscale", "Pay Scale", {}},
            {"monthinc", "Month of Increment", {}},
            {"yearretire", "Year of Retirement", {}},
            {"religion", "Religion", {}},
            {"bloodgroup", "Blood Group", {}},
            {"marital", "Marital Status", {}},
            {"father", "Father's Name", {"Father"}},
            {"mother", "Mother's Name", {"Mother"}},
            {"husband", "Husband's Name", {"Husband"}},
            {"dom", "Date of Marriage", {"Marriage Date"}},
            {"mothertongue", "Mother Tongue", {}},
            {"qualification", "Qualification", {"Qualifications"}},
        },
        {}};
    return teachers;
}

Result<QList<Row>> check(const Sheet& sheet, const SheetImport::Layout& layout, const QDate& today,
                         const SheetImport::Progress& progress)
{
    QList<Row> rows;
    // Without a heading row there is nothing to read: the list comes back empty and the school is
    // not read.
    if (layout.headingRow < 0)
        return rows;
    const auto school = readSchool();
    if (!school)
        return school.refusal();
    // Rows are numbered r + 1 so lines match the spreadsheet's own row numbers.
    const bool read = SheetImport::eachRow(sheet, layout, progress, [&](const Cells& cells, int r) {
        rows << rowOf(cells, r + 1, today);
    });
    // A read stopped through progress refuses the whole check rather than giving some rows.
    if (!read)
        return ImportSave::stopped(kind());
    duplicateChecks(rows, *school);
    return rows;
}

Result<int> store(const QList<Row>& rows, const QString& fileName, const QDate& today,
                  const SheetImport::Progress& progress)
{
    const int total = int(rows.size());
    const ImportSave::Run run{.auditKind = AuditLog::Kind::TeachersImported,
                              .fileName = fileName,
                              .count = total,
                              .progress = progress};
    return ImportSave::save(kind(), run, [&]() -> Check {
        // Another PC may have stored some of them since the file was checked.
        const auto school = readSchool();
        if (!school)
            return school.refusal();
        // A copy with its refusals cleared gets only the fresh duplicate checks against the school
        // as read now.
        QList<Row> again = rows;
        for (Row& row : again)
            row.refusals.clear();
        duplicateChecks(again, *school);
        for (int i = 0; i < total; ++i) {
            const Row& row = again.at(i);
            // check's refusals plus the fresh ones. The first is reported, else the validation
            // message.
            const QStringList refusals = rows.at(i).refusals + row.refusals;
            const Check invalid = Teachers::validate(row.teacher, today);
            if (!refusals.isEmpty() || invalid)
                return ImportSave::rowRefused(
                    kind(), row.line, refusals.isEmpty() ? invalid->message : refusals.first());
        }
        // Saving starts only after every row has passed, so a refused row stops the store before
        // any teacher is saved.
        for (int i = 0; i < total; ++i) {
            if (!SheetImport::keepsGoingEveryFew(progress, i, total))
                return ImportSave::stopped(kind());
            if (const auto saved = Teachers::save(again.at(i).teacher, true); !saved)
                return saved.refusal();
        }
        return std::nullopt;
    });
}

} // namespace TeacherImport
