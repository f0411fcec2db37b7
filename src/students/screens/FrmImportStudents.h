#pragma once

#include "sheets/Sheet.h"
#include "students/StudentImport.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Import Students": a spreadsheet of students, each row shown with what keeps it out, then
// every row admitted at once or none.
class FrmImportStudents : public QWidget
{
    Q_OBJECT

public:
    explicit FrmImportStudents(QWidget* parent = nullptr);

    // Reads the file and checks its rows; false (with the fault shown) when it cannot be read.
    bool openFile(const QString& path);
    // The headings row's column matched to a field key (empty: not taken).
    void matchColumn(int column, const QString& key);
    void recheck();
    void importRows();
    void exportTemplate();

    const QList<StudentImport::Row>& rows() const { return m_rows; }

private:
    void chooseFile();
    void showHeadings();
    void showRows();
    StudentImport::Options options() const;
    void dataChanged(const QStringList& tables);

    QLineEdit* m_file;
    QLineEdit* m_joinDate;
    QComboBox* m_sex;
    QLabel* m_session;
    QTableWidget* m_headings;
    QTableWidget* m_grid;
    QLabel* m_count;
    QPushButton* m_import;
    Sheet m_sheet;
    StudentImport::Layout m_layout;
    QList<StudentImport::Row> m_rows;
};
