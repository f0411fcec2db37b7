#include "masters/Teachers.h"

#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"

namespace Teachers
{

QString initials(const QString& name)
{
    QString letters;
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts))
        letters += word.at(0);
    return letters;
}

QString nextUniqueId(const QString& name)
{
    const QString prefix = initials(name) + u'-';
    const QVariant last = GetValue(
        QStringLiteral(
            "select max(cast(substr(uniqueid, length(uniqueid) - 1) as integer)) from teachers "
            "where upper(substr(uniqueid, 1, ?)) = upper(?)"),
        {prefix.size(), prefix});
    const int serial = last.isNull() ? 1 : last.toInt() + 1;
    return prefix + QStringLiteral("%1").arg(serial, 2, 10, QChar(u'0'));
}

QString nameKeyText(const QString& current, const QString& typed)
{
    if (current.isEmpty() || current.back() == u' ')
        return typed.toUpper();
    return typed.toLower();
}

std::optional<QString> checkDates(const QDate& dob, const QDate& doj, bool married,
                                  const std::optional<QDate>& dom, const QDate& today)
{
    if (dob.year() < today.year() - 100 || dob.year() > today.year() - 5)
        return QStringLiteral("Teacher must have been born to teach in this school");
    if (doj > today)
        return QStringLiteral("Date of Join should not be more than current Date");
    if (married && dom) {
        if (*dom <= dob)
            return QStringLiteral("Date of marriage can not be less than date of birth");
        if (*dom > today)
            return QStringLiteral("Date of marriage can not be more than current date");
    }
    return std::nullopt;
}

bool isPictureFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
}

bool save(Teacher t, bool isNew)
{
    const QVariant dom = t.dom ? QVariant(*t.dom) : QVariant();
    if (isNew) {
        if (t.uniqueId.isEmpty())
            t.uniqueId = nextUniqueId(t.name);
        return ExecuteSql(
            QStringLiteral(
                "insert into teachers(uniqueid,Teachername,shortname,designation,dom,gender,"
                "address,city,state,phone,email,doj,bloodgroup,dob,maritalstatus,fathername,"
                "mothername,mothertongue,qualification,religion,teacherid,stillworking,photopath,"
                "husbandname,payscale,monthinc,yearretire) values('?','?','?','?',#?#,'?','?','?',"
                "'?','?','?',#?#,'?',#?#,'?','?','?','?','?','?',?,'?','?','?','?','?','?')"),
            {t.uniqueId,
             t.name,
             t.shortName,
             t.designation,
             dom,
             t.gender,
             t.address,
             t.city,
             t.state,
             t.phone,
             t.email,
             t.doj,
             t.bloodGroup,
             t.dob,
             t.maritalStatus,
             t.fatherName,
             t.motherName,
             t.motherTongue,
             t.qualification,
             t.religion,
             NextId(QStringLiteral("teachers"), QStringLiteral("teacherid")),
             QStringLiteral("Y"),
             t.photoPath,
             t.husbandName,
             t.payScale,
             t.monthInc,
             t.yearRetire});
    }
    return ExecuteSql(
        QStringLiteral(
            "update teachers set Teachername='?',shortname='?',designation='?',dom=#?#,gender='?',"
            "address='?',city='?',state='?',phone='?',email='?',doj=#?#,bloodgroup='?',dob=#?#,"
            "maritalstatus='?',fathername='?',mothername='?',mothertongue='?',qualification='?',"
            "religion='?',photopath='?',husbandname='?',payscale='?',monthinc='?',yearretire='?' "
            "where uniqueid = '?'"),
        {t.name,     t.shortName,     t.designation, dom,          t.gender,       t.address,
         t.city,     t.state,         t.phone,       t.email,      t.doj,          t.bloodGroup,
         t.dob,      t.maritalStatus, t.fatherName,  t.motherName, t.motherTongue, t.qualification,
         t.religion, t.photoPath,     t.husbandName, t.payScale,   t.monthInc,     t.yearRetire,
         t.uniqueId});
}

bool remove(const QString& uniqueId, const QString& name)
{
    if (Msg::box(QStringLiteral("Do you want to delete information of ") + name,
                 QStringLiteral("Delete Confirmation"), Msg::Icon::Question,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return false;
    return ExecuteSql(QStringLiteral("delete from teachers where uniqueid = '?'"), {uniqueId});
}

} // namespace Teachers
