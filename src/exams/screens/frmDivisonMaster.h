/*
 * Division master screen: the shared range-master editor opened on the division ranges, under the
 * title "Division Master".
 */
#pragma once

#include "exams/screens/RangeMaster.h"

// The divisions percentages are given.
class frmDivisonMaster : public RangeMaster
{
    Q_OBJECT
public:
    explicit frmDivisonMaster(QWidget* parent = nullptr)
        : RangeMaster(Ranges::Kind::Divisions, QStringLiteral("frmDivisonMaster"),
                      QStringLiteral("Division Master"), parent)
    {
    }
};
