#pragma once

#include "fees/FeeDeposit.h"

#include <QDate>
#include <optional>

// A payment of a student's whole due of an installment, with the late fee up to the day, as the
// fee counter would fill it in; nothing when the due or its dates cannot be read.
inline std::optional<FeeDeposit::Payment>
wholeDuePayment(const QString& session, const QString& enrolNo, int breakupId, const QDate& on)
{
    const auto due = FeeDeposit::due(session, enrolNo, breakupId);
    const auto dueDate = FeeDeposit::dueDate(session, breakupId, enrolNo);
    if (!due || !*due || !dueDate)
        return std::nullopt;
    const auto late =
        FeeDeposit::lateFee(session, breakupId, enrolNo, dueDate->value_or(QDate()), on);
    if (!late)
        return std::nullopt;
    FeeDeposit::Payment p;
    p.session = session;
    p.breakupId = breakupId;
    p.enrolNo = enrolNo;
    for (const auto& h : (*due)->heads)
        p.amounts << FeeDeposit::Typed{h.headId, h.head, QString::number(h.amount),
                                       QStringLiteral("Txt%1").arg(h.headId)};
    p.lateFee = QString::number(late->amount());
    p.receiptDate = on;
    return p;
}
