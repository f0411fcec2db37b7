#pragma once

#include <QWidget>

class QComboBox;
class QTableWidget;
class QTableWidgetItem;

// The topics of one class and subject with the days planned for each, edited in a grid.
class FrmSyllabus : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSyllabus(QWidget* parent = nullptr);

    // Rows the grid offers at least; it grows by one when the last row gets a topic.
    static constexpr int GridRows = 48;

private:
    void fillLists();
    void fillDetail();
    void emptyGrid(int rows);
    void cellChanged(QTableWidgetItem* item);
    void save();

    QComboBox* m_class = nullptr;
    QComboBox* m_subject = nullptr;
    QTableWidget* m_grid = nullptr;
};
