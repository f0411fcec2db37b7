#pragma once

#include "core/AuditLog.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;

// "Audit Log": the money operations stored, filtered by dates, user and kind, and printed.
// Nothing here changes the log.
class FrmAuditLog : public QWidget
{
    Q_OBJECT

public:
    explicit FrmAuditLog(QWidget* parent = nullptr);

    AuditLog::Filter filter() const;
    void showRows();
    void print();

private:
    void fillUsers();
    void dataChanged(const QStringList& tables);

    QCheckBox* m_useDates;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_user;
    QComboBox* m_kind;
    QTableWidget* m_grid;
    QLabel* m_count;
};
