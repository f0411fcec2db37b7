#pragma once

#include "fees/Dues.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QTreeWidget;

// Generates the dues of an installment for every student of a session or for one, logs the
// due date used for the late fee, changes it, and shows per class how many owe how much.
class FrmGenDues : public QWidget
{
    Q_OBJECT
public:
    explicit FrmGenDues(QWidget* parent = nullptr);

private:
    void loadSession();
    void installmentChosen();
    void showDueDate();
    void fillDueDetail();
    void generate();
    void changeDate();
    DuesScope scope() const;

    QComboBox* m_session = nullptr;
    QComboBox* m_installment = nullptr;
    QComboBox* m_enrolNo = nullptr;
    QDateEdit* m_dueDate = nullptr;
    QTreeWidget* m_dues = nullptr;
    int m_lastInstallment = 0;
};
