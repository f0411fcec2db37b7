/*
 * Issues, lists, cancels and prints transfer certificates. history builds one HistoryRow per
 * session in studentdetail, and fillRow completes each with class text, last exam date,
 * attendance, class strength, rank and subjects. issue, in one transaction, checks that the
 * student is enrolled, inserts the tc row with its first print counted, copies his particulars and
 * history into tc and tcsession through keepParticulars, and marks him not enrolled. cancel
 * reverses the tc, tcsession and enrolment changes. countCopy counts each print and keeps the
 * particulars of certificates that lack them, and prepare points the report at one certificate.
 */
#include "students/TransferCertificate.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/Globals.h"
#include "reportengine/CryRep.h"
#include "reportengine/FormulaText.h"

#include <algorithm>

namespace TransferCertificate
{
namespace
{

// trim drops the joining space when either part is null, so a missing last name gives the first
// name alone.
const QString StudentName =
    QStringLiteral("trim(coalesce(sm.fname, '') || ' ' || coalesce(sm.lname, ''))");

Result<QString> classText(int classid)
{
    const auto rs = Db::read(
        QStringLiteral("select class, section from classsection where classid = ?"), {classid});
    if (!rs)
        return rs.refusal();
    // A class id with no class-section row gives an empty text, which keepParticulars later treats
    // as a session to leave out.
    if (rs->eof())
        return QString();
    return rs->value(0).toString() + u'-' + rs->value(1).toString();
}

Result<std::optional<QDate>> passDate(const QString& session)
{
    // The pass date is the latest date2 among the session's exams. A session with no exams gives a
    // null, which reads as no date.
    const auto v =
        Db::value(QStringLiteral("select max(date2) from exammaster where session = ?"), {session});
    if (!v)
        return v.refusal();
    return DateText::fromStored(*v);
}

// Meetings and the absence weight: each record's code charge, and one more for a leave.
Check attendance(const QString& enrolno, HistoryRow& row)
{
    // Records with alias '*' are not counted. Worked: records P, A and L, where codelist charges P
    // 0, A 1 and L 0, give meetings 3 and weight 0 + 1 + (0 + 1) = 2. An alias missing from
    // codelist weighs 0.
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
    // present is meetings minus the weight, 3 - 2 = 1 in that example. It is fractional whenever a
    // charge is.
    row.present = double(row.meetings) - (rs->eof() ? 0.0 : rs->value(1).toDouble());
    return {};
}

Result<QString> subjects(int classid)
{
    const auto names = Db::rows(
        QStringLiteral("select s.subname, sj.subtype from classsubjects cs inner join subjtype "
                       "sj on cs.subid = sj.uniqueid inner join subjects s on sj.subid = s.subid "
                       "where cs.classid = ? order by s.subname, sj.subtype"),
        {classid}, [](const Recordset& r) {
            // Name and subject type joined by a space and trimmed, so an empty type leaves the
            // name alone.
            return (r.value(0).toString() + u' ' + r.value(1).toString()).trimmed();
        });
    if (!names)
        return names.refusal();
    // Names are joined with ", "; a class with no subjects gives an empty text.
    return names->join(QStringLiteral(", "));
}

Check fillRow(const QString& enrolno, HistoryRow& row)
{
    // Each step fills one part of the row. The first failing read stops the fill and is returned.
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
    // Strength counts every studentdetail row of that class and session.
    const auto strength = Db::number(
        QStringLiteral("select count(*) from studentdetail where session = ? and classid = ?"),
        {row.session, row.classid});
    if (!strength)
        return strength.check();
    row.strength = *strength;
    // rank gives 0 when he has no detail row in that class and session.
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

// The particulars and history the certificate of the student certifies on its date, kept with
// it so that every copy prints them as they were that day.
Check keepParticulars(const QString& enrolno, const QDate& date, const QList<HistoryRow>& rows)
{
    // Eight columns are read by position into v: join date, father's name, date of birth, father's
    // occupation, first school, class left, religion and permanent address.
    const auto rs =
        Db::read(QStringLiteral("select sm.joindate, sm.fathername, sm.dob, sm.foccupation, "
                                "sm.schoolname1, sm.classleft1, sm.religion, sm.permaddress1 from "
                                "studentmaster sm where sm.enrolno = ?"),
                 {enrolno});
    if (!rs)
        return rs.check();
    // A deleted student's certificate keeps what it has.
    QVariantList v(8, QVariant(QString()));
    // With no student row, v keeps its empty texts and the certificate keeps what it already
    // holds.
    if (!rs->eof()) {
        for (int i = 0; i < 8; ++i)
            v[i] = rs->value(i);
    }
    // Age is reckoned on the certificate date, not today. With no readable date of birth, both age
    // columns are stored as null.
    const auto born = DateText::fromStored(v[2]);
    const Age age = born ? ageOn(*born, date) : Age{};
    const auto dateOrEmpty = [](const QVariant& value) {
        const auto d = DateText::fromStored(value);
        return d ? QVariant(*d) : QVariant(QString());
    };
    // Updates the tc row already inserted for him, so callers must insert that row first. kept = Y
    // records that the particulars are now held, which countCopy checks.
    if (auto failed = Db::exec(
            QStringLiteral("update tc set joindate = #?#, fathername = '?', dob = #?#, ageyears = "
                           "?, agemonths = ?, foccupation = '?', schoolname1 = '?', classleft1 = "
                           "'?', religion = '?', permaddress1 = '?', kept = 'Y' where enrolno = "
                           "'?'"),
            {dateOrEmpty(v[0]), v[1], dateOrEmpty(v[2]), born ? QVariant(age.years) : QVariant(),
             born ? QVariant(age.months) : QVariant(), v[3], v[4], v[5], v[6], v[7], enrolno}))
        return failed;
    // Old history rows are deleted before the new ones are written, so a second keep replaces the
    // history instead of doubling it.
    if (auto failed =
            Db::exec(QStringLiteral("delete from tcsession where enrolno = '?'"), {enrolno}))
        return failed;
    for (const HistoryRow& r : rows) {
        // Sessions whose class-section no longer exists are left out of the kept history.
        if (r.classText.isEmpty())
            continue;
        if (auto failed = Db::exec(
                QStringLiteral("insert into tcsession (enrolno, session, class, passdate, "
                               "meetings, present, strength, rank, subjects) values ('?', '?', "
                               "'?', #?#, ?, ?, ?, ?, '?')"),
                {enrolno, r.session, r.classText,
                 r.passDate ? QVariant(*r.passDate) : QVariant(QString()), r.meetings, r.present,
                 r.strength, r.rank, r.subjects}))
            return failed;
    }
    return {};
}

} // namespace

Result<QList<HistoryRow>> history(const QString& enrolno)
{
    // One row per session in which he has a class, oldest session first.
    auto rows = Db::rows(QStringLiteral("select session, classid from studentdetail where "
                                        "enrolno = ? order by session"),
                         {enrolno}, [](const Recordset& r) {
                             HistoryRow row;
                             row.session = r.value(0).toString();
                             row.classid = r.value(1).toInt();
                             return row;
                         });
    if (!rows)
        return rows.refusal();
    // Any failing fill refuses the whole history.
    for (HistoryRow& row : *rows) {
        if (auto failed = fillRow(enrolno, row))
            return *failed;
    }
    return rows;
}

Result<qint64> grandTotal(const QString& enrolno, const QString& session, int classid)
{
    // The three slots of CountedMarks become bind placeholders, bound as enrolment number, class
    // id and session, in that order.
    return Db::number(
        CountedMarks.arg(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")),
        {enrolno, classid, session});
}

Result<int> rank(int classid, const QString& enrolno, const QString& session)
{
    // Here the slots become columns of the outer row, so every student's total comes from the one
    // query. Ties break by enrolment number, so equal totals get different ranks: A1 410, B2 410,
    // C3 380 rank 1, 2 and 3. Detail rows without a master row are not ranked.
    const auto ranked = Db::texts(
        QStringLiteral("select sd.enrolno, (%1) as total from studentdetail sd inner join "
                       "studentmaster sm on sm.enrolno = sd.enrolno where sd.classid = ? and "
                       "sd.session = ? order by total desc, sd.enrolno")
            .arg(CountedMarks.arg(QStringLiteral("sd.enrolno"), QStringLiteral("sd.classid"),
                                  QStringLiteral("sd.session"))),
        {classid, session});
    if (!ranked)
        return ranked.refusal();
    // 1-based; 0 when the student is not in the class that session.
    const auto found = std::find_if(ranked->cbegin(), ranked->cend(), [&](const QString& e) {
        return e.compare(enrolno, Qt::CaseInsensitive) == 0;
    });
    return found == ranked->cend() ? 0 : int(found - ranked->cbegin()) + 1;
}

Age ageOn(const QDate& born, const QDate& on)
{
    // An invalid date, or a day before the birth, gives the default Age.
    if (!born.isValid() || !on.isValid() || on < born)
        return {};
    // Completed months: a birthday on the 31st is reached on the last day of a shorter month.
    int months = (on.year() - born.year()) * 12 + on.month() - born.month();
    // Worked: born 15/03/2010 and on 14/03/2020 gives 120 months, but 15/03/2020 falls after that
    // day, so 119, which is 9 years 11 months. Born 31/01/2010 and on 29/02/2020 gives 121 months;
    // the addition clamps to 29/02/2020, which is reached, so 10 years 1 month.
    if (born.addMonths(months) > on)
        --months;
    return {months / 12, months % 12};
}

Result<Student> enrolledStudent(const QString& enrolno)
{
    // Only an enrolled student whose class-section still exists qualifies. Anyone else gets the
    // refusal aimed at the enrolment combo.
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
    return Db::texts(
        QStringLiteral("select enrolno from studentmaster where enrolled = 'Y' order by enrolno"));
}

Result<QList<Certificate>> certificates()
{
    // Newest certificate first, then by enrolment number.
    return Db::rows(QStringLiteral("select tcdate, enrolno, name, class2, reason, "
                                   "remarks from tc order by tcdate desc, enrolno"),
                    {}, [](const Recordset& r) {
                        return Certificate{DateText::fromStored(r.value(0)),
                                           r.value(1).toString(),
                                           r.value(2).toString(),
                                           r.value(3).toString(),
                                           r.value(4).toString(),
                                           r.value(5).toString()};
                    });
}

Check issue(const Issue& form, const QDate& today)
{
    // An invalid date, or one after today, is refused before any transaction opens.
    if (!form.date.isValid() || form.date > today)
        return Refusal{QStringLiteral("DtpTcDt"),
                       QStringLiteral("Date Should be Less Then Current Date"), QString(),
                       Msg::Icon::None};
    return Db::save([&]() -> Check {
        const auto student = enrolledStudent(form.enrolno);
        if (!student)
            return student.check();
        // The history is read before the tc row exists. keepParticulars then updates that new row.
        const auto rows = history(form.enrolno);
        if (!rows)
            return rows.check();
        // The copy printed on issuing is the first.
        if (auto failed = Db::exec(QStringLiteral("insert into tc (tcdate, enrolno, name, class2, "
                                                  "reason, remarks, prints) values (#?#, '?', '?', "
                                                  "'?', '?', '?', 1)"),
                                   {form.date, form.enrolno, student->name, student->classText,
                                    form.reason, form.remarks}))
            return failed;
        if (auto failed = keepParticulars(form.enrolno, form.date, *rows))
            return failed;
        // Last, he stops being enrolled, which also removes him from enrolledNumbers.
        return Db::exec(
            QStringLiteral("update studentmaster set enrolled = 'N' where enrolno = '?'"),
            {form.enrolno});
    });
}

Check cancel(const QString& enrolno)
{
    return Db::save([&]() -> Check {
        // Both the certificate and its kept history are deleted, then he is enrolled again. The
        // first failing delete stops the transaction and is returned.
        for (const char* table : {"tc", "tcsession"}) {
            if (auto failed = Db::exec(
                    QStringLiteral("delete from %1 where enrolno = '?'").arg(QLatin1String(table)),
                    {enrolno}))
                return failed;
        }
        return Db::exec(
            QStringLiteral("update studentmaster set enrolled = 'Y' where enrolno = '?'"),
            {enrolno});
    });
}

Result<qint64> duesOwed(const QString& enrolno)
{
    // Sum of his due totals; 0 when there are none.
    return Db::number(
        QStringLiteral("select coalesce(sum(total), 0) from duemast where enrolno = ?"), {enrolno});
}

Result<bool> countCopy(const QString& enrolno)
{
    // An empty selection is refused before any transaction opens.
    if (enrolno.isEmpty())
        return Refusal{{},
                       QStringLiteral("Select the certificate to print in the list"),
                       QStringLiteral("TC Print"),
                       Msg::Icon::Information};
    qint64 printed = 0;
    const Check failed = Db::save([&]() -> Check {
        const auto rs = Db::read(QStringLiteral("select tcdate, kept, coalesce(prints, 0) from tc "
                                                "where enrolno = ?"),
                                 {enrolno});
        if (!rs)
            return rs.refusal();
        if (rs->eof())
            return Refusal{
                QStringLiteral("lvwTc"),
                QStringLiteral("The certificate of %1 is no longer in force.").arg(enrolno),
                QStringLiteral("TC Print"), Msg::Icon::Information};
        // The count is read before this print is added. 0 means this is the first copy, and since
        // issue sets prints to 1, every copy printed after issuing finds at least 1.
        printed = rs->value(2).toLongLong();
        if (rs->value(1).toString().compare(u"Y", Qt::CaseInsensitive) != 0) {
            // Issued before certificates kept what they certified: from the records, once.
            const auto rows = history(enrolno);
            if (!rows)
                return rows.refusal();
            // A tc date that cannot be read falls back to today when reckoning his age.
            const QDate date = DateText::fromStored(rs->value(0)).value_or(QDate::currentDate());
            if (auto failed = keepParticulars(enrolno, date, *rows))
                return failed;
        }
        return Db::exec(
            QStringLiteral("update tc set prints = coalesce(prints, 0) + 1 where enrolno = '?'"),
            {enrolno});
    });
    if (failed)
        return *failed;
    // True when at least one copy was counted before this one.
    return printed > 0;
}

void prepare(CryRep& rep, const QString& folder, const QString& enrolno, bool duplicate)
{
    // Limits the report to this student's certificate row.
    rep.setSelectionFormula(FormulaText::equals(QStringLiteral("{tc.enrolno}"), enrolno));
    rep.setFormula(0, QStringLiteral("Schname"), globals().SchoolName.toUpper());
    rep.setFormula(1, QStringLiteral("Cityname"), globals().SchoolCity.toUpper());
    // Formula 2 prints DUPLICATE when duplicate is set and stays blank otherwise.
    rep.setFormula(2, QStringLiteral("Copy"), duplicate ? QStringLiteral("DUPLICATE") : QString());
    // The folder is joined directly to the file name, so it must end with a separator.
    rep.setReportFileName(folder + QStringLiteral("tcform.rpt"));
    rep.setWindowTitle(QStringLiteral("T.C. Form"));
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setDestination(CryRep::Destination::Preview);
}

} // namespace TransferCertificate
