/*
 * Shows one amount box per fee head in a scrolling grid, with the late fee, the total and the
 * total in words below. setHeads builds the rows and must come before the show methods, which fill
 * the boxes from a due or a stored receipt and open or close them. fillIn reads every box back
 * into a payment. Boxes are named by position, and showDueOf and fillIn use those names to match a
 * box to its head. An edit of any head box or of the late fee emits amountsChanged; the total
 * changes only through showTotal.
 */
#include "fees/screens/FeeLinesPart.h"

#include "core/ValueHelpers.h"
#include "core/screens/AmountBox.h"
#include "core/screens/ScreenHelpers.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace
{

QString amountText(qint64 amount)
{
    // Zero shows as an empty box rather than 0.
    return amount ? QString::number(amount) : QString();
}

} // namespace

FeeLinesPart::FeeLinesPart(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("FrameFees"));
    setTitle(QStringLiteral("Fees"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headArea = new QWidget(scroll);
    m_headGrid = new QGridLayout(m_headArea);
    m_headGrid->setContentsMargins(0, 0, 0, 0);
    // Column 0 takes the spare width, so the right-aligned labels sit against the amount boxes.
    m_headGrid->setColumnStretch(0, 1);
    scroll->setWidget(m_headArea);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    // buildSums creates m_late, so it must run before the connect below uses it.
    layout->addLayout(buildSums());
    connect(m_late, &QLineEdit::textChanged, this, &FeeLinesPart::amountsChanged);
}

QLayout* FeeLinesPart::buildSums()
{
    m_lateLabel = new QLabel(QStringLiteral("Late Fee"), this);
    m_lateWhy = Named<QLabel>(this, QStringLiteral("lblLateWhy"));
    m_late = Named<QLineEdit>(this, QStringLiteral("txtLate"));
    MakeAmountBox(m_late);
    m_late->setMaximumWidth(120);
    m_total = ReadOnlyBox(this, QStringLiteral("TxtTotal"));
    m_total->setAlignment(Qt::AlignRight);
    m_total->setMaximumWidth(120);
    m_total->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_inWords = Named<QLabel>(this, QStringLiteral("lblInWords"));
    m_inWords->setWordWrap(true);
    auto* sums = new QGridLayout;
    sums->setColumnStretch(0, 1);
    auto* lateCaption = new QHBoxLayout;
    lateCaption->addStretch();
    lateCaption->addWidget(m_lateWhy);
    lateCaption->addWidget(m_lateLabel);
    sums->addLayout(lateCaption, 0, 0);
    sums->addWidget(m_late, 0, 1);
    auto* totalLabel = new QLabel(QStringLiteral("TOTAL FEE"), this);
    totalLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    sums->addWidget(totalLabel, 1, 0, Qt::AlignRight);
    sums->addWidget(m_total, 1, 1);
    sums->addWidget(m_inWords, 2, 0, 1, 2);
    return sums;
}

void FeeLinesPart::setHeads(const QList<FeeDeposit::Item>& heads, QWidget* previous)
{
    // Old rows are deleted outright. A deleted widget leaves its layout, so the grid ends up
    // holding only the new rows.
    for (const HeadRow& row : std::as_const(m_heads)) {
        delete row.label;
        delete row.box;
    }
    m_heads.clear();
    for (int i = 0; i < heads.size(); ++i) {
        HeadRow row{heads[i].id, heads[i].text, new QLabel(heads[i].text, m_headArea),
                    Named<QLineEdit>(m_headArea, QStringLiteral("TxtFeeHead1_%1").arg(i))};
        row.label->setObjectName(QStringLiteral("LblFeeHead_%1").arg(i));
        MakeAmountBox(row.box);
        row.box->setMaximumWidth(120);
        row.box->setProperty("feeheadid", row.headId);
        // Every box starts closed; showDue opens those with something due.
        row.box->setEnabled(false);
        m_headGrid->addWidget(row.label, i, 0, Qt::AlignRight);
        m_headGrid->addWidget(row.box, i, 1);
        connect(row.box, &QLineEdit::textChanged, this, &FeeLinesPart::amountsChanged);
        // Each box follows the previous one in Tab order, starting from the widget the caller
        // gave.
        setTabOrder(previous, row.box);
        previous = row.box;
        m_heads.append(row);
    }
    // The rows stay together at the top; a long list of heads scrolls.
    for (int r = 0; r < m_headGrid->rowCount(); ++r)
        m_headGrid->setRowStretch(r, 0);
    // The grid keeps its row count after a shorter list, so every row's stretch is reset first.
    // With 5 heads after 8, row 8 loses its stretch and row 5, just below the last head, takes it.
    m_headGrid->setRowStretch(int(heads.size()), 1);
    // The late fee box ends the Tab chain after the last head box.
    setTabOrder(previous, m_late);
    PaintForm(m_headArea);
}

QWidget* FeeLinesPart::lateFeeBox() const
{
    return m_late;
}

void FeeLinesPart::showDue(const std::optional<FeeDeposit::Due>& due)
{
    for (const HeadRow& row : std::as_const(m_heads)) {
        // With no due every head shows empty and closed; a box opens only for a positive amount.
        const qint64 amount = due ? due->amountOf(row.headId) : 0;
        row.box->setText(amountText(amount));
        row.box->setEnabled(amount > 0);
    }
}

void FeeLinesPart::showPaid(const Receipts::Receipt& r)
{
    for (const HeadRow& row : std::as_const(m_heads)) {
        qint64 amount = 0;
        // A head paid in more than one line shows the sum of those lines.
        for (const Receipts::Paid& p : r.heads)
            if (p.headId == row.headId)
                amount += p.amount;
        row.box->setText(amountText(amount));
        row.box->setEnabled(false);
    }
    m_late->setText(amountText(r.lateFee));
    m_lateWhy->clear();
    // The late fee row shows only when the receipt charged one. The reason is cleared because a
    // stored receipt carries none.
    setLateFeeShown(r.lateFee > 0);
}

void FeeLinesPart::showDueOf(const QString& boxName, const std::optional<FeeDeposit::Due>& due)
{
    // Only the named box's text changes; whether it is open stays as it was.
    for (const HeadRow& row : std::as_const(m_heads))
        if (row.box->objectName() == boxName)
            row.box->setText(amountText(due ? due->amountOf(row.headId) : 0));
}

void FeeLinesPart::clearAmounts()
{
    // The late fee and the total are left as they are.
    for (const HeadRow& row : std::as_const(m_heads)) {
        row.box->clear();
        row.box->setEnabled(false);
    }
}

void FeeLinesPart::showLateFee(qint64 amount, const QString& why)
{
    m_late->setText(amountText(amount));
    m_lateWhy->setText(why);
    setLateFeeShown(amount > 0);
}

void FeeLinesPart::hideLateFee()
{
    m_late->clear();
    m_lateWhy->clear();
    setLateFeeShown(false);
}

void FeeLinesPart::setLateFeeShown(bool shown)
{
    // The box, its caption and its reason appear and disappear together.
    m_late->setEnabled(shown);
    m_late->setVisible(shown);
    m_lateLabel->setVisible(shown);
    m_lateWhy->setVisible(shown);
}

void FeeLinesPart::showTotal(std::optional<qint64> total)
{
    // A box that holds no amount leaves the total empty until it does.
    m_total->setText(total ? QString::number(*total) : QString());
    // Zero shows as 0 in figures and leaves the words empty. For 1500, the figures show 1500 and
    // the words end in Only.
    m_inWords->setText(total && *total > 0 ? AmountInWords(*total) + QStringLiteral("Only")
                                           : QString());
}

void FeeLinesPart::fillIn(FeeDeposit::Payment& payment) const
{
    // Appends to what the payment already holds, one entry per head in row order. The box text is
    // passed as typed, not parsed here.
    for (const HeadRow& row : m_heads)
        payment.amounts.append({row.headId, row.name, row.box->text(), row.box->objectName()});
    payment.lateFee = m_late->text();
}

QLineEdit* FeeLinesPart::firstOpenBox() const
{
    // Returns null when no head has anything due, as after showPaid or clearAmounts has closed
    // every box.
    for (const HeadRow& row : m_heads)
        if (row.box->isEnabled())
            return row.box;
    return nullptr;
}
