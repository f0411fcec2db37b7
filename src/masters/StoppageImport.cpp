#include "masters/StoppageImport.h"

#include "core/AuditLog.h"
#include "core/Db.h"
#include "masters/Transport.h"

#include <QHash>
#include <QSet>

namespace StoppageImport
{
namespace
{

constexpr int ProgressStep = 50;
const QString Title = QStringLiteral("Import Stoppages");
const QString SettingsKind = QStringLiteral("StoppageImport");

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

Refusal stopped()
{
    return {QString(), QStringLiteral("The import was stopped. No stoppage was stored."), Title,
            Msg::Icon::Information};
}

} // namespace

const QList<SheetImport::Field>& fields()
{
    static const QList<SheetImport::Field> all{
        {"name", "Stoppage", {"Stoppage Name", "Stop", "Location"}},
        {"fee", "Fee", {"Transport Fee", "Stoppage Fee", "Fare"}},
    };
    return all;
}

Sheet templateSheet()
{
    return SheetImport::templateSheet(QStringLiteral("Stoppages"), fields());
}

SheetImport::Layout layoutOf(const Sheet& sheet)
{
    return SheetImport::layoutOf(sheet, fields(), SheetImport::rememberedMatches(SettingsKind));
}

void remember(const SheetImport::Layout& layout)
{
    SheetImport::remember(SettingsKind, layout);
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
    const int total = int(sheet.rows.size());
    for (int r = layout.headingRow + 1; r < total; ++r) {
        if (r % ProgressStep == 0 && !SheetImport::keepsGoing(progress, r, total))
            return stopped();
        const SheetImport::Cells cells(sheet, r, layout);
        if (cells.isEmpty())
            continue;
        Row row{r + 1, cells.text("name").simplified().toUpper(), cells.text("fee"), {}};
        if (const Check refused = Transport::checkStoppage(row.name, row.fee))
            row.refusals << refused->message;
        rows << row;
    }
    duplicateChecks(rows, *school);
    SheetImport::keepsGoing(progress, total, total);
    return rows;
}

Result<int> store(const QList<Row>& rows, const QString& fileName,
                  const SheetImport::Progress& progress)
{
    const int total = int(rows.size());
    if (total == 0)
        return Refusal{QString(), QStringLiteral("The file holds no stoppage to import."), Title,
                       Msg::Icon::Information};
    for (const Row& row : rows)
        if (!row.refusals.isEmpty())
            return Refusal{QString(),
                           QStringLiteral("Row %1: %2").arg(row.line).arg(row.refusals.first()),
                           Title, Msg::Icon::Critical};
    const Check failed = Db::save([&]() -> Check {
        for (int i = 0; i < total; ++i) {
            if (i % ProgressStep == 0 && !SheetImport::keepsGoing(progress, i, total))
                return stopped();
            // The form's own save checks again, inside this save, for a stoppage of the name.
            const Row& row = rows.at(i);
            if (const auto saved = Transport::saveStoppage(row.name, row.fee, std::nullopt); !saved)
                return Refusal{
                    QString(),
                    QStringLiteral("Row %1: %2").arg(row.line).arg(saved.refusal().message), Title,
                    Msg::Icon::Critical};
        }
        if (!SheetImport::keepsGoing(progress, total, total))
            return stopped();
        return AuditLog::record(
            {AuditLog::Kind::StoppagesImported, 0, 0, QString(), 0,
             QStringLiteral("%1 stoppage(s) from %2").arg(total).arg(fileName)});
    });
    if (failed)
        return *failed;
    return total;
}

} // namespace StoppageImport
