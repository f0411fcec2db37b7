#include "students/TransferCertificate.h"

#include "core/DataAccess.h"
#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Db.h"

namespace TransferCertificate
{
namespace
{

const QString StudentName =
    QStringLiteral("trim(coalesce(sm.fname, '') || ' ' || coalesce(sm.lname, ''))");

Result<QString> classText(int classid)
{
    const auto rs = Db::read(
        QStringLiteral("select class, section from classsection where classid = ?"), {classid});
    if (!rs)
        return rs.refusal();
    if (rs->eof())
        return QString();
    return rs->value(0).toString() + u'-' + rs->value(1).toString();
}

Result<std::optional<QDate>> passDate(const QString& session)
{
    const auto v =
        Db::value(QStringLiteral("select max(date2) from exammaster where session = ?"), {session});
    if (!v)
        return v.refusal();
    return DateText::fromStored(*v);
}

// Meetings and the absence weight: each record's code charge, and one more for a leave.
Check attendance(const QString& enrolno, HistoryRow& row)
{
    const auto rs = Db::read(
        QStringLiteral("select count(*), coalesce(sum(coalesce((select max(c.charge) from "
                       "codelist c where c.alias = d.alias), 0) + case when d.alias = 'L' then 1 "
                       "else 0 end), 0) from atndtl d inner join atnmast a on d.atnid = a.atnid "
                       "where d.enrolno = ? and d.alias <> '*' and a.classid = ? and a.session = "
                       "?"),
        {enrolno, row.classid, row.session});
    if (!rs)
        return rs.check();
    row.meetings = rs->eof() ? 0 : rs->value(0).toLongLong();
    row.present = double(row.meetings) - (rs->eof() ? 0.0 : rs->value(1).toDouble());
    return {};
}

Result<QString> subjects(int classid)
{
    const auto rs = Db::read(
        QStringLiteral("select s.subname, sj.subtype from classsubjects cs inner join subjtype "
                       "sj on cs.subid = sj.uniqueid inner join subjects s on sj.subid = s.subid "
                       "where cs.classid = ? order by s.subname, sj.subtype"),
        {classid});
    if (!rs)
        return rs.refusal();
    QStringList names;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        names << (r.value(0).toString() + u' ' + r.value(1).toString()).trimmed();
    return names.join(QStringLiteral(", "));
}

Check fillRow(const QString& enrolno, HistoryRow& row)
{
    const auto cls = classText(row.classid);
    if (!cls)
        return cls.check();
    row.classText = *cls;
    const auto passed = passDate(row.session);
    if (!passed)
        return passed.check();
    row.passDate = *passed;
    if (auto failed = attendance(enrolno, row))
        return failed;
    const auto strength = Db::number(
        QStringLiteral("select count(*) from studentdetail where session = ? and classid = ?"),
        {row.session, row.classid});
    if (!strength)
        return strength.check();
    row.strength = *strength;
    const auto position = rank(row.classid, enrolno, row.session);
    if (!position)
        return position.check();
    row.rank = *position;
    const auto taught = subjects(row.classid);
    if (!taught)
        return taught.check();
    row.subjects = *taught;
    return {};
}

// The marks that count towards a student's grand total of a class-section and session.
const QString CountedMarks = QStringLiteral(
    "select coalesce(sum(m.marks), 0) from marks m inner join test t on m.testid = t.testid "
    "where m.enrolno = %1 and t.classid = %2 and t.session = %3 and upper(t.include) = 'Y' and "
    "t.term in (select e.examname from exammaster e where e.include <> 0 and e.session = "
    "t.session)");

Check writeWorkTables(const QString& enrolno, const QDate& date, const QString& reason,
                      const QString& remarks, const QList<HistoryRow>& rows)
{
    for (const auto& sql :
         {QStringLiteral("delete from tcmaster"), QStringLiteral("delete from tcdetail")}) {
        if (auto failed = Db::exec(sql))
            return failed;
    }
    const auto rs = Db::read(
        QStringLiteral("select sm.joindate, sm.fathername, sm.dob, sm.foccupation, "
                       "sm.schoolname1, sm.classleft1, sm.religion, sm.permaddress1, %1 from "
                       "studentmaster sm where sm.enrolno = ?")
            .arg(StudentName),
        {enrolno});
    if (!rs)
        return rs.check();
    if (rs->eof())
        return Db::failure(QStringLiteral("The student %1 cannot be read.").arg(enrolno));
    const auto born = DateText::fromStored(rs->value(2));
    const Age age = born ? ageOn(*born, date) : Age{};
    const auto dateOrEmpty = [](const QVariant& v) {
        const auto d = DateText::fromStored(v);
        return d ? QVariant(*d) : QVariant(QString());
    };
    auto failed = Db::exec(
        QStringLiteral("insert into tcmaster (joindate, tcdate, reason, fathername, dob, "
                       "ageyears, agemonths, foccupation, schoolname1, classleft1, enrolno, "
                       "linkno, remarks, name, religion, permaddress1) values (#?#, #?#, '?', "
                       "'?', #?#, ?, ?, '?', '?', '?', '?', ?, '?', '?', '?', '?')"),
        {dateOrEmpty(rs->value(0)), date, reason, rs->value(1), dateOrEmpty(rs->value(2)),
         born ? QVariant(age.years) : QVariant(), born ? QVariant(age.months) : QVariant(),
         rs->value(3), rs->value(4), rs->value(5), enrolno, 1, remarks, rs->value(8), rs->value(6),
         rs->value(7)});
    if (failed)
        return failed;
    for (const HistoryRow& r : rows) {
        if (r.classText.isEmpty())
            continue;
        failed = Db::exec(
            QStringLiteral("insert into tcdetail (linkno, class, session, passdate, meetings, "
                           "present, strength, rank, subjects) values (?, '?', '?', #?#, ?, ?, "
                           "?, ?, '?')"),
            {1, r.classText, r.session, r.passDate ? QVariant(*r.passDate) : QVariant(QString()),
             r.meetings, r.present, r.strength, r.rank, r.subjects});
        if (failed)
            return failed;
    }
    return {};
}

} // namespace

Result<QList<HistoryRow>> history(const QString& enrolno)
{
    const auto rs = Db::read(QStringLiteral("select session, classid from studentdetail where "
                                            "enrolno = ? order by session"),
                             {enrolno});
    if (!rs)
        return rs.refusal();
    QList<HistoryRow> rows;
    for (Recordset r = *rs; !r.eof(); r.moveNext()) {
        HistoryRow row;
        row.session = r.value(0).toString();
        row.classid = r.value(1).toInt();
        if (auto failed = fillRow(enrolno, row))
            return *failed;
        rows << row;
    }
    return rows;
}

Result<qint64> grandTotal(const QString& enrolno, const QString& session, int classid)
{
    return Db::number(
        CountedMarks.arg(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")),
        {enrolno, classid, session});
}

Result<int> rank(int classid, const QString& enrolno, const QString& session)
{
    const auto rs = Db::read(
        QStringLiteral("select sd.enrolno, (%1) as total from studentdetail sd inner join "
                       "studentmaster sm on sm.enrolno = sd.enrolno where sd.classid = ? and "
                       "sd.session = ? order by total desc, sd.enrolno")
            .arg(CountedMarks.arg(QStringLiteral("sd.enrolno"), QStringLiteral("sd.classid"),
                                  QStringLiteral("sd.session"))),
        {classid, session});
    if (!rs)
        return rs.refusal();
    int position = 0;
    for (Recordset r = *rs; !r.eof(); r.moveNext()) {
        ++position;
        if (r.value(0).toString().compare(enrolno, Qt::CaseInsensitive) == 0)
            return position;
    }
    return 0;
}

Age ageOn(const QDate& born, const QDate& on)
{
    if (!born.isValid() || !on.isValid() || on < born)
        return {};
    // Completed months: a birthday on the 31st is reached on the last day of a shorter month.
    int months = (on.year() - born.year()) * 12 + on.month() - born.month();
    if (born.addMonths(months) > on)
        --months;
    return {months / 12, months % 12};
}

Result<Student> enrolledStudent(const QString& enrolno)
{
    const auto rs = Db::read(
        QStringLiteral("select %1, cs.class || '-' || cs.section from studentmaster sm inner join "
                       "classsection cs on sm.classid = cs.classid where sm.enrolno = ? and "
                       "sm.enrolled = 'Y'")
            .arg(StudentName),
        {enrolno});
    if (!rs)
        return rs.refusal();
    if (rs->eof())
        return Refusal{QStringLiteral("CmbEnrolno"), QStringLiteral("Not a valid Enrolment No."),
                       QStringLiteral("Invalid Data"), Msg::Icon::Critical};
    return Student{rs->value(0).toString(), rs->value(1).toString()};
}

Result<QStringList> enrolledNumbers()
{
    const auto rs = Db::read(
        QStringLiteral("select enrolno from studentmaster where enrolled = 'Y' order by enrolno"));
    if (!rs)
        return rs.refusal();
    QStringList numbers;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        numbers << r.value(0).toString();
    return numbers;
}

Result<QList<Certificate>> certificates()
{
    const auto rs = Db::read(QStringLiteral("select tcdate, enrolno, name, class2, reason, "
                                            "remarks from tc order by tcdate desc, enrolno"));
    if (!rs)
        return rs.refusal();
    QList<Certificate> list;
    for (Recordset r = *rs; !r.eof(); r.moveNext())
        list.append({DateText::fromStored(r.value(0)), r.value(1).toString(), r.value(2).toString(),
                     r.value(3).toString(), r.value(4).toString(), r.value(5).toString()});
    return list;
}

Check issue(const Issue& form, const QDate& today)
{
    if (!form.date.isValid() || form.date > today)
        return Refusal{QStringLiteral("DtpTcDt"),
                       QStringLiteral("Date Should be Less Then Current Date"), QString(),
                       Msg::Icon::None};
    Transaction tx;
    if (const Check failed = Db::begun(tx))
        return *failed;
    const auto student = enrolledStudent(form.enrolno);
    if (!student)
        return student.check();
    const auto rows = history(form.enrolno);
    if (!rows)
        return rows.check();
    if (auto failed = Db::exec(QStringLiteral("insert into tc (tcdate, enrolno, name, class2, "
                                              "reason, remarks) values (#?#, '?', '?', '?', "
                                              "'?', '?')"),
                               {form.date, form.enrolno, student->name, student->classText,
                                form.reason, form.remarks}))
        return failed;
    if (auto failed = writeWorkTables(form.enrolno, form.date, form.reason, form.remarks, *rows))
        return failed;
    if (auto failed =
            Db::exec(QStringLiteral("update studentmaster set enrolled = 'N' where enrolno = '?'"),
                     {form.enrolno}))
        return failed;
    if (auto failed = Db::commit(tx))
        return failed;
    DataEvents::announce({QStringLiteral("tc"), QStringLiteral("studentmaster"),
                          QStringLiteral("tcmaster"), QStringLiteral("tcdetail")});
    return {};
}

Check cancel(const QString& enrolno)
{
    Transaction tx;
    if (const Check failed = Db::begun(tx))
        return *failed;
    if (auto failed = Db::exec(QStringLiteral("delete from tc where enrolno = '?'"), {enrolno}))
        return failed;
    if (auto failed =
            Db::exec(QStringLiteral("update studentmaster set enrolled = 'Y' where enrolno = '?'"),
                     {enrolno}))
        return failed;
    if (auto failed = Db::commit(tx))
        return failed;
    DataEvents::announce({QStringLiteral("tc"), QStringLiteral("studentmaster")});
    return {};
}

} // namespace TransferCertificate
