#pragma once

#include "core/screens/ImportScreen.h"
#include "masters/TeacherImport.h"

// "Import Teachers": a spreadsheet of teachers, each row shown with what keeps it out, then
// every row stored at once or none.
class FrmImportTeachers : public ImportScreen
{
    Q_OBJECT

public:
    explicit FrmImportTeachers(QWidget* parent = nullptr);

protected:
    Result<QList<Shown>> check(const Sheet& sheet, const SheetImport::Layout& layout,
                               const SheetImport::Progress& progress) override;
    Result<int> store(const QString& fileName, const SheetImport::Progress& progress) override;

private:
    QList<TeacherImport::Row> m_rows;
};
