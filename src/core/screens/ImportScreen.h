#pragma once

#include "core/Result.h"
#include "sheets/Sheet.h"
#include "sheets/SheetImport.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The frame of every import from a spreadsheet: the file and its template, the headings matched
// to fields, every row with what keeps it out, and Import once no row is refused. A screen
// built on it gives its fields, checks the rows and stores them with its own logic.
class ImportScreen : public QWidget
{
    Q_OBJECT

public:
    // A row as the grid shows it.
    struct Shown {
        int line = 0;
        QStringList cells; // under the screen's columns
        QStringList refusals;
        QString note; // shown when nothing is refused
    };
    struct Words {
        QString objectName;
        QString templateFile; // the name the template is offered under
        QStringList columns;  // between Row and Refusals
        QString needed;       // headings named when no row of the file names the fields
        QStringList tables;   // whose changes may change what the rows hold
        QString question;     // asked before storing; %1: the count
        QString stored;       // told after; %1: the count
    };

    // Reads the file and checks its rows; false (with the fault shown) when it cannot be read.
    bool openFile(const QString& path);
    // The headings row's column matched to a field key (empty: not taken).
    void matchColumn(int column, const QString& key);
    void recheck();
    void importRows();
    void exportTemplate();

protected:
    // The title and the noun of the counts ("12 student row(s)") are the kind's.
    ImportScreen(const SheetImport::Kind& kind, const Words& words, QWidget* parent);

    // The row under the file's, for boxes of the screen's own (values for blank cells).
    QHBoxLayout* optionsRow() const { return m_options; }

    // Checks every row of the sheet and keeps them for store(); none when the layout has no
    // headings row.
    virtual Result<QList<Shown>> check(const Sheet& sheet, const SheetImport::Layout& layout,
                                       const SheetImport::Progress& progress) = 0;
    // Stores the rows kept by the last check; gives how many were stored.
    virtual Result<int> store(const QString& fileName, const SheetImport::Progress& progress) = 0;
    virtual QString question(int count) const;

private:
    void chooseFile();
    void showHeadings();
    void showRows();
    void dataChanged(const QStringList& tables);

    SheetImport::Kind m_kind;
    Words m_words;
    QLineEdit* m_file;
    QHBoxLayout* m_options;
    QTableWidget* m_headings;
    QTableWidget* m_grid;
    QLabel* m_count;
    QPushButton* m_import;
    Sheet m_sheet;
    SheetImport::Layout m_layout;
    QList<Shown> m_rows;
    bool m_storing = false;
};
