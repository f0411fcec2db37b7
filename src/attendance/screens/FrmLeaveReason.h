#pragma once

#include "core/screens/NameListScreen.h"

// Leave Reasons: the reasons offered on the student leave form.
class FrmLeaveReason : public NameListScreen
{
    Q_OBJECT
public:
    explicit FrmLeaveReason(QWidget* parent = nullptr);
};
