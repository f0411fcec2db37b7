#pragma once

#include <QList>
#include <QString>
#include <optional>

// How a receipt was paid, and the reference each way of paying leaves.
namespace PayMode
{

enum class Mode { Cash, Cheque, Upi, Card, Transfer };

// Every mode, in the order the counter offers them.
QList<Mode> all();

// The word stored with the receipt ("cash", "cheque", "upi", "card", "transfer").
QString code(Mode mode);

// The name the clerk and the parent read ("Cash", "Cheque/DD", "UPI", "Card", "Bank transfer").
QString name(Mode mode);

// The mode of a stored receipt: its stored word, else (a receipt stored before modes were kept)
// cheque when it was paid by bank, cash otherwise.
Mode stored(const QString& code, bool byBank);

// What the reference box asks for under the mode; empty for cash and cheque, whose details
// have boxes of their own.
QString referenceCaption(Mode mode);

// The reference as typed, checked for the mode: nothing when it is acceptable, else what is
// wrong with it, for the clerk. A cheque's number and bank are checked apart (chequeProblem).
std::optional<QString> referenceProblem(Mode mode, const QString& typed);

// The reference as stored: spaces taken out of a UPI id and the card's digits, trimmed else.
QString storedReference(Mode mode, const QString& typed);

// One line for a receipt: "Cash", "Cheque/DD No. 123456, SBI dated 01/04/2026",
// "UPI Txn 412345678901", "Card ending 4242", "Bank transfer Ref. NEFT778".
QString describe(Mode mode, const QString& reference, const QString& chequeNo, const QString& bank,
                 const QString& chequeDate);

} // namespace PayMode
