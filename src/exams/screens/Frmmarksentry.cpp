/*
 * Enters one test's marks for every student of a class-section. The session, term, class and
 * subject combos cascade: a session fills the terms, a term fills the classes that have a test in
 * it, and a class fills the subjects tested. showStudents() finds the test and keeps it in m_test
 * for its marks limits and id, then lists the students with any stored marks. typeKey() edits only
 * the marks column of student rows, and save() sends the rows back under m_test's id. Marks below
 * the passing mark are drawn red.
 */
#include "exams/screens/Frmmarksentry.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenHelpers.h"
#include "exams/screens/ColourKey.h"
#include "exams/screens/ExamChoices.h"
#include "exams/screens/ExamGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace
{

// Column order of the grid. Cols is the column count, and Unused is a hidden, zero-width column.
enum Col { SNo, EnrolNo, Name, Unused, Obtained, Cols };
// The rows the grid shows for a small class; a larger class gets a row for every student.
constexpr int GridRows = 25;
const QColor Red(0xFF, 0x00, 0x00);
// Marks text for an absent student, set by typing a or A.
const QString Absent = QStringLiteral("ABS");
// Most characters a typed mark can hold; a further digit only beeps.
constexpr int MaxDigits = 4;

} // namespace

Frmmarksentry::Frmmarksentry(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frmmarksentry"));
    setWindowTitle(QStringLiteral("Marks Entry"));

    m_session = ExamChoices::combo(this, QStringLiteral("cmbsession"));
    m_term = ExamChoices::combo(this, QStringLiteral("cmbterm"));
    m_class = ExamChoices::combo(this, QStringLiteral("cmbclass"));
    m_subject = ExamChoices::combo(this, QStringLiteral("cmbsub"));
    m_include = new QCheckBox(QStringLiteral("Include"), this);
    m_include->setObjectName(QStringLiteral("chkinclude"));
    // Shows the test's flag; read-only, yet readable on the screen's colour.
    m_include->setAttribute(Qt::WA_TransparentForMouseEvents);
    // It also takes no focus, so the keyboard cannot toggle it either.
    m_include->setFocusPolicy(Qt::NoFocus);
    SetTag(m_include, QStringLiteral("*"));
    m_max = new QLabel(this);
    m_max->setObjectName(QStringLiteral("lblmax"));
    m_min = new QLabel(this);
    m_min->setObjectName(QStringLiteral("lblmin"));
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("grdstud"));
    auto* show = NamedButton(this, QStringLiteral("cmdshow"), QStringLiteral("S&how Students"));
    auto* saveButton = NamedButton(this, QStringLiteral("cmdsave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("cmdexit"), QStringLiteral("E&xit"));

    auto* form = FieldGrid(this,
                           {{QStringLiteral("Session "), m_session},
                            {QStringLiteral("Term"), m_term},
                            {QStringLiteral("Class"), m_class},
                            {QStringLiteral("Subject"), m_subject},
                            {QStringLiteral("Max. Marks"), m_max},
                            {QStringLiteral("Passing Marks"), m_min}},
                           2);
    form->addWidget(m_include, 3, 1);
    form->addWidget(show, 3, 3, Qt::AlignRight);

    auto* heading = new QLabel(QStringLiteral("ENTER MARKS"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(heading);
    layout->addWidget(m_grid, 1);
    layout->addLayout(
        ButtonRow({saveButton, exit}, ColourKey(this, QStringLiteral("#FF0000"),
                                                QStringLiteral("Marks Below Passing Marks"))));

    connect(m_session, &QComboBox::currentTextChanged, this, &Frmmarksentry::fillTerms);
    connect(m_term, &QComboBox::currentIndexChanged, this, &Frmmarksentry::termChosen);
    connect(m_class, &QComboBox::currentIndexChanged, this, &Frmmarksentry::classChosen);
    connect(show, &QPushButton::clicked, this, &Frmmarksentry::showStudents);
    connect(saveButton, &QPushButton::clicked, this, &Frmmarksentry::save);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        // The terms offered come from exammaster.
        if (t.contains(QStringLiteral("exammaster")))
            fillTerms();
        // The classes and subjects offered are those with a test of the term.
        if (t.contains(QStringLiteral("test")))
            termChosen();
    });
    OnCellKey(m_grid,
              [this](const QKeyEvent& key, int row, int col) { return typeKey(key, row, col); });

    // Headings are written with the default row count, so the grid is laid out before any test is
    // chosen.
    writeHeadings(GridRows);
    PaintForm(this);
    ExamChoices::sessions(m_session);
    // Called outright after the sessions are filled, so the terms load without relying on the
    // combo's change signal.
    fillTerms();
    resize(720, 640);
}

void Frmmarksentry::fillTerms()
{
    ExamChoices::fill(this, m_term, ExamTests::terms(m_session->currentText()));
}

void Frmmarksentry::termChosen()
{
    // Refilling the classes and then calling classChosen() keeps the subject list in step with the
    // new classes.
    ExamChoices::fill(this, m_class, Marks::classesWithTest(m_term->currentText()));
    classChosen();
}

void Frmmarksentry::classChosen()
{
    // ExamChoices::subjectsWanted decides whether subjects are listed at all; when it declines,
    // the subject list is not refilled here.
    if (!ExamChoices::subjectsWanted(m_class, m_term, m_subject))
        return;
    ExamChoices::fill(this, m_subject,
                      Marks::testedSubjects(m_class->currentData().toInt(), m_term->currentText()));
}

// Rebuilds the grid empty: a heading row followed by blank rows, up to the given count.
void Frmmarksentry::writeHeadings(int rows)
{
    m_grid->clear();
    m_grid->setCols(Cols);
    m_grid->setRows(rows);
    const QStringList headings = {"S.No.", "Enrolment No.", "Name", "", "Marks Obt."};
    const QList<int> widths = {500, 1600, 4350, 0, 1000};
    for (int c = 0; c < Cols; ++c) {
        m_grid->setTextMatrix(0, c, headings[c]);
        m_grid->setColWidthTwips(c, widths[c]);
    }
    m_grid->setColumnHidden(Unused, true);
    m_grid->setCellAlignment(0, Name, Qt::AlignCenter);
    m_grid->setCellAlignment(0, Obtained, Qt::AlignLeft | Qt::AlignVCenter);
    FitColumns(m_grid);
}

void Frmmarksentry::showStudents()
{
    // m_test is cleared first, so a failed lookup leaves no earlier test for save() or
    // colourMarks() to use.
    m_test = {};
    const auto test =
        Marks::findTest(m_session->currentText(), m_term->currentText(),
                        m_class->currentData().toInt(), m_subject->currentData().toInt());
    if (!test) {
        showRefusal(this, test.refusal());
        return;
    }
    m_test = *test;
    m_max->setText(QString::number(m_test.maxMarks));
    m_min->setText(QString::number(m_test.minMarks));
    m_include->setChecked(m_test.include);
    // Students are fetched with the test's id, so any marks already stored for that test come back
    // with each enrolment number and name.
    const auto students =
        Marks::students(m_test.testid, m_class->currentData().toInt(), m_session->currentText());
    if (!students) {
        showRefusal(this, students.refusal());
        return;
    }
    if (students->isEmpty())
        return;
    // One heading row plus one row per student, but never fewer than 25 rows: 10 students give 25
    // rows, 30 students give 31.
    writeHeadings(qMax(GridRows, int(students->size()) + 1));
    int row = 1;
    for (const Marks::Entry& e : *students) {
        m_grid->setTextMatrix(row, SNo, QString::number(row));
        m_grid->setTextMatrix(row, EnrolNo, e.enrolno);
        m_grid->setTextMatrix(row, Name, e.name);
        m_grid->setTextMatrix(row, Obtained, e.marks);
        colourMarks(row);
        ++row;
    }
    FitColumns(m_grid);
    // The cursor starts on the first student's mark.
    m_grid->setCurrentCell(1, Obtained);
    m_grid->setFocus();
}

bool Frmmarksentry::typeKey(const QKeyEvent& key, int row, int col)
{
    // A student row is a data row with an S.No.; heading and blank rows are never edited.
    const bool student = row >= 1 && !m_grid->textMatrix(row, SNo).isEmpty();
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && student) {
        // Enter moves down one row in the same column, and stays on the last row at the end of the
        // grid.
        m_grid->setCurrentCell(qMin(row + 1, m_grid->rowCount() - 1), col);
        return true;
    }
    const QString text = key.text();
    // Outside a student's marks cell, printable keys are swallowed and other keys are passed on.
    if (!student || col != Obtained)
        return !text.isEmpty() && text[0].isPrint();
    const QString cell = m_grid->textMatrix(row, col);
    // Worked cases: "ABS" followed by 7 gives "7"; "1234" followed by 5 beeps and stays "1234";
    // Backspace empties the cell.
    if (key.key() == Qt::Key_Backspace)
        m_grid->setTextMatrix(row, col, {});
    else if (text.compare(QStringLiteral("a"), Qt::CaseInsensitive) == 0) // Caps Lock too
        m_grid->setTextMatrix(row, col, Absent);
    else if (text.size() == 1 && text[0].isDigit() && cell != Absent && cell.size() >= MaxDigits)
        Msg::beep(); // the marks typed stay; a fifth digit is no mark
    else if (text.size() == 1 && text[0].isDigit())
        m_grid->setTextMatrix(row, col, (cell == Absent ? QString() : cell) + text);
    else
        return !text.isEmpty() && text[0].isPrint();
    // Every edit recolours the cell against the test's passing mark.
    colourMarks(row);
    return true;
}

void Frmmarksentry::colourMarks(int row)
{
    const QString cell = m_grid->textMatrix(row, Obtained);
    // Example with a passing mark of 33: "32" turns red, while "33", "ABS" and an empty cell take
    // the normal text colour.
    const bool below = !cell.isEmpty() && cell != Absent && cell.toInt() < m_test.minMarks;
    m_grid->setCellForeground(row, Obtained, below ? Red : palette().color(QPalette::Text));
}

void Frmmarksentry::save()
{
    QList<Marks::Entry> entries;
    // Rows without an S.No. are skipped, so the blank rows after the class are not sent.
    for (int r = 1; r < m_grid->rowCount(); ++r) {
        if (m_grid->textMatrix(r, SNo).isEmpty())
            continue;
        entries << Marks::Entry{m_grid->textMatrix(r, EnrolNo), m_grid->textMatrix(r, Name),
                                m_grid->textMatrix(r, Obtained)};
    }
    if (const auto why = Marks::save(m_test.testid, entries)) {
        showRefusal(this, *why);
        return;
    }
    // Showing the students again reloads the grid from storage, so it displays the marks as they
    // were stored.
    showStudents();
    Msg::box(QStringLiteral("Marks Entered"), QStringLiteral("Operation Completed"),
             Msg::Icon::Warning);
}
