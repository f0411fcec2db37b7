/*
 * Fixes the shared feedback entry form to student feedback and names its window.
 */
#include "calendar/screens/FrmStuFeedBack.h"

FrmStuFeedBack::FrmStuFeedBack(QWidget* parent) : FeedbackEntry(Feedback::Kind::Student, parent)
{
    setObjectName(QStringLiteral("FrmStuFeedBack"));
    setWindowTitle(QStringLiteral("Student Feedback"));
}
