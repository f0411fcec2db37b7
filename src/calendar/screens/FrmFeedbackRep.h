#pragma once

#include "calendar/Feedback.h"

#include <QWidget>

class QCheckBox;
class QListWidget;
class QTreeWidget;

// Prints the student or the teacher feedback list for the students (teachers) and subjects
// ticked. Each screen keeps the kind it was opened for.
class FrmFeedbackRep : public QWidget
{
    Q_OBJECT
public:
    explicit FrmFeedbackRep(Feedback::Kind kind, QWidget* parent = nullptr);

    bool stuFeedback() const { return m_kind == Feedback::Kind::Student; }

private:
    void fillLists();
    void fillStudents();
    void tickStudents(bool ticked);
    void showCaptions();
    QStringList tickedStudents() const;
    void print();

    const Feedback::Kind m_kind;
    QTreeWidget* m_students = nullptr;
    QCheckBox* m_allStudents = nullptr;
    QListWidget* m_teachers = nullptr;
    QCheckBox* m_allTeachers = nullptr;
    QListWidget* m_subjects = nullptr;
    QCheckBox* m_allSubjects = nullptr;
};
