#pragma once

#include "core/Result.h"
#include "exams/Ranges.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A student's report card for a session: a row per subject of the class-section, a group of
// columns per term counted on the mark sheet, the subject totals, the percentage, the rank in
// the class, the result and the remarks. Everything a class needs is read once, so a whole
// class is computed without further queries.
namespace MarkSheet
{

enum class Kind {
    Key,
    Subject,
    Max,
    Marks,
    Type,
    TermTotal,
    TotalMax,
    TotalObt,
    Remarks,
    Shortfall
};

struct Column {
    Kind kind = Kind::Key;
    QString top;    // heading row 0: the term, "Total", "Remarks"...
    QString bottom; // heading row 1: "Max. Marks", "Marks", the type text...
    QString term;   // the term of a term column
    QString type;   // the subject type of a type column
};

struct Test {
    int testid = 0;
    QString term;
    int subid = 0; // the subject (subjects.subid)
    QString type;  // the subject type's text, empty for the subject's own entry
    int maxMarks = 0;
    bool include = false;
};

struct Mark {
    int marks = 0;
    bool present = true;
};

struct Student {
    QString enrolno;
    QString name;
    QString father;
};

struct Subject {
    int key = 0; // subjtype.uniqueid of the subject's own entry
    int subid = 0;
    QString name;
};

// What a class's sheets are computed from.
struct ClassData {
    QString session;
    QString className;
    QStringList terms; // counted terms in position order
    QHash<QString, QStringList> termTypes;
    QList<Subject> subjects;
    QList<Test> tests;                      // by testid
    QList<Student> students;                // by enrolment number
    QHash<QString, QHash<int, Mark>> marks; // enrolno -> testid -> mark
    QList<Ranges::Range> grades;
    QList<Ranges::Range> divisions;
};

struct Cell {
    QString text;
    bool grey = false; // a test that does not count
};

struct Sheet {
    Student student;
    QString className;
    QString session;
    QList<Column> columns;
    QList<QList<Cell>> rows; // subject rows, "Term Total", the signature rows, a closing row
    int subjectRows = 0;
    QString percentage;
    int rank = 0;
    QString grade;  // the grade of the percentage, or "Grades Not Defined !!"
    QString result; // a division, "Pass", "Grace", "Fail", "SUPPLIMENTRY"...
    QString supplementary;
    QString distinctions; // subjects with a "D", each after four blanks

    QString text(int row, int col) const { return rows.value(row).value(col).text; }
};

Result<ClassData> load(const QString& session, int classid);

// A class for which no term is counted on the mark sheet, or no test of a counted term counts
// in the final credit, is refused before any sheet is computed or printed: it would print
// nothing but zeros and meaningless ranks. The message names the box to tick.
Check counted(const ClassData& data);

// The mark after a subject that does not count in the total, and the note that explains it.
inline const QString NotCountedMark = QStringLiteral("*");
inline const QString NotCountedNote = QStringLiteral("* Not in the total");

// The student's marks in the counted tests of the counted terms.
qint64 grandTotal(const ClassData& data, const QString& enrolno);

// Ranks 1, 2, 3... by grand total, highest first; equal totals in enrolment number order.
QHash<QString, int> ranks(const ClassData& data);

// The range with the highest start not above the percentage; none below the lowest start.
std::optional<Ranges::Range> rangeOf(const QList<Ranges::Range>& ranges, double percentage);

// Two decimals without a leading zero below 1 (".50").
QString percentText(double percentage);

Sheet compute(const ClassData& data, const Student& student, int rank);

// The printed grid: the two heading rows, then the sheet's rows. A heading cell equal to its
// left neighbour is left empty (the headings merge); marks are never blanked.
QList<QStringList> printedRows(const Sheet& sheet);

// Rewrites the work tables the mark sheet layouts print from, in one transaction. Without the
// final result the result, supplementary subjects, percentage, distinctions and rank are empty.
Check writeWorkTables(const QList<Sheet>& sheets, bool withoutResult);

} // namespace MarkSheet
