/*
 * Ranks a class's students for the chosen session, term and subject, and shows them in a grid.
 * Each student gets a navy bar across a 101-column percentage scale, on an even row, with thin
 * rows in between. The four combos fill in a chain, from session to terms to classes to subjects,
 * and each step refills the next. Show (or Enter) asks ClassPerformance for the ranking and keeps
 * it in m_rows. Clicking a student's row then fills the chart frame with that student against the
 * best and the average, and the Chart button swaps the grid and the chart.
 */
#include "exams/screens/frmclassperformance.h"

#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenHelpers.h"
#include "exams/Marks.h"
#include "exams/screens/ExamChoices.h"
#include "exams/screens/PercentChart.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

enum Col { Rank, Name, Obtained, Percentage, ScaleStart };
constexpr int ScaleColumns = 101; // columns 4 to 104
const QColor Maroon(0x80, 0x00, 0x00);
const QColor Navy(0x00, 0x00, 0x80);
const QString All = QStringLiteral("All");
constexpr int ThinRow = 5;

// The scale's heading over a bar column: "10" over 4 to 14, "20" over 15 to 24 ... "100".
QString scaleHeading(int col)
{
    // Columns 4 to 14 all read "10", and after that each ten columns share a figure: column 24
    // gives (24-5)/10+1 = 2, so "20"; column 25 gives 3, so "30"; column 104 gives 10, so "100".
    const int tens = col <= 14 ? 1 : (col - 5) / 10 + 1;
    return QString::number(tens * 10);
}

} // namespace

frmclassperformance::frmclassperformance(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmclassperformance"));
    setWindowTitle(QStringLiteral("Class Performance"));

    m_session = ExamChoices::combo(this, QStringLiteral("cmbsession"));
    m_term = ExamChoices::combo(this, QStringLiteral("cmbterm"));
    m_class = ExamChoices::combo(this, QStringLiteral("cmbclass"));
    m_subject = ExamChoices::combo(this, QStringLiteral("cmbsub"));
    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("grdper"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setShowGrid(false);
    m_grid->horizontalHeader()->setMinimumSectionSize(1); // the scale's columns are thin
    m_grid->verticalHeader()->setMinimumSectionSize(1);
    auto* show = NamedButton(this, QStringLiteral("cmdshow"), QStringLiteral("S&how"));
    auto* exit = NamedButton(this, QStringLiteral("cmdexit"), QStringLiteral("E&xit"));
    m_chartButton = NamedButton(this, QStringLiteral("Command1"), QStringLiteral("&Chart"));

    // The line edits are children of the chart frame, so they show and hide along with it.
    m_chartFrame = new PercentChart(this, QStringLiteral("lblname"));
    const auto box = [this](const char* name) {
        auto* e = new QLineEdit(m_chartFrame);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setMaximumWidth(70);
        return e;
    };
    m_best = box("txtmax");
    m_you = box("txtyou");
    m_average = box("txtavg");
    auto* figures = new QHBoxLayout;
    figures->addWidget(m_chartFrame->student(), 1);
    for (const auto& [text, edit] :
         {std::pair{"Max.", m_best}, std::pair{"You", m_you}, std::pair{"Avg.", m_average}}) {
        figures->addWidget(new QLabel(QString::fromLatin1(text), m_chartFrame));
        figures->addWidget(edit);
    }
    auto* caption = new QLabel(QStringLiteral("PERFORMANCE GRAPH"), m_chartFrame);
    caption->setFont(m_chartFrame->student()->font());
    m_chartFrame->addAbove(caption);
    m_chartFrame->addAbove(figures);

    auto* form = FieldGrid(this,
                           {{QStringLiteral("Session"), m_session},
                            {QStringLiteral("Term"), m_term},
                            {QStringLiteral("Class"), m_class},
                            {QStringLiteral("Subject"), m_subject}},
                           2);
    form->addWidget(show, 1, 4);
    auto* hint =
        new QLabel(QStringLiteral("Class Performance (Select Student And Click Chart)  >>"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_chartFrame, 1);
    layout->addLayout(ButtonRow({hint, m_chartButton, exit}));

    // The combos cascade: a new session refills the terms, a new term refills the classes and a
    // new class refills the subjects, so changing an upper list resets everything below it.
    connect(m_session, &QComboBox::currentTextChanged, this, &frmclassperformance::fillTerms);
    connect(m_term, &QComboBox::currentIndexChanged, this, &frmclassperformance::fillClasses);
    connect(m_class, &QComboBox::currentIndexChanged, this, &frmclassperformance::classChosen);
    connect(show, &QPushButton::clicked, this, &frmclassperformance::showRanks);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(m_chartButton, &QPushButton::clicked, this, &frmclassperformance::toggleChart);
    // Clicks on any cell land here; chartStudent ignores the heading row, the thin rows and any
    // rows past the ranking.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { chartStudent(row); });

    // When the sheet tables change elsewhere, the lists are refilled, and once a ranking has been
    // shown it is redone, so the grid does not keep stale marks.
    ExamChoices::followChanges(this, ExamChoices::SheetTables, [this] {
        fillTerms();
        if (m_ranked)
            showRanks();
    });

    PaintForm(this);
    ExamChoices::sessions(m_session);
    // An empty grid of two heading rows shows until the first ranking.
    writeHeadings(0);
    fillTerms();
    resize(1000, 600);
}

void frmclassperformance::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The lists are refilled on every show, so terms and classes added while the screen was hidden
    // appear.
    fillTerms();
}

QString frmclassperformance::term() const
{
    const QString t = m_term->currentText();
    // The "All" entry stands for every term and is passed on as an empty term.
    return t == All ? QString() : t;
}

void frmclassperformance::fillTerms()
{
    auto terms = ExamTests::terms(m_session->currentText());
    // "All" is appended only when the terms were read; a refusal is handed to ExamChoices::fill
    // unchanged.
    if (terms)
        terms->append(All);
    ExamChoices::fill(this, m_term, terms);
    fillClasses();
}

void frmclassperformance::fillClasses()
{
    // With "All" terms the classes are those with subjects set up; with one term, only the classes
    // that have marks for that test.
    ExamChoices::fill(this, m_class,
                      term().isEmpty() ? ExamTests::classesWithSubjects()
                                       : Marks::classesWithTest(term()));
    classChosen();
}

void frmclassperformance::classChosen()
{
    // When subjectsWanted says no, the subject list is not refilled.
    if (!ExamChoices::subjectsWanted(m_class, m_term, m_subject))
        return;
    const int classid = m_class->currentData().toInt();
    auto subjects = term().isEmpty() ? ExamTests::classSubjects(classid)
                                     : Marks::testedSubjects(classid, term());
    // The "All" entry carries 0 as its data, and showRanks passes that to ClassPerformance::rank
    // as the subject id.
    if (subjects)
        subjects->append({All, 0});
    ExamChoices::fill(this, m_subject, subjects);
}

void frmclassperformance::writeHeadings(int students)
{
    // clear and clearSpans drop the previous ranking's text and merged headings before the grid is
    // resized.
    m_grid->clear();
    m_grid->clearSpans();
    m_grid->setCols(ScaleStart + ScaleColumns);
    // Row 0 holds the headings and row 1 the maroon strip. Student k goes on row 2(k+1), and every
    // odd row is thin, so 3 students need 8 rows.
    m_grid->setRows(2 * students + 2);
    m_grid->setFixedRows(1);
    m_grid->setFixedCols(0);
    const QStringList heads{QStringLiteral("Rank"), QStringLiteral("Student's Name"),
                            QStringLiteral("Marks Obtained"), QStringLiteral("Percentage")};
    for (int c = 0; c < heads.size(); ++c)
        m_grid->setTextMatrix(0, c, heads[c]);
    int stretch = ScaleStart; // the first column under the current heading
    for (int c = ScaleStart; c < ScaleStart + ScaleColumns; ++c) {
        m_grid->setColWidthTwips(c, 75);
        m_grid->setCellBackground(1, c, Maroon);
        // A column joins the next one's stretch while both show the same figure and the next
        // column exists. At column 14 the figure changes from 10 to 20, so columns 4 to 14 get one
        // span headed "10".
        if (scaleHeading(c) == scaleHeading(c + 1) && c + 1 < ScaleStart + ScaleColumns)
            continue;
        // equal neighbouring headings merge; the figure sits at the end of its stretch
        m_grid->setSpan(0, stretch, 1, c - stretch + 1);
        m_grid->setTextMatrix(0, stretch, scaleHeading(c));
        m_grid->setCellAlignment(0, stretch, Qt::AlignRight | Qt::AlignVCenter);
        stretch = c + 1;
    }
    m_grid->setColWidthTwips(Rank, 600);
    m_grid->setColWidthTwips(Name, 1800);
    m_grid->setColWidthTwips(Obtained, 1700);
    m_grid->setColWidthTwips(Percentage, 1300);
    // The odd rows, from the maroon strip down, are shrunk to ThinRow so the bars of neighbouring
    // students stay apart.
    for (int r = 1; r < m_grid->rows(); r += 2)
        m_grid->setRowHeight(r, ThinRow);
}

void frmclassperformance::showRanks()
{
    // The wait cursor covers only the query and is restored before any refusal is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto rows = ClassPerformance::rank(m_session->currentText(), m_class->currentData().toInt(),
                                       term(), m_subject->currentData().toInt());
    QApplication::restoreOverrideCursor();
    // On a refusal, the previous grid, m_rows and m_ranked stay as they were.
    if (!rows) {
        showRefusal(this, rows.refusal());
        return;
    }
    // m_rows is kept because chartStudent later reads it by grid row.
    m_rows = *rows;
    m_ranked = true;
    writeHeadings(int(m_rows.size()));
    for (int k = 0; k < m_rows.size(); ++k) {
        const ClassPerformance::Row& r = m_rows[k];
        const int row = 2 * (k + 1);
        m_grid->setTextMatrix(row, Rank, QString::number(r.rank));
        m_grid->setTextMatrix(row, Name, r.name);
        m_grid->setTextMatrix(row, Obtained, QString::number(r.marks));
        m_grid->setTextMatrix(row, Percentage, QString::number(r.percentage, 'f', 2));
        // Students with a zero maximum get no bar. Every other student is painted navy from the
        // scale's first column to barEnd, cut at the last scale column.
        if (r.maximum != 0) {
            for (int c = ScaleStart; c <= r.barEnd && c < ScaleStart + ScaleColumns; ++c)
                m_grid->setCellBackground(row, c, Navy);
        }
    }
}

void frmclassperformance::chartStudent(int row)
{
    // Grid row 2 is student 0 and row 4 is student 1, so row 6 gives index 2. Rows 0 and 1, every
    // odd row and rows beyond the ranking are ignored.
    const int index = row / 2 - 1;
    if (row < 2 || row % 2 != 0 || index >= m_rows.size())
        return;
    // The best, the student's own and the average figures are shown both as text and as three
    // bars.
    const ClassPerformance::Chart figures = ClassPerformance::chart(m_rows, index);
    m_chartFrame->student()->setText(m_rows[index].name);
    m_best->setText(QString::number(figures.best));
    m_you->setText(QString::number(figures.you));
    m_average->setText(QString::number(figures.average));
    m_chartFrame->showBars({double(figures.best), double(figures.you), double(figures.average)},
                           {QStringLiteral("Max."), QStringLiteral("You"), QStringLiteral("Avg.")});
}

void frmclassperformance::toggleChart()
{
    // A hidden chart means the grid is showing. The chart then comes up, the grid hides, and the
    // button label flips to lead back.
    const bool showing = m_chartFrame->isHidden();
    m_chartFrame->setVisible(showing);
    m_grid->setVisible(!showing);
    m_chartButton->setText(showing ? QStringLiteral("<< &Class Performance")
                                   : QStringLiteral("&Chart"));
}

void frmclassperformance::keyPressEvent(QKeyEvent* event)
{
    // Escape returns from the chart to the grid only while the chart shows; otherwise the key
    // falls through to QWidget.
    if (event->key() == Qt::Key_Escape && !m_chartFrame->isHidden()) {
        toggleChart();
        return;
    }
    // Return or Enter reaching the screen reruns the ranking, like the Show button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        showRanks();
        return;
    }
    QWidget::keyPressEvent(event);
}
