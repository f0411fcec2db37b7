#pragma once

#include <QWidget>

class ClassSectionChoice;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The students' list in detail, sorted as chosen, or mailing labels to the fathers or to the
// students, of every class, a class or a section.
class FrmStuRep : public QWidget
{
    Q_OBJECT
public:
    explicit FrmStuRep(QWidget* parent = nullptr);

private:
    void typeChosen();
    void toggleOrder();
    void print();

    ClassSectionChoice* m_classes = nullptr;
    QRadioButton* m_detail = nullptr;
    QRadioButton* m_labels = nullptr;
    QComboBox* m_labelBy = nullptr;
    QGroupBox* m_sortFrame = nullptr;
    QComboBox* m_sortOn = nullptr;
    QPushButton* m_order = nullptr;
    bool m_ascending = true;
};
