#pragma once

#include "core/UserAccounts.h"

#include <QHash>
#include <QWidget>

class FlexGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Software Users": creates and deletes users, changes passwords and edits menu rights.
class FrmCreateUser : public QWidget
{
    Q_OBJECT
public:
    explicit FrmCreateUser(QWidget* parent = nullptr);

    void FillTree();
    // Shows the rights of the tree's node in the grid.
    void showRights(QTreeWidgetItem* node);
    // Turns the right of a grid row over.
    void toggleRight(int row);
    QHash<QString, QString> tags() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void fillUsers();
    void dataChanged(const QStringList& tables);
    void chooseUser();
    void create();
    void changePassword();
    void deleteUser();
    void emptyFields();
    void addGridRow(const QString& name);
    QString tagOf(const QString& name) const;
    bool passwordsDiffer();
    bool storedUser(const QString& name);

    QComboBox* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirm = nullptr;
    QTreeWidget* m_tree = nullptr;
    FlexGrid* m_grid = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_exit = nullptr;
    QHash<QString, QTreeWidgetItem*> m_nodes;
    QList<UserAccounts::Menu> m_menus;
};
