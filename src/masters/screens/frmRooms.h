/*
 * Declares the rooms screen: a widget with a floor combo box, room number and strength boxes, a
 * tree of rooms, floor and total labels, and add and delete buttons. Its private handlers are
 * connected in the constructor, which is defined elsewhere.
 */
#pragma once

#include "core/EditMode.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The class rooms of each floor with their seating capacity.
class frmRooms : public QWidget
{
    Q_OBJECT
public:
    explicit frmRooms(QWidget* parent = nullptr);

private:
    int floor() const;
    void fillRooms();
    void boxesChanged();
    void roomClicked(QTreeWidgetItem* item);
    void addOrSave();
    void deleteRoom();
    void backToAdding();
    void dataChanged(const QStringList& tables);

    QComboBox* m_floor = nullptr;
    QLineEdit* m_roomNo = nullptr;
    QLineEdit* m_strength = nullptr;
    QLabel* m_floorLabel = nullptr;
    QLabel* m_total = nullptr;
    QTreeWidget* m_rooms = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_add = nullptr;
    // Starts in Adding, so the add button's first use adds a new room rather than saving an
    // existing one.
    EditMode m_mode = EditMode::Adding;
};
