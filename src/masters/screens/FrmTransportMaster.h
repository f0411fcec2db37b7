/*
 * Declares the stoppage screen: its private handlers, the boxes and list they share, and the mode
 * and edited stop number that decide whether save adds or updates.
 */
#pragma once

#include "core/EditMode.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Transport stoppages with the fee charged there.
class FrmTransportMaster : public QWidget
{
    Q_OBJECT
public:
    explicit FrmTransportMaster(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void findTyped(const QString& text);
    void showRoutes(QTreeWidgetItem* item);
    void editOrCancel();
    void save();
    void deleteStoppage();
    void emptyBoxes();
    void dataChanged(const QStringList& tables);

    QLineEdit* m_name = nullptr;
    QLineEdit* m_fee = nullptr;
    QLineEdit* m_number = nullptr;
    QTreeWidget* m_list = nullptr;
    QPlainTextEdit* m_routes = nullptr;
    QPushButton* m_edit = nullptr;
    // Only Adding or Editing are set here; editOrCancel, save and dataChanged change it together
    // with m_editingNo and the button caption.
    EditMode m_mode = EditMode::Adding;
    std::optional<int> m_editingNo; // the stoppage in the boxes while editing
};
