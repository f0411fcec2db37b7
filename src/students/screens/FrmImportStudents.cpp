#include "students/screens/FrmImportStudents.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "sheets/SheetFile.h"
#include "students/MaskedText.h"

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
#include <utility>

namespace
{

const QString Title = QStringLiteral("Import Students");
const QColor Refused(0xF4, 0xC7, 0xC3);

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
    Busy(QWidget* parent, const QString& text)
        : m_dialog(text, QStringLiteral("Cancel"), 0, 1, parent)
    {
        m_dialog.setWindowTitle(Title);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(300);
    }
    StudentImport::Progress progress()
    {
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

FrmImportStudents::FrmImportStudents(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmImportStudents"));
    setWindowTitle(Title);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("TxtFile"));
    m_file->setReadOnly(true);
    auto* choose =
        NamedButton(this, QStringLiteral("CmdChoose"), QStringLiteral("&Choose File..."));
    auto* templ =
        NamedButton(this, QStringLiteral("CmdTemplate"), QStringLiteral("Export &Template..."));
    m_session = new QLabel(globals().CurrentSession, this);
    m_session->setObjectName(QStringLiteral("LblSession"));
    m_joinDate = new QLineEdit(this);
    m_joinDate->setObjectName(QStringLiteral("MskJDate"));
    m_joinDate->setInputMask(QStringLiteral("99/99/9999;_"));
    m_joinDate->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("CmbSex"));
    m_sex->addItems({QString(), QStringLiteral("FEMALE"), QStringLiteral("MALE")});
    m_headings =
        grid(this, "GrdHeadings", {QStringLiteral("Heading in the file"), QStringLiteral("Field")});
    m_grid = grid(this, "GrdRows",
                  {QStringLiteral("Row"), QStringLiteral("Enrolment No."), QStringLiteral("Name"),
                   QStringLiteral("Father's Name"), QStringLiteral("Class"),
                   QStringLiteral("Date of Birth"), QStringLiteral("Refusals")});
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
    auto* blanks = new QHBoxLayout;
    blanks->addWidget(new QLabel(QStringLiteral("Session"), this));
    blanks->addWidget(m_session);
    blanks->addSpacing(16);
    blanks->addWidget(new QLabel(QStringLiteral("Where blank: Date of Admission"), this));
    blanks->addWidget(m_joinDate);
    blanks->addWidget(new QLabel(QStringLiteral("Sex"), this));
    blanks->addWidget(m_sex);
    blanks->addStretch();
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
    layout->addLayout(blanks, 1, 0);
    layout->addWidget(split, 2, 0);
    layout->addLayout(commands, 3, 0);

    connect(choose, &QPushButton::clicked, this, &FrmImportStudents::chooseFile);
    connect(templ, &QPushButton::clicked, this, &FrmImportStudents::exportTemplate);
    connect(m_joinDate, &QLineEdit::editingFinished, this, &FrmImportStudents::recheck);
    connect(m_sex, &QComboBox::currentIndexChanged, this, &FrmImportStudents::recheck);
    connect(m_import, &QPushButton::clicked, this, &FrmImportStudents::importRows);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmImportStudents::dataChanged);
    ScreenHabits::install(this, ScreenHabits::SelectOnEntry);

    PaintForm(this);
    resize(1100, 600);
    choose->setFocus();
}

StudentImport::Options FrmImportStudents::options() const
{
    const QString date = m_joinDate->text();
    return {globals().CurrentSession, isBlankMasked(date) ? QString() : date, m_sex->currentText()};
}

void FrmImportStudents::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, Title, QString(), QStringLiteral("Spreadsheets (*.xlsx *.csv);;All files (*)"));
    if (!path.isEmpty())
        openFile(path);
}

bool FrmImportStudents::openFile(const QString& path)
{
    QString fault;
    auto sheet = SheetFile::read(path, &fault);
    if (!sheet) {
        Msg::box(fault, Title, Msg::Icon::Critical);
        return false;
    }
    m_file->setText(QDir::toNativeSeparators(path));
    m_sheet = std::move(*sheet);
    m_layout = StudentImport::layoutOf(m_sheet, StudentImport::rememberedMatches());
    showHeadings();
    if (m_layout.headingRow < 0)
        Msg::box(QStringLiteral("No row of the file names the fields (Name, Class, Date of Birth "
                                "...). Export the template to see the headings it needs."),
                 Title, Msg::Icon::Information);
    recheck();
    return true;
}

void FrmImportStudents::showHeadings()
{
    m_headings->setRowCount(0);
    m_headings->setRowCount(int(m_layout.headings.size()));
    for (int c = 0; c < m_layout.headings.size(); ++c) {
        m_headings->setItem(c, 0, new QTableWidgetItem(m_layout.headings.at(c)));
        auto* field = new QComboBox(m_headings);
        field->setObjectName(QStringLiteral("CmbField%1").arg(c));
        field->addItem(QStringLiteral("(not taken)"), QString());
        for (const StudentImport::Field& f : StudentImport::fields())
            field->addItem(f.heading, f.key);
        field->setCurrentIndex(std::max(0, field->findData(m_layout.columnField.at(c))));
        connect(field, &QComboBox::currentIndexChanged, this,
                [this, c, field] { matchColumn(c, field->currentData().toString()); });
        m_headings->setCellWidget(c, 1, field);
    }
    m_headings->resizeColumnsToContents();
}

void FrmImportStudents::matchColumn(int column, const QString& key)
{
    if (column < 0 || column >= m_layout.columnField.size())
        return;
    m_layout.columnField[column] = key;
    StudentImport::remember(m_layout);
    recheck();
}

void FrmImportStudents::recheck()
{
    m_rows.clear();
    if (m_layout.headingRow >= 0) {
        Busy busy(this, QStringLiteral("Checking the rows..."));
        const auto rows = StudentImport::check(m_sheet, m_layout, options(), busy.progress());
        if (rows)
            m_rows = *rows;
        else
            showRefusal(this, rows.refusal());
    }
    showRows();
}

void FrmImportStudents::showRows()
{
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(m_rows.size()));
    int refused = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const StudentImport::Row& r = m_rows.at(i);
        const auto& f = r.form;
        const QStringList cells{QString::number(r.line),
                                r.enrolNo,
                                (f.firstName + u' ' + f.lastName).trimmed(),
                                f.fatherName,
                                f.classText,
                                f.dob,
                                r.refusals.isEmpty() ? r.note
                                                     : r.refusals.join(QStringLiteral("; "))};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (!r.refusals.isEmpty())
                item->setBackground(Refused);
            m_grid->setItem(i, c, item);
        }
        refused += r.refusals.isEmpty() ? 0 : 1;
    }
    m_grid->resizeColumnsToContents();
    m_count->setText(m_rows.isEmpty() ? QString()
                                      : QStringLiteral("%1 student row(s): %2 ready, %3 refused.")
                                            .arg(m_rows.size())
                                            .arg(m_rows.size() - refused)
                                            .arg(refused));
    m_import->setEnabled(!m_rows.isEmpty() && refused == 0);
}

void FrmImportStudents::importRows()
{
    if (m_rows.isEmpty())
        return;
    if (!Msg::askYesNo(QStringLiteral("Admit the %1 student(s) of the file in the session %2?")
                           .arg(m_rows.size())
                           .arg(options().session),
                       Title))
        return;
    // Out of the list while they are stored, so the reload the save announces checks nothing.
    const QList<StudentImport::Row> rows = std::exchange(m_rows, {});
    Result<int> stored = 0;
    {
        Busy busy(this, QStringLiteral("Admitting the students..."));
        stored = StudentImport::admit(rows, options(), QFileInfo(m_file->text()).fileName(),
                                      busy.progress());
    }
    if (!stored) {
        m_rows = rows;
        showRefusal(this, stored.refusal());
        return;
    }
    Msg::info(QStringLiteral("%1 student(s) admitted.").arg(*stored), Title);
    m_sheet = Sheet();
    m_layout = StudentImport::Layout();
    m_file->clear();
    m_rows.clear();
    showHeadings();
    showRows();
}

void FrmImportStudents::exportTemplate()
{
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export Template"), QStringLiteral("students.xlsx"),
        QStringLiteral("Excel workbook (*.xlsx);;CSV, comma separated (*.csv)"));
    if (path.isEmpty())
        return;
    const bool csv = path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    if (!csv && !path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    const QString fault =
        SheetFile::write(StudentImport::templateSheet(),
                         csv ? SheetFile::Format::Csv : SheetFile::Format::Xlsx, path);
    if (!fault.isEmpty())
        Msg::error(fault, Title);
}

// Classes, stoppages or students stored meanwhile change what the rows may hold.
void FrmImportStudents::dataChanged(const QStringList& tables)
{
    static const QStringList read{QStringLiteral("classsection"), QStringLiteral("route"),
                                  QStringLiteral("stoppagemaster"),
                                  QStringLiteral("studentmaster")};
    for (const QString& t : tables) {
        if (read.contains(t)) {
            if (!m_rows.isEmpty())
                recheck();
            return;
        }
    }
}
