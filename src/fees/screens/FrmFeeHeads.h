#pragma once

#include "core/EditMode.h"
#include "fees/FeeHeads.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

// The fee heads of a session as a column of rows: name, sort order, transport and
// admission-only flags. Choosing a session opens its heads for editing until "&Done".
class FrmFeeHeads : public QWidget
{
    Q_OBJECT
public:
    explicit FrmFeeHeads(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        int id = 0;
        QLineEdit* name = nullptr;
        QLineEdit* order = nullptr;
        QCheckBox* transport = nullptr;
        QCheckBox* admission = nullptr;
    };

    void loadSession();
    void setMode(EditMode mode);
    Row& addRow();
    void removeLastRow();
    void clearRows();
    void addClicked();
    void removeClicked();
    void exitClicked();
    void save();
    void transportChecked(const QCheckBox* checked);
    void proposeSortOrder(int row);
    void makeRoom(int row);
    QList<FeeHeads::Head> typed() const;

    EditMode m_mode = EditMode::Browse;
    QComboBox* m_session = nullptr;
    QGridLayout* m_rowsLayout = nullptr;
    QList<Row> m_rows;
    QPushButton* m_add = nullptr;
    QPushButton* m_exit = nullptr;
};
