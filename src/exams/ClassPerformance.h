#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

// The students of a class-section ranked by their marks in a session, for one term or all and
// one subject or all.
namespace ClassPerformance
{

struct Row {
    int rank = 0;
    QString enrolno;
    QString name;
    qint64 marks = 0;
    qint64 maximum = 0;
    double percentage = 0; // two decimals; 0 without maximum marks
    int barEnd = 0;        // the bar reaches this whole percentage, at most 100
};

// The three bars of a student's chart, as whole numbers.
struct Chart {
    int best = 0;
    int you = 0;
    int average = 0;
};

// An empty term or a subject type of 0 stands for "All". Equal marks share a rank and the next
// marks take their position (1, 2, 2, 4).
Result<QList<Row>> rank(const QString& session, int classid, const QString& term, int subjectid);

Chart chart(const QList<Row>& rows, int index);

} // namespace ClassPerformance
