#pragma once

#include "core/Result.h"

class CryRep;

#include <QDate>
#include <QList>
#include <QString>

// Each student's marks over a period, counted by code: the attendance details.
namespace AttendanceReport
{

struct Code {
    qint64 codeid = 0;
    QString name;
    QString alias; // empty for a code whose alias another code took first
    double charge = 0;
};

struct Line {
    QString enrolno;
    QString name;
    QString classSection; // "class-section" of the student's class today; empty when none
    int classOrder = 0;   // the class's place in the class list
    bool counted = false; // any mark of a code or leave in the period
    int total = 0;        // days counted
    int leave = 0;
    QList<int> byCode; // in the order of the codes
    double attended = 0;
    double percent() const; // 0 when nothing was counted
};

struct Report {
    QList<Code> codes; // by name
    QList<Line> lines; // by first name
};

struct Query {
    QString session;
    int classid = 0; // 0: every class
    QString enrolno; // empty: every student
    QDate from;
    QDate to;
};
Result<Report> run(const Query& query);

// "80.00%"; an empty text for a line that counted nothing.
QString percentText(const Line& line);
// The status column of the printout: each count after its heading, then the percentage.
QString status(const Report& report, const Line& line);

// Writes the lines as one print run of the work table; gives the run's id. The rows of other
// runs (other PCs printing at the same time) are never touched.
Result<qint64> fillPrintRun(const Report& report);
// Sets the program's report component for the run: "atn.rpt", title "Attendance Details", the
// run as its selection, the period and the class as formulas. The caller runs it.
void prepare(CryRep& rep, qint64 runid, const QDate& from, const QDate& to,
             const QString& classText);
// Deletes the rows of the run once printed.
Check clearPrintRun(qint64 runid);

struct Student {
    QString enrolno;
    QString fname;
};
// Students of the session whose first name starts with the text (exact: equals it).
Result<QList<Student>> findByName(const QString& session, const QString& name, bool exact);

} // namespace AttendanceReport
