#pragma once

#include "fees/FeeDeposit.h"
#include "fees/Receipts.h"

#include <QGroupBox>
#include <QList>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;

// The fee lines of a receipt: one amount box per fee head of the session, the late fee with what
// it charges for, and the total in figures and words.
class FeeLinesPart : public QGroupBox
{
    Q_OBJECT
public:
    explicit FeeLinesPart(QWidget* parent = nullptr);

    // One row per head; Tab runs from previous through the open boxes to the late fee.
    void setHeads(const QList<FeeDeposit::Item>& heads, QWidget* previous);
    QWidget* lateFeeBox() const;
    // The amounts still due, each box open when its head has something due.
    void showDue(const std::optional<FeeDeposit::Due>& due);
    // What a stored receipt paid, every box closed.
    void showPaid(const Receipts::Receipt& r);
    // The due of one head again (after another PC lowered it).
    void showDueOf(const QString& boxName, const std::optional<FeeDeposit::Due>& due);
    void clearAmounts();
    void showLateFee(qint64 amount, const QString& why);
    void hideLateFee();
    void showTotal(std::optional<qint64> total);
    void fillIn(FeeDeposit::Payment& payment) const;
    // The first box with something due, to type in after the student is chosen.
    QLineEdit* firstOpenBox() const;

signals:
    void amountsChanged();

private:
    struct HeadRow {
        int headId = 0;
        QString name;
        QLabel* label = nullptr;
        QLineEdit* box = nullptr;
    };

    QLayout* buildSums();
    void setLateFeeShown(bool shown);

    QWidget* m_headArea = nullptr;
    QGridLayout* m_headGrid = nullptr;
    QList<HeadRow> m_heads;
    QLabel* m_lateLabel = nullptr;
    QLabel* m_lateWhy = nullptr; // what the late fee charges for
    QLineEdit* m_late = nullptr;
    QLineEdit* m_total = nullptr;
    QLabel* m_inWords = nullptr;
};
