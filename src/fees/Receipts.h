#pragma once

#include "core/Result.h"
#include "fees/PayMode.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Stored fee receipts: looked up, cancelled and listed. A receipt is its number within a
// financial year; numbers start again at 1 in each year.
namespace Receipts
{

struct Key {
    qint64 receiptNo = 0;
    int year = 0;
    bool operator==(const Key&) const = default;
};

struct Paid {
    int headId = 0;
    QString head;
    qint64 amount = 0;
};

struct Receipt {
    Key key;
    QDate date;
    QString session;
    int breakupId = 0;
    QString enrolNo;
    QString name; // first and last name
    QString fatherName;
    qint64 total = 0;
    qint64 lateFee = 0;
    PayMode::Mode mode = PayMode::Mode::Cash;
    QString reference; // UPI id, card's last four digits or transfer reference
    QString chequeNo;
    QString bank;
    QDate chequeDate;
    QString route;
    QString pickup;
    QString drop;
    QString classSection;
    bool cancelled = false;
    QString reason;
    QList<Paid> heads; // in the heads' order
};

// The receipt of that number and year, or nothing when there is none.
Result<std::optional<Receipt>> find(const Key& key);

// What the student still owed of the receipt's session once it was paid: his dues of that
// session now, with what his later receipts of the session that stand have paid of them since.
Result<qint64> sessionDueAfter(const Key& key);

// The refusal a lookup of a missing receipt gives.
Refusal noSuchReceipt(const QString& field);

// Cancels the receipt and puts its head amounts back into the student's due of its session
// and installment (a new due, of the student's class of that session, when none is left), in
// one transaction. The late fee, the way of paying and its reference stay with the receipt. A
// receipt already cancelled is refused with "Receipt already cancelled"; nothing changes on a
// refusal or a failure.
Check cancel(const Key& key, const QString& reason);

struct Row {
    QDate date;
    Key key;
    QString installment;
    qint64 total = 0;
    QString session;
    PayMode::Mode mode = PayMode::Mode::Cash;
    QString reference; // UPI id, card's last four digits or transfer reference
    QString chequeNo;
    QString bank;
    QDate chequeDate;
    bool cancelled = false;
};
struct Period {
    QDate from;
    QDate to;
};
// The student's receipts of the session, latest first; within the period when one is given.
Result<QList<Row>> list(const QString& enrolNo, const QString& session,
                        const std::optional<Period>& period = std::nullopt);
// What the receipts that are not cancelled add up to.
qint64 validTotal(const QList<Row>& rows);

// The financial years to choose from: those with receipts and the current one, latest first.
Result<QList<int>> years(int current);

} // namespace Receipts
