#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QListWidget;

// Prints the syllabus of a class, or of every class, for the subjects ticked.
class FrmSyllabusRep : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSyllabusRep(QWidget* parent = nullptr);

private:
    void fillClasses();
    void classChosen();
    void allTicked(bool ticked);
    void showChoiceCaption();
    void print();

    QComboBox* m_class = nullptr;
    QCheckBox* m_all = nullptr;
    QListWidget* m_subjects = nullptr;
};
