/*
 * Runs a spreadsheet import screen. Choosing a file reads it into a Sheet, SheetImport::layoutOf
 * matches its headings to the kind's fields, and the subclass's check turns each row into a Shown
 * entry with its refusals. The headings grid lets the user rematch a column; the new match is
 * passed to remember and the rows are checked again. Import is enabled only when there are rows
 * and none is refused, and it calls the subclass's store under a progress dialog. A data-change
 * notice for one of the screen's tables rechecks the rows, except while storing.
 */
#include "core/screens/ImportScreen.h"

#include "core/DataEvents.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "sheets/SheetFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <algorithm>

namespace
{

// Background of every cell of a refused row.
const QColor Refused(0xF4, 0xC7, 0xC3);

// The grid is read-only and selects whole rows, and Tab leaves the grid instead of moving between
// cells; the last column stretches to fill the width.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& headings)
{
    auto* g = new QTableWidget(0, int(headings.size()), parent);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels(headings);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setTabKeyNavigation(false);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A progress bar for long work; its Cancel asks the work to stop.
class Busy
{
public:
    Busy(QWidget* parent, const QString& title, const QString& text)
        : m_dialog(text, QStringLiteral("Cancel"), 0, 1, parent)
    {
        m_dialog.setWindowTitle(title);
        m_dialog.setWindowModality(Qt::WindowModal);
        // The dialog appears only once the work has lasted 300 ms, so quick checks show nothing.
        m_dialog.setMinimumDuration(300);
    }
    SheetImport::Progress progress()
    {
        // The callback sets the maximum on each call because only the work knows the total.
        // processEvents keeps the dialog painted and Cancel clickable, and returning false asks
        // the work to stop.
        return [this](int done, int total) {
            m_dialog.setMaximum(total);
            m_dialog.setValue(done);
            QApplication::processEvents();
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

ImportScreen::ImportScreen(const SheetImport::Kind& kind, const Words& words, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_words(words)
{
    setObjectName(words.objectName);
    setWindowTitle(kind.title);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("TxtFile"));
    m_file->setReadOnly(true);
    auto* choose =
        NamedButton(this, QStringLiteral("CmdChoose"), QStringLiteral("&Choose File..."));
    auto* templ =
        NamedButton(this, QStringLiteral("CmdTemplate"), QStringLiteral("Export &Template..."));
    m_headings =
        grid(this, "GrdHeadings", {QStringLiteral("Heading in the file"), QStringLiteral("Field")});
    m_grid = grid(this, "GrdRows",
                  QStringList{QStringLiteral("Row")} + words.columns +
                      QStringList{QStringLiteral("Refusals")});
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LblCount"));
    m_import = NamedButton(this, QStringLiteral("CmdImport"), QStringLiteral("&Import"));
    m_import->setEnabled(false);
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("File"), this));
    file->addWidget(m_file, 1);
    file->addWidget(choose);
    file->addWidget(templ);
    m_options = new QHBoxLayout;
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_headings);
    split->addWidget(m_grid);
    split->setStretchFactor(1, 3);
    split->setSizes({320, 780});
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_count, 1);
    commands->addWidget(m_import);
    commands->addWidget(exit);
    auto* layout = new QGridLayout(this);
    layout->addLayout(file, 0, 0);
    layout->addLayout(m_options, 1, 0);
    layout->addWidget(split, 2, 0);
    layout->addLayout(commands, 3, 0);
    layout->setRowStretch(2, 1);

    connect(choose, &QPushButton::clicked, this, &ImportScreen::chooseFile);
    connect(templ, &QPushButton::clicked, this, &ImportScreen::exportTemplate);
    connect(m_import, &QPushButton::clicked, this, &ImportScreen::importRows);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &ImportScreen::dataChanged);
    ScreenHabits::install(this, ScreenHabits::SelectOnEntry);

    PaintForm(this);
    resize(1100, 600);
    choose->setFocus();
}

void ImportScreen::chooseFile()
{
    const QString path =
        QFileDialog::getOpenFileName(this, m_kind.title, QString(),
                                     QStringLiteral("Spreadsheets (*.xlsx *.csv);;All files (*)"));
    if (!path.isEmpty())
        openFile(path);
}

bool ImportScreen::openFile(const QString& path)
{
    QString fault;
    // read gives no sheet on failure and fills fault with the message shown.
    auto sheet = SheetFile::read(path, &fault);
    if (!sheet) {
        Msg::box(fault, m_kind.title, Msg::Icon::Critical);
        return false;
    }
    m_file->setText(QDir::toNativeSeparators(path));
    m_sheet = std::move(*sheet);
    m_layout = SheetImport::layoutOf(m_sheet, m_kind);
    showHeadings();
    // A missing headings row is reported but the file stays loaded; check then yields no rows, so
    // Import stays disabled.
    if (m_layout.headingRow < 0)
        Msg::box(QStringLiteral("No row of the file names the fields (%1). Export the template "
                                "to see the headings it needs.")
                     .arg(m_words.needed),
                 m_kind.title, Msg::Icon::Information);
    recheck();
    return true;
}

void ImportScreen::showHeadings()
{
    m_headings->setRowCount(0);
    // Setting the count to zero first drops the old items and combo boxes before the new rows are
    // made.
    m_headings->setRowCount(int(m_layout.headings.size()));
    for (int c = 0; c < m_layout.headings.size(); ++c) {
        m_headings->setItem(c, 0, new QTableWidgetItem(m_layout.headings.at(c)));
        auto* field = new QComboBox(m_headings);
        field->setObjectName(QStringLiteral("CmbField%1").arg(c));
        // The first entry carries an empty key, meaning the column is not taken.
        field->addItem(QStringLiteral("(not taken)"), QString());
        for (const SheetImport::Field& f : m_kind.fields)
            field->addItem(f.heading, f.key);
        // findData gives -1 for a column with no matched field, and max turns that into the (not
        // taken) entry.
        field->setCurrentIndex(std::max(0, field->findData(m_layout.columnField.at(c))));
        connect(field, &QComboBox::currentIndexChanged, this,
                [this, c, field] { matchColumn(c, field->currentData().toString()); });
        m_headings->setCellWidget(c, 1, field);
    }
    m_headings->resizeColumnsToContents();
}

void ImportScreen::matchColumn(int column, const QString& key)
{
    // An out-of-range column is ignored, since the method is public and can be called with any
    // index.
    if (column < 0 || column >= m_layout.columnField.size())
        return;
    m_layout.columnField[column] = key;
    // The new match is passed to remember before the rows are checked against it.
    SheetImport::remember(m_kind, m_layout);
    recheck();
}

void ImportScreen::recheck()
{
    // The rows are cleared first, so a refused check leaves the grid empty and Import disabled.
    m_rows.clear();
    Busy busy(this, m_kind.title, QStringLiteral("Checking the rows..."));
    const auto rows = check(m_sheet, m_layout, busy.progress());
    if (rows)
        m_rows = *rows;
    else
        showRefusal(this, rows.refusal());
    showRows();
}

void ImportScreen::showRows()
{
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(m_rows.size()));
    int refused = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const Shown& r = m_rows.at(i);
        const QStringList cells =
            QStringList{QString::number(r.line)} + r.cells +
            QStringList{r.refusals.isEmpty() ? r.note : r.refusals.join(QStringLiteral("; "))};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (!r.refusals.isEmpty())
                item->setBackground(Refused);
            m_grid->setItem(i, c, item);
        }
        refused += r.refusals.isEmpty() ? 0 : 1;
    }
    m_grid->resizeColumnsToContents();
    // Five rows with two refused read 5 <noun> row(s): 3 ready, 2 refused; with no rows the label
    // is blank.
    m_count->setText(m_rows.isEmpty() ? QString()
                                      : QStringLiteral("%1 %2 row(s): %3 ready, %4 refused.")
                                            .arg(m_rows.size())
                                            .arg(m_kind.noun)
                                            .arg(m_rows.size() - refused)
                                            .arg(refused));
    m_import->setEnabled(!m_rows.isEmpty() && refused == 0);
}

void ImportScreen::importRows()
{
    // Checked again because the method is public and may be called while the button is disabled.
    if (m_rows.isEmpty() || !m_import->isEnabled())
        return;
    if (!Msg::askYesNo(question(int(m_rows.size())), m_kind.title))
        return;
    Result<int> done = 0;
    {
        // The reload the save announces must not check the rows again while they are stored.
        m_storing = true;
        Busy busy(this, m_kind.title, QStringLiteral("Storing the rows..."));
        // Only the file's name, without its folder, is passed to store.
        done = store(QFileInfo(m_file->text()).fileName(), busy.progress());
        m_storing = false;
    }
    if (!done) {
        showRefusal(this, done.refusal());
        return;
    }
    Msg::info(m_words.stored.arg(*done), m_kind.title);
    // After a successful store, the sheet, layout and file name are reset and the empty grids are
    // redrawn, so the same rows cannot be imported twice.
    m_sheet = Sheet();
    m_layout = SheetImport::Layout();
    m_file->clear();
    showHeadings();
    recheck();
}

void ImportScreen::exportTemplate()
{
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export Template"), m_words.templateFile,
        QStringLiteral("Excel workbook (*.xlsx);;CSV, comma separated (*.csv)"));
    if (path.isEmpty())
        return;
    // The chosen name decides the format: a name ending in .csv is written as CSV; any other is
    // written as XLSX and gets .xlsx added unless it already ends with it.
    const bool csv = path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    if (!csv && !path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    const QString fault =
        SheetFile::write(SheetImport::templateSheet(m_kind),
                         csv ? SheetFile::Format::Csv : SheetFile::Format::Xlsx, path);
    if (!fault.isEmpty())
        Msg::error(fault, m_kind.title);
}

QString ImportScreen::question(int count) const
{
    return m_words.question.arg(count);
}

// What is stored meanwhile (here or on another PC) changes what the rows may hold.
void ImportScreen::dataChanged(const QStringList& tables)
{
    // While storing, the save's own change notice is ignored; with no rows there is nothing to
    // recheck.
    if (m_storing || m_rows.isEmpty())
        return;
    for (const QString& t : tables) {
        // One recheck is enough, however many of the screen's tables changed.
        if (m_words.tables.contains(t)) {
            recheck();
            return;
        }
    }
}
