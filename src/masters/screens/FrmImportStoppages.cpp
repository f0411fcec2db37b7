/*
 * Fits stoppage import into ImportScreen. The constructor supplies the object name, the default
 * file, the expected headings, a hint, the table name stoppagemaster, and prompts that take a
 * count as %1. check() validates the sheet through StoppageImport and keeps the rows it returns.
 * store() writes exactly those kept rows, so it relies on a check having run first.
 */
#include "masters/screens/FrmImportStoppages.h"

FrmImportStoppages::FrmImportStoppages(QWidget* parent)
    : ImportScreen(StoppageImport::kind(),
                   {QStringLiteral("FrmImportStoppages"),
                    QStringLiteral("stoppages.xlsx"),
                    {QStringLiteral("Stoppage"), QStringLiteral("Fee")},
                    QStringLiteral("Stoppage, Fee"),
                    {QStringLiteral("stoppagemaster")},
                    QStringLiteral("Add the %1 stoppage(s) of the file?"),
                    QStringLiteral("%1 stoppage(s) added.")},
                   parent)
{
    resize(760, 500);
}

Result<QList<ImportScreen::Shown>> FrmImportStoppages::check(const Sheet& sheet,
                                                             const SheetImport::Layout& layout,
                                                             const SheetImport::Progress& progress)
{
    // Cleared first, so a refused check leaves nothing for store to write.
    m_rows.clear();
    const auto rows = StoppageImport::check(sheet, layout, progress);
    if (!rows)
        return rows.refusal();
    m_rows = *rows;
    QList<Shown> shown;
    for (const StoppageImport::Row& r : m_rows)
        shown << Shown{r.line, {r.name, r.fee}, r.refusals, {}};
    return shown;
}

Result<int> FrmImportStoppages::store(const QString& fileName,
                                      const SheetImport::Progress& progress)
{
    return StoppageImport::store(m_rows, fileName, progress);
}
