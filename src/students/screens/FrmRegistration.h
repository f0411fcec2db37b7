#pragma once

#include "students/Applications.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// Registration Form: registers an applicant for the entrance examination with a registration
// number of the session and a numbered receipt; "..." lists the session's registrations.
class FrmRegistration : public QWidget
{
    Q_OBJECT
public:
    explicit FrmRegistration(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildLayout();
    void load();
    void proposeNumbers();
    void toggleList();
    void fillList();
    void save();
    void printAsked();
    void deleteSelected();
    void tablesChanged(const QStringList& tables);
    // The session's application forms sold, to take an applicant's details from.
    void fillApplications();
    void applicationChosen(int index);

    QLineEdit* m_receiptNo = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_registrationNo = nullptr;
    QPushButton* m_show = nullptr;
    QComboBox* m_session = nullptr;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_lastName = nullptr;
    QLineEdit* m_fatherName = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_phone = nullptr;
    QComboBox* m_class = nullptr;
    QLineEdit* m_examDate = nullptr;
    QLineEdit* m_amount = nullptr;
    QComboBox* m_application = nullptr;
    QTreeWidget* m_list = nullptr;
    QList<Applications::Sale> m_sales;
    QPushButton* m_print = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
};
