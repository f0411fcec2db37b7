#pragma once

#include "attendance/TermAttendance.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;

// Monthly Class Attendance: a class's working days in the report card periods and the days
// each student attended.
class Frmclassmonthlyatten : public QWidget
{
    Q_OBJECT
public:
    explicit Frmclassmonthlyatten(QWidget* parent = nullptr);
    void save();

private:
    void fillClasses();
    void classChosen();
    void dataChanged(const QStringList& tables);
    TermAttendance::Days classDays() const;

    QComboBox* m_class = nullptr;
    QLineEdit* m_sept = nullptr;
    QLineEdit* m_dec = nullptr;
    QLineEdit* m_may = nullptr;
    QTableWidget* m_grid = nullptr;
    QList<TermAttendance::Student> m_students;
    bool m_edited = false; // days typed since the class was shown or saved
};
