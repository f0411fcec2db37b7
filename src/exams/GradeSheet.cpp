/*
 * Builds one term's grade sheet for a class-section from the test and marks tables. build checks
 * the choices, then reads the subjects, which fix the column order, then the students with their
 * marks placed in those columns. It refuses a class without students or without any counted test,
 * and otherwise totals, ranks and gathers statistics. readSubjects must run before readStudents,
 * because each student's marks list is sized and indexed by the subjects already read.
 * subjectPercentages works on a finished Sheet, for one student.
 */
#include "exams/GradeSheet.h"

#include "core/Amount.h"
#include "core/Db.h"
#include "core/DbRows.h"

#include <algorithm>
#include <cmath>

namespace GradeSheet
{

namespace
{

Refusal incomplete(const QString& field, const QString& message)
{
    return {field, message, QStringLiteral("Incomplete Information"), Msg::Icon::Critical};
}

Check readSubjects(Sheet& sheet, const QString& session, const QString& term, int classid)
{
    // When a subject has several tests in the term, the largest maximum is taken; a subject with
    // none keeps maxMarks empty.
    auto subjects = Db::rows(
        QStringLiteral("select st.uniqueid, s.subname || coalesce(st.subtype, ''), "
                       "(select max(t.maxmarks) from test t where t.term = ? and t.classid = "
                       "cs.classid and t.session = ? and t.subjectid = st.uniqueid), "
                       "(select min(t.include) from test t where t.term = ? and t.classid = "
                       "cs.classid and t.session = ? and t.subjectid = st.uniqueid) "
                       "from classsubjects cs inner join subjtype st on st.uniqueid = cs.subid "
                       "inner join subjects s on s.subid = st.subid where cs.classid = ? "
                       "order by st.uniqueid"),
        {term, session, term, session, classid}, [](const Recordset& r) {
            Subject s{r.value(0).toInt(), r.value(1).toString(), std::nullopt, true};
            if (!r.value(2).isNull())
                s.maxMarks = r.value(2).toInt();
            // A subject counts unless the smallest include value among its tests is exactly N, so
            // one N test among Y tests greys it. A subject with no test reads empty text and stays
            // counted.
            s.counted = r.value(3).toString() != QStringLiteral("N");
            return s;
        });
    if (!subjects)
        return subjects.refusal();
    sheet.subjects << *subjects;
    return {};
}

Check readStudents(Sheet& sheet, const QString& session, const QString& term, int classid)
{
    const auto students =
        Db::records(QStringLiteral("select sm.enrolno, sm.fname, sm.lname from studentmaster "
                                   "sm inner join studentdetail sd on sd.enrolno = sm.enrolno "
                                   "where sd.classid = ? and sd.session = ? "
                                   "order by sm.fname, sm.lname, sm.enrolno"),
                    {classid, session});
    if (!students)
        return students.refusal();
    for (const QVariantList& r : *students) {
        // Numbers run from 1 in the query's first-name order, and every student starts with one
        // empty mark per subject.
        sheet.students << Student{int(sheet.students.size() + 1),
                                  r.value(0).toString(),
                                  (r.value(1).toString() + u' ' + r.value(2).toString()).trimmed(),
                                  QStringList(sheet.subjects.size()),
                                  0,
                                  0,
                                  0};
    }
    const auto marks =
        Db::records(QStringLiteral("select t.subjectid, m.enrolno, m.marks, m.present from "
                                   "marks m inner join test t on t.testid = m.testid "
                                   "where t.term = ? and t.classid = ? and t.session = ?"),
                    {term, classid, session});
    if (!marks)
        return marks.refusal();
    for (const QVariantList& mark : *marks) {
        const int key = mark.value(0).toInt();
        const auto subject = std::find_if(sheet.subjects.cbegin(), sheet.subjects.cend(),
                                          [key](const Subject& s) { return s.key == key; });
        const QString enrolno = mark.value(1).toString();
        // Enrolment numbers match regardless of case. A mark whose subject type is not on the
        // sheet is ignored, and a later mark row for the same subject replaces an earlier one.
        for (Student& st : sheet.students) {
            if (subject == sheet.subjects.cend() ||
                st.enrolno.compare(enrolno, Qt::CaseInsensitive) != 0)
                continue;
            // A present value of N, in any case, shows ABS in place of the marks.
            const bool absent =
                mark.value(3).toString().compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0;
            st.marks[subject - sheet.subjects.cbegin()] =
                absent ? QStringLiteral("ABS") : mark.value(2).toString();
        }
    }
    return {};
}

void totalAndRank(Sheet& sheet)
{
    // Only counted subjects with a test add to the maximum: subjects of 100 and 80 counted plus
    // one of 50 greyed give 180.
    for (const Subject& s : sheet.subjects) {
        if (s.counted)
            sheet.maximumTotal += s.maxMarks.value_or(0);
    }
    for (Student& st : sheet.students) {
        for (qsizetype i = 0; i < sheet.subjects.size(); ++i) {
            if (sheet.subjects[i].counted)
                st.total += Amount::leading(st.marks[i]);
        }
        if (sheet.maximumTotal > 0)
            st.percentage =
                Amount::roundHalfEven(double(st.total) / double(sheet.maximumTotal) * 100.0, 2);
    }
    QList<Student*> order;
    for (Student& st : sheet.students)
        order << &st;
    // Sorts by total, highest first. stable_sort keeps equal totals in first-name order and every
    // student gets a distinct rank, so totals 90, 80, 80 rank 1, 2, 3.
    std::stable_sort(order.begin(), order.end(),
                     [](const Student* a, const Student* b) { return a->total > b->total; });
    for (qsizetype i = 0; i < order.size(); ++i)
        order[i]->rank = int(i + 1);
}

Statistic statistic(const QList<qint64>& values)
{
    Statistic s;
    // Empty input leaves all three values at 0.
    if (values.isEmpty())
        return s;
    s.highest = *std::max_element(values.begin(), values.end());
    s.lowest = *std::min_element(values.begin(), values.end());
    qint64 sum = 0;
    for (const qint64 v : values)
        sum += v;
    // For example, totals 10 and 15 average 12.50.
    s.average = Amount::roundHalfEven(double(sum) / double(values.size()), 2);
    return s;
}

} // namespace

Result<Sheet> build(const QString& session, const QString& term, int classid)
{
    if (session.trimmed().isEmpty())
        return incomplete(QStringLiteral("cmbsession"), QStringLiteral("Select Session"));
    if (term.trimmed().isEmpty())
        return incomplete(QStringLiteral("cmbterm"), QStringLiteral("Select Term"));
    if (classid == 0)
        return incomplete(QStringLiteral("cmbclass"), QStringLiteral("Select Class"));
    Sheet sheet;
    if (const auto why = readSubjects(sheet, session, term, classid))
        return *why;
    if (const auto why = readStudents(sheet, session, term, classid))
        return *why;
    // Students are checked before counted subjects, so an empty class is the one reported.
    if (sheet.students.isEmpty())
        return Refusal{QStringLiteral("cmbclass"),
                       QStringLiteral("Student Not Found For This Class"),
                       QStringLiteral("Student not found"), Msg::Icon::Critical};
    const bool counted = std::any_of(sheet.subjects.cbegin(), sheet.subjects.cend(),
                                     [](const Subject& s) { return s.counted && s.maxMarks; });
    if (!counted)
        return Refusal{QStringLiteral("cmbterm"),
                       QStringLiteral("No test of %1 for this class is included in the final "
                                      "credit. Tick \"Include in Final Credit\" for its tests in "
                                      "the Test Announcement.")
                           .arg(term),
                       QStringLiteral("Nothing Included"), Msg::Icon::Information};
    totalAndRank(sheet);
    QList<qint64> totals;
    for (const Student& st : sheet.students)
        totals << st.total;
    sheet.totals = statistic(totals);
    for (qsizetype i = 0; i < sheet.subjects.size(); ++i) {
        QList<qint64> marks;
        for (const Student& st : sheet.students)
            marks << Amount::leading(st.marks[i]);
        sheet.perSubject << statistic(marks);
    }
    return sheet;
}

QList<double> subjectPercentages(const Sheet& sheet, int student)
{
    QList<double> values;
    for (qsizetype i = 0; i < sheet.subjects.size(); ++i) {
        const int max = sheet.subjects[i].maxMarks.value_or(0);
        // value() gives an empty Student for an index out of range and an empty mark for a missing
        // subject, so both give 0 instead of failing; these percentages are not rounded.
        const qint64 marks = Amount::leading(sheet.students.value(student).marks.value(i));
        values << (max == 0 ? 0.0 : double(marks) / double(max) * 100.0);
    }
    return values;
}

} // namespace GradeSheet
