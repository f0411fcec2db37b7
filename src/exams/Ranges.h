#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// Percentage ranges that name grades or divisions, kept in the order typed, highest first.
namespace Ranges
{

enum class Kind { Grades, Divisions };

// The columns of the range grid.
enum Column { GradeColumn, FromColumn, ToColumn };

// A row of the range grid as typed.
struct Row {
    QString grade;
    QString from;
    QString to;
};

struct Range {
    QString grade;
    int from = 0;
    int to = 0;
};

Result<QList<Range>> list(Kind kind);

// Replaces the whole table with the rows down to the first without a name. An empty start is 0,
// an empty end one below the start of the row above (100 in the first row). A row ending below
// its start is named, on its start in the grid (rows counted from 1, under the headings), and
// nothing is written.
Check save(Kind kind, const QList<Row>& rows);

// Whether the grid's row can be deleted with the rows below it: not one without a grade.
Check canRemoveFrom(const QList<Row>& rows, int row);

} // namespace Ranges
