/*
 * Builds each student's session mark sheet for a class-section and writes the sheets to the
 * markmaster and markdetail work tables. load reads everything once into ClassData, counted
 * refuses data in which nothing would count, and ranks orders the students by grand total. compute
 * turns one student into a Sheet of columns and rows of cells (subject rows, a term total row,
 * signature rows) with percentage, grade, result and distinctions. printedRows flattens a sheet
 * into text rows under two heading lines, and writeWorkTables replaces the work tables' contents
 * with the given sheets. Every layout ends with total maximum, total obtained, remarks and
 * shortfall, and compute and resultStep find these four by that position.
 */
#include "exams/MarkSheet.h"

#include "core/Amount.h"
#include "core/Db.h"
#include "core/DbRows.h"

#include <algorithm>
#include <cmath>

namespace MarkSheet
{

namespace
{

const QString Absent = QStringLiteral("ABS");
const QString TermTotalRow = QStringLiteral("Term Total");
constexpr int WorkColumns = 40; // col0..col39 of markdetail

// Terms, enrolment numbers and flags are compared in this trimmed upper-case form, so 't1 ' and
// 'T1' match.
QString key(const QString& text)
{
    return text.trimmed().toUpper();
}

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

double percentOf(double obtained, double maximum)
{
    return maximum == 0 ? 0.0 : obtained / maximum * 100.0;
}

// The number a cell shows; "ABS" and other text count 0.
qint64 valueOf(const QString& text)
{
    return Amount::leading(text);
}

// Any text beginning with A, such as ABS, is taken as an absence.
bool startsAbsent(const QString& text)
{
    return text.startsWith(u'A', Qt::CaseInsensitive);
}

// Each term gets a Max column, then either one Marks column or one column per subject type
// followed by a Total. Terms T1 without types and T2 with types Oral and Written give 12 columns,
// with the total maximum at index 8.
QList<Column> layout(const ClassData& data)
{
    // A column holds its kind, two heading lines, term and subject type. Only term columns carry a
    // term, which subjectRow relies on to skip the others.
    QList<Column> cols = {{Kind::Key, {}, {}, {}, {}},
                          {Kind::Subject, QStringLiteral("SUBJECT"), QStringLiteral(" "), {}, {}}};
    for (const QString& term : data.terms) {
        cols << Column{Kind::Max, term, QStringLiteral("Max. Marks"), term, {}};
        const QStringList types = data.termTypes.value(key(term));
        if (types.isEmpty()) {
            cols << Column{Kind::Marks, term, QStringLiteral("Marks"), term, {}};
            continue;
        }
        for (const QString& type : types)
            cols << Column{Kind::Type, term, type, term, type};
        cols << Column{Kind::TermTotal, term, QStringLiteral("Total"), term, {}};
    }
    cols << Column{Kind::TotalMax, QStringLiteral("Total"), QStringLiteral("Max. Marks"), {}, {}}
         << Column{Kind::TotalObt, QStringLiteral("Total"), QStringLiteral("Marks Obt."), {}, {}}
         << Column{Kind::Remarks, QStringLiteral("Remarks"), {}, {}, {}}
         << Column{Kind::Shortfall, {}, {}, {}, {}};
    return cols;
}

// Marks in the tests: empty without any, the sum, or for a sum of 0 "ABS" when the first was
// missed.
QString obtained(const QList<const Test*>& tests, const QHash<int, Mark>& marks)
{
    qint64 sum = 0;
    const Mark* first = nullptr;
    for (const Test* t : tests) {
        const auto it = marks.constFind(t->testid);
        if (it == marks.constEnd())
            continue;
        if (!first)
            first = &*it;
        sum += it->marks;
    }
    if (!first)
        return {};
    // A first test missed with 0 and a second with 0 present give ABS; had the second scored 15,
    // the cell would show 15.
    if (sum == 0 && !first->present)
        return Absent;
    return QString::number(sum);
}

// Sums only tests whose subject type matches the column's, compared in key form. It is empty when
// the student has no mark in any of them and, unlike obtained, never shows ABS.
QString typeMarks(const QList<const Test*>& tests, const QString& type,
                  const QHash<int, Mark>& marks)
{
    qint64 sum = 0;
    bool any = false;
    for (const Test* t : tests) {
        const auto it = marks.constFind(t->testid);
        if (key(t->type) != key(type) || it == marks.constEnd())
            continue;
        any = true;
        sum += it->marks;
    }
    return any ? QString::number(sum) : QString();
}

QList<Cell> subjectRow(const ClassData& data, const QList<Column>& cols, const Subject& subject,
                       const QHash<int, Mark>& marks)
{
    // Cell 0 holds the subject key and cell 1 its name with a trailing space, to which
    // NotCountedMark is appended when the row is greyed.
    QList<Cell> row(cols.size());
    row[0].text = QString::number(subject.key);
    row[1].text = subject.name + u' ';
    qint64 totalMax = 0;
    qint64 totalObt = 0;
    bool grey = false;
    for (qsizetype c = 2; c < cols.size(); ++c) {
        const Column& col = cols[c];
        if (col.term.isEmpty())
            continue;
        QList<const Test*> tests;
        // Tests are matched by subject rather than subject type, so typed tests of a subject fall
        // under its single row.
        for (const Test& t : data.tests) {
            if (t.subid == subject.subid && key(t.term) == key(col.term))
                tests << &t;
        }
        // Whether the first test of the subject in that term is included decides the grey of every
        // cell of that term. Grey in any term greys the row's two totals.
        row[c].grey = !tests.isEmpty() && !tests.first()->include;
        grey = grey || row[c].grey;
        if (col.kind == Kind::Max) {
            qint64 max = 0;
            for (const Test* t : tests)
                max += t->maxMarks;
            // The term maximum adds up every test of the term, typed ones included; with no test
            // the cell stays empty.
            row[c].text = tests.isEmpty() ? QString() : QString::number(max);
        } else if (col.kind == Kind::Type) {
            row[c].text = typeMarks(tests, col.type, marks);
        } else {
            // Marks columns and term Total columns add to the total obtained. Type columns do not,
            // since their marks are already in the term Total.
            row[c].text = obtained(tests, marks);
            totalObt += valueOf(row[c].text);
        }
    }
    // A term missed does not count against the student: its maximum is left out.
    for (qsizetype c = 2; c < cols.size(); ++c) {
        if (cols[c].kind != Kind::Max)
            continue;
        // Each Max column pairs with the first Marks or Total column after it, and ABS there drops
        // that term's maximum. 40 of 100 in one term plus ABS in another term of 100 gives a total
        // maximum of 100, not 200. An empty cell still counts.
        for (qsizetype r = c + 1; r < cols.size(); ++r) {
            if (cols[r].kind == Kind::Marks || cols[r].kind == Kind::TermTotal) {
                if (!startsAbsent(row[r].text))
                    totalMax += valueOf(row[c].text);
                break;
            }
        }
    }
    // Gives the index of the first column of a kind; layout always adds TotalMax and TotalObt, so
    // both are found.
    const auto at = [&cols](Kind k) {
        return std::find_if(cols.begin(), cols.end(),
                            [k](const Column& c) { return c.kind == k; }) -
               cols.begin();
    };
    row[at(Kind::TotalMax)] = {QString::number(totalMax), grey};
    row[at(Kind::TotalObt)] = {QString::number(totalObt), grey};
    if (grey)
        row[1].text += NotCountedMark;
    return row;
}

// Tells whether a cell adds to the term total row. Non-maximum columns always do; a maximum does
// unless the next marks column after it starts with A.
bool countsAgainst(const QList<Column>& cols, const QList<Cell>& row, qsizetype c)
{
    if (cols[c].kind != Kind::Max && cols[c].kind != Kind::TotalMax)
        return true;
    for (qsizetype r = c + 1; r < cols.size(); ++r) {
        const Kind k = cols[r].kind;
        if (k == Kind::Marks || k == Kind::TermTotal || k == Kind::TotalObt)
            return !startsAbsent(row[r].text);
    }
    return true;
}

QList<Cell> termTotalRow(const QList<Column>& cols, const QList<QList<Cell>>& subjects)
{
    QList<Cell> total(cols.size());
    total[1].text = TermTotalRow;
    for (qsizetype c = 2; c < cols.size(); ++c) {
        // Remarks and shortfall stay empty on the total row; every other column, type columns
        // included, is summed.
        if (cols[c].kind == Kind::Remarks || cols[c].kind == Kind::Shortfall)
            continue;
        qint64 sum = 0;
        for (const QList<Cell>& row : subjects) {
            // Grey cells, and maxima of terms the student missed, are left out, matching how the
            // subject rows built their own totals.
            if (!row[c].grey && countsAgainst(cols, row, c))
                sum += valueOf(row[c].text);
        }
        total[c].text = QString::number(sum);
    }
    return total;
}

QString signedPercent(double v)
{
    // -0.5 gives -.50, because percentText drops the leading zero only from unsigned text.
    return v < 0 ? u'-' + percentText(-v) : percentText(v);
}

// A subject short of the pass percentage: its marks, its maximum, its unrounded percentage and its
// negative shortfall.
struct Failed {
    QString name;
    qint64 obtained = 0;
    qint64 maximum = 0;
    double percentage = 0;
    double shortfall = 0;
};

// With one failed subject, a shortfall of less than 5 points is Grace, below 25% is Fail, and
// otherwise a supplementary in it. With two, a combined percentage within 2 points of the pass
// mark is Grace; else either below 25% means Fail; else a supplementary in both. Three or more
// fail.
void decideResult(Sheet& sheet, const QList<Failed>& failed, double pass)
{
    sheet.supplementary.clear();
    if (failed.isEmpty()) {
        sheet.result = QStringLiteral("Pass");
    } else if (failed.size() == 1) {
        const Failed& f = failed.first();
        if (f.shortfall > -5)
            sheet.result = QStringLiteral("Grace");
        else if (f.percentage < 25)
            sheet.result = QStringLiteral("Fail");
        else {
            sheet.result = QStringLiteral("SUPPLIMENTRY");
            sheet.supplementary = f.name;
        }
    } else if (failed.size() == 2) {
        const qint64 obt = failed[0].obtained + failed[1].obtained;
        const qint64 max = failed[0].maximum + failed[1].maximum;
        // For example, with pass 33, marks of 30 of 100 and 31 of 100 make 61 of 200, 30.5%. The
        // 2.5 gap exceeds 2, so there is no grace.
        if (pass - percentOf(double(obt), double(max)) <= 2) {
            sheet.result = QStringLiteral("Grace");
            return;
        }
        for (const Failed& f : failed) {
            // A subject below 25% ends the loop as Fail and clears any name already added.
            if (f.percentage < 25) {
                sheet.result = QStringLiteral("Fail");
                sheet.supplementary.clear();
                return;
            }
            sheet.result = QStringLiteral("SUPPLIMENTRY");
            sheet.supplementary += QStringLiteral("   ") + f.name;
        }
    } else {
        sheet.result = QStringLiteral("Fail");
    }
}

void resultStep(Sheet& sheet, const ClassData& data, double percentage)
{
    // Relies on layout's last four columns; in the 12-column example these are indexes 8 to 11.
    const qsizetype maxCol = sheet.columns.size() - 4;
    const qsizetype obtCol = maxCol + 1;
    const qsizetype remarkCol = maxCol + 2;
    const qsizetype shortCol = maxCol + 3;
    std::optional<int> pass;
    // The pass percentage is the lowest nonzero start among the divisions. With none, no
    // shortfalls are written and the result stays the grade.
    for (const Ranges::Range& d : data.divisions) {
        if (d.from != 0 && (!pass || d.from < *pass))
            pass = d.from;
    }
    sheet.result = sheet.grade;
    if (pass) {
        QList<Failed> failed;
        for (int r = 0; r < sheet.subjectRows; ++r) {
            QList<Cell>& row = sheet.rows[r];
            // Greyed subjects are neither checked nor failed.
            if (row[obtCol].grey)
                continue;
            const qint64 max = valueOf(row[maxCol].text);
            const qint64 obt = valueOf(row[obtCol].text);
            const double pct = percentOf(double(obt), double(max));
            // A subject without a maximum counts as short by the whole pass mark. With pass 33, 30
            // of 100 gives -3.00, a failure.
            const double shortfall = max == 0 ? -*pass : round2(pct) - *pass;
            row[shortCol].text = signedPercent(shortfall);
            if (shortfall < 0)
                failed << Failed{row[1].text.trimmed(), obt, max, pct, shortfall};
        }
        decideResult(sheet, failed, *pass);
    }
    const bool pass_ = sheet.result == QStringLiteral("Pass");
    const bool grace = sheet.result == QStringLiteral("Grace");
    if (pass_ || grace) {
        // A pass or grace result is replaced by the grade of the division the overall percentage
        // falls in, with ' With Grace' added for grace; without a matching division the word
        // stays.
        if (const auto division = rangeOf(data.divisions, percentage))
            sheet.result = division->grade + (grace ? QStringLiteral(" With Grace") : QString());
    }
    // Remarks cover the subject rows and the term total row, skipping rows without a maximum.
    for (int r = 0; r <= sheet.subjectRows; ++r) {
        QList<Cell>& row = sheet.rows[r];
        const qint64 max = valueOf(row[maxCol].text);
        if (max <= 0)
            continue;
        const double pct = round2(percentOf(double(valueOf(row[obtCol].text)), double(max)));
        // Greyed rows get the grade of their percentage instead, so a subject that does not count
        // is still graded. Counted rows above 75% get D, which compute later collects as
        // distinctions.
        if (row[obtCol].grey) {
            const auto grade = rangeOf(data.grades, pct);
            row[remarkCol].text = grade ? grade->grade : QString();
        } else if (pct > 75) {
            row[remarkCol].text = QStringLiteral("D");
        }
    }
}

// One work row per printed grid row; a grid wider than the table loses its last cells.
Check writeDetail(const Sheet& sheet)
{
    const QList<QStringList> rows = printedRows(sheet);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (rows[r].value(1).isEmpty())
            continue;
        // values holds the enrolment number, one value per written cell, then the printed row
        // index r as sortorder. That index keeps the row's place even when earlier rows were
        // skipped.
        const qsizetype n = qMin(rows[r].size(), qsizetype(WorkColumns));
        QStringList names;
        QStringList markers;
        QVariantList values{sheet.student.enrolno};
        for (qsizetype c = 0; c < n; ++c) {
            names << QStringLiteral("col%1").arg(c);
            markers << QStringLiteral("'?'");
            values << rows[r][c];
        }
        values << r;
        const auto why =
            Db::exec(QStringLiteral("insert into markdetail (enrolno, %1, sortorder) values "
                                    "('?', %2, ?)")
                         .arg(names.join(u','), markers.join(u',')),
                     values);
        if (why)
            return why;
    }
    return {};
}

} // namespace

// Fills ClassData in order: class name, counted terms, subject types per term, subjects, tests,
// students, marks, grades and divisions. Any failing read ends the load with its refusal.
Result<ClassData> load(const QString& session, int classid)
{
    ClassData data;
    data.session = session;
    const auto name = Db::value(QStringLiteral("select class || '-' || coalesce(section, '') "
                                               "from classsection where classid = ?"),
                                {classid});
    if (!name)
        return name.refusal();
    data.className = name->toString();
    // Only terms included on the mark sheet become columns, in their position order.
    auto terms = Db::rows(QStringLiteral("select examname from exammaster where session "
                                         "= ? and include <> 0 order by sortorder"),
                          {session}, [](const Recordset& rs) { return rs.value(0).toString(); });
    if (!terms)
        return terms.refusal();
    data.terms = *terms;
    using TermType = QPair<QString, QString>;
    auto types = Db::rows(
        QStringLiteral("select distinct t.term, st.subtype from test t inner join subjtype st on "
                       "t.subjectid = st.uniqueid where coalesce(st.subtype, '') <> '' "
                       "order by st.subtype"),
        {}, [](const Recordset& rs) {
            return TermType{rs.value(0).toString(), rs.value(1).toString()};
        });
    if (!types)
        return types.refusal();
    // Types are listed per term key without repeats, ignoring case, in the subject-type order of
    // the query.
    for (const auto& [term, type] : *types) {
        QStringList& list = data.termTypes[key(term)];
        if (!list.contains(type, Qt::CaseInsensitive))
            list << type;
    }
    // Only subject types without type text become rows; typed tests reach these rows through their
    // subject.
    auto subjects = Db::rows(
        QStringLiteral("select st.uniqueid, s.subid, s.subname from classsubjects cs inner join "
                       "subjtype st on st.uniqueid = cs.subid inner join subjects s on s.subid = "
                       "st.subid where cs.classid = ? and coalesce(st.subtype, '') = '' "
                       "order by st.uniqueid"),
        {classid}, [](const Recordset& rs) {
            return Subject{rs.value(0).toInt(), rs.value(1).toInt(), rs.value(2).toString()};
        });
    if (!subjects)
        return subjects.refusal();
    data.subjects = *subjects;
    auto tests = Db::rows(
        QStringLiteral("select t.testid, t.term, st.subid, coalesce(st.subtype, ''), t.maxmarks, "
                       "t.include from test t inner join subjtype st on st.uniqueid = t.subjectid "
                       "where t.classid = ? and t.session = ? order by t.testid"),
        {classid, session}, [](const Recordset& rs) {
            // include counts as Y in any case or spacing.
            return Test{rs.value(0).toInt(), rs.value(1).toString(),
                        rs.value(2).toInt(), rs.value(3).toString(),
                        rs.value(4).toInt(), key(rs.value(5).toString()) == QStringLiteral("Y")};
        });
    if (!tests)
        return tests.refusal();
    data.tests = *tests;
    auto students = Db::rows(
        QStringLiteral("select sm.enrolno, sm.fname, sm.lname, sm.fathername from studentmaster "
                       "sm inner join studentdetail sd on sd.enrolno = sm.enrolno where "
                       "sd.classid = ? and sd.session = ? order by sm.enrolno"),
        {classid, session}, [](const Recordset& rs) {
            return Student{rs.value(0).toString(),
                           (rs.value(1).toString() + u' ' + rs.value(2).toString()).trimmed(),
                           rs.value(3).toString()};
        });
    if (!students)
        return students.refusal();
    data.students = *students;
    const auto marks =
        Db::records(QStringLiteral("select m.enrolno, m.testid, m.marks, m.present from marks "
                                   "m inner join test t on t.testid = m.testid where "
                                   "t.classid = ? and t.session = ?"),
                    {classid, session});
    if (!marks)
        return marks.refusal();
    for (const QVariantList& row : *marks) {
        // Marks are indexed by enrolment key and test; a repeated pair keeps the last row read.
        data.marks[key(row.value(0).toString())][row.value(1).toInt()] =
            Mark{row.value(2).toInt(), key(row.value(3).toString()) == QStringLiteral("Y")};
    }
    const auto grades = Ranges::list(Ranges::Kind::Grades);
    if (!grades)
        return grades.refusal();
    data.grades = *grades;
    const auto divisions = Ranges::list(Ranges::Kind::Divisions);
    if (!divisions)
        return divisions.refusal();
    data.divisions = *divisions;
    return data;
}

Check counted(const ClassData& data)
{
    // Refuses when no term is on the mark sheet, or when no included test lies in those terms,
    // since then no sheet would have a counted test.
    if (data.terms.isEmpty())
        return Refusal{QStringLiteral("cmbsession"),
                       QStringLiteral("No term of session %1 is counted on the mark sheet. Tick "
                                      "\"Include In MarkSheet\" for its terms in the Term "
                                      "Master.")
                           .arg(data.session),
                       QStringLiteral("Nothing Included"), Msg::Icon::Information};
    QStringList terms;
    for (const QString& t : data.terms)
        terms << key(t);
    const bool any = std::any_of(data.tests.cbegin(), data.tests.cend(), [&terms](const Test& t) {
        return t.include && terms.contains(key(t.term));
    });
    if (!any)
        return Refusal{QStringLiteral("cmbclass"),
                       QStringLiteral("No test of %1 in the terms counted on the mark sheet (%2) "
                                      "is included in the final credit. Tick \"Include in Final "
                                      "Credit\" for its tests in the Test Announcement.")
                           .arg(data.className, data.terms.join(QStringLiteral(", "))),
                       QStringLiteral("Nothing Included"), Msg::Icon::Information};
    return {};
}

// Sums the raw marks of included tests in counted terms, typed tests too. Unlike compute, it
// neither greys subjects nor drops the maximum of missed terms.
qint64 grandTotal(const ClassData& data, const QString& enrolno)
{
    QStringList counted;
    for (const QString& t : data.terms)
        counted << key(t);
    const QHash<int, Mark> marks = data.marks.value(key(enrolno));
    qint64 sum = 0;
    for (const Test& t : data.tests) {
        if (t.include && counted.contains(key(t.term)))
            sum += marks.value(t.testid).marks;
    }
    return sum;
}

QHash<QString, int> ranks(const ClassData& data)
{
    QList<QPair<qint64, QString>> order;
    for (const Student& s : data.students)
        order << qMakePair(grandTotal(data, s.enrolno), s.enrolno);
    // Highest grand total first, ties by enrolment number. Ranks are distinct, so totals 300, 280,
    // 280 give 1, 2 and 3.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QHash<QString, int> rank;
    for (qsizetype i = 0; i < order.size(); ++i)
        rank.insert(order[i].second, int(i + 1));
    return rank;
}

// Picks the range with the highest start not above the percentage: starts 0, 60 and 80 give the 60
// range for 75. There is none when every start is above it.
std::optional<Ranges::Range> rangeOf(const QList<Ranges::Range>& ranges, double percentage)
{
    std::optional<Ranges::Range> best;
    for (const Ranges::Range& r : ranges) {
        if (r.from <= percentage && (!best || r.from > best->from))
            best = r;
    }
    return best;
}

QString percentText(double percentage)
{
    const QString text = QString::number(round2(percentage), 'f', 2);
    // 0.5 shows as .50, and 12.3456 is first rounded by round2 to 12.35.
    return text.startsWith(QStringLiteral("0.")) ? text.mid(1) : text;
}

Sheet compute(const ClassData& data, const Student& student, int rank)
{
    Sheet sheet;
    sheet.student = student;
    sheet.className = data.className;
    sheet.session = data.session;
    sheet.rank = rank;
    sheet.columns = layout(data);
    // A student without marks gets an empty map, and so empty cells.
    const QHash<int, Mark> marks = data.marks.value(key(student.enrolno));
    for (const Subject& s : data.subjects)
        sheet.rows << subjectRow(data, sheet.columns, s, marks);
    // subjectRows marks where the term total row begins; resultStep and the note check depend on
    // it.
    sheet.subjectRows = int(sheet.rows.size());
    sheet.rows << termTotalRow(sheet.columns, sheet.rows);

    const qsizetype maxCol = sheet.columns.size() - 4;
    // The overall percentage comes from the term total row: 450 of 600 gives 75.00. Without a
    // maximum the text is 0 and the grade is looked up for 0.
    const qint64 max = valueOf(sheet.rows.last()[maxCol].text);
    const qint64 obt = valueOf(sheet.rows.last()[maxCol + 1].text);
    const double percentage = max == 0 ? 0.0 : round2(percentOf(double(obt), double(max)));
    sheet.percentage = max == 0 ? QStringLiteral("0") : percentText(percentage);
    const auto grade = rangeOf(data.grades, percentage);
    sheet.grade = grade ? grade->grade : QStringLiteral("Grades Not Defined !!");
    // Runs after the grade is set, because resultStep starts the result from it.
    resultStep(sheet, data, percentage);

    // The note row appears only when some subject row has a greyed total.
    const bool notCounted =
        std::any_of(sheet.rows.cbegin(), sheet.rows.cbegin() + sheet.subjectRows,
                    [maxCol](const QList<Cell>& r) { return r[maxCol + 1].grey; });
    for (const QString& text : {QStringLiteral("Sign. Father"), QStringLiteral("Sign. Teacher"),
                                notCounted ? NotCountedNote : QStringLiteral(" ")}) {
        QList<Cell> row(sheet.columns.size());
        row[1].text = text;
        sheet.rows << row;
    }
    // All rows are scanned, so the term total row adds its own label when its remark is D.
    for (const QList<Cell>& row : sheet.rows) {
        if (row[maxCol + 2].text.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0)
            sheet.distinctions += QStringLiteral("    ") + row[1].text;
    }
    return sheet;
}

QList<QStringList> printedRows(const Sheet& sheet)
{
    QStringList top;
    QStringList bottom;
    for (const Column& c : sheet.columns) {
        top << c.top;
        bottom << c.bottom;
    }
    QList<QStringList> rows;
    for (const QStringList& heading : {top, bottom}) {
        QStringList merged = heading;
        // Walking from the right, a heading equal to the one on its left is blanked, so a term's
        // name shows once over its columns.
        for (qsizetype c = heading.size() - 1; c > 0; --c) {
            if (heading[c] == heading[c - 1])
                merged[c].clear();
        }
        rows << merged;
    }
    for (const QList<Cell>& row : sheet.rows) {
        QStringList texts;
        for (const Cell& cell : row)
            texts << cell.text;
        rows << texts;
    }
    return rows;
}

Check writeWorkTables(const QList<Sheet>& sheets, bool withoutResult)
{
    // With withoutResult, the result, supplementary, percentage, distinctions and rank are written
    // blank; name, class, father's name and session are still written.
    const auto blankOr = [withoutResult](const QString& v) {
        return withoutResult ? QString() : v;
    };
    return Db::save([&]() -> Check {
        // Both work tables are emptied inside the same save before any sheet is written, so a
        // successful call leaves only these sheets. The first failure returns its refusal.
        for (const auto& sql :
             {QStringLiteral("delete from markdetail"), QStringLiteral("delete from markmaster")}) {
            if (const auto why = Db::exec(sql))
                return why;
        }
        for (const Sheet& s : sheets) {
            const auto why = Db::exec(
                QStringLiteral("insert into markmaster (enrolno, name, class, fathername, result, "
                               "supplementary, percentage, distinction, rank, session) values "
                               "('?','?','?','?','?','?','?','?','?','?')"),
                {s.student.enrolno, s.student.name, s.className, s.student.father,
                 blankOr(s.result), blankOr(s.supplementary), blankOr(s.percentage),
                 blankOr(s.distinctions), blankOr(QString::number(s.rank)), s.session});
            if (why)
                return why;
            if (const auto failed = writeDetail(s))
                return failed;
        }
        return {};
    });
}

} // namespace MarkSheet
