/*
 * Checks and stores stoppages read from a spreadsheet. check reads the school's stoppage names
 * once and builds a Row per sheet row carrying the form's own refusals. It then marks names
 * repeated in the file or already in the school. store takes those rows only when none carries a
 * refusal, and saves them one by one inside a single ImportSave::save, polling progress as it
 * goes. The rows check gives are meant to be handed to store unchanged.
 */
#include "masters/StoppageImport.h"

#include "core/AuditLog.h"
#include "core/ImportSave.h"
#include "masters/Transport.h"

#include <QHash>
#include <QSet>

namespace StoppageImport
{
namespace
{

// Names are trimmed and put in capitals, the form the rows' names take, so the duplicate checks
// compare like with like.
Result<QSet<QString>> readSchool()
{
    const auto stored = Transport::stoppages();
    if (!stored)
        return stored.refusal();
    QSet<QString> names;
    for (const Transport::Stoppage& s : *stored)
        names.insert(s.name.trimmed().toUpper());
    return names;
}

// A stoppage the file names twice, or one the school has already.
void duplicateChecks(QList<Row>& rows, const QSet<QString>& school)
{
    // Each name's first line. A later row of the same name is refused, naming that line: rows 3
    // and 7 both MAIN GATE refuses row 7 with "on row 3 too".
    QHash<QString, int> lines;
    for (Row& row : rows) {
        if (row.name.isEmpty())
            continue;
        if (school.contains(row.name))
            row.refusals << QStringLiteral("The school has the stoppage %1 already.").arg(row.name);
        else if (lines.contains(row.name))
            row.refusals << QStringLiteral("The stoppage %1 is on row %2 too.")
                                .arg(row.name)
                                .arg(lines.value(row.name));
        else
            lines.insert(row.name, row.line);
    }
}

} // namespace

const SheetImport::Kind& kind()
{
    static const SheetImport::Kind stoppages{
        QStringLiteral("Import Stoppages"),
        QStringLiteral("stoppage"),
        QStringLiteral("StoppageImport"),
        QStringLiteral("Stoppages"),
        {
            {"name", "Stoppage", {"Stoppage Name", "Stop", "Location"}},
            {"fee", "Fee", {"Transport Fee", "Stoppage Fee", "Fare"}},
        },
        {}};
    return stoppages;
}

Result<QList<Row>> check(const Sheet& sheet, const SheetImport::Layout& layout,
                         const SheetImport::Progress& progress)
{
    QList<Row> rows;
    if (layout.headingRow < 0)
        return rows;
    const auto school = readSchool();
    if (!school)
        return school.refusal();
    const bool read =
        SheetImport::eachRow(sheet, layout, progress, [&](const SheetImport::Cells& cells, int r) {
            // r counts from 0 and the line from 1. The name is collapsed and capitalised before
            // the form's check, and the fee is kept as typed.
            Row row{r + 1, cells.text("name").simplified().toUpper(), cells.text("fee"), {}};
            if (const Check refused = Transport::checkStoppage(row.name, row.fee))
                row.refusals << refused->message;
            rows << row;
        });
    if (!read)
        return ImportSave::stopped(kind());
    duplicateChecks(rows, *school);
    return rows;
}

Result<int> store(const QList<Row>& rows, const QString& fileName,
                  const SheetImport::Progress& progress)
{
    const int total = int(rows.size());
    // Any refused row stops the whole store before the save starts, giving the first refusal of
    // the first such row.
    for (const Row& row : rows)
        if (!row.refusals.isEmpty())
            return ImportSave::rowRefused(kind(), row.line, row.refusals.first());
    const ImportSave::Run run{.auditKind = AuditLog::Kind::StoppagesImported,
                              .fileName = fileName,
                              .count = total,
                              .progress = progress};
    return ImportSave::save(kind(), run, [&]() -> Check {
        for (int i = 0; i < total; ++i) {
            if (!SheetImport::keepsGoingEveryFew(progress, i, total))
                return ImportSave::stopped(kind());
            // The form's own save checks again, inside this save, for a stoppage of the name.
            const Row& row = rows.at(i);
            if (const auto saved = Transport::saveStoppage(row.name, row.fee, std::nullopt); !saved)
                return ImportSave::rowRefused(kind(), row.line, saved.refusal().message);
        }
        return std::nullopt;
    });
}

} // namespace StoppageImport
