/*
 * Describes the application and registration receipt tables for one shared deletion. The deletion
 * reads the row's name, date, amount and financial year, deletes the row, and records what it read
 * in the audit log.
 */
#include "students/CounterReceipts.h"

#include "core/AuditLog.h"
#include "core/DateText.h"
#include "core/Db.h"

namespace CounterReceipts
{

const Kind& application()
{
    static const Kind kind{QStringLiteral("application"), QStringLiteral("applicantname"),
                           AuditLog::Kind::ApplicationDeleted};
    return kind;
}

const Kind& registration()
{
    // For the log: the applicant's first and last names, with blanks for nulls, trimmed, then a
    // comma and the registration number.
    static const Kind kind{
        QStringLiteral("registration"),
        QStringLiteral("trim(coalesce(applicantfname, '') || ' ' || coalesce(applicantlname, "
                       "'')) || ', ' || coalesce(registrationno, '')"),
        AuditLog::Kind::RegistrationDeleted};
    return kind;
}

Check removeLogged(const Kind& kind, qint64 receiptNo)
{
    const auto rs = Db::read(QStringLiteral("select %1, receiptdate, amount, financialyear from "
                                            "%2 where receiptno = ?")
                                 .arg(kind.name, kind.table),
                             {receiptNo});
    if (!rs)
        return rs.check();
    if (rs->eof())
        return Refusal{QString(), QStringLiteral("Receipt does not exists"),
                       QStringLiteral("Unavailable Data"), Msg::Icon::Critical};
    // The details are built from the row read before the delete, because nothing of the row is
    // left afterwards.
    const QString details =
        QStringLiteral("%1, receipt of %2")
            .arg(rs->value(0).toString(),
                 DateText::toScreen(DateText::fromStored(rs->value(1)).value_or(QDate())));
    if (auto failed = Db::exec(QStringLiteral("delete from %1 where receiptno = ?").arg(kind.table),
                               {receiptNo}))
        return failed;
    return AuditLog::record(
        {kind.logKind, receiptNo, rs->value(3).toInt(), {}, rs->value(2).toLongLong(), details});
}

} // namespace CounterReceipts
