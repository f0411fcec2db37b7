#pragma once

#include "calendar/screens/FeedbackEntry.h"

// Shows and edits the remarks recorded by one teacher.
class FrmTeacherFeedback : public FeedbackEntry
{
    Q_OBJECT
public:
    explicit FrmTeacherFeedback(QWidget* parent = nullptr);
};
