#pragma once

#include "fees/FeeAllotment.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

// The class fees of a session: built in bulk (installments x classes x heads at one amount),
// clashes settled in the overwrite panel, saved as a whole. Copies the previous session's
// whole fee structure into an empty session.
class FrmClassFee : public QWidget
{
    Q_OBJECT
public:
    explicit FrmClassFee(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditor(QWidget* tab);
    void buildView(QWidget* tab);
    void buildOverwritePanel();
    void loadSession();
    // Heads, installments or classes changed elsewhere: the lists follow them, and rows being
    // built stay unless what they name is gone.
    void structureChanged();
    void fillLvw();
    void fillLvwSelected();
    void addCombinations();
    void removeSelected();
    void save();
    void copyPrevious();
    void sortBy(int column);
    void showClashes(const QList<FeeAllotment::Clash>& clashes);
    void closeOverwrite(bool apply, bool all);
    void toggleOverwrite(int row, const QString& value = {});

    QComboBox* m_session = nullptr;
    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_overwrite = nullptr;
    QListWidget* m_installments = nullptr;
    QListWidget* m_classes = nullptr;
    QListWidget* m_heads = nullptr;
    QLineEdit* m_amount = nullptr;
    QTreeWidget* m_list = nullptr;
    QComboBox* m_filterInstallment = nullptr;
    QComboBox* m_filterClass = nullptr;
    QComboBox* m_filterHead = nullptr;
    QTreeWidget* m_selected = nullptr;
    QFrame* m_panel = nullptr;
    QTableWidget* m_clashGrid = nullptr;

    FeeAllotment::Structure m_structure; // as stored
    QList<FeeAllotment::Row> m_rows;     // as being edited
    QList<FeeAllotment::Clash> m_clashes;
    int m_selectedSort = -1; // column the view tab is sorted by; -1: installment order
};
