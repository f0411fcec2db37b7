/*
 * Maps each payment mode to its stored word and displayed name, normalises and checks the
 * reference typed for a mode, and builds a receipt's one-line payment description. Every switch
 * names all five modes. The empty return after each switch is reached only for a value outside the
 * enum. referenceProblem normalises first through storedReference, so its checks apply to exactly
 * what would be stored.
 */
#include "fees/PayMode.h"

namespace PayMode
{

namespace
{

bool asciiDigits(const QString& t, qsizetype count)
{
    // The length must match exactly, and only ASCII 0 to 9 pass, so digits from other scripts are
    // refused.
    if (t.size() != count)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString withoutSpaces(const QString& typed)
{
    // Only ordinary spaces are removed everywhere; trimming then clears other whitespace at the
    // ends.
    QString t = typed;
    t.remove(u' ');
    return t.trimmed();
}

// A transfer's reference (UTR, NEFT or IMPS number) is well within this.
constexpr qsizetype LongestReference = 30;

} // namespace

QList<Mode> all()
{
    return {Mode::Cash, Mode::Cheque, Mode::Upi, Mode::Card, Mode::Transfer};
}

QString code(Mode mode)
{
    switch (mode) {
    case Mode::Cash:
        return QStringLiteral("cash");
    case Mode::Cheque:
        return QStringLiteral("cheque");
    case Mode::Upi:
        return QStringLiteral("upi");
    case Mode::Card:
        return QStringLiteral("card");
    case Mode::Transfer:
        return QStringLiteral("transfer");
    }
    return {};
}

QString name(Mode mode)
{
    switch (mode) {
    case Mode::Cash:
        return QStringLiteral("Cash");
    case Mode::Cheque:
        return QStringLiteral("Cheque/DD");
    case Mode::Upi:
        return QStringLiteral("UPI");
    case Mode::Card:
        return QStringLiteral("Card");
    case Mode::Transfer:
        return QStringLiteral("Bank transfer");
    }
    return {};
}

Mode stored(const QString& typed, bool byBank)
{
    // Comparison ignores case and surrounding blanks. An empty or unknown word falls back to
    // bybank, so "" with byBank true gives Cheque.
    const QString c = typed.trimmed().toLower();
    for (Mode m : all())
        if (code(m) == c)
            return m;
    return byBank ? Mode::Cheque : Mode::Cash;
}

QString referenceCaption(Mode mode)
{
    switch (mode) {
    case Mode::Upi:
        return QStringLiteral("UPI Transaction ID");
    case Mode::Card:
        return QStringLiteral("Card's Last 4 Digits");
    case Mode::Transfer:
        return QStringLiteral("Transfer Reference");
    case Mode::Cash:
    case Mode::Cheque:
        break;
    }
    return {};
}

QString storedReference(Mode mode, const QString& typed)
{
    switch (mode) {
    case Mode::Upi:
    case Mode::Card:
        return withoutSpaces(typed);
    case Mode::Transfer:
        return typed.trimmed();
    case Mode::Cash:
    case Mode::Cheque:
        break;
    }
    return {};
}

std::optional<QString> referenceProblem(Mode mode, const QString& typed)
{
    // Example: UPI "4123 4567 8901" becomes "412345678901", which is 12 digits and is accepted.
    const QString t = storedReference(mode, typed);
    switch (mode) {
    case Mode::Upi:
        if (asciiDigits(t, 12))
            return std::nullopt;
        return QStringLiteral("Enter the UPI transaction ID: the 12 digits on the payer's "
                              "screen or the bank's message");
    case Mode::Card:
        if (asciiDigits(t, 4))
            return std::nullopt;
        return QStringLiteral("Enter the last 4 digits of the card, as on the card slip");
    case Mode::Transfer:
        if (t.isEmpty())
            return QStringLiteral("Enter the reference of the bank transfer (UTR, NEFT or "
                                  "IMPS number)");
        // Only the ends are trimmed for transfers, so inner spaces count toward the 30 characters.
        if (t.size() > LongestReference)
            return QStringLiteral("The transfer reference can not be longer than %1 characters")
                .arg(LongestReference);
        return std::nullopt;
    case Mode::Cash:
    case Mode::Cheque:
        break;
    }
    // Cash and cheque are never refused here.
    return std::nullopt;
}

QString describe(Mode mode, const QString& reference, const QString& chequeNo, const QString& bank,
                 const QString& chequeDate)
{
    switch (mode) {
    case Mode::Cash:
        return name(mode);
    case Mode::Cheque: {
        // The cheque number always appears, even when blank. The bank and the date are added only
        // when not blank.
        QString s = QStringLiteral("Cheque/DD No. ") + chequeNo.trimmed();
        if (!bank.trimmed().isEmpty())
            s += QStringLiteral(", ") + bank.trimmed();
        if (!chequeDate.trimmed().isEmpty())
            s += QStringLiteral(" dated ") + chequeDate.trimmed();
        return s;
    }
    case Mode::Upi:
        // The reference is used as passed, so callers give it already in stored form.
        return QStringLiteral("UPI Txn ") + reference;
    case Mode::Card:
        return QStringLiteral("Card ending ") + reference;
    case Mode::Transfer:
        return QStringLiteral("Bank transfer Ref. ") + reference;
    }
    return {};
}

} // namespace PayMode
