#pragma once

#include "core/EditMode.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// The register of the school's teachers, one teacher at a time.
class frmTeacher : public QWidget
{
    Q_OBJECT
public:
    explicit frmTeacher(QWidget* parent = nullptr);

    void ClearFields();
    void Fill_Teacher_List();
    void Fill_Boxes(int teacherId);
    // The file picked for the photograph (the dialog's answer).
    void choosePhoto(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeList();
    void layOut(QWidget* fields, const QList<QPushButton*>& buttons);
    void wireList(QPushButton* previous, QPushButton* next);
    void wireFields(QPushButton* saveButton);
    void buildFields(QWidget* area);
    void makeWorkFields();
    void makePersonalFields();
    void makePhoto();
    void layOutFields(QWidget* area);
    // The name box with the red mark that says it is required.
    QWidget* nameWithMark();
    QFormLayout* workForm();
    QFormLayout* personalForm();
    QLineEdit* lineEdit(const QString& name);
    // A box of a few lines that Tab leaves, as it leaves a line box.
    QPlainTextEdit* textBox(const QString& name);
    QComboBox* combo(const QString& name, const QStringList& items);
    QDateEdit* dateEdit(const QString& name);
    void showItem(int index);
    void photoClicked();
    void showPhoto(const QString& path);
    void maritalChanged();
    void save();
    void deleteTeacher();
    void cancelOrExit();
    void enterNew();
    void showUniqueId();
    void dataChanged(const QStringList& tables);

    QGroupBox* m_listFrame = nullptr;
    QTreeWidget* m_list = nullptr;
    QLabel* m_photo = nullptr;
    QLineEdit* m_uniqueId = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_shortName = nullptr;
    QLineEdit* m_designation = nullptr;
    QComboBox* m_gender = nullptr;
    QPlainTextEdit* m_address = nullptr;
    QLineEdit* m_city = nullptr;
    QComboBox* m_state = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QDateEdit* m_doj = nullptr;
    QLineEdit* m_payScale = nullptr;
    QLineEdit* m_monthInc = nullptr;
    QLineEdit* m_yearRetire = nullptr;
    QLineEdit* m_religion = nullptr;
    QComboBox* m_bloodGroup = nullptr;
    QDateEdit* m_dob = nullptr;
    QComboBox* m_marital = nullptr;
    QLineEdit* m_father = nullptr;
    QLineEdit* m_mother = nullptr;
    QLineEdit* m_husband = nullptr;
    QDateEdit* m_dom = nullptr;
    QLineEdit* m_motherTongue = nullptr;
    QPlainTextEdit* m_qualification = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;

    EditMode m_mode = EditMode::Adding; // Adding a new teacher, or Editing the one shown
    int m_teacherId = 0;
    QString m_photoPath;
};
