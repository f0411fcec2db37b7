#include "masters/screens/FrmImportStoppages.h"

FrmImportStoppages::FrmImportStoppages(QWidget* parent)
    : ImportScreen({QStringLiteral("FrmImportStoppages"),
                    QStringLiteral("Import Stoppages"),
                    QStringLiteral("stoppages.xlsx"),
                    QStringLiteral("stoppage"),
                    {QStringLiteral("Stoppage"), QStringLiteral("Fee")},
                    QStringLiteral("Stoppage, Fee"),
                    {QStringLiteral("stoppagemaster")}},
                   parent)
{
    resize(760, 500);
}

QList<SheetImport::Field> FrmImportStoppages::fields() const
{
    return StoppageImport::fields();
}

SheetImport::Layout FrmImportStoppages::layoutOf(const Sheet& sheet) const
{
    return StoppageImport::layoutOf(sheet);
}

void FrmImportStoppages::remember(const SheetImport::Layout& layout) const
{
    StoppageImport::remember(layout);
}

Sheet FrmImportStoppages::templateSheet() const
{
    return StoppageImport::templateSheet();
}

Result<QList<ImportScreen::Shown>> FrmImportStoppages::check(const Sheet& sheet,
                                                             const SheetImport::Layout& layout,
                                                             const SheetImport::Progress& progress)
{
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

QString FrmImportStoppages::question(int count) const
{
    return QStringLiteral("Add the %1 stoppage(s) of the file?").arg(count);
}

QString FrmImportStoppages::stored(int count) const
{
    return QStringLiteral("%1 stoppage(s) added.").arg(count);
}
