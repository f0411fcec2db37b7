#pragma once

#include "students/Admissions.h"
#include "students/screens/StudentFields.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// Admission Form: turns a registered applicant of the session into a student with the next
// enrolment number, his class of the session and his dues.
class FrmAdmission : public QWidget
{
    Q_OBJECT
public:
    explicit FrmAdmission(QWidget* parent = nullptr);

    // The photograph file chosen (the picture's click opens a file dialog for it).
    void choosePhoto(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    QWidget* buildTop();
    void buildRegistrationList();
    void orderTabs();
    void wire();
    void fillLists();
    void newRecord();
    void sessionChanged();
    void fillRegistrations();
    void showRegistrations(bool show);
    void registrationChosen(const QString& registrationNo);
    void checkBirthDateOnLeaving();
    Admissions::Form form() const;
    void save();
    void tablesChanged(const QStringList& tables);

    QLineEdit* m_registration = nullptr;
    QComboBox* m_session = nullptr;
    QLineEdit* m_enrolment = nullptr;
    QLineEdit* m_joinDate = nullptr;
    StudentFields* m_fields = nullptr;
    QTreeWidget* m_registrations = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
    bool m_checkingBirthDate = false;
};
