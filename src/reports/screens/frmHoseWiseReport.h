#pragma once

#include <QWidget>

class ClassSectionChoice;
class QComboBox;

// The enrolled students of a session by house: every house or one, every class, a class or a
// section.
class frmHoseWiseReport : public QWidget
{
    Q_OBJECT
public:
    explicit frmHoseWiseReport(QWidget* parent = nullptr);

private:
    void fillHouses();
    void print();

    QComboBox* m_session = nullptr;
    ClassSectionChoice* m_classes = nullptr;
    QComboBox* m_house = nullptr;
};
