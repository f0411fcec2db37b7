#include "masters/SchoolSettings.h"

#include "core/Globals.h"
#include "core/screens/ScreenData.h"

#include <QRegularExpression>
#include <cmath>

namespace SchoolSettings
{

std::optional<SchoolDetails> loadSchoolDetails()
{
    const Recordset rs = GetRecords(QStringLiteral(
        "select libname, add1, add2, City, State, phone, contactperson, logopath from libdtl"));
    if (rs.isEmpty())
        return std::nullopt;
    return SchoolDetails{
        rs.text(QStringLiteral("libname")),       rs.text(QStringLiteral("add1")),
        rs.text(QStringLiteral("add2")),          rs.text(QStringLiteral("City")),
        rs.text(QStringLiteral("State")),         rs.text(QStringLiteral("phone")),
        rs.text(QStringLiteral("contactperson")), rs.text(QStringLiteral("logopath"))};
}

std::optional<Missing> checkSchoolDetails(const SchoolDetails& d)
{
    const std::pair<const QString*, Missing> required[] = {
        {&d.name, {SchoolField::Name, QStringLiteral("Enter School Name")}},
        {&d.add1, {SchoolField::Add1, QStringLiteral("Enter Address Line 1")}},
        {&d.city, {SchoolField::City, QStringLiteral("Enter city")}},
        {&d.state, {SchoolField::State, QStringLiteral("Enter State")}}};
    for (const auto& [text, missing] : required) {
        if (text->trimmed().isEmpty())
            return missing;
    }
    return std::nullopt;
}

bool saveSchoolDetails(const SchoolDetails& d)
{
    const bool exists = GetValue(QStringLiteral("select count(*) from libdtl")).toInt() > 0;
    const QString sql =
        exists ? QStringLiteral("update libdtl set libname='?',add1='?',add2='?',city='?',"
                                "state='?',phone='?',contactperson='?',logopath='?'")
               : QStringLiteral("insert into libdtl (libname,add1,add2,city,state,phone,"
                                "contactperson,logopath) values ('?','?','?','?','?','?','?','?')");
    return ExecuteSql(
        sql, {d.name, d.add1, d.add2, d.city, d.state, d.phone, d.contactPerson, d.logoPath});
}

double leadingNumber(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)))"));
    const QRegularExpressionMatch m = leading.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

namespace
{

QVariant asNumber(double value)
{
    if (std::floor(value) == value)
        return QVariant(qint64(value));
    return QVariant(value);
}

QString shown(const Recordset& rs, const QString& column)
{
    return rs.isNull(column) ? QString() : rs.text(column);
}

} // namespace

AdminSettings loadAdminSettings()
{
    Recordset rs = GetRecords(QStringLiteral("select * from generaladmn"));
    if (rs.isEmpty() && rs.isOpen()) {
        ExecuteSql(QStringLiteral("insert into generaladmn default values"));
        rs = GetRecords(QStringLiteral("select * from generaladmn"));
    }
    AdminSettings s;
    if (rs.isEmpty())
        return s;
    s.applicationFee = shown(rs, QStringLiteral("applicationfee"));
    s.registrationFee = shown(rs, QStringLiteral("registrationfee"));
    s.lateFee = shown(rs, QStringLiteral("latefee"));
    s.convLateFee = shown(rs, QStringLiteral("convlatefee"));
    s.bounceCharges = shown(rs, QStringLiteral("bouncecharges"));
    s.session = shown(rs, QStringLiteral("session"));
    s.lastFeeDate = shown(rs, QStringLiteral("lastfeedate"));
    return s;
}

std::optional<Refusal> saveAdminSettings(AdminSettings& s)
{
    const std::pair<QString*, AdminField> fees[] = {
        {&s.applicationFee, AdminField::ApplicationFee},
        {&s.registrationFee, AdminField::RegistrationFee},
        {&s.lateFee, AdminField::LateFee},
        {&s.convLateFee, AdminField::ConvLateFee},
        {&s.bounceCharges, AdminField::BounceCharges}};
    double value[5] = {};
    for (int i = 0; i < 5; ++i) {
        value[i] = leadingNumber(*fees[i].first);
        *fees[i].first = numberText(value[i]);
    }
    for (int i = 0; i < 5; ++i) {
        if (value[i] < 0 || value[i] > LargestFee)
            return Refusal{fees[i].second, QStringLiteral("Valid Fee is between 0 to 32767")};
    }
    if (s.session.isEmpty())
        return Refusal{AdminField::Session, QStringLiteral("Not a valid session")};
    const QString current = globals().CurrentSession;
    if (s.session < current)
        return Refusal{AdminField::Session, QStringLiteral("Can't change to previous session")};

    // A mask with nothing typed is stored as no date.
    const QString lastDate =
        QString(s.lastFeeDate).remove(u'/').trimmed().isEmpty() ? QString() : s.lastFeeDate;
    bool saved = false;
    if (s.session == current) {
        saved = ExecuteSql(
            QStringLiteral("update generaladmn set applicationfee = ?, registrationfee = ?, "
                           "latefee = ?, convlatefee = ?, bouncecharges = ?, session = '?', "
                           "lastfeedate = '?'"),
            {asNumber(value[0]), asNumber(value[1]), asNumber(value[2]), asNumber(value[3]),
             asNumber(value[4]), s.session, lastDate});
    } else {
        // A new session: dues start again from the first installment; late fees stay.
        saved = ExecuteSql(
            QStringLiteral("update generaladmn set duegenerateqtr = 1, applicationfee = ?, "
                           "registrationfee = ?, bouncecharges = ?, session = '?', "
                           "lastfeedate = '?'"),
            {asNumber(value[0]), asNumber(value[1]), asNumber(value[4]), s.session, lastDate});
    }
    if (saved)
        globals().CurrentSession = s.session;
    return std::nullopt;
}

bool changeFinancialYear()
{
    Transaction tx;
    // A row without a year counts from the year in use.
    if (!ExecuteSql(QStringLiteral("update generaladmn set duegenerateqtr = 0, lastapprecptno = 0, "
                                   "lastadmrecptno = 0, lastuniformrecptno = 0, "
                                   "laststatrecptno = 0, "
                                   "Financialyear = coalesce(Financialyear, ?) + 1"),
                    {globals().FinancialYear}) ||
        !ExecuteSql(QStringLiteral("delete from dues where duefee = 0")) || !tx.commit())
        return false;
    const QVariant year = GetValue(QStringLiteral("select Financialyear from generaladmn"));
    if (!year.isNull())
        globals().FinancialYear = year.toInt();
    return true;
}

} // namespace SchoolSettings
