#pragma once

#include "core/EditMode.h"
#include "core/Result.h"

#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// A master of one name per row (houses, exam categories, leave reasons): the name box over the
// list, then Delete, Save and Exit. A click on a row renames it, Enter saves, Delete on the list
// deletes after asking. The list follows every change to its table, from here or elsewhere.
class NameListScreen : public QWidget
{
    Q_OBJECT
public:
    struct Words {
        QString objectName;
        QString title;
        QString caption;   // beside the name box
        QString header;    // over the list
        int maxLength = 0; // 0: the box takes any length
        QSize size;
    };
    struct Logic {
        QString table; // announced when its rows change
        std::function<Result<QStringList>()> list;
        // Adds the name, or renames oldName to it; gives the name as stored.
        std::function<Result<QString>(const QString& name, const std::optional<QString>& oldName)>
            save;
        std::function<Check(const QString& name)> remove;
    };

    NameListScreen(const Words& words, Logic logic, QWidget* parent);

private:
    void fillList();
    void dataChanged(const QStringList& tables);
    void rowClicked(QTreeWidgetItem* item);
    void save();
    void deleteSelected();
    void startAdding();

    Logic m_logic;
    QLineEdit* m_name = nullptr;
    QTreeWidget* m_list = nullptr;
    EditMode m_mode = EditMode::Adding;
    std::optional<QString> m_oldName; // the row being renamed while Editing
};
