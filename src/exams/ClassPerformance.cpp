/*
 * Ranks a class-section's students by the marks they obtained in the tests picked by session,
 * class, term and subject, and turns the ranked rows into the three whole-number bars of a chart.
 * scopeOf builds one SQL condition with its bind values. rank uses that condition twice: for the
 * summed maximum marks, and inside each student's subquery of obtained marks, so both sums cover
 * the same tests. chart reads only rows that rank produced.
 */
#include "exams/ClassPerformance.h"

#include "core/Db.h"
#include "core/DbRows.h"

#include <algorithm>
#include <cmath>

namespace ClassPerformance
{

namespace
{

// The tests the marks and the maximum marks are summed over: the session's tests of the term
// and subject chosen that count in the final credit. Both sums take the same tests, so full marks
// are 100%.
struct Scope {
    QString tests;
    QVariantList binds;
};

// The condition's placeholders follow the binds in order: class and session always, then term and
// subject only when chosen, so the text and the list must grow together.
Scope scopeOf(const QString& session, int classid, const QString& term, int subjectid)
{
    Scope s{QStringLiteral("t.classid = ? and t.session = ? and upper(t.include) = 'Y'"),
            {classid, session}};
    if (!term.isEmpty()) {
        s.tests += QStringLiteral(" and t.term = ?");
        s.binds << term;
    }
    if (subjectid != 0) {
        s.tests += QStringLiteral(" and t.subjectid = ?");
        s.binds << subjectid;
    }
    return s;
}

} // namespace

Result<QList<Row>> rank(const QString& session, int classid, const QString& term, int subjectid)
{
    // One sum over every test in scope, shared by all students; it is null when no test matches.
    const Scope scope = scopeOf(session, classid, term, subjectid);
    const auto maximum = Db::value(
        QStringLiteral("select sum(t.maxmarks) from test t where ") + scope.tests, scope.binds);
    if (!maximum)
        return maximum.refusal();
    QVariantList binds = scope.binds;
    // The scope's binds go first because its condition sits in the subquery, which comes before
    // the outer class and session placeholders in the text.
    binds << classid << session;
    auto read = Db::rows(
        QStringLiteral("select sm.enrolno, sm.fname, sm.lname, (select sum(m.marks) from marks m "
                       "inner join test t on t.testid = m.testid where m.enrolno = sm.enrolno "
                       "and ") +
            scope.tests +
            QStringLiteral(") as obtained from studentmaster sm inner join studentdetail sd on "
                           "sd.enrolno = sm.enrolno where sd.classid = ? and sd.session = ?"),
        binds, [&](const Recordset& rs) {
            Row r;
            r.enrolno = rs.text(QStringLiteral("enrolno"));
            r.name = (rs.text(QStringLiteral("fname")) + u' ' + rs.text(QStringLiteral("lname")))
                         .trimmed();
            const QVariant obtained = rs.value(QStringLiteral("obtained"));
            r.marks = obtained.isNull() ? 0 : obtained.toLongLong();
            // A student with no marks in scope gets maximum 0, and so percentage 0 and an empty
            // bar, rather than 0 out of the class maximum.
            r.maximum = obtained.isNull() || maximum->isNull() ? 0 : maximum->toLongLong();
            if (r.maximum != 0)
                r.percentage = std::round(double(r.marks) / double(r.maximum) * 10000.0) / 100.0;
            r.barEnd = int(std::clamp(std::floor(r.percentage), 0.0, 100.0));
            return r;
        });
    if (!read)
        return read.refusal();
    QList<Row> rows = *read;
    // Highest marks first; equal marks fall back to enrolment number so the order is repeatable.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.marks != b.marks ? a.marks > b.marks : a.enrolno < b.enrolno;
    });
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const bool tie = k > 0 && rows[k].marks == rows[k - 1].marks;
        // Competition ranking: marks 90, 80, 80, 70 get ranks 1, 2, 2, 4, because an untied row
        // takes its position k + 1.
        rows[k].rank = tie ? rows[k - 1].rank : int(k + 1);
    }
    return rows;
}

Chart chart(const QList<Row>& rows, int index)
{
    Chart c;
    double sum = 0;
    double best = 0;
    for (const Row& r : rows) {
        best = std::max(best, r.percentage);
        sum += r.percentage;
    }
    // Percentages are cut, not rounded: 66.67 becomes 66. An index outside the rows gives the
    // student's bar 0.
    c.best = int(best);
    c.average = rows.isEmpty() ? 0 : int(sum / double(rows.size()));
    c.you = index >= 0 && index < rows.size() ? int(rows[index].percentage) : 0;
    return c;
}

} // namespace ClassPerformance
