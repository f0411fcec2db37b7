/*
 * Shows and prints a student's report card for a session. The StudentChooser supplies the session
 * and class combos and the student list. Choosing a class loads MarkSheet::ClassData into m_data
 * and its ranks into m_ranks, then lists the students. Show computes one student's Sheet only when
 * MarkSheet::counted gives no refusal. display keeps that sheet in m_shown and fills the labels
 * and grid. Printing first writes work tables with writeWorkTables and then runs a report,
 * choosing its layout by the sheet's column count. reload rebuilds after table changes and
 * restores the chosen student and the sheet shown.
 */
#include "exams/screens/FrmMarkSheet.h"

#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHelpers.h"
#include "exams/screens/ColourKey.h"
#include "exams/screens/ExamChoices.h"
#include "exams/screens/ExamGrid.h"
#include "exams/screens/StudentChooser.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace
{

// Background for cells the sheet marks grey. It is the shade the colour key labels "Not Included".
const QColor Grey(0xE0, 0xE0, 0xE0);
// A grid wider than this prints on the landscape layout.
constexpr int PortraitColumns = 20;

// Shown whenever Show or either print button finds no class data or no student to work on.
void notSelected()
{
    Msg::box(QStringLiteral("First Select a Valid Class and Student"),
             QStringLiteral("Class/Student not selected"), Msg::Icon::Critical);
}

} // namespace

FrmMarkSheet::FrmMarkSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMarkSheet"));
    setWindowTitle(QStringLiteral("Mark Sheet"));

    const StudentChooser chooser(this);
    m_session = chooser.session;
    m_class = chooser.cls;
    m_students = chooser.students;
    // Each student row carries enrol no., name and father's name, separated by tabs. The third
    // column is kept hidden.
    m_students->setCols(3);
    m_students->setColumnHidden(2, true);
    m_sheet = new FlexGrid(this);
    m_sheet->setObjectName(QStringLiteral("MSF2"));
    m_sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const auto value = [this](const char* name) {
        return ValueLabel(this, QString::fromLatin1(name), 140);
    };
    m_name = value("lblname");
    m_name->setText(QStringLiteral("No Student Selected"));
    m_enrolno = value("lblenrolno");
    m_father = value("lblfather");
    m_className = value("lblclass");
    m_percentage = value("LblPer");
    m_rank = value("LbLrank");
    m_grade = value("lblgrade");
    m_supplementary = value("lblsup");
    m_withoutResult = new QCheckBox(QStringLiteral("Print Without Final Result"), this);
    m_withoutResult->setObjectName(QStringLiteral("Check1"));
    auto* show = NamedButton(this, QStringLiteral("cmdshow"), QStringLiteral("Mark &Sheet"));
    auto* print = NamedButton(this, QStringLiteral("Cmdprint"), QStringLiteral("&Print Sheet"));
    auto* printClass =
        NamedButton(this, QStringLiteral("Command2"), QStringLiteral("&Print Class S&heet"));
    auto* exit = NamedButton(this, QStringLiteral("cmdexit"), QStringLiteral("E&xit"));

    auto* right = new QVBoxLayout;
    right->addLayout(FieldGrid(this,
                               {{QStringLiteral("Name"), m_name},
                                {QStringLiteral("Enrol. No."), m_enrolno},
                                {QStringLiteral("Father's Name"), m_father},
                                {QStringLiteral("Class"), m_className},
                                {QStringLiteral("Percentage % "), m_percentage},
                                {QStringLiteral("Rank "), m_rank},
                                {QStringLiteral("Grade"), m_grade},
                                {QStringLiteral("Supplimentry"), m_supplementary}},
                               2));
    right->addWidget(m_sheet, 1);
    right->addLayout(
        ButtonRow({show, print, printClass, exit},
                  ColourKey(this, QStringLiteral("#E0E0E0"), QStringLiteral("Not Included "))
                      << m_withoutResult));
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(chooser.layout, 1);
    layout->addLayout(right, 3);

    connect(m_session, &QComboBox::currentTextChanged, this, &FrmMarkSheet::classChosen);
    connect(m_class, &QComboBox::currentIndexChanged, this, &FrmMarkSheet::classChosen);
    connect(show, &QPushButton::clicked, this, &FrmMarkSheet::showSheet);
    connect(print, &QPushButton::clicked, this, &FrmMarkSheet::printStudent);
    connect(printClass, &QPushButton::clicked, this, &FrmMarkSheet::printClass);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });

    // Beyond the sheet tables, changes to grademaster and divmaster also trigger reload.
    ExamChoices::followChanges(this,
                               QStringList(ExamChoices::SheetTables)
                                   << QStringLiteral("grademaster") << QStringLiteral("divmaster"),
                               [this] { reload(); });

    PaintForm(this);
    setStyleSheet(QStringLiteral("FrmMarkSheet { background: #B6D1B6; }"));
    ExamChoices::sessions(m_session);
    fillClasses();
    resize(1000, 640);
}

void FrmMarkSheet::fillClasses()
{
    // Only classes that have subjects are offered. classChosen runs explicitly so the student list
    // matches the class now selected.
    ExamChoices::fill(this, m_class, ExamTests::classesWithSubjects());
    classChosen();
}

void FrmMarkSheet::classChosen()
{
    // Everything is reset before loading. If no class is selected or the load is refused, the
    // screen is left with no data, and Show and Print then report notSelected.
    m_data.reset();
    m_ranks.clear();
    m_students->clearRows();
    m_students->setRows(1);
    m_sheet->clear();
    if (m_class->currentIndex() < 0)
        return;
    auto data = MarkSheet::load(m_session->currentText(), m_class->currentData().toInt());
    if (!data) {
        showRefusal(this, data.refusal());
        return;
    }
    m_data = std::move(*data);
    // Ranks are computed once per class and keyed by enrol no. Every sheet computed later looks
    // its rank up here.
    m_ranks = MarkSheet::ranks(*m_data);
    m_students->setTextMatrix(0, 0, QStringLiteral("Enrol. No."));
    m_students->setTextMatrix(0, 1, QStringLiteral("Name"));
    for (const MarkSheet::Student& s : m_data->students)
        m_students->addItem(s.enrolno + u'\t' + s.name + u'\t' + s.father);
    FitColumns(m_students);
    // Row 0 holds the headings, so row 1 is the first student. It is selected when the class has
    // any students.
    if (m_students->rows() > 1)
        m_students->setCurrentCell(1, 0);
}

std::optional<MarkSheet::Sheet> FrmMarkSheet::chosenSheet()
{
    const int row = m_students->currentRow();
    // List rows are 1-based because of the heading row, so row r is students[r - 1]. For example,
    // row 1 is the first student.
    if (!m_data || row < 1 || row > m_data->students.size()) {
        notSelected();
        return std::nullopt;
    }
    // counted returns a reason only when the class's marks cannot yet form a sheet. In that case
    // nothing is computed.
    if (const auto why = MarkSheet::counted(*m_data)) {
        showRefusal(this, *why);
        return std::nullopt;
    }
    const MarkSheet::Student& s = m_data->students[row - 1];
    // A student missing from m_ranks gets rank 0, which is what QHash::value returns by default.
    return MarkSheet::compute(*m_data, s, m_ranks.value(s.enrolno));
}

// Marks, tests, terms, students or ranges changed elsewhere: the class's list and the sheet
// shown follow, for the same class and student.
void FrmMarkSheet::reload()
{
    // The chosen enrol no. and the shown one are captured first, because fillClasses clears the
    // list and data. m_shown is reset so the old sheet cannot be printed if it is not rebuilt.
    const int row = m_students->currentRow();
    const QString chosen = row >= 1 ? m_students->textMatrix(row, 0) : QString();
    const QString shown = m_shown ? m_shown->student.enrolno : QString();
    m_shown.reset();
    fillClasses();
    // The selection is restored by matching column 0 against the enrol no. chosen before.
    for (int r = 1; r < m_students->rows(); ++r) {
        if (!chosen.isEmpty() && m_students->textMatrix(r, 0) == chosen)
            m_students->setCurrentCell(r, 0);
    }
    // The sheet is recomputed only when a student was shown and the class still passes counted.
    // Otherwise nothing is redisplayed and no message appears.
    if (shown.isEmpty() || !m_data || MarkSheet::counted(*m_data))
        return;
    for (const MarkSheet::Student& s : m_data->students) {
        if (s.enrolno == shown)
            display(MarkSheet::compute(*m_data, s, m_ranks.value(s.enrolno)));
    }
}

void FrmMarkSheet::showSheet()
{
    if (const auto sheet = chosenSheet())
        display(*sheet);
}

void FrmMarkSheet::display(const MarkSheet::Sheet& sheet)
{
    m_shown = sheet;
    m_name->setText(sheet.student.name);
    m_enrolno->setText(sheet.student.enrolno);
    m_father->setText(sheet.student.father);
    m_className->setText(sheet.className);
    m_percentage->setText(sheet.percentage);
    m_rank->setText(QString::number(sheet.rank));
    // When the sheet has a result, it takes the grade label's place. Otherwise the grade is shown.
    m_grade->setText(sheet.result.isEmpty() ? sheet.grade : sheet.result);
    m_supplementary->setText(sheet.supplementary);
    showGrid(sheet);
}

void FrmMarkSheet::showGrid(const MarkSheet::Sheet& sheet)
{
    // printedRows yields two heading rows and then one row per sheet row, so grid row r matches
    // sheet.rows[r - 2]. value(c) reads as not grey when a row is shorter.
    const QList<QStringList> rows = MarkSheet::printedRows(sheet);
    m_sheet->clear();
    m_sheet->setCols(int(sheet.columns.size()));
    m_sheet->setRows(int(rows.size()));
    m_sheet->setFixedRows(2);
    m_sheet->setFixedCols(2);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            m_sheet->setTextMatrix(r, c, rows[r][c]);
            if (r >= 2 && sheet.rows[r - 2].value(c).grey)
                m_sheet->setCellBackground(r, c, Grey);
        }
    }
    // Column 0 and the last column stay in the grid but are hidden on screen.
    m_sheet->setColumnHidden(0, true);
    m_sheet->setColumnHidden(int(sheet.columns.size()) - 1, true); // the shortfall
    m_sheet->resizeColumnsToContents();
}

void FrmMarkSheet::printSheets(const QList<MarkSheet::Sheet>& sheets)
{
    // The work tables are written first. If that is refused, no report is opened.
    if (const auto why = MarkSheet::writeWorkTables(sheets, m_withoutResult->isChecked())) {
        showRefusal(this, *why);
        return;
    }
    // A precondition is that sheets is non-empty: printStudent passes one sheet, and printClass
    // passes one per student after checking the list isn't empty. A last sheet with more than 20
    // columns selects the landscape report.
    const bool wide = sheets.last().columns.size() > PortraitColumns;
    CryRep& rep = PrepareReport();
    rep.setReportFileName(globals().AppFolder + (wide ? QStringLiteral("marksheet11.rpt")
                                                      : QStringLiteral("marksheet.rpt")));
    // The school's name is passed to the report in upper case.
    rep.setFormula(0, QStringLiteral("Schname"), globals().SchoolName.toUpper());
    rep.setWindowTitle(QStringLiteral("MarksSheet"));
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setAction(CryRep::Action::Run);
}

void FrmMarkSheet::printStudent()
{
    if (!m_shown) {
        notSelected();
        return;
    }
    // This prints the sheet last displayed, which may differ from the row now selected in the
    // list.
    printSheets({*m_shown});
}

void FrmMarkSheet::printClass()
{
    if (!m_data || m_data->students.isEmpty()) {
        notSelected();
        return;
    }
    if (const auto why = MarkSheet::counted(*m_data)) {
        showRefusal(this, *why);
        return;
    }
    // Printing a whole class asks for confirmation first. Any answer but Yes stops before anything
    // is computed.
    if (Msg::box(QStringLiteral("Print MarkSheet of Class"), QString(), Msg::Icon::None,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<MarkSheet::Sheet> sheets;
    // Every student's sheet is computed with its own rank before the work tables are written in
    // one call.
    for (const MarkSheet::Student& s : m_data->students)
        sheets << MarkSheet::compute(*m_data, s, m_ranks.value(s.enrolno));
    QApplication::restoreOverrideCursor();
    printSheets(sheets);
}
