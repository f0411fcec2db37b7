/*
 * Declares a form base whose constructor is protected, so it is only built through a subclass that
 * fixes its Feedback::Kind. The widget pointers start null, and the form starts in
 * EditMode::Adding.
 */
#pragma once

#include "calendar/Feedback.h"
#include "core/EditMode.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The entry form both feedback screens share: the student's list keyed by the enrolment
// number, the teacher's by the teacher's name.
class FeedbackEntry : public QWidget
{
    Q_OBJECT
protected:
    FeedbackEntry(Feedback::Kind kind, QWidget* parent);

private:
    void buildLayout();
    void wire();
    void fillLists();
    void enrolChanged();
    void enrolLeft();
    void teacherChanged();
    bool showStudent();
    void fillRemarks();
    void remarkClicked(QTreeWidgetItem* item);
    void cancel();
    void deleteRemark();
    void save();
    void setMode(EditMode mode);
    void emptyEntry();

    // Set once at construction and never changed; it picks which list, student or teacher, the
    // form works on.
    const Feedback::Kind m_kind;
    // Starts as Adding, so a fresh form is ready to take a new remark before any existing one is
    // picked.
    EditMode m_mode = EditMode::Adding;
    QDateEdit* m_date = nullptr;
    QComboBox* m_enrol = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_class = nullptr;
    QComboBox* m_subject = nullptr;
    QComboBox* m_teacher = nullptr;
    QPlainTextEdit* m_feedback = nullptr;
    QLineEdit* m_id = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QList<Feedback::Remark> m_remarks; // as listed
};
