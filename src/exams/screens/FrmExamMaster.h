#pragma once

#include <QWidget>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

// The terms of a session: a new name adds a term at its position, a listed one is changed or
// moved; a term without tests can be deleted.
class FrmExamMaster : public QWidget
{
    Q_OBJECT
public:
    explicit FrmExamMaster(QWidget* parent = nullptr);

private:
    void fillCategories();
    void fillGrid();
    void rowClicked(int row);
    void save();
    void deleteCurrent();

    QComboBox* m_session = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_category = nullptr;
    QDateEdit* m_termDate = nullptr;
    QDateEdit* m_resultDate = nullptr;
    QLineEdit* m_sortOrder = nullptr;
    QCheckBox* m_include = nullptr;
    FlexGrid* m_grid = nullptr;
};
