/*
 * Shows one term's marks for a class as a grade sheet, with per-subject statistics and a chart of
 * one student's subjects. The session, term and class lists cascade: a new session refills the
 * terms, and a new term refills the classes. Show builds a GradeSheet::Sheet, and display() keeps
 * it in m_sheet and lays it onto the card grid. showStatistics reads m_sheet for the lower grid,
 * and reload() rebuilds the sheet when the exam tables change. Clicking a student's first subject
 * cell charts that student in PercentChart. The chart takes the card's place through toggleChart,
 * and Escape swaps back.
 */
#include "exams/screens/FrmGradeSheet.h"

#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenHelpers.h"
#include "exams/Marks.h"
#include "exams/screens/ColourKey.h"
#include "exams/screens/ExamChoices.h"
#include "exams/screens/ExamGrid.h"
#include "exams/screens/PercentChart.h"

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace
{

// Background for cells of subjects that are not counted. It is the same shade the colour key at
// the bottom labels "Not Included".
const QColor Grey(0xE0, 0xE0, 0xE0);
// Columns 0 to 2 hold S.No., Enrol No. and Student Name, so subject columns start at 3.
constexpr int FirstSubject = 3;
// Row 0 holds headings, row 1 holds subject keys (hidden in display) and row 2 holds maximum
// marks, so students start at row 3.
constexpr int FirstStudent = 3;
// The card is never narrower than this, whether empty or showing only a few subjects.
constexpr int MinimumColumns = 11;

// Formats with two decimal places, so 87.5 becomes "87.50".
QString whole(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

FrmGradeSheet::FrmGradeSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmGradeSheet"));
    setWindowTitle(QStringLiteral("Grade Sheet"));

    m_session = ExamChoices::combo(this, QStringLiteral("cmbsession"));
    m_term = ExamChoices::combo(this, QStringLiteral("cmbterm"));
    m_class = ExamChoices::combo(this, QStringLiteral("cmbclass"));
    m_max = ValueLabel(this, QStringLiteral("lblmax"), 70);
    m_min = ValueLabel(this, QStringLiteral("lblmin"), 70);
    m_avg = ValueLabel(this, QStringLiteral("lblavg"), 70);
    m_card = new FlexGrid(this);
    m_card->setObjectName(QStringLiteral("grdcard"));
    m_card->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stats = new FlexGrid(this);
    m_stats->setObjectName(QStringLiteral("msf1"));
    m_stats->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stats->setMaximumHeight(130);
    auto* show = NamedButton(this, QStringLiteral("cmdshow"), QStringLiteral("Show Grade  S&heet"));
    auto* exit = NamedButton(this, QStringLiteral("cmdexit"), QStringLiteral("E&xit"));
    m_chartButton = NamedButton(this, QStringLiteral("Command1"), QStringLiteral("&Chart"));
    m_hint = new QLabel(
        QStringLiteral("Subject Wise Performance (Select Student And Click Chart)  >>"), this);

    // The chart frame owns the student-name label. It is placed above the chart so the chart
    // always shows whose subjects are drawn.
    m_chartFrame = new PercentChart(this, QStringLiteral("lblstudent"));
    m_chartFrame->chart()->setTitle(QStringLiteral("SUBJECT-WISE STUDENT'S PERFORMANCE"));
    m_chartFrame->addAbove(m_chartFrame->student());

    auto* form = FieldGrid(this,
                           {{QStringLiteral("Session"), m_session},
                            {QStringLiteral("Select Term"), m_term},
                            {QStringLiteral("     Select Class"), m_class},
                            {QStringLiteral("Class Maximum"), m_max},
                            {QStringLiteral("Class Minimum"), m_min},
                            {QStringLiteral("Class Average"), m_avg}},
                           3);
    form->addWidget(show, 0, 6);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_card, 3);
    layout->addWidget(m_chartFrame, 3);
    layout->addWidget(m_stats, 1);
    layout->addLayout(
        ButtonRow({m_hint, m_chartButton, exit},
                  ColourKey(this, QStringLiteral("#E0E0E0"), QStringLiteral("Not Included "))));

    connect(m_session, &QComboBox::currentTextChanged, this, &FrmGradeSheet::fillTerms);
    connect(m_term, &QComboBox::currentIndexChanged, this, &FrmGradeSheet::fillClasses);
    connect(show, &QPushButton::clicked, this, &FrmGradeSheet::showSheet);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(m_chartButton, &QPushButton::clicked, this, &FrmGradeSheet::toggleChart);
    // Only a click in the first subject column on a student row charts. For example, row 5 at
    // column 3 charts students[2], while a click on a name or a heading does nothing.
    connect(m_card, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == FirstSubject && row >= FirstStudent)
            chartStudent(row);
    });

    // Any change to the sheet tables elsewhere triggers reload, which refreshes the lists and any
    // sheet shown.
    ExamChoices::followChanges(this, ExamChoices::SheetTables, [this] { reload(); });

    PaintForm(this);
    ExamChoices::sessions(m_session);
    // The statistics grid starts with 2 columns and 4 rows, and column 0 (Sno.) is hidden. With no
    // sheet yet, showStatistics draws only the row labels.
    m_stats->setCols(2);
    m_stats->setRows(4);
    m_stats->setFixedCols(2);
    m_stats->setColumnHidden(0, true);
    showStatistics();
    fillTerms();
    resize(1000, 640);
}

void FrmGradeSheet::fillTerms()
{
    // The term list follows the session. The class list is then refilled for whichever term is now
    // current.
    ExamChoices::fill(this, m_term, ExamTests::terms(m_session->currentText()));
    fillClasses();
}

void FrmGradeSheet::fillClasses()
{
    ExamChoices::fill(this, m_class, Marks::classesWithTest(m_term->currentText()));
}

void FrmGradeSheet::showStatistics()
{
    // Without a sheet, subjects is 0 and only the label column is drawn. With one, each subject s
    // fills column 2 + s. perSubject.value(s) yields a default statistic if the list is shorter
    // than subjects.
    const bool shown = m_sheet.has_value();
    const int subjects = shown ? int(m_sheet->subjects.size()) : 0;
    m_stats->clear();
    m_stats->setCols(2 + subjects);
    m_stats->setTextMatrix(0, 0, QStringLiteral("Sno."));
    m_stats->setTextMatrix(0, 1, QStringLiteral("Marks"));
    m_stats->setTextMatrix(1, 1, QStringLiteral("Sub. Max."));
    m_stats->setTextMatrix(2, 1, QStringLiteral("Sub. Min."));
    m_stats->setTextMatrix(3, 1, shown ? QStringLiteral("Avg.") : QStringLiteral("Sub. Avg."));
    for (int s = 0; s < subjects; ++s) {
        const auto& stat = m_sheet->perSubject.value(s);
        m_stats->setTextMatrix(0, 2 + s, m_sheet->subjects[s].heading);
        m_stats->setTextMatrix(1, 2 + s, QString::number(stat.highest));
        m_stats->setTextMatrix(2, 2 + s, QString::number(stat.lowest));
        m_stats->setTextMatrix(3, 2 + s, QString::number(stat.average));
    }
    FitColumns(m_stats);
}

void FrmGradeSheet::showSheet()
{
    // The card is brought back and the previous student's name is cleared, so a new sheet is never
    // left behind an old student's chart.
    m_chartFrame->hide();
    m_card->show();
    m_chartFrame->student()->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor covers only the build. It is restored before any refusal message appears, so
    // the message is not shown under a busy cursor.
    auto sheet = GradeSheet::build(m_session->currentText(), m_term->currentText(),
                                   m_class->currentData().toInt());
    QApplication::restoreOverrideCursor();
    if (!sheet) {
        clearSheet();
        showRefusal(this, sheet.refusal());
        return;
    }
    display(std::move(*sheet));
}

// Marks, tests, terms or students changed elsewhere: the lists follow, and a sheet shown is
// built again for the same term and class (or emptied, quietly, when it can no longer be).
void FrmGradeSheet::reload()
{
    fillTerms();
    if (!m_sheet)
        return;
    // The build uses the combos' current values. When the term or class no longer yields a sheet,
    // the card is emptied without a message, unlike showSheet.
    auto sheet = GradeSheet::build(m_session->currentText(), m_term->currentText(),
                                   m_class->currentData().toInt());
    if (sheet)
        display(std::move(*sheet));
    else
        clearSheet();
}

void FrmGradeSheet::clearSheet()
{
    m_card->clear();
    // m_sheet is reset before showStatistics so the statistics grid falls back to labels only. The
    // card is left as an empty 11 by 20 grid.
    m_sheet.reset();
    showStatistics();
    m_card->setCols(MinimumColumns);
    m_card->setRows(20);
}

void FrmGradeSheet::display(GradeSheet::Sheet sheet)
{
    m_card->clear();
    m_sheet = std::move(sheet);
    const auto& subjects = m_sheet->subjects;
    // total is the Total column, and Per.(%) and Rank follow it. With 5 subjects total is 8,
    // needing 11 columns. With 2 subjects total is 5, needing 8, but MinimumColumns keeps 11.
    const int total = FirstSubject + int(subjects.size());
    m_card->setCols(qMax(MinimumColumns, total + 3));
    m_card->setRows(FirstStudent + int(m_sheet->students.size()));
    m_card->setFixedRows(FirstStudent);
    m_card->setFixedCols(1);
    const QStringList heads{QStringLiteral("S.No."), QStringLiteral("Enrol No."),
                            QStringLiteral("Student Name")};
    for (int c = 0; c < heads.size(); ++c)
        m_card->setTextMatrix(0, c, heads[c]);
    m_card->setTextMatrix(2, 0, QStringLiteral("Max. Marks"));
    for (int s = 0; s < subjects.size(); ++s) {
        m_card->setTextMatrix(0, FirstSubject + s, subjects[s].heading);
        // Row 1 carries each subject's key and is hidden below, so it is kept in the grid but
        // never seen.
        m_card->setTextMatrix(1, FirstSubject + s, QString::number(subjects[s].key));
        // A subject without maximum marks leaves its row 2 cell blank.
        if (subjects[s].maxMarks)
            m_card->setTextMatrix(2, FirstSubject + s, QString::number(*subjects[s].maxMarks));
    }
    m_card->setTextMatrix(0, total, QStringLiteral("Total"));
    m_card->setTextMatrix(2, total, QString::number(m_sheet->maximumTotal));
    m_card->setTextMatrix(0, total + 1, QStringLiteral("Per.(%)"));
    m_card->setTextMatrix(0, total + 2, QStringLiteral("Rank"));
    for (int i = 0; i < m_sheet->students.size(); ++i) {
        const GradeSheet::Student& st = m_sheet->students[i];
        const int row = FirstStudent + i;
        m_card->setTextMatrix(row, 0, QString::number(st.number));
        m_card->setTextMatrix(row, 1, st.enrolno);
        m_card->setTextMatrix(row, 2, st.name);
        for (int s = 0; s < subjects.size(); ++s) {
            m_card->setTextMatrix(row, FirstSubject + s, st.marks.value(s));
            // An uncounted subject is greyed on every student row and on the max-marks row,
            // matching the colour key.
            if (!subjects[s].counted)
                m_card->setCellBackground(row, FirstSubject + s, Grey);
        }
        m_card->setTextMatrix(row, total, QString::number(st.total));
        m_card->setTextMatrix(row, total + 1, whole(st.percentage));
        m_card->setTextMatrix(row, total + 2, QString::number(st.rank));
    }
    for (int s = 0; s < subjects.size(); ++s) {
        if (!subjects[s].counted)
            m_card->setCellBackground(2, FirstSubject + s, Grey);
    }
    m_card->setRowHidden(1, true);
    m_max->setText(QString::number(m_sheet->totals.highest));
    m_min->setText(QString::number(m_sheet->totals.lowest));
    // The class maximum and minimum are shown as plain numbers. Only the average is forced to two
    // decimals.
    m_avg->setText(QString::number(m_sheet->totals.average, 'f', 2));
    FitColumns(m_card);
    showStatistics();
}

void FrmGradeSheet::chartStudent(int row)
{
    // Grid rows map to students by subtracting FirstStudent. Rows outside the list, or clicks with
    // no sheet built, are ignored.
    const int index = row - FirstStudent;
    if (!m_sheet || index < 0 || index >= m_sheet->students.size())
        return;
    m_chartFrame->student()->setText(m_sheet->students[index].name);
    const QList<double> percentages = GradeSheet::subjectPercentages(*m_sheet, index);
    QList<double> bars;
    QStringList headings;
    for (int s = 0; s < m_sheet->subjects.size(); ++s) {
        // A subject with no percentage from subjectPercentages is drawn as 0, so bars and headings
        // always have the same length.
        bars << percentages.value(s);
        headings << m_sheet->subjects[s].heading;
    }
    m_chartFrame->showBars(bars, headings);
}

void FrmGradeSheet::toggleChart()
{
    // The state is read before toggling. If the chart was hidden, it is shown and the card and
    // hint are hidden. The button then offers the way back.
    const bool showing = m_chartFrame->isHidden();
    m_chartFrame->setVisible(showing);
    m_card->setVisible(!showing);
    m_hint->setVisible(!showing);
    m_chartButton->setText(showing ? QStringLiteral("&Grade Sheet") : QStringLiteral("&Chart"));
}

void FrmGradeSheet::keyPressEvent(QKeyEvent* event)
{
    // Escape returns from the chart to the card. Otherwise the key gets the widget's normal
    // handling.
    if (event->key() == Qt::Key_Escape && !m_chartFrame->isHidden()) {
        toggleChart();
        return;
    }
    QWidget::keyPressEvent(event);
}
