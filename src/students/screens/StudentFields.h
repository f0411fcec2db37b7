#pragma once

#include "students/Admissions.h"

#include <QObject>
#include <QStringList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QWidget;

// A student's details as the admission form and the student master both show them: personal,
// family, address, transport and previous-school boxes with their lists, the guardian panel,
// the route's stoppages and the photograph. The controls are children of the screen, named as
// the screen's own.
class StudentFields : public QObject
{
    Q_OBJECT
public:
    // The master has no current address, labels the permanent one "Address" (60 characters)
    // and lives-with offers no "SELF".
    enum class Variant { Admission, Master };

    StudentFields(QWidget* screen, Variant variant);

    // The boxes laid out: the student, parents and address beside the photograph and
    // transport, the previous schools below.
    QLayout* layout();
    // The boxes in the order Tab visits them.
    QList<QWidget*> tabOrder() const;

    // Classes, routes and houses as stored now.
    void fillLists();
    // The defaults of a new student (the screen has been cleared).
    void setDefaults();
    // Shows a stored student.
    void show(const Admissions::Form& form);
    // The whole form: the registration, session and joining date the screen shows above the
    // boxes, the rest from the boxes.
    Admissions::Form form(const QString& registrationNo, const QString& session,
                          const QString& joinDate) const;
    // Empty previous-school years are saved as 0000.
    void fillEmptyYears();

    void clearPhoto();
    // Loads the photograph; a file that is not a picture says so and forgets the path.
    void choosePhoto(const QString& path);
    // Shows the stored photograph; a path that cannot be loaded leaves the picture as it was.
    void showStoredPhoto(const QString& path);

    QFrame* guardianPanel() const { return m_guardianPanel; }
    QComboBox* classBox() const { return m_class; }
    QComboBox* statusBox() const { return m_status; }
    QLineEdit* birthDateBox() const { return m_dob; }

    // Refills the lists whose tables changed, keeping what is chosen.
    void tablesChanged(const QStringList& tables);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts what the boxes hold into the form (not the registration, session or date).
    void read(Admissions::Form& form) const;
    void buildControls();
    QGroupBox* buildPersonal();
    QGroupBox* buildFamily();
    QGroupBox* buildAddress();
    QGroupBox* buildTransport();
    QGroupBox* buildSchools();
    QWidget* buildPhoto();
    void buildPanels();
    void wire();
    void fillRoutes();
    void fillHouses();
    void livesWithChanged();
    void routeChanged();
    void stopChosen(QComboBox* chosen, QComboBox* other);
    void askPhoto();

    QWidget* m_screen;
    Variant m_variant;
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
    QLineEdit* m_parentEmail = nullptr;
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
    QString m_photoPath;
};
