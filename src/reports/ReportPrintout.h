#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a report selection screen hands to the report component: the layout file, the title,
// the selection and the formula values and sort fields, each at its index.
struct ReportFormula {
    int index = 0;
    QString name;
    QString value;
    bool operator==(const ReportFormula&) const = default;
};

struct ReportPrintout {
    QString file;
    QString title;
    QString selection;
    QList<ReportFormula> formulas;
    QStringList sortFields; // sort field i at index i
};
