/*
 * Declares the fee history screen. Its widget pointers stay null until durationFrame and
 * studentsFrame create them in the constructor. The selection lives only in m_chosen, which print
 * reads through chosenStudents to build the request for FeeHistory::printout.
 */
#pragma once

#include "fees/FeeHistory.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTreeWidget;

// Prints the receipts of a session, a period and a chosen set of students.
class FrmFeeHistory : public QWidget
{
    Q_OBJECT
public:
    explicit FrmFeeHistory(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* durationFrame();
    QWidget* studentsFrame();
    void fillClasses();
    void fillStudents();
    void addChosen();
    void removeChosen();
    void showChosen(const QList<FeeHistory::Student>& chosen);
    QList<FeeHistory::Student> chosenStudents() const;
    void datesEnabled();
    void print();

    QComboBox* m_session = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_range = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_class = nullptr;
    QTreeWidget* m_students = nullptr;
    QTreeWidget* m_chosen = nullptr;
    QLabel* m_chosenLabel = nullptr;
};
