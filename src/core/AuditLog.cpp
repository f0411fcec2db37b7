/*
 * Writes and reads the audit log table. record adds one row, only inside a transaction already
 * open on the connection. It takes a fresh id from Db::nextId and stamps the time, user and host.
 * rows builds its select from a Filter through where, which turns each field that is set into one
 * condition and its bind. It maps each result back to a Row, oldest first.
 */
#include "core/AuditLog.h"

#include "core/Database.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/Globals.h"

#include <QDateTime>
#include <QSysInfo>

namespace AuditLog
{
namespace
{

// Fixed width with the most significant part first, so stamps compared as text sort in time order.
const QString Stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The conditions and values of a filter, for the select and for the printout alike.
struct Where {
    // Conditions and binds are appended in pairs, so the n-th ? takes the n-th value.
    QStringList conditions;
    QVariantList binds;
};

Where where(const Filter& f)
{
    Where w;
    if (f.from.isValid()) {
        w.conditions << QStringLiteral("loggedat >= ?");
        // A bare day sorts before every stamp of that day, so the whole from day is included.
        w.binds << f.from.toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (f.to.isValid()) {
        w.conditions << QStringLiteral("loggedat < ?");
        // The next day with < takes in the whole to day: a to of the 31st binds the 1st of the
        // next month, so a stamp of 23:59:59 on the 31st still passes.
        w.binds << f.to.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (!f.user.isEmpty()) {
        w.conditions << QStringLiteral("username = ?");
        w.binds << f.user;
    }
    if (!f.kind.isEmpty()) {
        w.conditions << QStringLiteral("kind = ?");
        w.binds << f.kind;
    }
    return w;
}

} // namespace

QStringList kinds()
{
    return {Kind::Deposit,
            Kind::Cancellation,
            Kind::DuesGenerated,
            Kind::FeeAmount,
            Kind::Exemption,
            Kind::StudentDeleted,
            Kind::ApplicationDeleted,
            Kind::RegistrationDeleted,
            Kind::Restore,
            Kind::StudentsImported,
            Kind::TeachersImported,
            Kind::StoppagesImported};
}

Check record(const Entry& e, const QString& user)
{
    // The check comes before an id is taken, so outside a transaction nothing is read or written.
    if (!Database::inTransaction(Database::connection()))
        return Db::failure(QStringLiteral("A money operation was logged outside its save."));
    const auto id = Db::nextId(QStringLiteral("auditlog"), QStringLiteral("logid"));
    if (!id)
        return id.refusal();
    // A receipt number or year of 0 is stored as null, and rows reads null back as 0. An empty
    // user falls back to the login user.
    return Db::exec(
        QStringLiteral("insert into auditlog (logid, loggedat, username, hostname, kind, "
                       "receiptno, year, enrolno, amount, details) "
                       "values (?, '?', '?', '?', '?', ?, ?, '?', ?, '?')"),
        {*id, QDateTime::currentDateTime().toString(Stamp),
         user.isEmpty() ? globals().LoginUser : user, QSysInfo::machineHostName(), e.kind,
         e.receiptNo ? QVariant(e.receiptNo) : QVariant(), e.year ? QVariant(e.year) : QVariant(),
         e.enrolNo, e.amount, e.details});
}

Result<QStringList> users()
{
    // Rows with no user are left out of the list.
    return Db::texts(QStringLiteral("select distinct username from auditlog where username "
                                    "is not null order by username"));
}

Result<QList<Row>> rows(const Filter& filter)
{
    const Where w = where(filter);
    QString sql = QStringLiteral("select logid, loggedat, username, hostname, kind, receiptno, "
                                 "year, enrolno, amount, details from auditlog");
    if (!w.conditions.isEmpty())
        sql += QStringLiteral(" where ") + w.conditions.join(QStringLiteral(" and "));
    // logid orders the rows stamped in the same second.
    sql += QStringLiteral(" order by loggedat, logid");
    return Db::rows(sql, w.binds, [](const Recordset& rs) {
        Row r;
        r.id = rs.value(0).toLongLong();
        r.when = rs.value(1).toString();
        r.user = rs.value(2).toString();
        r.host = rs.value(3).toString();
        r.entry.kind = rs.value(4).toString();
        r.entry.receiptNo = rs.value(5).toLongLong();
        r.entry.year = rs.value(6).toInt();
        r.entry.enrolNo = rs.value(7).toString();
        r.entry.amount = rs.value(8).toLongLong();
        r.entry.details = rs.value(9).toString();
        return r;
    });
}

} // namespace AuditLog
