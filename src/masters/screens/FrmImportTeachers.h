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
    QList<SheetImport::Field> fields() const override;
    SheetImport::Layout layoutOf(const Sheet& sheet) const override;
    void remember(const SheetImport::Layout& layout) const override;
    Sheet templateSheet() const override;
    Result<QList<Shown>> check(const Sheet& sheet, const SheetImport::Layout& layout,
                               const SheetImport::Progress& progress) override;
    Result<int> store(const QString& fileName, const SheetImport::Progress& progress) override;
    QString question(int count) const override;
    QString stored(int count) const override;

private:
    QList<TeacherImport::Row> m_rows;
};
