/*
 * Lets the user announce a test for a session's term, class-section and subject, then edit or
 * delete the session's announced tests in a grid. The header form feeds announce(). fillList()
 * rebuilds the grid from ExamTests::list, and listedRows() reads it back for saveList(). Choosing
 * a session refills the terms and the list, and choosing a class refills its subjects. DataEvents
 * notifications refresh the classes, the terms or the list when the named tables change. Grid keys
 * go through typeKey(), which allows edits only in the marks and include columns of filled rows.
 */
#include "exams/screens/FrmTestAnnounce.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace
{

using enum ExamTests::ListColumn;
// At least this many rows are drawn, so a short list still fills the grid with blank rows.
constexpr int ListRows = 30;
// Pink marks the headings of the columns typeKey() lets the user change; the ColourKey built in
// the constructor explains it with the same colour.
const QColor Editable(0xFF, 0xC0, 0xFF);

// Marks boxes accept at most five characters, the same limit typeKey() keeps for marks typed into
// the grid.
QLineEdit* marksBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(5);
    return box;
}

} // namespace

FrmTestAnnounce::FrmTestAnnounce(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmTestAnnounce"));
    setWindowTitle(QStringLiteral("Test Announcement"));

    m_session = ExamChoices::combo(this, QStringLiteral("cmbsession"));
    m_term = ExamChoices::combo(this, QStringLiteral("cmbterm"));
    m_class = ExamChoices::combo(this, QStringLiteral("cmbclass"));
    m_subject = ExamChoices::combo(this, QStringLiteral("cmbsub"));
    m_max = marksBox(this, QStringLiteral("txtmax"));
    m_min = marksBox(this, QStringLiteral("txtmin"));
    m_include = new QCheckBox(QStringLiteral("Include in Final Credit"), this);
    m_include->setObjectName(QStringLiteral("chkinclude"));
    SetTag(m_include, QStringLiteral("*"));
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("grdtest"));
    auto* saveButton = NamedButton(this, QStringLiteral("cmdsave"), QStringLiteral("&Save"));
    auto* change = NamedButton(this, QStringLiteral("cmdchange"), QStringLiteral("Save &List"));
    auto* del = NamedButton(this, QStringLiteral("cmddel"), QStringLiteral("&Delete"));
    auto* exit = NamedButton(this, QStringLiteral("cmdexit"), QStringLiteral("E&xit"));

    auto* form = FieldGrid(this,
                           {{QStringLiteral("Session"), m_session},
                            {QStringLiteral("Term"), m_term},
                            {QStringLiteral("Class "), m_class},
                            {QStringLiteral("Subject "), m_subject},
                            {QStringLiteral("Max. Marks"), m_max},
                            {QStringLiteral("Passing Marks"), m_min}},
                           2);
    form->addWidget(m_include, 3, 1);
    form->addWidget(saveButton, 3, 3, Qt::AlignRight);
    const QList<QWidget*> key =
        ColourKey(this, QStringLiteral("#FFC0FF"), QStringLiteral("Editable Fields"));
    // The swatch has to paint its own background for its colour to show.
    key.first()->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid, 1);
    layout->addLayout(ButtonRow({change, del, exit}, key));

    connect(m_session, &QComboBox::currentTextChanged, this, &FrmTestAnnounce::sessionChosen);
    connect(m_class, &QComboBox::currentIndexChanged, this, &FrmTestAnnounce::classChosen);
    connect(saveButton, &QPushButton::clicked, this, &FrmTestAnnounce::announce);
    connect(change, &QPushButton::clicked, this, &FrmTestAnnounce::saveList);
    connect(del, &QPushButton::clicked, this, &FrmTestAnnounce::deleteTest);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // The classes offered depend on class-section and class-subject data, the terms on exammaster
    // and the list on test, so each change refreshes only what reads the changed table.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("classsection")) ||
            t.contains(QStringLiteral("classsubjects")))
            fillClasses();
        if (t.contains(QStringLiteral("exammaster")))
            ExamChoices::fill(this, m_term, ExamTests::terms(m_session->currentText()));
        if (t.contains(QStringLiteral("test")))
            fillList();
    });
    OnCellKey(m_grid,
              [this](const QKeyEvent& key, int row, int col) { return typeKey(key, row, col); });

    PaintForm(this);
    fillClasses();
    ExamChoices::sessions(m_session);
    // Calling sessionChosen() outright loads the terms and the list for whichever session is
    // selected after filling, without relying on the combo's change signal.
    sessionChosen();
    resize(820, 600);
}

void FrmTestAnnounce::fillClasses()
{
    ExamChoices::fill(this, m_class, ExamTests::classesWithSubjects());
}

void FrmTestAnnounce::sessionChosen()
{
    ExamChoices::fill(this, m_term, ExamTests::terms(m_session->currentText()));
    // No term is preselected after a refill, so a new announcement needs the term chosen
    // explicitly.
    m_term->setCurrentIndex(-1);
    fillList();
}

void FrmTestAnnounce::fillList()
{
    // Headings are written before the query, so a refused list still leaves a headed, empty grid.
    m_grid->clear();
    m_grid->setCols(ListColumns);
    m_grid->setRows(1);
    const QStringList headings = {"S.No.",      "Term",          "Class",        "Subject",
                                  "Max. Marks", "Passing Marks", "Include(Y/N)", "TestId."};
    // The zero width and the hiding below go together for the TestId column, which only carries
    // the id that listedRows() and deleteTest() read.
    const QList<int> widths = {550, 1700, 1100, 1700, 1100, 1300, 1200, 0};
    for (int c = 0; c < ListColumns; ++c) {
        m_grid->setTextMatrix(0, c, headings[c]);
        m_grid->setColWidthTwips(c, widths[c]);
    }
    for (const int c : {int(MaxColumn), int(MinColumn), int(IncludeColumn)})
        m_grid->setCellBackground(0, c, Editable);
    m_grid->setColumnHidden(TestIdColumn, true);
    const auto tests = ExamTests::list(m_session->currentText());
    if (!tests) {
        showRefusal(this, tests.refusal());
        return;
    }
    // One heading row plus one row per test, but never fewer than 30 rows: 12 tests give 30 rows,
    // 40 tests give 41.
    m_grid->setRows(qMax(ListRows, int(tests->size()) + 1));
    int row = 1;
    // S.No. is the row number, and rows are written in one contiguous block from row 1; typeKey(),
    // listedRows() and deleteTest() rely on this to tell filled rows from blank ones.
    for (const ExamTests::Listed& t : *tests) {
        const QStringList cells = {
            QString::number(row), t.term,     t.className, t.subject,
            t.maxMarks,           t.minMarks, t.include,   QString::number(t.testid)};
        for (int c = 0; c < ListColumns; ++c)
            m_grid->setTextMatrix(row, c, cells[c]);
        ++row;
    }
    FitColumns(m_grid);
}

void FrmTestAnnounce::classChosen()
{
    // Class items carry their id as item data; the subjects shown are that class's, with none
    // preselected.
    const int classid = m_class->currentData().toInt();
    ExamChoices::fill(this, m_subject, ExamTests::classSubjects(classid));
    m_subject->setCurrentIndex(-1);
}

// Handles a key typed in a grid cell; the returned flag tells OnCellKey whether the key was taken
// here. Printable keys in cells that cannot be edited still report true and change nothing.
bool FrmTestAnnounce::typeKey(const QKeyEvent& key, int row, int col)
{
    // Delete is caught before any row check, so it works from any cell; deleteTest() does its own
    // checks.
    if (key.key() == Qt::Key_Delete) {
        deleteTest();
        return true;
    }
    // Heading and blank rows, which have no S.No., report false for every key.
    if (row < 1 || m_grid->textMatrix(row, NumberColumn).isEmpty())
        return false;
    const QString text = key.text();
    if (col == MaxColumn || col == MinColumn) {
        // Backspace empties the whole cell rather than removing one character. Digits append up to
        // five characters, so "12" followed by 5 gives "125", and further digits are swallowed.
        if (key.key() == Qt::Key_Backspace)
            m_grid->setTextMatrix(row, col, {});
        else if (text.size() == 1 && text[0].isDigit() && m_grid->textMatrix(row, col).size() < 5)
            m_grid->setTextMatrix(row, col, m_grid->textMatrix(row, col) + text);
        else
            return !text.isEmpty() && text[0].isPrint();
        return true;
    }
    // Only a lowercase y or n is taken, and it is stored as Y or N; any other printable key is
    // swallowed.
    if (col == IncludeColumn) {
        if (text == QStringLiteral("y") || text == QStringLiteral("n"))
            m_grid->setTextMatrix(row, col, text.toUpper());
        return !text.isEmpty() && text[0].isPrint();
    }
    return !text.isEmpty() && text[0].isPrint();
}

QList<ExamTests::Listed> FrmTestAnnounce::listedRows() const
{
    QList<ExamTests::Listed> rows;
    // Reading stops at the first row with no TestId, so only the contiguous block that fillList()
    // wrote is sent back.
    for (int r = 1; r < m_grid->rowCount(); ++r) {
        if (m_grid->textMatrix(r, TestIdColumn).isEmpty())
            break;
        rows << ExamTests::Listed{m_grid->textMatrix(r, TestIdColumn).toInt(),
                                  m_grid->textMatrix(r, TermColumn),
                                  m_grid->textMatrix(r, ClassColumn),
                                  m_grid->textMatrix(r, SubjectColumn),
                                  m_grid->textMatrix(r, MaxColumn),
                                  m_grid->textMatrix(r, MinColumn),
                                  m_grid->textMatrix(r, IncludeColumn)};
    }
    return rows;
}

void FrmTestAnnounce::announce()
{
    // Class and subject go as the ids held in their items' data; with nothing chosen,
    // currentData() is invalid and toInt() gives 0.
    const ExamTests::Form form{m_session->currentText(),
                               m_term->currentText(),
                               m_class->currentData().toInt(),
                               m_subject->currentData().toInt(),
                               m_max->text(),
                               m_min->text(),
                               m_include->isChecked()};
    const auto made = ExamTests::announce(form);
    if (!made) {
        showRefusal(this, made.refusal());
        return;
    }
    // The list is reloaded only after a successful announce, and then the user is told.
    fillList();
    Msg::beep();
    Msg::box(QStringLiteral("Test Created"), QStringLiteral("Confirmation Message"),
             Msg::Icon::Warning);
}

void FrmTestAnnounce::saveList()
{
    // The result is either one refusal for the whole save or a list of refusals left over. Those
    // are shown one by one after the list is reloaded from storage.
    const auto left = ExamTests::saveList(listedRows());
    if (!left) {
        showRefusal(this, left.refusal());
        return;
    }
    fillList();
    for (const Refusal& why : *left)
        showRefusal(this, why);
}

void FrmTestAnnounce::deleteTest()
{
    const int row = m_grid->currentRow();
    // Nothing happens unless the current cell is in a data row and holds text.
    if (row < 1 || m_grid->textMatrix(row, m_grid->currentColumn()).isEmpty())
        return;
    if (Msg::box(QStringLiteral("Delete the selected Test? "),
                 QStringLiteral("Deletion Confirmation"), Msg::Icon::Question,
                 Msg::Buttons::OkCancel) != Msg::Answer::Ok)
        return;
    // The row must hold a listed test, not a blank row, before its TestId is sent for removal.
    if (m_grid->textMatrix(row, NumberColumn).isEmpty())
        return;
    // remove() yields a refusal only on failure; an empty result means the test is gone, so the
    // list is reloaded.
    if (const auto why = ExamTests::remove(m_grid->textMatrix(row, TestIdColumn).toInt())) {
        showRefusal(this, *why);
        return;
    }
    fillList();
    Msg::box(QStringLiteral("Test Removed"), QStringLiteral("Deletion Completed"),
             Msg::Icon::Information);
}
