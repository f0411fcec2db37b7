/*
 * Looks up a student's parent contact. The father's phone is used when Outbox::phoneNumber yields
 * text for it, else the mother's. Only the first matching row counts.
 */
#include "fees/ParentContact.h"

#include "core/Db.h"
#include "core/DbRows.h"
#include "messages/Outbox.h"

namespace ParentContact
{

Result<Contact> of(const QString& enrolNo)
{
    const auto found = Db::rows(
        QStringLiteral("select email, fphone, mphone from studentmaster where enrolno = ?"),
        {enrolNo}, [](const Recordset& r) {
            const QString father = Outbox::phoneNumber(r.value(1).toString());
            return Contact{r.value(0).toString().trimmed(),
                           father.isEmpty() ? Outbox::phoneNumber(r.value(2).toString()) : father};
        });
    if (!found)
        return found.refusal();
    return found->isEmpty() ? Contact{} : found->first();
}

} // namespace ParentContact
