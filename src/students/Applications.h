#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Application forms sold at the counter, each with its own receipt number.
namespace Applications
{

struct Form {
    QDate date;
    QString applicantName;
    QString fatherName;
    QString session;
    QString cls; // the hidden class box: empty
    int amount = 0;
    int financialYear = 0;
};

struct Stored {
    qint64 receiptNo = 0;
    QString applicantName;
    QDate receiptDate;
};

// An application form sold, as the registration counter takes it over.
struct Sale {
    qint64 receiptNo = 0;
    QString firstName; // the applicant's first word
    QString lastName;  // the rest of his name
    QString fatherName;
    QString cls; // class-section text, empty when none was chosen
};

// The forms sold for the session, the latest first.
Result<QList<Sale>> sales(const QString& session);

// The number the next sale would get; only a proposal, the save takes its own.
Result<qint64> proposedReceiptNo();
// The application fee of the settings; 0 when none is set.
Result<int> applicationFee();

// Checks and stores the sale in one transaction; gives the receipt number stored.
Result<qint64> save(const Form& form, const QDate& today = QDate::currentDate());

// The sale of that receipt; refused when there is none.
Result<Stored> find(qint64 receiptNo);
// Deletes the sale of that receipt and logs it, in one transaction.
Check remove(qint64 receiptNo);

// "Seven Hundred Fifty Only": how receipts keep the amount in words.
QString totalInWords(qint64 amount);

} // namespace Applications
