#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QTreeWidget;

// Teacher Leave: teachers' leaves, newest first; a new leave shares no day with another.
class FrmLeaves : public QWidget
{
    Q_OBJECT
public:
    explicit FrmLeaves(QWidget* parent = nullptr);

private:
    void fillTeachers();
    void fillList();
    void save();
    void deleteLeave();

    QComboBox* m_teacher = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QTreeWidget* m_list = nullptr;
};
