#pragma once

#include <QWidget>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Leave Reasons: the reasons offered on the student leave form.
class FrmLeaveReason : public QWidget
{
    Q_OBJECT
public:
    explicit FrmLeaveReason(QWidget* parent = nullptr);

private:
    void fillList();
    void save();
    void deleteSelected();

    QLineEdit* m_reason = nullptr;
    QTreeWidget* m_list = nullptr;
    QTreeWidgetItem* m_changing = nullptr; // none while adding
};
