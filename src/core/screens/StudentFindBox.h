#pragma once

#include "core/StudentFind.h"

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

// A box to type any part of a student's name, his father's or mother's name, a phone, his
// enrolment or registration number, and the list of the students it matches: name, class,
// father, enrolment number and whether he has left. The list follows the typing.
//
// Keyboard: Down goes from the box into the list; Enter in the box chooses the student when one
// matches, else goes into the list; Enter or a double click on a row chooses that student.
class StudentFindBox : public QFrame
{
    Q_OBJECT
public:
    explicit StudentFindBox(QWidget* parent = nullptr);

    QLineEdit* findBox() const { return m_text; }
    QTableWidget* list() const { return m_list; }
    // Finds at once what the box holds (the list otherwise follows the typing a moment later).
    void findNow();
    // Shows these students instead of a find's (a screen's own search result).
    void showStudents(const QList<StudentFind::Match>& students);
    // Marks the row of this student, if listed.
    void markStudent(const QString& enrolNo);
    // The enrolment number of the row marked; empty when none.
    QString markedEnrolNo() const;
    // Every student listed, in the list's order.
    QStringList listedEnrolNos() const;

signals:
    void studentChosen(const QString& enrolNo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const QList<StudentFind::Match>& students);
    void chooseMarked();

    QLineEdit* m_text = nullptr;
    QTableWidget* m_list = nullptr;
    QLabel* m_note = nullptr;
    QTimer* m_typing = nullptr;
};
