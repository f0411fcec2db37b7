#pragma once

#include "core/EditMode.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The school's houses: add, rename the one clicked, delete.
class FrmHouseMaster : public QWidget
{
    Q_OBJECT
public:
    explicit FrmHouseMaster(QWidget* parent = nullptr);

private:
    void fillList();
    void dataChanged(const QStringList& tables);
    void houseClicked(QTreeWidgetItem* item);
    void save();
    void deleteSelected();
    void startAdding();

    QLineEdit* m_name = nullptr;
    QTreeWidget* m_list = nullptr;
    EditMode m_mode = EditMode::Adding;
    std::optional<QString> m_oldName; // the house being renamed while Editing
};
