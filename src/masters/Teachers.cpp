/*
 * Keeps the register of teachers: it lists them and reads one back, and it supplies the form's
 * fixed choices, the name and date checks, and the unique identification built from the initials.
 * It also stores a teacher, either as a new row or as an update keyed by uniqueid. Every write
 * runs inside Db::save. A new teacher takes his uniqueid and teacherid inside that same save, so
 * they are read and used in one step.
 */
#include "masters/Teachers.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/RowWriter.h"

namespace Teachers
{

Result<QList<Listed>> list()
{
    // Ordered by name and then uniqueid, so two teachers of the same name keep a stable order.
    return Db::rows(
        QStringLiteral("select teachername, uniqueid, teacherid from teachers order by 1, 2"), {},
        [](const Recordset& r) {
            return Listed{r.value("teacherid").toInt(), r.text("uniqueid"), r.text("teachername")};
        });
}

Result<Recordset> record(int teacherId)
{
    return Db::read(
        QStringLiteral("select payscale,monthinc,yearretire,uniqueid,teachername,shortname,"
                       "designation,dom,gender,address,city,state,phone,email,doj,bloodgroup,dob,"
                       "maritalstatus,fathername,mothername,qualification,religion,mothertongue,"
                       "husbandname,photopath from teachers where teacherid = ?"),
        {teacherId});
}

const QStringList& states()
{
    // Built once on its first call and returned by reference. The reference stays valid for the
    // rest of the program, so callers may hold it.
    static const QStringList all{"Andaman and Nicobar Islands",
                                 "Andhra Pradesh",
                                 "Arunachal Pradesh",
                                 "Assam",
                                 "Bihar",
                                 "Chandigarh",
                                 "Chhattisgarh",
                                 "Dadra and Nagar Haveli and Daman and Diu",
                                 "Delhi",
                                 "Goa",
                                 "Gujarat",
                                 "Haryana",
                                 "Himachal Pradesh",
                                 "Jammu and Kashmir",
                                 "Jharkhand",
                                 "Karnataka",
                                 "Kerala",
                                 "Ladakh",
                                 "Lakshadweep",
                                 "Madhya Pradesh",
                                 "Maharashtra",
                                 "Manipur",
                                 "Meghalaya",
                                 "Mizoram",
                                 "Nagaland",
                                 "Odisha",
                                 "Puducherry",
                                 "Punjab",
                                 "Rajasthan",
                                 "Sikkim",
                                 "Tamil Nadu",
                                 "Telangana",
                                 "Tripura",
                                 "Uttar Pradesh",
                                 "Uttarakhand",
                                 "West Bengal"};
    return all;
}

const QStringList& bloodGroups()
{
    static const QStringList all{"A+", "A-", "B+", "B-", "AB+", "AB-", "O+", "O-"};
    return all;
}

QString initials(const QString& name)
{
    QString letters;
    // SkipEmptyParts drops the empty pieces left by leading, trailing or doubled blanks, so
    // word.at(0) always has a letter to take. A blank name gives an empty string.
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts))
        letters += word.at(0);
    return letters;
}

Result<QString> nextUniqueId(const QString& name)
{
    // The "-" ends the prefix, so "RK-" is matched on its own and never counts the serials of
    // "RKS-".
    const QString prefix = initials(name) + u'-';
    // Compares, ignoring case, only the first prefix.size() characters of each uniqueid, then
    // takes the largest number among their last two characters.
    const auto last = Db::number(
        QStringLiteral(
            "select max(cast(substr(uniqueid, length(uniqueid) - 1) as integer)) from teachers "
            "where upper(substr(uniqueid, 1, ?)) = upper(?)"),
        {prefix.size(), prefix});
    if (!last)
        return last.refusal();
    // Pads the serial to two digits: when RKS-03 is the largest stored, last is 3 and the result
    // is RKS-04.
    return prefix + QStringLiteral("%1").arg(*last + 1, 2, 10, QChar(u'0'));
}

QString nameKeyText(const QString& current, const QString& typed)
{
    // A capital at the start or after a blank: with "Ram " typed so far, 'k' gives "K"; with "Ram
    // K", 'U' gives "u".
    if (current.isEmpty() || current.back() == u' ')
        return typed.toUpper();
    return typed.toLower();
}

std::optional<QString> checkDates(const QDate& dob, const QDate& doj, bool married,
                                  const std::optional<QDate>& dom, const QDate& today)
{
    // Compares years only. The year of birth must be no more than 100 and no fewer than 5 years
    // before today's year, limits included. The checks run in a set order and the first that fails
    // is given: birth, then join, then marriage.
    if (dob.year() < today.year() - 100 || dob.year() > today.year() - 5)
        return QStringLiteral("Teacher must have been born to teach in this school");
    if (doj > today)
        return QStringLiteral("Date of Join should not be more than current Date");
    if (married && dom) {
        // A marriage on the day of birth is refused too, since equal dates fail "<=".
        if (*dom <= dob)
            return QStringLiteral("Date of marriage can not be less than date of birth");
        if (*dom > today)
            return QStringLiteral("Date of marriage can not be more than current date");
    }
    return std::nullopt;
}

bool isPictureFile(const QString& path)
{
    // The suffix test ignores case, so ".JPG" passes; ".jpeg" and ".png" do not.
    return path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
}

Check checkPhotoAllowed(const QString& name)
{
    // A name of blanks alone counts as none. The refusal names no field.
    if (name.trimmed().isEmpty())
        return Refusal{{},
                       QStringLiteral("Enter Teacher Name First"),
                       QStringLiteral("Incomplete Data"),
                       Msg::Icon::Information};
    return {};
}

Check checkPicture(const QString& path)
{
    if (isPictureFile(path))
        return {};
    return Refusal{{},
                   QStringLiteral("Provide Bitmap File"),
                   QStringLiteral("Invalid File Format"),
                   Msg::Icon::Critical};
}

Check validate(const Teacher& t, const QDate& today)
{
    // Checked before the dates, and it names txtTeacherName as the field so the form can point the
    // user there.
    if (t.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("txtTeacherName"), QStringLiteral("Enter Teacher Name"),
                       QStringLiteral("Incomplete Data"), Msg::Icon::Information};
    // A marriage date is kept only for the married.
    if (const auto wrong = checkDates(t.dob, t.doj, t.dom.has_value(), t.dom, today))
        return Refusal{{}, *wrong, QStringLiteral("Invalid Data"), Msg::Icon::Critical};
    return {};
}

namespace
{

QString dateText(const std::optional<QDate>& date)
{
    // Gives an empty text for a date that is absent or invalid, so an unmarried teacher stores no
    // dom.
    return date && date->isValid() ? DateText::toScreen(*date) : QString();
}

// Every column the screen keeps, by name.
RowWriter columns(const Teacher& t)
{
    // Leaves out uniqueid, teacherid and stillworking, so an update never changes them; only
    // insert adds them.
    RowWriter row;
    row.text("Teachername", t.name)
        .text("shortname", t.shortName)
        .text("designation", t.designation)
        .date("dom", dateText(t.dom))
        .text("gender", t.gender)
        .text("address", t.address)
        .text("city", t.city)
        .text("state", t.state)
        .text("phone", t.phone)
        .text("email", t.email)
        .date("doj", dateText(t.doj))
        .text("bloodgroup", t.bloodGroup)
        .date("dob", dateText(t.dob))
        .text("maritalstatus", t.maritalStatus)
        .text("fathername", t.fatherName)
        .text("mothername", t.motherName)
        .text("mothertongue", t.motherTongue)
        .text("qualification", t.qualification)
        .text("religion", t.religion)
        .text("photopath", t.photoPath)
        .text("husbandname", t.husbandName)
        .text("payscale", t.payScale)
        .text("monthinc", t.monthInc)
        .text("yearretire", t.yearRetire);
    return row;
}

// The new teacher's numbers are read inside the save, so two PCs never give the same.
Result<QString> insert(const Teacher& t)
{
    // Uses the trimmed name, so leading blanks cannot change the initials.
    const auto uniqueId = nextUniqueId(t.name.trimmed());
    if (!uniqueId)
        return uniqueId;
    const auto teacherId = Db::nextId(QStringLiteral("teachers"), QStringLiteral("teacherid"));
    if (!teacherId)
        return teacherId.refusal();
    RowWriter row = columns(t);
    row.text("uniqueid", *uniqueId)
        .number("teacherid", *teacherId)
        .text("stillworking", QStringLiteral("Y"));
    // The row is written only after both numbers are read. A failure in either returns before
    // anything is inserted.
    if (const Check failed = row.insert(QStringLiteral("teachers")))
        return *failed;
    return uniqueId;
}

} // namespace

Result<QString> save(Teacher t, bool isNew)
{
    // An update keeps the teacher's own uniqueid. Only a successful insert replaces it with the
    // new one.
    QString stored = t.uniqueId;
    const Check failed = Db::save([&]() -> Check {
        if (!isNew)
            return columns(t).update(QStringLiteral("teachers"), QStringLiteral("uniqueid = '?'"),
                                     {t.uniqueId});
        const auto inserted = insert(t);
        if (inserted)
            stored = *inserted;
        return inserted.check();
    });
    if (failed)
        return *failed;
    return stored;
}

Check remove(const QString& uniqueId)
{
    // Deletes by uniqueid alone; teacherid is not consulted.
    return Db::save([&] {
        return Db::exec(QStringLiteral("delete from teachers where uniqueid = '?'"), {uniqueId});
    });
}

} // namespace Teachers
