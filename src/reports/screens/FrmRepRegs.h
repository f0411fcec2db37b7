/*
 * Declares the registration report screen: its date range, the status and fee choices in one
 * frame, the date-or-class grouping in another, and m_status, which holds the status last clicked
 * because the radio clicks set it instead of print reading the buttons.
 */
#pragma once

#include "reports/RegistrationReport.h"
#include "reports/screens/ReportKindScreen.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;

// Applications, registrations or admissions of a period, as the menu item says.
class FrmRepRegs : public ReportKindScreen
{
    Q_OBJECT
public:
    explicit FrmRepRegs(const QString& reportKind, QWidget* parent = nullptr);

private:
    void load() override;
    void statusChosen(RegistrationReport::Status status);
    void feeTicked();
    void groupingChosen();
    void print();

    RegistrationReport::Status m_status = RegistrationReport::Status::All;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QGroupBox* m_registration = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_admitted = nullptr;
    QRadioButton* m_notAdmitted = nullptr;
    QCheckBox* m_fee = nullptr;
    QGroupBox* m_groupOn = nullptr;
    QRadioButton* m_byDate = nullptr;
    QRadioButton* m_byClass = nullptr;
};
