/*
 * Finds the headings row of an imported sheet, maps its columns to field keys, and walks the rows
 * below it. layoutOf builds a lookup from heading keys to field keys out of the fields' headings,
 * their aliases and the matches that remember stored in QSettings. Cells gathers one row's taken
 * cells by field, and eachRow hands each row that has any to a callback while polling a Progress
 * that can stop it.
 */
#include "sheets/SheetImport.h"

#include <QSettings>
#include <algorithm>
#include <cmath>

namespace SheetImport
{
namespace
{

constexpr int HeadingSearchRows = 30;
constexpr int ProgressStep = 50;

} // namespace

bool keepsGoing(const Progress& progress, int done, int total)
{
    return !progress || progress(done, total);
}

bool keepsGoingEveryFew(const Progress& progress, int done, int total)
{
    // Progress is asked only when done is a multiple of 50; every other row simply goes on. With
    // the headings on row 0 it is asked at rows 50, 100 and so on.
    return done % ProgressStep != 0 || keepsGoing(progress, done, total);
}

QString headingOf(const QList<Field>& fields, const QString& key)
{
    for (const Field& f : fields)
        if (f.key == key)
            return f.heading;
    return QString();
}

Sheet templateSheet(const Kind& kind)
{
    Sheet sheet;
    sheet.name = kind.sheetName;
    QList<SheetCell> headings;
    for (const Field& f : kind.fields) {
        if (kind.leftOut.contains(f.key))
            continue;
        SheetCell cell = SheetCell::ofText(f.heading);
        cell.bold = true;
        headings << cell;
    }
    sheet.rows << headings;
    return sheet;
}

QString headingKey(const QString& heading)
{
    QString key;
    // Roll No. gives rollno, so spacing, case and punctuation never stop a match. A heading of
    // symbols alone gives an empty key.
    for (const QChar c : heading.toLower())
        if (c.isLetterOrNumber())
            key += c;
    return key;
}

Layout layoutOf(const Sheet& sheet, const QList<Field>& fields,
                const QHash<QString, QString>& remembered)
{
    QHash<QString, QString> known;
    for (const Field& f : fields) {
        known.insert(headingKey(f.heading), f.key);
        for (const QString& a : f.aliases)
            known.insert(headingKey(a), f.key);
    }
    // Remembered matches go in last and replace a built-in one with the same key. An empty
    // remembered field key makes that heading's column not taken.
    for (auto it = remembered.cbegin(); it != remembered.cend(); ++it)
        known.insert(it.key(), it.value());
    // With one field a single match is enough. With no fields, needed is 0 and the first row is
    // taken.
    const int needed = std::min<int>(2, int(fields.size()));
    Layout layout;
    const int rows = std::min<int>(int(sheet.rows.size()), HeadingSearchRows);
    for (int r = 0; r < rows && layout.headingRow < 0; ++r) {
        QStringList headings;
        QStringList columnField;
        int named = 0;
        // Every row is scanned to the widest row's width, so headings and columnField hold one
        // entry per sheet column.
        for (int c = 0; c < sheet.columnCount(); ++c) {
            const QString text = sheet.cell(r, c).plainText().trimmed();
            QString field = known.value(headingKey(text));
            if (!field.isEmpty() && columnField.contains(field))
                field.clear(); // a field is filled from its first column
            named += field.isEmpty() ? 0 : 1;
            headings << text;
            columnField << field;
        }
        // The loop condition then ends the search, so the first qualifying row wins.
        if (named >= needed)
            layout = {r, headings, columnField};
    }
    return layout;
}

Layout layoutOf(const Sheet& sheet, const Kind& kind)
{
    return layoutOf(sheet, kind.fields, rememberedMatches(kind));
}

QHash<QString, QString> rememberedMatches(const Kind& kind)
{
    QSettings settings;
    settings.beginGroup(kind.settings);
    QHash<QString, QString> matches;
    for (const QString& key : settings.childKeys())
        matches.insert(key, settings.value(key).toString());
    return matches;
}

void remember(const Kind& kind, const Layout& layout)
{
    QSettings settings;
    settings.beginGroup(kind.settings);
    // Each column's field is stored, empty included, so a column with no field is recalled as not
    // taken.
    for (int c = 0; c < layout.headings.size(); ++c) {
        const QString key = headingKey(layout.headings.at(c));
        if (!key.isEmpty())
            settings.setValue(key, layout.columnField.value(c));
    }
}

Cells::Cells(const Sheet& sheet, int row, const Layout& layout)
{
    for (int c = 0; c < layout.columnField.size(); ++c) {
        const QString& key = layout.columnField.at(c);
        if (!key.isEmpty() && !sheet.cell(row, c).isEmpty())
            m_cells.insert(key, sheet.cell(row, c));
    }
}

QString Cells::text(const char* key) const
{
    // Only whole numbers under 1e15 take the first path, where the qint64 conversion is exact.
    // 250.0 gives 250, while 2.5 falls through to plainText and gives 2.5.
    const SheetCell c = cell(key);
    // A workbook keeps 250 as a number: it is read as typed, not as 250.00.
    if (c.kind == SheetCell::Kind::Number && std::trunc(c.number) == c.number &&
        std::abs(c.number) < 1e15)
        return QString::number(qint64(c.number));
    return c.plainText().trimmed();
}

int filledCells(const Sheet& sheet, int row)
{
    const auto& cells = sheet.rows.at(row);
    return int(std::count_if(cells.cbegin(), cells.cend(),
                             [](const SheetCell& c) { return !c.isEmpty(); }));
}

bool eachRow(const Sheet& sheet, const Layout& layout, const Progress& progress,
             const std::function<void(const Cells& cells, int row)>& take)
{
    const int total = int(sheet.rows.size());
    // When no headings row was found, headingRow is -1 and rows are given from row 0.
    for (int r = layout.headingRow + 1; r < total; ++r) {
        if (!keepsGoingEveryFew(progress, r, total))
            return false;
        const Cells cells(sheet, r, layout);
        if (!cells.isEmpty())
            take(cells, r);
    }
    // This call reports completion; its answer is not used and true is returned.
    keepsGoing(progress, total, total);
    return true;
}

} // namespace SheetImport
