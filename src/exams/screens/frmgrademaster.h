/*
 * Grade master screen: the shared range-master editor opened on the grade ranges, under the title
 * "Define Grades".
 */
#pragma once

#include "exams/screens/RangeMaster.h"

// The grades percentages are given.
class frmgrademaster : public RangeMaster
{
    Q_OBJECT
public:
    explicit frmgrademaster(QWidget* parent = nullptr)
        : RangeMaster(Ranges::Kind::Grades, QStringLiteral("frmgrademaster"),
                      QStringLiteral("Define Grades"), parent)
    {
    }
};
