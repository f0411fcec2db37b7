#pragma once

#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The installments of a session: the parts of the year in which fees fall due.
namespace FeeInstallments
{

struct Installment {
    int id = 0; // 0 for a row made on the screen
    QString name;
    QDate dueDate;
};

struct SessionInstallments {
    QList<Installment> rows;
    bool countLocked = false; // class fees exist: the number of installments stays
};

Result<SessionInstallments> load(const QString& session);

// N rows from the number typed: "Installment i", due the first date plus floor(12 i / N)
// months. Nothing for text that is no number or above 12; one row for 0 or less. Row i keeps
// the identifier of current row i, so stored installments are renamed, not replaced.
std::optional<QList<Installment>> generate(const QString& typedNumber, const QDate& first,
                                           const QList<Installment>& current = {});

// Stores the rows with a non-empty name as the session's installments in their order, all
// or nothing. Stored installments keep their identifiers; one left out is deleted unless
// class fees, dues, waivers, receipts or the generation log use it. While the number is
// locked only names and due dates change.
Check save(const QString& session, const QList<Installment>& rows);

} // namespace FeeInstallments
