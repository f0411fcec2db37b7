#pragma once

#include "fees/FeeDeposit.h"
#include "fees/Receipts.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

// How a receipt is paid: the way of paying, and only the boxes that way needs (a cheque's number,
// bank and date, or one reference).
class PaidByPart : public QWidget
{
    Q_OBJECT
public:
    explicit PaidByPart(QWidget* parent = nullptr);

    // The way of paying and its details into the payment.
    void fillIn(FeeDeposit::Payment& payment) const;
    void showReceipt(const Receipts::Receipt& r);
    void clear();
    // Tab goes from before through these boxes to after.
    void setTabOrderBetween(QWidget* before, QWidget* after);

private:
    PayMode::Mode mode() const;
    void showMode();

    QComboBox* m_payMode = nullptr;
    QWidget* m_chequePart = nullptr;
    QLineEdit* m_chequeNo = nullptr;
    QLineEdit* m_bank = nullptr;
    QDateEdit* m_chequeDate = nullptr;
    QLabel* m_refLabel = nullptr;
    QLineEdit* m_reference = nullptr; // UPI id, card's last four digits, transfer reference
};
