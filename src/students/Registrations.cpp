/*
 * Registers applicants for the entrance examination. save validates the form, then inside one
 * Db::save transaction takes a receipt number, resolves the stored financial year, works out the
 * session's next registration number, inserts the row and records the receipt in generaladmn. The
 * proposed numbers shown before saving come from the same ReceiptBook and nextNumber paths, but
 * save takes them afresh in its transaction, so the stored numbers can differ from those shown.
 * list reads a session's registrations, and remove deletes one through CounterReceipts after
 * checkRemovable, which refuses any registration a student was admitted on.
 */
#include "students/Registrations.h"

#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"
#include "core/ReceiptBook.h"
#include "core/Startup.h"
#include "students/Applications.h"
#include "students/CounterReceipts.h"
#include "students/MaskedText.h"
#include "students/SerialNumbers.h"

namespace Registrations
{
namespace
{

const QString Incomplete = QStringLiteral("Incomplete Data");
const QString Invalid = QStringLiteral("Invalid Data");

// Each refusal names the screen field to focus, and the checks run in this order, so only the
// first failing one is reported. The exam date is optional: a blank mask skips both date checks,
// and a date equal to today passes because only earlier dates are refused.
Check validate(const Form& form, const QDate& today)
{
    const auto incomplete = [&](const char* field, const char* message) {
        return Refusal{QLatin1String(field), QLatin1String(message), Incomplete,
                       Msg::Icon::Information};
    };
    if (form.firstName.trimmed().isEmpty())
        return incomplete("TxtFName", "Enter Applicant Name");
    if (form.fatherName.trimmed().isEmpty())
        return incomplete("TxtFatherName", "Enter Father Name");
    if (form.cls.trimmed().isEmpty())
        return incomplete("CmbClass", "Enter Class");
    if (!isBlankMasked(form.examDate)) {
        const auto exam = DateText::parseScreen(form.examDate);
        if (!exam)
            return Refusal{QStringLiteral("MskExamDate"),
                           QStringLiteral("Entered Date is not a valid Date"), Invalid,
                           Msg::Icon::Critical};
        if (*exam < today)
            return Refusal{QStringLiteral("MskExamDate"),
                           QStringLiteral("Exam Date can not be earlier then Today i. e. ") +
                               DateText::toScreen(today),
                           Invalid, Msg::Icon::Critical};
    }
    return {};
}

// The session's largest registration number is found by max on the text. This works because every
// number shares the session prefix and a zero-padded four-digit serial: "2003-2004/0010" sorts
// after "2003-2004/0009".
Result<QString> nextNumber(const QString& session)
{
    const auto last =
        Db::value(QStringLiteral("select max(registrationno) from registration where session = ?"),
                  {session});
    if (!last)
        return last.refusal();
    // SerialNumbers::next starts the session at /0001 when last is empty, and refuses past 9999
    // with this message naming the session.
    return SerialNumbers::next(session, last->toString(),
                               QStringLiteral("Registration numbers of the session %1 are used "
                                              "up (9999). No further registration can be saved "
                                              "in it."),
                               QStringLiteral("CmbSession"));
}

} // namespace

Result<QString> proposedRegistrationNo(const QString& session)
{
    return nextNumber(session);
}

Result<qint64> proposedReceiptNo()
{
    return ReceiptBook::proposed(ReceiptBook::Kind::Registration);
}

Result<int> registrationFee()
{
    const auto fee = Db::number(QStringLiteral("select registrationfee from generaladmn"));
    if (!fee)
        return fee.refusal();
    return int(*fee);
}

Result<Stored> save(const Form& form, const QDate& today)
{
    if (auto refused = validate(form, today))
        return *refused;
    Stored stored;
    // A refusal returned from any step ends the save with that refusal. The receipt, the year and
    // the registration number are all settled before the insert runs.
    const Check failed = Db::save([&]() -> Check {
        const auto receiptNo = ReceiptBook::take(ReceiptBook::Kind::Registration);
        if (!receiptNo)
            return receiptNo.refusal();
        const auto year = StoredFinancialYear(form.financialYear);
        if (!year)
            return year.refusal();
        const auto registrationNo = nextNumber(form.session);
        if (!registrationNo)
            return registrationNo.refusal();
        // A blank mask is stored as an empty value, not as the mask's underscores.
        const QString exam = isBlankMasked(form.examDate) ? QString() : form.examDate;
        if (auto failed = Db::exec(
                QStringLiteral(
                    "insert into registration (receiptno,receiptdate,session,registrationno,"
                    "applicantfname,applicantlname,fathername,address,phone,class,examdate,amount,"
                    "totalinwords,financialyear,city) "
                    "values (?,#?#,'?','?','?','?','?','?','?','?',#?#,?,'?',?,'?')"),
                {*receiptNo, form.date, form.session, *registrationNo, form.firstName.trimmed(),
                 form.lastName.trimmed(), form.fatherName.trimmed(), form.address.trimmed(),
                 form.phone.trimmed(), form.cls, exam, form.amount,
                 Applications::totalInWords(form.amount), *year, form.city.trimmed()}))
            return failed;
        // stored is set only after the insert succeeds. If the following update fails, save
        // returns that failure and not these numbers.
        stored = Stored{*receiptNo, *registrationNo};
        return Db::exec(QStringLiteral("update generaladmn set lastapprecptno = ?"), {*receiptNo});
    });
    if (failed)
        return *failed;
    return stored;
}

Result<QList<Row>> list(const QString& session)
{
    return Db::rows(
        QStringLiteral("select registrationno, receiptno, receiptdate, applicantfname, "
                       "applicantlname, fathername from registration where session = ? "
                       "order by registrationno desc"),
        {session}, [](const Recordset& r) {
            // The first and last names are joined with a space and trimmed, so an empty last name
            // leaves no trailing space. A receipt date that cannot be read becomes an invalid
            // QDate.
            return Row{
                r.text(QStringLiteral("registrationno")),
                r.value(QStringLiteral("receiptno")).toLongLong(),
                DateText::fromStored(r.value(QStringLiteral("receiptdate"))).value_or(QDate()),
                (r.text(QStringLiteral("applicantfname")) + u' ' +
                 r.text(QStringLiteral("applicantlname")))
                    .trimmed(),
                r.text(QStringLiteral("fathername"))};
        });
}

Check checkRemovable(const QString& registrationNo)
{
    if (registrationNo.isEmpty())
        return Refusal{{},
                       QStringLiteral("Select Receipt to Delete"),
                       QStringLiteral("Insufficient Parameters"),
                       Msg::Icon::Information};
    const auto admitted =
        Db::number(QStringLiteral("select count(*) from studentmaster where registrationno = ?"),
                   {registrationNo});
    if (!admitted)
        return admitted.check();
    // Any studentmaster row carrying this registration number blocks the deletion.
    if (*admitted > 0)
        return Refusal{QStringLiteral("lvwReg"),
                       QStringLiteral("Student is admitted, can't delete"),
                       QStringLiteral("Deletion Error"), Msg::Icon::Critical};
    return {};
}

Check remove(qint64 receiptNo, const QString& registrationNo)
{
    // checkRemovable runs again inside the transaction, so a student admitted since the screen's
    // own check still stops the delete.
    return Db::save([&]() -> Check {
        if (auto refused = checkRemovable(registrationNo))
            return refused;
        return CounterReceipts::removeLogged(CounterReceipts::registration(), receiptNo);
    });
}

} // namespace Registrations
