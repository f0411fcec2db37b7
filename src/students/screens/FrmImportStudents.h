#pragma once

#include "core/screens/ImportScreen.h"
#include "students/StudentImport.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "Import Students": a spreadsheet of students, each row shown with what keeps it out, then
// every row admitted at once or none.
class FrmImportStudents : public ImportScreen
{
    Q_OBJECT

public:
    explicit FrmImportStudents(QWidget* parent = nullptr);

    const QList<StudentImport::Row>& rows() const { return m_rows; }

protected:
    Result<QList<Shown>> check(const Sheet& sheet, const SheetImport::Layout& layout,
                               const SheetImport::Progress& progress) override;
    Result<int> store(const QString& fileName, const SheetImport::Progress& progress) override;
    QString question(int count) const override;

private:
    StudentImport::Options options() const;

    QLineEdit* m_joinDate;
    QComboBox* m_sex;
    QLabel* m_session;
    QList<StudentImport::Row> m_rows;
};
