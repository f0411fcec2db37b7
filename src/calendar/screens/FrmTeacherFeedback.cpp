/*
 * A FeedbackEntry screen fixed to the teacher kind of feedback, which only sets its own object
 * name and title.
 */
#include "calendar/screens/FrmTeacherFeedback.h"

FrmTeacherFeedback::FrmTeacherFeedback(QWidget* parent)
    : FeedbackEntry(Feedback::Kind::Teacher, parent)
{
    setObjectName(QStringLiteral("FrmTeacherFeedback"));
    setWindowTitle(QStringLiteral("Teacher Feedback"));
}
