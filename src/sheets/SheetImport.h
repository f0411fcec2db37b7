#pragma once

#include "sheets/Sheet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What every import from a spreadsheet shares: the fields a column can fill, finding the
// headings row and matching its headings to fields (the user's own matches remembered per PC),
// the template to fill, and reading a row's cells by field.
namespace SheetImport
{

// A field a column can fill: its key, the heading the template gives it, and other headings
// that mean it (the program's own lists use some of them).
struct Field {
    QString key;
    QString heading;
    QStringList aliases;
};

// One kind of import: the title of its boxes, what a row holds ("teacher"), the group its
// matches are remembered under, and the template's sheet name and fields (some left out of it).
struct Kind {
    QString title;
    QString noun;
    QString settings;
    QString sheetName;
    QList<Field> fields;
    QStringList leftOut;
};

// Where the headings are and which field each column fills (empty: the column is not taken).
struct Layout {
    int headingRow = -1;  // -1: no row of the first 30 names two fields
    QStringList headings; // the texts of the headings row
    QStringList columnField;
};

// Reports progress (rows done of all); false asks to stop.
using Progress = std::function<bool(int done, int total)>;
// True when there is no progress to ask or it asks to go on.
bool keepsGoing(const Progress& progress, int done, int total);
// The same, asked only every few rows so that a long loop stays quick.
bool keepsGoingEveryFew(const Progress& progress, int done, int total);

// The heading of a field key; empty for none.
QString headingOf(const QList<Field>& fields, const QString& key);
// The sheet to fill: the headings row alone, without the fields left out.
Sheet templateSheet(const Kind& kind);

// A heading as it is compared: lower case, letters and digits only.
QString headingKey(const QString& heading);
// The first row that names at least two fields, or the one field when there is only one (by
// heading, another name or a match the user chose before, given as heading key to field key),
// with the field of each of its columns.
Layout layoutOf(const Sheet& sheet, const QList<Field>& fields,
                const QHash<QString, QString>& remembered = {});
// The same with the matches the user chose before for that kind.
Layout layoutOf(const Sheet& sheet, const Kind& kind);

// The matches the user chose before for one kind of import, heading key to field key (empty
// key: not taken).
QHash<QString, QString> rememberedMatches(const Kind& kind);
// Keeps the matches of a layout for the next file of that kind.
void remember(const Kind& kind, const Layout& layout);

// The cells of one sheet row by field key; blank cells and columns not taken are left out.
class Cells
{
public:
    Cells(const Sheet& sheet, int row, const Layout& layout);
    bool isEmpty() const { return m_cells.isEmpty(); }
    bool has(const char* key) const { return m_cells.contains(QLatin1String(key)); }
    SheetCell cell(const char* key) const { return m_cells.value(QLatin1String(key)); }
    // The cell as text, spaces around it taken off; a whole number without a point.
    QString text(const char* key) const;

private:
    QHash<QString, SheetCell> m_cells;
};

// The cells of the row that hold something, taken or not.
int filledCells(const Sheet& sheet, int row);

// Gives take every row under the headings with a cell taken, asking the progress every few rows
// and at the end; false when it asks to stop.
bool eachRow(const Sheet& sheet, const Layout& layout, const Progress& progress,
             const std::function<void(const Cells& cells, int row)>& take);

} // namespace SheetImport
