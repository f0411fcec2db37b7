#pragma once

#include "attendance/AttendanceReport.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QTableWidget;

// Student  Attendance Report: each student's marks by code over a period, for one class or
// all, or one student found by first name; printed as "Attendance Details".
class frmAttendanceReport : public QWidget
{
    Q_OBJECT
public:
    explicit frmAttendanceReport(QWidget* parent = nullptr);
    void refresh();
    void print();
    const AttendanceReport::Report& report() const { return m_report; }

private:
    void fillClasses();
    void findStudent();
    void chooseListed();
    void hideLists();
    void layOutGrid();
    void showReport(const AttendanceReport::Query& q);
    void dataChanged(const QStringList& tables);

    QComboBox* m_session = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_class = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_enrol = nullptr;
    QListWidget* m_names = nullptr;
    QListWidget* m_enrols = nullptr;
    QTableWidget* m_grid = nullptr;
    AttendanceReport::Report m_report;
    AttendanceReport::Query m_shown; // what the grid shows
    bool m_showing = false;          // a refresh has filled the grid
};
