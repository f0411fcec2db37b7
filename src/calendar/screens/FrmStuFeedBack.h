#pragma once

#include "calendar/screens/FeedbackEntry.h"

// Shows and edits the remarks recorded about one student.
class FrmStuFeedBack : public FeedbackEntry
{
    Q_OBJECT
public:
    explicit FrmStuFeedBack(QWidget* parent = nullptr);
};
