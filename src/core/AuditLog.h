#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>

// The log of money operations. Each operation writes its row inside its own transaction, so
// the log holds exactly the operations that were stored; the program never changes or deletes
// a row of it.
namespace AuditLog
{

// What happened; the texts are stored as they stand.
namespace Kind
{
inline const QString Deposit = QStringLiteral("FEE DEPOSIT");
inline const QString Cancellation = QStringLiteral("RECEIPT CANCELLED");
inline const QString DuesGenerated = QStringLiteral("DUES GENERATED");
inline const QString FeeAmount = QStringLiteral("FEE AMOUNT CHANGED");
inline const QString Exemption = QStringLiteral("EXEMPTION CHANGED");
inline const QString StudentDeleted = QStringLiteral("STUDENT DELETED");
inline const QString ApplicationDeleted = QStringLiteral("APPLICATION DELETED");
inline const QString RegistrationDeleted = QStringLiteral("REGISTRATION DELETED");
inline const QString Restore = QStringLiteral("DATABASE RESTORED");
inline const QString StudentsImported = QStringLiteral("STUDENTS IMPORTED");
inline const QString TeachersImported = QStringLiteral("TEACHERS IMPORTED");
inline const QString StoppagesImported = QStringLiteral("STOPPAGES IMPORTED");
} // namespace Kind

QStringList kinds();

struct Entry {
    QString kind;
    qint64 receiptNo = 0; // 0: no receipt
    int year = 0;         // the receipt's financial year
    QString enrolNo;
    qint64 amount = 0;
    QString details;
};

// Adds the row in the transaction open now (the caller's); refused outside one. The row names
// the user logged in, or the given one.
Check record(const Entry& entry, const QString& user = {});

struct Row {
    qint64 id = 0;
    QString when; // yyyy-MM-dd HH:mm:ss
    QString user;
    QString host;
    Entry entry;
};

struct Filter {
    QDate from; // null: from the first row
    QDate to;   // null: to the last
    QString user;
    QString kind;
};

// The software users the log names, in order.
Result<QStringList> users();

// The rows the filter takes, oldest first.
Result<QList<Row>> rows(const Filter& filter);

} // namespace AuditLog
