/*
 * Loads, checks and stores the school's details, the general administrative settings and the UPI
 * payee, and moves the financial year on. Each save validates first, normalising the caller's
 * struct in place (fee texts, trimmed UPI id and name). It then writes inside Db::save, so the
 * first failing statement is returned as the refusal. Refusals carry the object name of the box at
 * fault, such as TxtAppFee, for a screen to focus. generaladmn and libdtl are handled as single
 * settings rows: updates carry no where clause, and the load and save paths insert the row when
 * the table is empty.
 */
#include "masters/SchoolSettings.h"

#include "core/Amount.h"
#include "core/Db.h"
#include "core/Globals.h"

#include <QDate>
#include <QRegularExpression>

namespace SchoolSettings
{
namespace
{

const QString InvalidData = QStringLiteral("Invalid Data");
// What a payer's app shows of a name; longer ones are cut by some apps.
constexpr qsizetype LongestUpiName = 50;

// A null column reads as an empty string, which the screen takes as nothing stored.
QString shown(const Recordset& rs, const QString& column)
{
    return rs.isNull(column) ? QString() : rs.text(column);
}

// The fee boxes with their fields: whole rupees from 0 to 32767; an empty box is 0.
Result<QList<qint64>> fees(AdminSettings& s)
{
    const std::pair<QString*, QString> boxes[] = {
        {&s.applicationFee, QStringLiteral("TxtAppFee")},
        {&s.registrationFee, QStringLiteral("TxtRegFee")},
        {&s.lateFee, QStringLiteral("TxtTuitionLateFee")},
        {&s.convLateFee, QStringLiteral("TxtConvLateFee")},
        {&s.bounceCharges, QStringLiteral("TxtBounceCharge")}};
    // The boxes are checked in order, stopping at the first bad one, whose field the refusal
    // names. Each good box is rewritten with its number, so "" becomes "0". The returned list
    // keeps the same order, which saveAdminSettings indexes as v[0] to v[4].
    QList<qint64> values;
    for (const auto& [text, field] : boxes) {
        const auto fee =
            text->trimmed().isEmpty() ? std::optional<qint64>(0) : Amount::whole(*text);
        // A value that Amount::whole rejects, or one above LargestFee, is refused.
        if (!fee || *fee > LargestFee)
            return Refusal{field, QStringLiteral("Valid Fee is between 0 to 32767"), InvalidData,
                           Msg::Icon::Critical};
        *text = QString::number(*fee);
        values << *fee;
    }
    return values;
}

// The last fee date as stored: a real date, or empty for a box left blank.
Result<QString> lastFeeDate(const QString& typed)
{
    // A blank masked box reads "//". Removing the slashes and trimming leaves nothing, so an empty
    // string is stored.
    if (QString(typed).remove(u'/').trimmed().isEmpty())
        return QString();
    // Only the exact dd/MM/yyyy layout with a real calendar day passes; day 31 in a 30-day month
    // is refused.
    const QDate date = QDate::fromString(typed.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return Refusal{QStringLiteral("MskLastFeeDate"), QStringLiteral("Enter a valid date"),
                       InvalidData, Msg::Icon::Critical};
    // Writing the parsed date back gives the stored text one layout whatever spacing was typed.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The UPI id and its name, trimmed in place: a name is needed with an id, and neither may hold
// what would break the payment link's line.
Check checkUpi(AdminSettings& s)
{
    // simplified collapses inner runs of whitespace and line breaks: "Green  Valley\nSchool"
    // becomes "Green Valley School".
    s.upiId = s.upiId.trimmed();
    s.upiName = s.upiName.simplified();
    if (const auto problem = upiIdProblem(s.upiId))
        return Refusal{QStringLiteral("TxtUpiId"), *problem, InvalidData, Msg::Icon::Critical};
    if (!s.upiId.isEmpty() && s.upiName.isEmpty())
        return Refusal{QStringLiteral("TxtUpiName"),
                       QStringLiteral("Enter the name payers should see with the UPI id, as the "
                                      "bank shows it"),
                       QStringLiteral("Incomplete Data"), Msg::Icon::Critical};
    // The length limit applies after simplifying, so collapsed spaces don't count against it.
    if (s.upiName.size() > LongestUpiName)
        return Refusal{
            QStringLiteral("TxtUpiName"),
            QStringLiteral("The UPI name can not be longer than %1 characters").arg(LongestUpiName),
            InvalidData, Msg::Icon::Critical};
    return {};
}

} // namespace

// An empty id passes, meaning no UPI. Otherwise it needs 2 to 256 letters, digits, '.', '_' or
// '-', then '@', a letter, and 1 to 63 letters or digits. "school@sbi" passes, while "s@sbi" and
// "school@1bank" fail.
std::optional<QString> upiIdProblem(const QString& typed)
{
    // Static, so the pattern is compiled once and reused.
    static const QRegularExpression sound(
        QStringLiteral("^[A-Za-z0-9._-]{2,256}@[A-Za-z][A-Za-z0-9]{1,63}$"));
    const QString id = typed.trimmed();
    if (id.isEmpty() || sound.match(id).hasMatch())
        return std::nullopt;
    return QStringLiteral("Enter the UPI id as the bank gave it, such as school@sbi: letters, "
                          "digits, '.', '-' or '_', then '@' and the bank's name");
}

Result<std::optional<UpiPayee>> upiPayee()
{
    // A missing row and a blank id both give no payee.
    const auto rs = Db::read(QStringLiteral("select upiid, upiname from generaladmn"));
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty() || rs->text(QStringLiteral("upiid")).trimmed().isEmpty())
        return std::optional<UpiPayee>();
    return std::optional<UpiPayee>(UpiPayee{rs->text(QStringLiteral("upiid")).trimmed(),
                                            rs->text(QStringLiteral("upiname")).trimmed()});
}

Result<std::optional<SchoolDetails>> loadSchoolDetails()
{
    // Only the current row of libdtl is read; no row gives an empty optional.
    const auto rs = Db::read(QStringLiteral(
        "select libname, add1, add2, City, State, phone, contactperson, logopath from libdtl"));
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty())
        return std::optional<SchoolDetails>();
    return std::optional<SchoolDetails>(SchoolDetails{
        rs->text(QStringLiteral("libname")), rs->text(QStringLiteral("add1")),
        rs->text(QStringLiteral("add2")), rs->text(QStringLiteral("City")),
        rs->text(QStringLiteral("State")), rs->text(QStringLiteral("phone")),
        rs->text(QStringLiteral("contactperson")), rs->text(QStringLiteral("logopath"))});
}

Check checkSchoolDetails(const SchoolDetails& d)
{
    const std::tuple<const QString*, const char*, const char*> required[] = {
        {&d.name, "TxtName", "Enter School Name"},
        {&d.add1, "TxtAdd1", "Enter Address Line 1"},
        {&d.city, "TxtCity", "Enter city"},
        {&d.state, "TxtState", "Enter State"}};
    for (const auto& [text, field, message] : required) {
        if (text->trimmed().isEmpty())
            return Refusal{QString::fromLatin1(field), QString::fromLatin1(message),
                           QStringLiteral("Incomplete Data"), Msg::Icon::Critical};
    }
    return {};
}

Check saveSchoolDetails(const SchoolDetails& d)
{
    if (Check missing = checkSchoolDetails(d))
        return missing;
    return Db::save([&]() -> Check {
        // The row count inside the save decides between updating the existing row and inserting
        // the first one.
        const auto rows = Db::number(QStringLiteral("select count(*) from libdtl"));
        if (!rows)
            return rows.refusal();
        const QString sql =
            *rows > 0 ? QStringLiteral("update libdtl set libname='?',add1='?',add2='?',city='?',"
                                       "state='?',phone='?',contactperson='?',logopath='?'")
                      : QStringLiteral("insert into libdtl (libname,add1,add2,city,state,phone,"
                                       "contactperson,logopath) values "
                                       "('?','?','?','?','?','?','?','?')");
        return Db::exec(
            sql, {d.name, d.add1, d.add2, d.city, d.state, d.phone, d.contactPerson, d.logoPath});
    });
}

// Makes sure a settings row exists before reading it. The count is repeated inside Db::save, so a
// row that appeared meanwhile is not inserted twice. A new row takes the session and year passed
// in, and the table is read again afterwards.
Result<AdminSettings> loadAdminSettings(const QString& sessionInUse, int yearInUse)
{
    auto rs = Db::read(QStringLiteral("select * from generaladmn"));
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty()) {
        const Check failed = Db::save([&]() -> Check {
            const auto rows = Db::number(QStringLiteral("select count(*) from generaladmn"));
            if (!rows)
                return rows.refusal();
            if (*rows > 0)
                return {};
            return Db::exec(QStringLiteral("insert into generaladmn (session, Financialyear) "
                                           "values ('?', ?)"),
                            {sessionInUse, yearInUse});
        });
        if (failed)
            return *failed;
        rs = Db::read(QStringLiteral("select * from generaladmn"));
        if (!rs)
            return rs.refusal();
    }
    return AdminSettings{
        shown(*rs, QStringLiteral("applicationfee")), shown(*rs, QStringLiteral("registrationfee")),
        shown(*rs, QStringLiteral("latefee")),        shown(*rs, QStringLiteral("convlatefee")),
        shown(*rs, QStringLiteral("bouncecharges")),  shown(*rs, QStringLiteral("session")),
        shown(*rs, QStringLiteral("lastfeedate")),    shown(*rs, QStringLiteral("upiid")),
        shown(*rs, QStringLiteral("upiname"))};
}

// Checks run in this order: fees, session present, session not before current, last fee date, UPI.
// Nothing is written until all pass. The session test is a plain QString comparison, character by
// character.
Check saveAdminSettings(AdminSettings& s, const QString& current)
{
    const auto value = fees(s);
    if (!value)
        return value.refusal();
    if (s.session.isEmpty())
        return Refusal{QStringLiteral("TxtSession"), QStringLiteral("Not a valid session"),
                       InvalidData, Msg::Icon::Critical};
    if (s.session < current)
        return Refusal{QStringLiteral("TxtSession"),
                       QStringLiteral("Can't change to previous session"), InvalidData,
                       Msg::Icon::Critical};
    const auto lastDate = lastFeeDate(s.lastFeeDate);
    if (!lastDate)
        return lastDate.refusal();
    if (const Check refused = checkUpi(s))
        return refused;
    const QList<qint64>& v = *value;
    // Open screens read the new session when they hear of the change, after the commit.
    const QString before = globals().CurrentSession;
    const Check failed = Db::save([&]() -> Check {
        Check failed;
        // Keeping the session writes all five fees. A new session writes three and leaves latefee
        // and convlatefee as stored.
        if (s.session == current) {
            failed = Db::exec(
                QStringLiteral("update generaladmn set applicationfee = ?, registrationfee = ?, "
                               "latefee = ?, convlatefee = ?, bouncecharges = ?, session = '?', "
                               "lastfeedate = '?'"),
                {v[0], v[1], v[2], v[3], v[4], s.session, *lastDate});
        } else {
            // A new session: dues start again from the first installment; late fees stay.
            failed = Db::exec(
                QStringLiteral("update generaladmn set duegenerateqtr = 1, applicationfee = ?, "
                               "registrationfee = ?, bouncecharges = ?, session = '?', "
                               "lastfeedate = '?'"),
                {v[0], v[1], v[4], s.session, *lastDate});
        }
        // The UPI columns are written in a second statement, and only after the first succeeded.
        if (!failed)
            failed = Db::exec(QStringLiteral("update generaladmn set upiid = '?', upiname = '?'"),
                              {s.upiId, s.upiName});
        if (!failed)
            globals().CurrentSession = s.session;
        return failed;
    });
    if (failed)
        globals().CurrentSession = before;
    return failed;
}

// Resets the due quarter and the four receipt counters to 0 and moves the year on by one. A null
// year with yearInUse Y becomes Y + 1. Zero-fee dues are then deleted, and the stored year is read
// back, all in one Db::save.
Result<int> changeFinancialYear(int yearInUse)
{
    QVariant year;
    const Check failed = Db::save([&]() -> Check {
        // A row without a year counts from the year in use.
        if (Check failed = Db::exec(
                QStringLiteral("update generaladmn set duegenerateqtr = 0, lastapprecptno = 0, "
                               "lastadmrecptno = 0, lastuniformrecptno = 0, laststatrecptno = 0, "
                               "Financialyear = coalesce(Financialyear, ?) + 1"),
                {yearInUse}))
            return failed;
        if (Check failed = Db::exec(QStringLiteral("delete from dues where duefee = 0")))
            return failed;
        const auto stored = Db::value(QStringLiteral("select Financialyear from generaladmn"));
        if (!stored)
            return stored.refusal();
        year = *stored;
        return {};
    });
    if (failed)
        return *failed;
    // If the column still reads null, yearInUse is returned unchanged.
    return year.isNull() ? yearInUse : year.toInt();
}

} // namespace SchoolSettings
