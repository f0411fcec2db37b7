#pragma once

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
    void houseClicked(QTreeWidgetItem* item);
    void save();
    void deleteSelected();
    void startAdding();

    QLineEdit* m_name = nullptr;
    QTreeWidget* m_list = nullptr;
    QTreeWidgetItem* m_renaming = nullptr; // the entry being renamed; none while adding
    std::optional<QString> m_oldName;
};
