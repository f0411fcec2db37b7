#pragma once

#include "students/Admissions.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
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
    QGroupBox* buildPersonal();
    QGroupBox* buildFamily();
    QGroupBox* buildAddress();
    QGroupBox* buildTransport();
    QGroupBox* buildSchools();
    QWidget* buildPhoto();
    void buildPanels();
    void orderTabs();
    void wire();
    void fillLists();
    void fillRoutes();
    void fillHouses();
    void newRecord();
    void sessionChanged();
    void fillRegistrations();
    void showRegistrations(bool show);
    void registrationChosen(const QString& registrationNo);
    void livesWithChanged();
    void routeChanged();
    void stopChosen(QComboBox* chosen, QComboBox* other);
    void askPhoto();
    void checkBirthDateOnLeaving();
    Admissions::Form form() const;
    void save();
    void tablesChanged(const QStringList& tables);

    QLineEdit* m_registration = nullptr;
    QComboBox* m_session = nullptr;
    QLineEdit* m_enrolment = nullptr;
    QLineEdit* m_joinDate = nullptr;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_lastName = nullptr;
    QLineEdit* m_dob = nullptr;
    QComboBox* m_class = nullptr;
    QComboBox* m_sex = nullptr;
    QLineEdit* m_languages = nullptr;
    QComboBox* m_religion = nullptr;
    QLineEdit* m_nationality = nullptr;
    QLineEdit* m_fatherName = nullptr;
    QComboBox* m_fatherOccupation = nullptr;
    QLineEdit* m_fatherPhone = nullptr;
    QLineEdit* m_motherName = nullptr;
    QComboBox* m_motherOccupation = nullptr;
    QLineEdit* m_motherPhone = nullptr;
    QLineEdit* m_currAddress = nullptr;
    QLineEdit* m_currCity = nullptr;
    QComboBox* m_currState = nullptr;
    QLineEdit* m_caste = nullptr;
    QLineEdit* m_permAddress = nullptr;
    QLineEdit* m_permCity = nullptr;
    QComboBox* m_permState = nullptr;
    QComboBox* m_livesWith = nullptr;
    QLineEdit* m_guardianName = nullptr;
    QLineEdit* m_guardianAddress = nullptr;
    QLineEdit* m_health = nullptr;
    QLineEdit* m_sports = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_house = nullptr;
    QComboBox* m_route = nullptr;
    QComboBox* m_pickup = nullptr;
    QComboBox* m_drop = nullptr;
    QLineEdit* m_school[2] = {};
    QLineEdit* m_yearFrom[2] = {};
    QLineEdit* m_yearTo[2] = {};
    QComboBox* m_classLeft[2] = {};
    QLabel* m_photo = nullptr;
    QLineEdit* m_nameHindi = nullptr;
    QLineEdit* m_fatherNameHindi = nullptr;
    QFrame* m_guardianPanel = nullptr;
    QFrame* m_hindiPanel = nullptr;
    QTreeWidget* m_registrations = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
    QString m_photoPath;
    bool m_checkingBirthDate = false;
};
