/*
 * Builds, counts and stores a month of daily marks for a list of people, whatever tables hold
 * them. blank makes empty rows, and compose paints leaves, Sundays, stored marks, holidays and
 * today's "P" in a fixed order. canType, toggled and checkMark govern editing, while total and
 * plainNumber count a row. store writes the sheet back through the table names in Tables. It reads
 * the month's stored day rows and marks, makes or updates a day row for every day, then writes
 * only the marks that differ.
 */
#include "attendance/MonthGrid.h"

#include "attendance/AttendanceCodes.h"

#include "core/BatchInsert.h"
#include "core/DateText.h"
#include "core/Db.h"
#include "core/DbRows.h"

#include <QLocale>

namespace MonthGrid
{

// Every row gets days() empty marks and as many Paint::None entries, so marks and paints hold one
// entry per day: February 2024 gives 29 of each.
Sheet blank(int year, int month, const QList<std::pair<QString, QString>>& people)
{
    Sheet sheet;
    sheet.year = year;
    sheet.month = month;
    const int n = sheet.days();
    sheet.rows.reserve(people.size());
    for (const auto& [key, name] : people) {
        Row row{key, name, QList<QString>(n), QList<Paint>(n, Paint::None)};
        sheet.rows.append(std::move(row));
    }
    return sheet;
}

void paintInterval(Sheet& sheet, int row, const Interval& interval, const QString& mark,
                   Paint paint)
{
    // Clips the interval to the sheet's month so day() can index the row. An interval ending
    // before the 1st or starting after the last day leaves from > to and paints nothing.
    const QDate from = std::max(interval.from, sheet.first());
    const QDate to = std::min(interval.to, sheet.last());
    if (!from.isValid() || !to.isValid() || from > to)
        return;
    Row& r = sheet.rows[row];
    // After clipping, from and to lie in the same month, so day numbers run straight from one to
    // the other.
    for (int d = from.day(); d <= to.day(); ++d) {
        r.marks[d - 1] = mark;
        r.paints[d - 1] = paint;
    }
}

void paintSundays(Sheet& sheet)
{
    // On each Sunday every row's cell becomes "*", whatever it held.
    for (int d = 1; d <= sheet.days(); ++d) {
        if (sheet.date(d).dayOfWeek() != Qt::Sunday)
            continue;
        for (Row& r : sheet.rows) {
            r.marks[d - 1] = QStringLiteral("*");
            r.paints[d - 1] = Paint::Sunday;
        }
    }
}

void paintHolidays(Sheet& sheet, const QList<Interval>& holidays)
{
    // Each holiday is clipped by paintInterval, row by row; days shared by two holidays get the
    // same mark twice.
    for (const Interval& h : holidays) {
        for (int i = 0; i < sheet.rows.size(); ++i)
            paintInterval(sheet, i, h, QStringLiteral("*"), Paint::Holiday);
    }
}

void fillToday(Sheet& sheet, const QDate& today)
{
    // Only the sheet's own month is touched; a sheet of any other month is left as it is.
    if (sheet.year != today.year() || sheet.month != today.month())
        return;
    for (Row& r : sheet.rows) {
        QString& cell = r.marks[today.day() - 1];
        // Painted or already marked cells keep their mark; only empty cells of today become "P".
        if (cell.isEmpty())
            cell = QStringLiteral("P");
    }
}

Result<Sheet> compose(Sheet sheet, const std::function<Check(Sheet&)>& paintLeaves,
                      const std::function<Check(Sheet&)>& loadMarks, const QDate& today)
{
    // The sheet keeps today so store later skips days after it.
    sheet.today = today;
    if (const auto why = paintLeaves(sheet))
        return *why;
    // Painted after the leaves, so a Sunday inside a leave shows "*" and not "L".
    paintSundays(sheet);
    if (const auto why = loadMarks(sheet))
        return *why;
    // Painted again after the stored marks, so a mark stored on a Sunday stays hidden under "*".
    paintSundays(sheet);
    const auto holidayList = holidays(sheet.first(), sheet.last());
    if (!holidayList)
        return holidayList.refusal();
    // Holidays come after the marks, so they overwrite stored marks and leave alike. fillToday
    // comes last and finds today's cell empty only if nothing was painted or stored there.
    paintHolidays(sheet, *holidayList);
    fillToday(sheet, today);
    return sheet;
}

bool canType(const Sheet& sheet, int row, int day, const QDate& today)
{
    // Out-of-range rows and days are refused before any index is used.
    if (row < 0 || row >= sheet.rows.size() || day < 1 || day > sheet.days())
        return false;
    if (sheet.date(day) > today)
        return false;
    const QString& mark = sheet.rows[row].marks[day - 1];
    // Cells showing "L" or "*" are refused whether they were painted or loaded.
    return mark != u"L" && mark != u"*";
}

Check checkMark(const Charges& charges, const QString& mark)
{
    // The lookup is exact, so the mark must already be in the same case as the alias keys.
    if (charges.contains(mark))
        return {};
    return Refusal{QStringLiteral("Msf1"), QStringLiteral("Invalid Entry"), {}, Msg::Icon::None};
}

QString toggled(const QString& mark)
{
    if (mark == u"P")
        return QStringLiteral("A");
    if (mark == u"A")
        return QStringLiteral("P");
    return mark;
}

Result<Charges> charges()
{
    const auto codes = AttendanceCodes::byAlias();
    if (!codes)
        return codes.refusal();
    Charges all;
    for (auto it = codes->cbegin(); it != codes->cend(); ++it)
        all.insert(it.key(), it->charge.toDouble());
    return all;
}

// Blank and "*" cells are no working day. Every other cell counts one working day and adds its
// alias's charge, looked up in upper case, as absence; "L" adds a full day on top of any charge of
// its own. Example: 25 marked days with one "A" charging 1 and one "H" charging 0.5, and no other
// charges, give attended 25 − 1.5 = 23.5 and the text "23.5/25".
Total total(const Row& row, const Charges& charges)
{
    Total t;
    double absence = 0;
    for (const QString& mark : row.marks) {
        if (mark.isEmpty() || mark == u"*")
            continue;
        ++t.working;
        absence += charges.value(mark.toUpper(), 0.0);
        if (mark == u"L")
            absence += 1;
    }
    t.attended = t.working - absence;
    return t;
}

QString Total::text() const
{
    return plainNumber(attended) + u'/' + QString::number(working);
}

QString plainNumber(double value)
{
    // The C locale makes the point always "."; two decimals are formatted, then trailing zeros and
    // a bare point are dropped, so 22.50 gives "22.5" and 22.00 gives "22".
    QString s = QLocale::c().toString(value, 'f', 2);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A small negative value such as -0.001 formats as "-0.00", trims to "-0" and is returned as
    // "0".
    return s == u"-0" ? QStringLiteral("0") : s;
}

QString workingDay(const QString& dateColumn)
{
    // dateColumn is pasted into the SQL twice, so it must be a column expression supplied by the
    // code.
    return QStringLiteral("not exists (select 1 from holidays h where h.startingdate <= %1 and "
                          "h.endingdate >= %1)")
        .arg(dateColumn);
}

Result<QList<Interval>> holidays(const QDate& first, const QDate& last)
{
    // The same overlap test as for leaves: a holiday starting by the month's last day and ending
    // on or after its first. Rows whose dates do not parse are dropped.
    const auto rs = Db::records(QStringLiteral("select startingdate, endingdate from holidays "
                                               "where startingdate <= ? and endingdate >= ? "
                                               "order by holidayid"),
                                {DateText::toStored(last), DateText::toStored(first)});
    if (!rs)
        return rs.refusal();
    QList<Interval> all;
    for (const QVariantList& r : *rs) {
        const auto from = DateText::fromStored(r.value(0));
        const auto to = DateText::fromStored(r.value(1));
        if (from && to)
            all.append({*from, *to});
    }
    return all;
}

namespace
{

QVariant personValue(const Row& row, const Tables& t)
{
    // Teacher ids are bound as numbers; a key that is not a number becomes 0 through toLongLong.
    return t.personIsNumber ? QVariant(row.key.toLongLong()) : QVariant(row.key);
}

QString classCondition(const Tables& t)
{
    // classCondition and classBind go together: the condition's placeholder comes first in each
    // where clause, so classBind's value must come first in the bind list.
    return t.byClass ? QStringLiteral("classid = ? and ") : QString();
}

QVariantList classBind(const Sheet& sheet, const Tables& t)
{
    return t.byClass ? QVariantList{sheet.classid} : QVariantList{};
}

// The day rows of the month already stored, by day of the month.
Result<QHash<int, qint64>> storedDays(const Sheet& sheet, const Tables& t)
{
    const auto rs =
        Db::records(QStringLiteral("select atnid, atndt from %1 where %2atndt >= ? and "
                                   "atndt <= ? order by atnid")
                        .arg(t.days, classCondition(t)),
                    classBind(sheet, t) + QVariantList{DateText::toStored(sheet.first()),
                                                       DateText::toStored(sheet.last())});
    if (!rs)
        return rs.refusal();
    QHash<int, qint64> dayRow;
    for (const QVariantList& r : *rs) {
        const auto day = DateText::fromStored(r.value(1));
        // When a day has more than one day row, the lowest atnid is kept, because the rows are
        // read in atnid order.
        if (day && !dayRow.contains(day->day()))
            dayRow.insert(day->day(), r.value(0).toLongLong());
    }
    return dayRow;
}

// A mark stored or wanted: whose, as the database holds the person, and what.
struct Mark {
    QVariant person;
    QString alias;
};
// A person's mark in a day row; people compare without regard to case, as the database does.
using Key = std::pair<qint64, QString>;

QString personKey(const QVariant& person)
{
    // Trimming and upper case make "ab12 " and "AB12" the same person.
    return person.toString().trimmed().toUpper();
}

// The marks stored for the people on the sheet in the month's day rows (any row of a day, should
// a day have two); a person marked twice in a day row has both.
Result<QMultiHash<Key, Mark>> storedMarks(const Sheet& sheet, const Tables& t)
{
    const auto rs = Db::records(
        QStringLiteral("select d.atnid, d.%1, d.alias from %2 d join %3 m on m.atnid = d.atnid "
                       "where %4m.atndt >= ? and m.atndt <= ?")
            .arg(t.person, t.marks, t.days,
                 t.byClass ? QStringLiteral("m.classid = ? and ") : QString()),
        classBind(sheet, t) +
            QVariantList{DateText::toStored(sheet.first()), DateText::toStored(sheet.last())});
    if (!rs)
        return rs.refusal();
    QSet<QString> onSheet;
    for (const Row& row : sheet.rows)
        onSheet.insert(personKey(personValue(row, t)));
    QMultiHash<Key, Mark> marks;
    for (const QVariantList& r : *rs) {
        const QString person = personKey(r.value(1));
        // Marks of people not on the sheet are dropped here, so store never touches them.
        if (onSheet.contains(person))
            marks.insert({r.value(0).toLongLong(), person}, {r.value(1), r.value(2).toString()});
    }
    return marks;
}

// Writes only the marks that differ from those stored: a save of a month where one day changed
// touches that day alone, which keeps the save quick and the marks' counts cheap to follow.
Check writeMarks(const Tables& t, const QMultiHash<Key, Mark>& stored,
                 const QHash<Key, Mark>& wanted)
{
    // Person values are quoted in the SQL text only when they are stored as text.
    const QString person = t.personIsNumber ? QStringLiteral("?") : QStringLiteral("'?'");
    const QString removeMarks =
        QStringLiteral("delete from %1 where atnid = ? and %2 = %3").arg(t.marks, t.person, person);
    const QString changeMark =
        QStringLiteral("update %1 set alias = '?' where atnid = ? and %2 = %3")
            .arg(t.marks, t.person, person);
    // For each stored key: a single stored mark equal to the wanted one is left alone, and a
    // single stored mark with a different wanted one is updated. A key not wanted, or held by two
    // or more marks, has all its rows deleted.
    for (const Key& key : stored.uniqueKeys()) {
        const QList<Mark> was = stored.values(key);
        const auto want = wanted.constFind(key);
        if (want != wanted.cend() && was.size() == 1 && was.first().alias == want->alias)
            continue;
        const Check written =
            want != wanted.cend() && was.size() == 1
                ? Db::exec(changeMark, {want->alias, key.first, was.first().person})
                : Db::exec(removeMarks, {key.first, was.first().person});
        if (written)
            return written;
    }
    // Inserts run after the updates and deletes. A key with exactly one stored row was kept or
    // changed above; keys with none or several stored rows (the latter just deleted) are inserted
    // anew. Example: a person with two marks on day 5 and "P" wanted has both deleted and one "P"
    // inserted.
    BatchInsert add(t.marks, {QStringLiteral("atnid"), t.person, QStringLiteral("alias")});
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (stored.count(it.key()) == 1)
            continue; // kept or changed above
        if (const Check failed = add.add({it.key().first, it->person, it->alias}))
            return failed;
    }
    // flush sends any rows still buffered and gives the result of that last write.
    return add.flush();
}

// An existing day row has its session and year rewritten to the sheet's. Otherwise a new atnid
// from Db::nextId is inserted with the day's date.
Result<qint64> dayRow(const Sheet& sheet, const Tables& t, int day, qint64 stored)
{
    const QString year = QString::number(sheet.year);
    if (stored != 0) {
        if (const auto why =
                Db::exec(QStringLiteral("update %1 set session = '?', year = '?' where atnid = ?")
                             .arg(t.days),
                         {sheet.session, year, stored}))
            return *why;
        return stored;
    }
    const auto next = Db::nextId(t.days, QStringLiteral("atnid"));
    if (!next)
        return next.refusal();
    const QString sql = t.byClass ? QStringLiteral("insert into %1 (atnid, classid, atndt, "
                                                   "session, year) values (?, ?, #?#, '?', '?')")
                                  : QStringLiteral("insert into %1 (atnid, atndt, session, year) "
                                                   "values (?, #?#, '?', '?')");
    // The bind order must follow the placeholders: atnid, then classid when byClass, then the
    // date, session and year.
    QVariantList values{*next};
    values += classBind(sheet, t);
    values += QVariantList{sheet.date(day), sheet.session, year};
    if (const auto why = Db::exec(sql.arg(t.days), values))
        return *why;
    return *next;
}

} // namespace

Check store(const Sheet& sheet, const Tables& t)
{
    return Db::save([&]() -> Check {
        const auto stored = storedDays(sheet, t);
        if (!stored)
            return stored.refusal();
        const auto marks = storedMarks(sheet, t);
        if (!marks)
            return marks.refusal();
        QHash<Key, Mark> wanted;
        // A sheet that did not come through compose has no today and uses the current date.
        const QDate today = sheet.today.isValid() ? sheet.today : QDate::currentDate();
        for (int d = 1; d <= sheet.days(); ++d) {
            // Day rows are made or updated for every day of the month, later days too, before the
            // later-day skip below.
            const auto atnid = dayRow(sheet, t, d, stored->value(d, 0));
            if (!atnid)
                return atnid.refusal();
            if (sheet.date(d) > today)
                continue; // a day not yet come has no attendance, only its painted days
            for (const Row& row : sheet.rows) {
                const QString& mark = row.marks[d - 1];
                // Empty cells are not wanted, so a mark cleared on the screen is deleted from the
                // store. Painted "L" and "*" cells are not empty and are stored like any other
                // mark.
                if (!mark.isEmpty())
                    wanted.insert({*atnid, personKey(personValue(row, t))},
                                  {personValue(row, t), mark});
            }
        }
        // Marks are written only after every day row exists, since the wanted keys carry the day
        // rows' atnids.
        return writeMarks(t, *marks, wanted);
    });
}

} // namespace MonthGrid
