/*
 * The Term Master screen shows a form for one term above a grid of the chosen session's terms.
 * Changing the session refills the grid, and clicking a row copies it into the form. Save passes
 * the form to Terms::save and refreshes the grid. The Delete button or Delete key checks
 * Terms::canRemove, asks for confirmation, then calls Terms::remove. DataEvents notices for
 * category or exammaster refill the category list or the grid when another screen changes them.
 */
#include "exams/screens/FrmExamMaster.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/KeyActions.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "exams/Categories.h"
#include "exams/Terms.h"
#include "exams/screens/ExamChoices.h"
#include "exams/screens/ExamGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace
{

// These are the grid's column positions in display order, and Cols is their count, used to size
// the headings, widths and cells.
enum Col { Name, Category, Include, Session, Order, TermDate, ResultDate, Cols };
// The grid shows at least this many rows, heading included, even with fewer terms.
constexpr int GridRows = 21;

QDateEdit* dateBox(QWidget* parent, const QString& name)
{
    // The box starts at today's date and uses the same dd/MM/yyyy format as the grid's date cells,
    // so rowClicked can read them back.
    auto* box = new QDateEdit(QDate::currentDate(), parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    return box;
}

} // namespace

FrmExamMaster::FrmExamMaster(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmExamMaster"));
    setWindowTitle(QStringLiteral("Term Master"));

    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("CmbSession"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TxtExam"));
    m_name->setMaxLength(30);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("CmbCategory"));
    m_termDate = dateBox(this, QStringLiteral("txtdate"));
    m_resultDate = dateBox(this, QStringLiteral("DTP1"));
    m_sortOrder = new QLineEdit(this);
    m_sortOrder->setObjectName(QStringLiteral("TxtSortOrder"));
    // The box takes at most three digits, and Terms::save still refuses a position of 0.
    m_sortOrder->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this));
    m_include = new QCheckBox(QStringLiteral("&Include In MarkSheet"), this);
    m_include->setObjectName(QStringLiteral("Chkinclude"));
    SetTag(m_include, QStringLiteral("*"));
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("MSF1"));
    m_grid->setFixedCols(0);
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* del = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* form = FieldGrid(this,
                           {{QStringLiteral("Session"), m_session},
                            {QStringLiteral("Term Name"), m_name},
                            {QStringLiteral("Category"), m_category},
                            {QStringLiteral("Sort Order"), m_sortOrder},
                            {QStringLiteral("Term Dt."), m_termDate},
                            {QStringLiteral("Result Dt."), m_resultDate}},
                           2);
    // The checkbox goes on row 3, below the three rows of paired fields, and spans three columns.
    form->addWidget(m_include, 3, 1, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid, 1);
    layout->addLayout(ButtonRow({saveButton, del, exit}));

    // The session fill blocks this signal, so the constructor calls fillGrid itself after filling
    // sessions.
    connect(m_session, &QComboBox::currentTextChanged, this, &FrmExamMaster::fillGrid);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { rowClicked(row); });
    connect(saveButton, &QPushButton::clicked, this, &FrmExamMaster::save);
    connect(del, &QPushButton::clicked, this, &FrmExamMaster::deleteCurrent);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // Changes made on other screens refresh this one: category changes refill the drop-down, and
    // term changes refill the grid.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("category")))
            fillCategories();
        if (t.contains(QStringLiteral("exammaster")))
            fillGrid();
    });
    OnDeleteKey(m_grid, [this] { deleteCurrent(); });
    ScreenHabits::install(this, ScreenHabits::UpperCase);

    PaintForm(this);
    fillCategories();
    ExamChoices::sessions(m_session);
    fillGrid();
    resize(760, 560);
    m_name->setFocus();
}

void FrmExamMaster::fillCategories()
{
    const auto names = Categories::list();
    if (!names) {
        showRefusal(this, names.refusal());
        return;
    }
    // The current choice is kept if the category is still listed; otherwise findText gives -1 and
    // nothing is chosen.
    const QString chosen = m_category->currentText();
    m_category->clear();
    m_category->addItems(*names);
    m_category->setCurrentIndex(m_category->findText(chosen));
}

void FrmExamMaster::fillGrid()
{
    // clear also wipes the headings, so the headings and widths are set again on every fill.
    m_grid->clear();
    m_grid->setCols(Cols);
    m_grid->setRows(1);
    const QStringList headings = {"Exam Name", "Category", "Include",   "Session",
                                  "Order",     "Term Dt.", "Result Dt."};
    // These widths are in twips, as setColWidthTwips takes them; FitColumns may widen them
    // afterwards.
    const QList<int> widths = {1250, 1200, 530, 1100, 800, 1100, 1100};
    for (int c = 0; c < Cols; ++c) {
        m_grid->setTextMatrix(0, c, headings[c]);
        m_grid->setColWidthTwips(c, widths[c]);
    }
    const auto terms = Terms::list(m_session->currentText());
    // On a failed read the grid keeps only its heading row.
    if (!terms) {
        showRefusal(this, terms.refusal());
        return;
    }
    // Row 0 holds the headings, so terms fill rows from 1. For example, 25 terms give 26 rows, and
    // 5 terms still give 21.
    m_grid->setRows(qMax(GridRows, int(terms->size()) + 1));
    int row = 1;
    for (const Terms::Term& t : *terms) {
        const QStringList cells = {t.name,
                                   t.category,
                                   t.include ? QStringLiteral("Yes") : QStringLiteral("No"),
                                   t.session,
                                   QString::number(t.sortOrder),
                                   t.termDate.toString(QStringLiteral("dd/MM/yyyy")),
                                   t.resultDate.toString(QStringLiteral("dd/MM/yyyy"))};
        for (int c = 0; c < Cols; ++c)
            m_grid->setTextMatrix(row, c, cells[c]);
        ++row;
    }
    FitColumns(m_grid);
}

void FrmExamMaster::rowClicked(int row)
{
    // The heading row and empty rows are ignored.
    if (row < 1 || m_grid->textMatrix(row, Name).isEmpty())
        return;
    m_name->setText(m_grid->textMatrix(row, Name));
    // A category no longer listed gives -1, which leaves the box with no choice.
    m_category->setCurrentIndex(m_category->findText(m_grid->textMatrix(row, Category)));
    const auto date = [this, row](int col) {
        return QDate::fromString(m_grid->textMatrix(row, col), QStringLiteral("dd/MM/yyyy"));
    };
    // Empty or unreadable date cells leave the date boxes as they were.
    if (date(TermDate).isValid())
        m_termDate->setDate(date(TermDate));
    if (date(ResultDate).isValid())
        m_resultDate->setDate(date(ResultDate));
    // This matches the "Yes" that fillGrid writes.
    m_include->setChecked(
        m_grid->textMatrix(row, Include).compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0);
    // Saving with the name and category unchanged updates this term instead of adding a new one.
    m_sortOrder->setText(m_grid->textMatrix(row, Order));
}

void FrmExamMaster::save()
{
    const Terms::Form form{m_name->text(),         m_category->currentText(),
                           m_include->isChecked(), m_session->currentText(),
                           m_sortOrder->text(),    m_termDate->date(),
                           m_resultDate->date()};
    // On a refusal the form keeps what was typed, so it can be corrected.
    if (const auto why = Terms::save(form)) {
        showRefusal(this, *why);
        return;
    }
    fillGrid();
    // Only the name is cleared; category, dates, order and include stay for the next term.
    m_name->clear();
    m_name->setFocus();
}

void FrmExamMaster::deleteCurrent()
{
    const int row = m_grid->currentRow();
    if (row < 1 || m_grid->textMatrix(row, Name).isEmpty())
        return;
    const QString name = m_grid->textMatrix(row, Name);
    // The session comes from the grid row, not the session box.
    const QString session = m_grid->textMatrix(row, Session);
    // This check comes before the prompt, so a term with tests is refused without asking;
    // Terms::remove checks again.
    if (const auto why = Terms::canRemove(name, session)) {
        showRefusal(this, *why);
        return;
    }
    // The category is read from the row when the removal runs. If askAndDelete returns false, the
    // grid is not refilled.
    if (!askAndDelete(
            this, QStringLiteral(" Delete %1").arg(name), QStringLiteral("Confirm Delete"),
            [&] { return Terms::remove(name, session, m_grid->textMatrix(row, Category)); }))
        return;
    fillGrid();
}
