#pragma once

#include "core/screens/ImportScreen.h"
#include "masters/StoppageImport.h"

// "Import Stoppages": a spreadsheet of stoppages and their fees, each row shown with what keeps
// it out, then every row stored at once or none.
class FrmImportStoppages : public ImportScreen
{
    Q_OBJECT

public:
    explicit FrmImportStoppages(QWidget* parent = nullptr);

protected:
    Result<QList<Shown>> check(const Sheet& sheet, const SheetImport::Layout& layout,
                               const SheetImport::Progress& progress) override;
    Result<int> store(const QString& fileName, const SheetImport::Progress& progress) override;

private:
    QList<StoppageImport::Row> m_rows;
};
