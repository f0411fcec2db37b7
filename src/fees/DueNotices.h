#pragma once

#include "core/Result.h"
#include "fees/FeeDeposit.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Notices to the students who still owe an installment: what each owes on every head, the late
// fee run up to the day of the notice, the total and the last date to pay.
namespace DueNotices
{

struct Choice {
    QString session;
    QString installment;  // by its name
    QString classSection; // as the screens show it ("V-A"); empty: every class
    QDate asOf;           // the day the late fee runs to: the notice's date
    QDate lastDate;       // the last date to pay, printed on the notice
};

struct Line {
    QString head;
    qint64 amount = 0;
};

struct Notice {
    QString enrolNo;
    QString name;
    QString fatherName;
    QString classSection; // empty when the student has no class in the session
    QDate dueDate;        // invalid when the installment was never generated
    QList<Line> heads;    // what is still due, in the heads' order
    FeeDeposit::LateFee late;
    qint64 owed() const; // the heads
    qint64 total() const { return owed() + late.amount(); }
};

struct Batch {
    QString session;
    QString installment;
    QDate asOf;
    QDate lastDate;
    QList<Notice> notices; // by class, then enrolment number
};

// The last date a notice gives when none is chosen: a week after the notice.
QDate defaultLastDate(const QDate& asOf);

// Every enrolled student of the choice who owes something of the installment, one notice each.
// An installment or class that is not there is refused, naming its box.
Result<Batch> make(const Choice& choice);

// What the school puts at the head of its notices, and its UPI id when one is set.
struct Sender {
    QString school;
    QString address; // one line
    std::optional<QString> upiId;
    QString upiName;
};
Result<Sender> sender();

// The note of a notice's payment: the student and the installment, so the office can tell
// whose money came in.
QString paymentNote(const Batch& batch, const Notice& notice);

} // namespace DueNotices
