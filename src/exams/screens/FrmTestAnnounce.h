#pragma once

#include "exams/ExamTests.h"

#include <QWidget>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;

// Announces a test of a term, class-section and subject with its marks, and keeps the list of
// the session's tests, whose marks and flag can be changed in place.
class FrmTestAnnounce : public QWidget
{
    Q_OBJECT
public:
    explicit FrmTestAnnounce(QWidget* parent = nullptr);

private:
    void fillClasses();
    void sessionChosen();
    void fillList();
    void classChosen();
    bool typeKey(const QKeyEvent& key, int row, int col);
    QList<ExamTests::Listed> listedRows() const;
    void announce();
    void saveList();
    void deleteTest();

    QComboBox* m_session = nullptr;
    QComboBox* m_term = nullptr;
    QComboBox* m_class = nullptr;
    QComboBox* m_subject = nullptr;
    QLineEdit* m_max = nullptr;
    QLineEdit* m_min = nullptr;
    QCheckBox* m_include = nullptr;
    FlexGrid* m_grid = nullptr;
};
