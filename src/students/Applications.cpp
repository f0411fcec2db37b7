/*
 * Records the application forms sold at the counter and reads them back for the registration
 * counter. save validates the form, then inside one Db::save takes the next application receipt
 * from ReceiptBook. It stores the sale with its amount in words and its stored financial year, and
 * records that receipt as the last one issued. remove deletes a sale through CounterReceipts, so
 * every deletion is logged.
 */
#include "students/Applications.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/ReceiptBook.h"
#include "core/Startup.h"
#include "core/ValueHelpers.h"
#include "students/CounterReceipts.h"

namespace Applications
{
namespace
{

const QString Incomplete = QStringLiteral("Incomplete Data");

// The applicant's name and the father's name must have text after trimming. The date must be valid
// and not after today, so a sale dated today passes.
Check validate(const Form& form, const QDate& today)
{
    if (form.applicantName.trimmed().isEmpty())
        return Refusal{QStringLiteral("TxtName"), QStringLiteral("Enter Applicant Name"),
                       Incomplete, Msg::Icon::Information};
    if (form.fatherName.trimmed().isEmpty())
        return Refusal{QStringLiteral("TxtFatherName"), QStringLiteral("Enter Father Name"),
                       Incomplete, Msg::Icon::Information};
    if (!form.date.isValid() || form.date > today)
        return Refusal{QStringLiteral("DTPicker1"),
                       QStringLiteral("Date Should Be Less Then Current Date"), QString(),
                       Msg::Icon::None};
    return {};
}

} // namespace

QString totalInWords(qint64 amount)
{
    // The amount spelt out by AmountInWords, with "Only" appended directly after it.
    return AmountInWords(amount) + QStringLiteral("Only");
}

Result<qint64> proposedReceiptNo()
{
    return ReceiptBook::proposed(ReceiptBook::Kind::Application);
}

Result<int> applicationFee()
{
    const auto fee = Db::number(QStringLiteral("select applicationfee from generaladmn"));
    if (!fee)
        return fee.refusal();
    return int(*fee);
}

Result<qint64> save(const Form& form, const QDate& today)
{
    if (auto refused = validate(form, today))
        return *refused;
    qint64 receiptNo = 0;
    // The receipt number is taken in the same transaction as the insert that uses it. receiptNo is
    // returned only when the whole save succeeded.
    const Check failed = Db::save([&]() -> Check {
        const auto taken = ReceiptBook::take(ReceiptBook::Kind::Application);
        if (!taken)
            return taken.refusal();
        receiptNo = *taken;
        const auto year = StoredFinancialYear(form.financialYear);
        if (!year)
            return year.refusal();
        if (auto failed = Db::exec(
                QStringLiteral("insert into application (receiptno,receiptdate,session,"
                               "applicantname,fathername,class,amount,totalinwords,financialyear) "
                               "values (?,#?#,'?','?','?','?',?,'?',?)"),
                {receiptNo, form.date, form.session, form.applicantName.trimmed(),
                 form.fatherName.trimmed(), form.cls, form.amount, totalInWords(form.amount),
                 *year}))
            return failed;
        // Keeps the number just used as the last application receipt issued.
        return Db::exec(QStringLiteral("update generaladmn set lastapprecptno = ?"), {receiptNo});
    });
    if (failed)
        return *failed;
    return receiptNo;
}

Result<QList<Sale>> sales(const QString& session)
{
    return Db::rows(QStringLiteral("select receiptno, applicantname, fathername, class from "
                                   "application where session = ? order by receiptno desc"),
                    {session}, [](const Recordset& r) {
                        // The stored name is simplified and split at its first space: "A B C"
                        // gives first name "A" and last name "B C", and a single word gives an
                        // empty last name.
                        const QString name = r.value(1).toString().simplified();
                        const qsizetype blank = name.indexOf(u' ');
                        return Sale{r.value(0).toLongLong(), blank < 0 ? name : name.left(blank),
                                    blank < 0 ? QString() : name.mid(blank + 1),
                                    r.value(2).toString(), r.value(3).toString().trimmed()};
                    });
}

Result<Stored> find(qint64 receiptNo)
{
    const auto rs =
        Db::read(QStringLiteral("select receiptno, applicantname, receiptdate from application "
                                "where receiptno = ?"),
                 {receiptNo});
    if (!rs)
        return rs.refusal();
    if (rs->isEmpty())
        return Refusal{{},
                       QStringLiteral("Receipt does not exists"),
                       QStringLiteral("Unavailable Data"),
                       Msg::Icon::Critical};
    // A stored date that cannot be read gives an invalid QDate rather than a refusal.
    return Stored{rs->value(0).toLongLong(), rs->value(1).toString(),
                  DateText::fromStored(rs->value(2)).value_or(QDate())};
}

Check remove(qint64 receiptNo)
{
    // removeLogged works in the caller's transaction; Db::save supplies one here, so the delete
    // and its log entry are stored together or not at all.
    return Db::save(
        [&] { return CounterReceipts::removeLogged(CounterReceipts::application(), receiptNo); });
}

} // namespace Applications
