#pragma once

#include "core/EditMode.h"

#include <QWidget>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The categories terms belong to: add, rename the one clicked (its terms follow), delete.
class FrmCategoryMaster : public QWidget
{
    Q_OBJECT
public:
    explicit FrmCategoryMaster(QWidget* parent = nullptr);

private:
    void fillList();
    void categoryClicked(QTreeWidgetItem* item);
    void save();
    void deleteSelected();
    void startAdding();

    QLineEdit* m_name = nullptr;
    QTreeWidget* m_list = nullptr;
    EditMode m_mode = EditMode::Adding;
    QString m_oldName; // the category being renamed while Editing
};
