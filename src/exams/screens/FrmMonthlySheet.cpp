/*
 * Shows and prints monthly performance sheets. Choosing a class builds a MonthlySheet sheet for
 * every student at once and keeps them in m_sheets, in the same order as the list, so list row r
 * is m_sheets[r - 1]. showGrid lays one sheet's text grid on screen. showSheet also fills the
 * labels and writes that student's work tables. print only runs the report on whatever the work
 * tables hold, so printClass writes every sheet first. refused checks only the first sheet's
 * printability, before Show or either print proceeds.
 */
#include "exams/screens/FrmMonthlySheet.h"

#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenHelpers.h"
#include "exams/ExamTests.h"
#include "exams/screens/ExamChoices.h"
#include "exams/screens/ExamGrid.h"
#include "exams/screens/StudentChooser.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace
{

// This column of each sheet grid is hidden, and the headings to its right are centred.
constexpr int KeyColumn = 2;

} // namespace

FrmMonthlySheet::FrmMonthlySheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMonthlySheet"));
    setWindowTitle(QStringLiteral("Monthly PerFormance Sheet"));

    const StudentChooser chooser(this);
    m_session = chooser.session;
    m_class = chooser.cls;
    m_students = chooser.students;
    m_sheet = new FlexGrid(this);
    m_sheet->setObjectName(QStringLiteral("MSF2"));
    m_sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_name = ValueLabel(this, QStringLiteral("lblname"), 140);
    m_name->setText(QStringLiteral("No Student Selected"));
    m_enrolno = ValueLabel(this, QStringLiteral("lblenrolno"), 140);
    m_father = ValueLabel(this, QStringLiteral("lblfather"), 140);
    m_className = ValueLabel(this, QStringLiteral("lblclass"), 140);
    auto* show = NamedButton(this, QStringLiteral("cmdshow"), QStringLiteral("&Sheet"));
    auto* print = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print Student"));
    auto* printClass =
        NamedButton(this, QStringLiteral("CmdClass"), QStringLiteral("Print &Class"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* right = new QVBoxLayout;
    right->addLayout(FieldGrid(this,
                               {{QStringLiteral("Name"), m_name},
                                {QStringLiteral("Enrol. No."), m_enrolno},
                                {QStringLiteral("Father's Name"), m_father},
                                {QStringLiteral("Class"), m_className}},
                               2));
    right->addWidget(m_sheet, 1);
    right->addLayout(ButtonRow({show, print, printClass, exit}));
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(chooser.layout, 1);
    layout->addLayout(right, 3);

    connect(m_session, &QComboBox::currentTextChanged, this, &FrmMonthlySheet::classChosen);
    connect(m_class, &QComboBox::currentIndexChanged, this, &FrmMonthlySheet::classChosen);
    connect(show, &QPushButton::clicked, this, &FrmMonthlySheet::showSheet);
    connect(print, &QPushButton::clicked, this, &FrmMonthlySheet::print);
    connect(printClass, &QPushButton::clicked, this, &FrmMonthlySheet::printClass);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });

    ExamChoices::followChanges(this, ExamChoices::SheetTables, [this] { reload(); });

    PaintForm(this);
    setStyleSheet(QStringLiteral("FrmMonthlySheet { background: #B6D1B6; }"));
    ExamChoices::sessions(m_session);
    ExamChoices::fill(this, m_class, ExamTests::classesWithSubjects());
    classChosen();
    resize(1000, 640);
}

void FrmMonthlySheet::classChosen()
{
    m_sheets.clear();
    // The student grid is rebuilt from scratch, including its headings and its hidden third column
    // for the father's name.
    m_students->clear();
    m_students->setCols(3);
    m_students->setRows(1);
    m_students->setTextMatrix(0, 0, QStringLiteral("Enrol. No."));
    m_students->setTextMatrix(0, 1, QStringLiteral("Name"));
    m_students->setColumnHidden(2, true);
    m_sheet->clear();
    if (m_class->currentIndex() < 0)
        return;
    const int classid = m_class->currentData().toInt();
    auto sheets = MonthlySheet::build(m_session->currentText(), classid);
    if (!sheets) {
        showRefusal(this, sheets.refusal());
        return;
    }
    m_sheets = *sheets;
    for (const MonthlySheet::Sheet& s : m_sheets)
        m_students->addItem(s.student.enrolno + u'\t' + s.student.name + u'\t' + s.student.father);
    FitColumns(m_students);
    // The first student is selected and its grid is drawn. The name labels and work tables are
    // left as they were until Show is pressed.
    if (!m_sheets.isEmpty()) {
        m_students->setCurrentCell(1, 0);
        showGrid(m_sheets.first());
    }
}

// Marks, tests, terms or students changed elsewhere: the list and the sheet on the grid follow,
// for the same class and student.
void FrmMonthlySheet::reload()
{
    const int row = m_students->currentRow();
    // The chosen enrol no. is saved first, because classChosen clears the list and reselects row
    // 1.
    const QString chosen = row >= 1 ? m_students->textMatrix(row, 0) : QString();
    ExamChoices::fill(this, m_class, ExamTests::classesWithSubjects());
    classChosen();
    // When the same student is still in the class, that student's row and grid replace the first
    // student's.
    for (int i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i].student.enrolno == chosen) {
            m_students->setCurrentCell(i + 1, 0);
            showGrid(m_sheets[i]);
        }
    }
}

void FrmMonthlySheet::showGrid(const MonthlySheet::Sheet& sheet)
{
    int cols = 0;
    // Rows can differ in length, so the grid is as wide as the longest one. Shorter rows leave
    // their trailing cells blank.
    for (const QStringList& row : sheet.grid)
        cols = qMax(cols, int(row.size()));
    m_sheet->clear();
    m_sheet->setCols(cols);
    m_sheet->setRows(int(sheet.grid.size()));
    m_sheet->setFixedCols(2);
    for (int r = 0; r < sheet.grid.size(); ++r) {
        for (int c = 0; c < sheet.grid[r].size(); ++c)
            m_sheet->setTextMatrix(r, c, sheet.grid[r][c]);
    }
    for (int c = KeyColumn + 1; c < cols; ++c)
        m_sheet->setCellAlignment(0, c, Qt::AlignCenter);
    m_sheet->setColumnHidden(KeyColumn, true);
    m_sheet->resizeColumnsToContents();
}

bool FrmMonthlySheet::refused()
{
    // An empty class is not refused here, and only the first sheet is checked, standing for the
    // whole class.
    if (m_sheets.isEmpty())
        return false;
    if (const auto why = MonthlySheet::printable(m_sheets.first())) {
        showRefusal(this, *why);
        return true;
    }
    return false;
}

void FrmMonthlySheet::showSheet()
{
    const int row = m_students->currentRow();
    // Rows are 1-based because of the heading row, so row 1 shows m_sheets[0].
    if (row < 1 || row > m_sheets.size() || refused())
        return;
    const MonthlySheet::Sheet& s = m_sheets[row - 1];
    m_name->setText(s.student.name);
    m_enrolno->setText(s.student.enrolno);
    m_father->setText(s.student.father);
    m_className->setText(s.className);
    showGrid(s);
    // Writing this student's work tables is what lets Print Student print the student just shown.
    if (const auto why = MonthlySheet::writeWorkTables({s}))
        showRefusal(this, *why);
}

void FrmMonthlySheet::print()
{
    if (refused())
        return;
    // No work tables are written here. The report shows whatever the last showSheet or printClass
    // wrote.
    CryRep& rep = PrepareReport();
    rep.setReportFileName(globals().AppFolder + QStringLiteral("monthreport.rpt"));
    rep.setWindowTitle(QStringLiteral("Monthly Performance"));
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setAction(CryRep::Action::Run);
}

void FrmMonthlySheet::printClass()
{
    if (refused())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // All of the class's sheets are written together under a wait cursor. The report runs only if
    // that write is not refused.
    const auto why = MonthlySheet::writeWorkTables(m_sheets);
    QApplication::restoreOverrideCursor();
    if (why) {
        showRefusal(this, *why);
        return;
    }
    print();
}
