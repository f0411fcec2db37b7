#pragma once

#include "attendance/StudentLeave.h"
#include "core/EditMode.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

// Student Leave Form: a class's students, the chosen student's leaves, a new leave, and
// cancelling a leave as far as the saved attendance allows.
class frmStudentLeave : public QWidget
{
    Q_OBJECT
public:
    explicit frmStudentLeave(QWidget* parent = nullptr);
    void setToday(const QDate& today) { m_today = today; }

private:
    void makeStudentControls();
    void makeLeaveControls();
    void layOut(QPushButton* showLeaves, QPushButton* exit);
    // The new leave above the listed leaves.
    QVBoxLayout* leaveColumn();
    void wireStudents();
    void wireLeaves(QPushButton* showLeaves, QPushButton* exit);
    void fillClasses();
    void fillReasons();
    void listStudents();
    void search(const QString& text);
    // The student found by the find box: his class and session, and him chosen in the list.
    void takeFound(const QString& enrolno);
    void listLeaves();
    // Adding while a student's leaves are listed: the leave boxes take a new one.
    void setMode(EditMode mode);
    void followReason();
    void save();
    void cancelLeave();
    // The student the search box names: the listed one its text begins, else none.
    QString namedStudent() const;

    QComboBox* m_class = nullptr;
    QComboBox* m_session = nullptr;
    QLineEdit* m_search = nullptr;
    QTreeWidget* m_students = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_reason = nullptr;
    QLineEdit* m_remark = nullptr;
    QPushButton* m_save = nullptr;
    QTreeWidget* m_leaves = nullptr;
    QGroupBox* m_leaveFrame = nullptr;
    QPushButton* m_cancelLeave = nullptr;
    QString m_listed; // the student whose leaves are shown
    QList<StudentLeave::Leave> m_shown;
    QDate m_today;
    EditMode m_mode = EditMode::Browse;
    bool m_searching = true;
};
