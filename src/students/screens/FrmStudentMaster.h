#pragma once

#include "core/EditMode.h"
#include "core/screens/StudentTaker.h"
#include "students/StudentMaster.h"
#include "students/screens/StudentFields.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StudentFindBox;

// Student Master: finds admitted students by the search panel's criteria, shows them one at a
// time, saves corrections and deletes a student with every row of his. Beside the form, a find
// box lists the students it finds by any name, phone or number, and the search result in full.
class FrmStudentMaster : public QWidget, public StudentTaker
{
    Q_OBJECT
public:
    explicit FrmStudentMaster(QWidget* parent = nullptr);

    // Shows the student, with the others of the find's list to browse.
    void takeStudent(const QString& enrolNo, const QStringList& listed) override;
    StudentFindBox* findBox() const { return m_findBox; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    QWidget* buildTop();
    QLayout* buildButtons();
    void buildFindPanel();
    void wire();
    void placeFindPanel();
    // Browse (nothing found) or Editing (a student shown); the search panel opens over either.
    void setMode(EditMode mode, bool searching = false);
    bool editing() const { return m_mode == EditMode::Editing && !m_searching; }

    void startSearch();
    void cancelSearch();
    void find();
    StudentMaster::Criteria criteria() const;
    bool runSearch();
    void moveTo(int position);
    void showCurrent();
    void updateTitle();
    void next();
    void previous();
    void goTo();
    Admissions::Form form() const;
    void save();
    void remove();
    void exitOrCancel();
    void fillFindRoutes();
    void tablesChanged(const QStringList& tables);
    // The list beside the form shows the students found.
    void listFound();

    QLabel* m_registrationLabel = nullptr;
    QLineEdit* m_registration = nullptr;
    QComboBox* m_session = nullptr;
    QLineEdit* m_enrolment = nullptr;
    QLineEdit* m_joinDate = nullptr;
    StudentFields* m_fields = nullptr;
    StudentFindBox* m_findBox = nullptr;

    QFrame* m_findPanel = nullptr;
    QLineEdit* m_findEnrol = nullptr;
    QLineEdit* m_findFirst = nullptr;
    QLineEdit* m_findLast = nullptr;
    QLineEdit* m_findFather = nullptr;
    QLineEdit* m_findMother = nullptr;
    QPlainTextEdit* m_findAddress = nullptr;
    QLineEdit* m_findPhone = nullptr;
    QComboBox* m_findRoute = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_findCancel = nullptr;

    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QPushButton* m_goTo = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_addNew = nullptr;

    EditMode m_mode = EditMode::Browse;
    bool m_searching = false;
    QList<StudentMaster::Student> m_found;
    int m_position = 0; // 0-based place of the shown student in m_found
};
