/*
 * Builds the "Paid By" row of the fee screen. The row holds a combo of pay modes, a cheque group
 * (number, bank and date) and one reference box with its label. Changing the mode runs showMode,
 * which shows the cheque group only for cheques and shows the reference pair only when the mode
 * has a reference caption. fillIn copies every box into a payment, showReceipt loads a stored
 * receipt and blanks the boxes its mode does not use, and clear goes back to the first mode.
 */
#include "fees/screens/PaidByPart.h"

#include "core/screens/ScreenHelpers.h"
#include "fees/screens/FeeWidgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

PaidByPart::PaidByPart(QWidget* parent) : QWidget(parent)
{
    m_payMode = Named<QComboBox>(this, QStringLiteral("cmbPayMode"));
    // Each item carries its mode as int data, which mode() and showReceipt's findData read back;
    // items follow the order of PayMode::all(), so index 0, used by clear, is its first mode.
    for (PayMode::Mode m : PayMode::all())
        m_payMode->addItem(PayMode::name(m), int(m));
    m_chequePart = new QWidget(this);
    m_chequeNo = Named<QLineEdit>(m_chequePart, QStringLiteral("txtchqDD"));
    m_bank = Named<QLineEdit>(m_chequePart, QStringLiteral("txtBankName"));
    // A cheque or draft number and a bank's short name show whole.
    for (QLineEdit* box : {m_chequeNo, m_bank})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(u'0') * 10 + 16);
    m_chequeDate = FeeWidgets::dateBox(m_chequePart, QStringLiteral("DtChqDD"));
    // The cheque group is a widget inside the outer row, so zero margins keep its boxes in line
    // with the row's other widgets.
    auto* cheque = new QHBoxLayout(m_chequePart);
    cheque->setContentsMargins(0, 0, 0, 0);
    cheque->addWidget(new QLabel(QStringLiteral("Chq/DD No."), m_chequePart));
    cheque->addWidget(m_chequeNo, 1);
    cheque->addWidget(new QLabel(QStringLiteral("Bank  "), m_chequePart));
    cheque->addWidget(m_bank, 2);
    cheque->addWidget(new QLabel(QStringLiteral("Chq/DD Date"), m_chequePart));
    cheque->addWidget(m_chequeDate);
    m_refLabel = Named<QLabel>(this, QStringLiteral("lblPayRef"));
    m_reference = Named<QLineEdit>(this, QStringLiteral("txtPayRef"));
    // A UPI id of 12 digits shows whole; the box takes what a transfer's reference may need.
    m_reference->setMinimumWidth(m_reference->fontMetrics().horizontalAdvance(u'0') * 14 + 16);
    m_reference->setMaxLength(40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Paid By"), this));
    row->addWidget(m_payMode);
    // The cheque group and the reference box share spare width one to one, and they give it up
    // when showMode hides them.
    row->addWidget(m_chequePart, 1);
    row->addWidget(m_refLabel);
    row->addWidget(m_reference, 1);
    row->addStretch();
    connect(m_payMode, &QComboBox::currentIndexChanged, this, &PaidByPart::showMode);
    // Adding the first item already set the combo's index before the connection existed, so the
    // first layout has to be set by hand here.
    showMode();
}

PayMode::Mode PaidByPart::mode() const
{
    // With no current item the data is invalid and toInt gives 0, so the result is the mode whose
    // value is 0.
    return PayMode::Mode(m_payMode->currentData().toInt());
}

void PaidByPart::showMode()
{
    const PayMode::Mode m = mode();
    const QString caption = PayMode::referenceCaption(m);
    m_chequePart->setVisible(m == PayMode::Mode::Cheque);
    m_refLabel->setText(caption);
    // An empty caption hides both the label and the box, so modes without a reference show
    // neither.
    m_refLabel->setVisible(!caption.isEmpty());
    m_reference->setVisible(!caption.isEmpty());
    m_reference->setPlaceholderText(m == PayMode::Mode::Upi    ? QStringLiteral("12 digits")
                                    : m == PayMode::Mode::Card ? QStringLiteral("4 digits")
                                                               : QString());
}

void PaidByPart::fillIn(FeeDeposit::Payment& payment) const
{
    // Boxes hidden by the current mode are still copied as they stand, so the payment carries
    // whatever text was last left in them.
    payment.mode = mode();
    payment.reference = m_reference->text();
    payment.chequeNo = m_chequeNo->text();
    payment.bank = m_bank->text();
    payment.chequeDate = m_chequeDate->date();
}

void PaidByPart::showReceipt(const Receipts::Receipt& r)
{
    const bool cheque = r.mode == PayMode::Mode::Cheque;
    // Changing the index emits currentIndexChanged, so showMode has already set which boxes are
    // visible for this receipt's mode.
    m_payMode->setCurrentIndex(m_payMode->findData(int(r.mode)));
    m_reference->setText(PayMode::referenceCaption(r.mode).isEmpty() ? QString() : r.reference);
    m_chequeNo->setText(cheque ? r.chequeNo : QString());
    m_bank->setText(cheque ? r.bank : QString());
    // Every mode other than cheque, and a cheque without a valid date, shows today's date, so the
    // date box is never left on an old receipt's date.
    m_chequeDate->setDate(cheque && r.chequeDate.isValid() ? r.chequeDate : QDate::currentDate());
}

void PaidByPart::clear()
{
    // showMode runs through the signal only when the index actually changes from another mode.
    m_payMode->setCurrentIndex(0);
    m_reference->clear();
    m_chequeNo->clear();
    m_bank->clear();
    m_chequeDate->setDate(QDate::currentDate());
}

void PaidByPart::setTabOrderBetween(QWidget* before, QWidget* after)
{
    QWidget* previous = before;
    // The chain is before, mode, cheque number, bank, cheque date, reference, after. Hidden boxes
    // stay in the chain, and Qt's tab focus passes over widgets that are not visible.
    for (QWidget* w : {static_cast<QWidget*>(m_payMode), static_cast<QWidget*>(m_chequeNo),
                       static_cast<QWidget*>(m_bank), static_cast<QWidget*>(m_chequeDate),
                       static_cast<QWidget*>(m_reference), after}) {
        setTabOrder(previous, w);
        previous = w;
    }
}
