#pragma once

#include "fees/FeeInstallments.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;

// The installments of a session: generated from their number and the first due date, then
// named and dated row by row. Once class fees exist their number stays.
class FrmFeeBreakup : public QWidget
{
    Q_OBJECT
public:
    explicit FrmFeeBreakup(QWidget* parent = nullptr);

private:
    struct Row {
        int id = 0;
        QLineEdit* name = nullptr;
        QDateEdit* due = nullptr;
    };

    void loadSession();
    void showRows(const QList<FeeInstallments::Installment>& rows);
    void generateRows();
    void save();
    QList<FeeInstallments::Installment> typed() const;

    QComboBox* m_session = nullptr;
    QLineEdit* m_count = nullptr;
    QDateEdit* m_first = nullptr;
    QGridLayout* m_rowsLayout = nullptr;
    QList<Row> m_rows;
};
