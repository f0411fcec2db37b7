/*
 * Free routines shared by screens: session texts built from four-digit years, enrolment numbers
 * expanded from a short typed form, rupee amounts spelt out in lakh, thousand and hundred, and
 * single-value lookups through Db. The session and enrolment routines work on text alone; the
 * lookups hand Db's refusal on unchanged when a read fails.
 */
#include "core/ValueHelpers.h"

#include "core/Db.h"
#include "core/Globals.h"

#include <QDate>
#include <QStringList>

namespace
{

QString sessionStarting(int year)
{
    // 2002 gives "2002-2003".
    return QStringLiteral("%1-%2").arg(year).arg(year + 1);
}

int expandYear(int year)
{
    // A year typed short: 99 is read as 1999 and any other below 1000 as 2000 plus it, so 2 gives
    // 2002 and 10 gives 2010; four-digit years pass through.
    if (year == 99)
        return 1999;
    return year < 1000 ? year + 2000 : year;
}

} // namespace

QStringList SessionList()
{
    QStringList sessions;
    const int last = QDate::currentDate().year() + 1;
    for (int year = 1990; year <= last; ++year)
        sessions << sessionStarting(year);
    const QString current = globals().CurrentSession;
    // The current session is added only when missing; the list is then sorted as text, which keeps
    // year order while every entry starts with a four-digit year.
    if (!current.isEmpty() && !sessions.contains(current)) {
        sessions << current;
        sessions.sort();
    }
    return sessions;
}

QString NextSession(const QString& session)
{
    if (session.isEmpty())
        return {};
    // Both years come from the ends of the text, the first four and the last four characters, each
    // plus one; a part that is not a number reads as 0, so "ab" gives "1-1".
    const int first = session.left(4).toInt() + 1;
    const int second = session.right(4).toInt() + 1;
    return QStringLiteral("%1-%2").arg(first).arg(second);
}

QString NormalizeEnrolNo(const QString& typed)
{
    // Text of 14 or more characters already has the full "2002-2003/0012" length and stays as
    // typed, as does empty text.
    if (typed.isEmpty() || typed.size() >= 14)
        return typed;
    const qsizetype dash = typed.indexOf(u'-');
    const qsizetype slash = typed.indexOf(u'/');
    // Both separators must be there with the dash first; "2/3-12" comes back unchanged.
    if (dash < 0 || slash < 0 || slash < dash)
        return typed;
    bool okFirst = false;
    bool okSecond = false;
    const int first = typed.left(dash).trimmed().toInt(&okFirst);
    const int second = typed.mid(dash + 1, slash - dash - 1).trimmed().toInt(&okSecond);
    if (!okFirst || !okSecond)
        return typed;
    QString serial = typed.mid(slash + 1);
    // Serials of one to three characters are padded with leading zeros to four; an empty serial,
    // or one of four or more, stays as typed.
    if (serial.size() >= 1 && serial.size() <= 3)
        serial = serial.rightJustified(4, u'0');
    return QStringLiteral("%1-%2/%3").arg(expandYear(first)).arg(expandYear(second)).arg(serial);
}

QString NumberWords(int number)
{
    static const char* const units[] = {
        "",          "One ",     "Two ",     "Three ",     "Four ",     "Five ",    "Six ",
        "Seven ",    "Eight ",   "Nine ",    "Ten ",       "Eleven ",   "Twelve ",  "Thirteen ",
        "Fourteen ", "Fifteen ", "Sixteen ", "Seventeen ", "Eighteen ", "Nineteen "};
    static const char* const tens[] = {"",       "",       "Twenty ",  "Thirty ", "Forty ",
                                       "Fifty ", "Sixty ", "Seventy ", "Eighty ", "Ninety "};
    // Zero, negatives and anything above 99 give empty text; larger numbers are split by
    // AmountInWords first.
    if (number <= 0 || number > 99)
        return {};
    if (number < 20)
        return QString::fromLatin1(units[number]);
    // 45 gives tens[4] "Forty " plus units[5] "Five "; 40 adds the empty units[0] and gives "Forty
    // ".
    return QString::fromLatin1(tens[number / 10]) + QString::fromLatin1(units[number % 10]);
}

QString AmountInWords(qint64 amount)
{
    QString words;
    qint64 n = amount;
    // Each call takes as many whole units as `n` holds, spells that count and leaves the remainder
    // in `n` for the next, smaller unit. Example 1234567: "Twelve Lakh ", then 34567 gives "Thirty
    // Four Thousand ", 567 gives "Five Hundred " and 67 ends with "Sixty Seven ".
    const auto part = [&](qint64 unit, const char* name, bool bySize) {
        if (n < unit)
            return;
        const qint64 count = n / unit;
        n %= unit;
        // Crores keep counting in lakh, as receipts always have.
        const QString countWords =
            bySize && count > 99 ? AmountInWords(count) : NumberWords(int(count));
        if (!countWords.isEmpty())
            words += countWords + QString::fromLatin1(name);
    };
    part(100000, "Lakh ", true);
    part(1000, "Thousand ", false);
    part(100, "Hundred ", false);
    // Zero or a negative amount skips every unit, and NumberWords gives empty text for the rest,
    // so the result is empty.
    words += NumberWords(int(n));
    return words;
}

Result<QList<Db::Named>> ClassSectionNames()
{
    // A class without a section reads "VI-", since the null section becomes empty text.
    return Db::named(QStringLiteral("select class || '-' || coalesce(section,''), classid "
                                    "from classsection order by sortorder, section"));
}

Result<int> TeacherIdByName(const QString& name)
{
    const auto id =
        Db::number(QStringLiteral("select teacherid from teachers where teachername = ?"), {name});
    return id ? Result<int>(int(*id)) : Result<int>(id.refusal());
}

Result<int> SubjectTypeId(const QString& subjectText)
{
    // Name and subtype are joined by one space and trimmed, so a subject without a subtype matches
    // by its name alone; of several matches the lowest subid, then subtype, is taken.
    const auto id = Db::number(
        QStringLiteral("select st.uniqueid from subjtype st join subjects s on s.subid = st.subid "
                       "where upper(trim(coalesce(subname,'') || ' ' || coalesce(subtype,''))) "
                       "= upper(?) order by s.subid, subtype limit 1"),
        {subjectText.trimmed()});
    return id ? Result<int>(int(*id)) : Result<int>(id.refusal());
}

int UpperCaseKey(int keyCode)
{
    const QChar c(keyCode);
    // 'a' (97) gives 'A' (65); any character that is not a lower-case letter keeps its code.
    return c.isLower() ? c.toUpper().unicode() : keyCode;
}
