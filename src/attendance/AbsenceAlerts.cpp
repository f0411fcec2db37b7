/*
 * Works out which students on a month's attendance sheet should cause an absence SMS, and queues
 * those messages. A caller first picks the day with day, then asks absentees for the students to
 * tell, then passes that list to queue. The about text ties each queued outbox row to its day.
 * absentees uses that same text to skip parents already told.
 */
#include "attendance/AbsenceAlerts.h"

#include "core/Db.h"
#include "core/DbRows.h"
#include "core/UserAccounts.h"
#include "messages/MessageSetup.h"
#include "messages/Outbox.h"

#include <QSet>

namespace AbsenceAlerts
{
namespace
{

// One row of the phone query, before blank numbers are dropped.
struct Contact {
    QString enrolNo;
    QString phone;
};

// The parents' phones of the students on the sheet, by enrolment number.
Result<QHash<QString, QString>> phones(const MonthGrid::Sheet& sheet)
{
    // The father's number is used when it normalises to non-empty text, else the mother's. A
    // student with neither ends up out of the hash, so absentees skips them.
    const auto all = Db::rows(
        QStringLiteral("select m.enrolno, m.fphone, m.mphone from studentmaster m "
                       "join studentdetail d on d.enrolno = m.enrolno "
                       "where d.session = ? and d.classid = ?"),
        {sheet.session, sheet.classid}, [](const Recordset& r) {
            const QString father = Outbox::phoneNumber(r.value(1).toString());
            return Contact{r.value(0).toString(),
                           father.isEmpty() ? Outbox::phoneNumber(r.value(2).toString()) : father};
        });
    if (!all)
        return all.refusal();
    // Keys are upper-cased to match row.key.toUpper() in absentees. An enrolment number listed
    // twice keeps the phone of its last row.
    QHash<QString, QString> byEnrol;
    for (const Contact& c : *all)
        if (!c.phone.isEmpty())
            byEnrol.insert(c.enrolNo.toUpper(), c.phone);
    return byEnrol;
}

} // namespace

QString about(const QDate& day)
{
    return QStringLiteral("Absence %1").arg(day.toString(QStringLiteral("dd/MM/yyyy")));
}

std::optional<QDate> day(const MonthGrid::Sheet& sheet, const QDate& today)
{
    // Walks back from the sheet's last day, skipping days after today, and stops at the first day
    // on which any row has a non-blank mark. For example, a 30-day sheet marked up to the 10th and
    // read on the 12th gives the 10th.
    for (int d = sheet.days(); d >= 1; --d) {
        if (sheet.date(d) > today)
            continue;
        // A row shorter than the day being tested has no mark for it and is passed over.
        for (const MonthGrid::Row& row : sheet.rows)
            if (d <= row.marks.size() && !row.marks.at(d - 1).trimmed().isEmpty())
                return sheet.date(d);
    }
    return std::nullopt;
}

Result<QList<Absent>> absentees(const MonthGrid::Sheet& sheet, const QDate& day)
{
    const auto setup = MessageSetup::read();
    if (!setup)
        return setup.refusal();
    // With no gateway nothing could be sent, so an empty list is returned before the codes, phones
    // and outbox are read.
    if (setup->smsUrl.isEmpty())
        return QList<Absent>{};
    const auto charges = MonthGrid::charges();
    if (!charges)
        return charges.refusal();
    const auto contacts = phones(sheet);
    if (!contacts)
        return contacts.refusal();
    const auto told = Db::texts(QStringLiteral("select upper(enrolno) from outbox where about = ?"),
                                {about(day)});
    if (!told)
        return told.refusal();
    // Enrolment numbers already queued for this day, upper-cased by the query. Saving the same
    // sheet twice therefore queues no second message.
    const QSet<QString> already(told->begin(), told->end());
    // Zero-based index into each row's marks for the chosen day.
    const int d = day.day() - 1;
    QList<Absent> absent;
    for (const MonthGrid::Row& row : sheet.rows) {
        // Skips rows with no mark for that day and days painted as leave or holiday.
        if (d >= row.marks.size() ||
            (d < row.paints.size() && row.paints.at(d) != MonthGrid::Paint::None))
            continue;
        const QString key = row.key.toUpper();
        // Only a mark whose code charges at least one whole day counts. A code charged 0.5, or a
        // mark with no code (value 0), sends nothing, as does a student without a phone or one
        // already told.
        if (charges->value(row.marks.at(d).trimmed().toUpper(), 0) < 1 ||
            !contacts->contains(key) || already.contains(key))
            continue;
        absent << Absent{row.key, row.name, contacts->value(key)};
    }
    return absent;
}

Result<int> queue(const QList<Absent>& absent, const QDate& day, const QString& classText,
                  const QDateTime& now)
{
    const auto setup = MessageSetup::read();
    if (!setup)
        return setup.refusal();
    const auto school = UserAccounts::schoolValues();
    if (!school)
        return school.refusal();
    // All messages are queued inside one save. The first failing Outbox::queue ends the loop, and
    // its refusal is returned instead of a count.
    const Check saved = Db::save([&]() -> Check {
        for (const Absent& a : absent) {
            Outbox::Message m;
            m.channel = Outbox::Channel::Sms;
            m.recipient = a.phone;
            m.body = MessageSetup::fill(
                setup->absenceText,
                {{QStringLiteral("name"), a.name},
                 {QStringLiteral("class"), classText},
                 {QStringLiteral("date"), day.toString(QStringLiteral("dd/MM/yyyy"))},
                 {QStringLiteral("school"), school->name}});
            m.about = about(day);
            m.enrolNo = a.enrolNo;
            if (const auto queued = Outbox::queue(m, now); !queued)
                return queued.refusal();
        }
        return std::nullopt;
    });
    if (saved)
        return *saved;
    // Reached only when the save gave no refusal, so every entry of the list was queued.
    return int(absent.size());
}

} // namespace AbsenceAlerts
