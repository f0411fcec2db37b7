#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QPushButton;

// The head of the fee counter: session, receipt number and year, student, installment, the two
// dates, and the student's name, father and class as looked up.
class FeeStudentPart : public QWidget
{
    Q_OBJECT
public:
    struct Controls {
        QComboBox* session = nullptr;
        QComboBox* enrol = nullptr;
        QPushButton* search = nullptr;
        QLineEdit* receiptNo = nullptr;
        QComboBox* year = nullptr;
        QComboBox* installment = nullptr;
        QDateEdit* receiptDate = nullptr;
        QDateEdit* dueDate = nullptr;
        QLineEdit* name = nullptr;
        QLineEdit* father = nullptr;
        QLineEdit* classSection = nullptr;
    };

    explicit FeeStudentPart(QWidget* parent = nullptr);
    // The counter works these controls; the part only lays them out.
    const Controls& controls() const { return m_c; }

private:
    void createControls();
    void layOut();
    QLayout* enrolRow();
    QLayout* receiptRow();

    Controls m_c;
};
