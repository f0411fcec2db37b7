#pragma once

#include "core/Db.h"
#include "core/Result.h"
#include "fees/PayMode.h"
#include "fees/Receipts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The fee counter's work: what a student owes for an installment, the late fee, and the
// deposit that stores a numbered receipt and reduces or clears the due.
namespace FeeDeposit
{

using Item = Db::Named;

// The session's heads and installments, in their order.
Result<QList<Item>> heads(const QString& session);
Result<QList<Item>> installments(const QString& session);

// Enrolment numbers of the students admitted in the session or earlier.
Result<QStringList> enrolNumbers(const QString& session);

struct Student {
    QString name; // first and last name
    QString fatherName;
    QString classSection; // "class-section"; empty when the class is unknown
    QString route;        // empty: no transport
    QString pickup;       // stoppage names
    QString drop;
};
// The student of the enrolment number, or nothing when there is none.
Result<std::optional<Student>> student(const QString& enrolNo);

struct HeadDue {
    int headId = 0;
    QString head;
    qint64 amount = 0;
};
struct Due {
    qint64 dueId = 0;
    QList<HeadDue> heads; // in the heads' order
    qint64 total() const;
    qint64 amountOf(int headId) const; // 0 for a head not due
};
// The due of the student for the installment, or nothing unless exactly one is stored.
Result<std::optional<Due>> due(const QString& session, const QString& enrolNo, int breakupId);

// The logged due date: the student's own generation, else the installment's first; nothing
// when the installment was never generated.
Result<std::optional<QDate>> dueDate(const QString& session, int breakupId, const QString& enrolNo);

// The late fee per day of delay of the settings (0 when none is set).
Result<qint64> lateFeePerDay();

// The late fee of one receipt: the days after `from` up to the receipt date, each once.
struct LateFee {
    QDate from; // the last day already charged for, or the day the charge starts after
    QDate to;   // the receipt date
    qint64 perDay = 0;
    qint64 days() const; // never fewer than 0
    qint64 amount() const;
    QString why() const; // "12 days late x 5"; empty when nothing is charged
};
// The rule of the late fee, on values already read: it runs from the latest of the due date,
// the student's admission and the day the installment's valid receipts already charged to (an
// invalid date counts for nothing) up to the receipt date.
LateFee lateFeeFrom(const QDate& dueDate, const QDate& admitted, const QDate& chargedTo,
                    const QDate& receiptDate, qint64 perDay);

// The late fee of a receipt of the student's installment dated receiptDate, by that rule; a
// cancelled receipt charged nothing.
Result<LateFee> lateFee(const QString& session, int breakupId, const QString& enrolNo,
                        const QDate& dueDate, const QDate& receiptDate);

// The installment's newest receipt that is not cancelled, or nothing.
Result<std::optional<Receipts::Key>> lastReceipt(const QString& session, int breakupId,
                                                 const QString& enrolNo);

// The number the next receipt is expected to take (the save takes its own).
Result<qint64> proposedReceiptNo();

struct Outstanding {
    QString session;
    int breakupId = 0;
    QString installment;
    qint64 total = 0;
};
// The student's dues with something to pay, in any session.
Result<QList<Outstanding>> outstanding(const QString& enrolNo);

// A typed amount: empty is 0, else whole rupees in the digits 0 to 9 (spaces around allowed);
// nothing for a fraction, a sign, a letter or another script's digits. A run of digits too long
// for any fee reads as more than any due.
std::optional<qint64> typedAmount(const QString& typed);

struct Typed {
    int headId = 0;
    QString head;  // for the messages
    QString text;  // as typed
    QString field; // objectName of its box
};

struct Payment {
    QString session;
    int breakupId = 0;
    QString enrolNo;
    QList<Typed> amounts; // one per head box, in their order
    QString lateFee;      // as typed
    PayMode::Mode mode = PayMode::Mode::Cash;
    QString reference; // UPI id, card's last four digits or transfer reference, as typed
    QString chequeNo;  // a cheque's or draft's details, read under that mode alone
    QString bank;
    QDate chequeDate;
    QDate receiptDate; // the day the late fee runs to; the day of the save when not given
    // What the screen saw when it showed the amounts: a receipt of the installment saved since
    // (on another PC) refuses the payment, since the amounts and late fee shown are stale.
    struct Seen {
        std::optional<Receipts::Key> lastReceipt;
    };
    std::optional<Seen> seen;
};

struct Stored {
    qint64 receiptNo = 0;
    int year = 0;
    qint64 total = 0;
};

// The title of the refusal of a payment whose installment another PC took money for since.
inline constexpr const char* PaidMeanwhile = "Paid Meanwhile";

// Every box of the payment holds an amount (typedAmount), the late fee is within its range and
// the way of paying has its reference (a cheque its number and bank); a refusal names the first
// box that does not.
Check checkTyped(const Payment& payment);

// Stores the receipt and its heads and reduces or clears the due, in one transaction that
// also takes the receipt number and the financial year. The typed amounts are checked first
// (checkTyped), then against the due as stored at that moment: a head above what is due is
// refused with its box named; a total of 0 gives "Enter Details"; a receipt without a student,
// or paying nothing of the installment beside its late fee, is refused. Nothing is written on
// a refusal.
Result<Stored> deposit(const Payment& payment, const QDate& today = QDate::currentDate());

// The total the payment's boxes read as: every head amount plus the late fee; nothing while a
// box does not hold an amount.
std::optional<qint64> typedTotal(const Payment& payment);

} // namespace FeeDeposit
