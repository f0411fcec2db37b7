#pragma once

#include "core/EditMode.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

// Absent Code: the attendance codes with their alias and charge; delivered codes are shown
// but neither changed nor deleted.
class FrmCode : public QWidget
{
    Q_OBJECT
public:
    explicit FrmCode(QWidget* parent = nullptr);

private:
    void fillGrid();
    void pick(int row);
    void save();
    void deletePicked();
    void exitOrCancel();
    void setMode(EditMode mode);

    QLineEdit* m_name = nullptr;
    QLineEdit* m_alias = nullptr;
    QLineEdit* m_charge = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_exit = nullptr;
    EditMode m_mode = EditMode::Browse;
    std::optional<qint64> m_codeid;
    QString m_picked; // the name of the code last picked from the grid
};
