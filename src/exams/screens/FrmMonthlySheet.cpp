#include "exams/screens/FrmMonthlySheet.h"

#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"
#include "exams/ExamTests.h"
#include "exams/screens/ExamChoices.h"
#include "exams/screens/ExamGrid.h"
#include "reportengine/CryRep.h"
#include "reportengine/screens/ReportAccess.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace
{

constexpr int KeyColumn = 2;

} // namespace

FrmMonthlySheet::FrmMonthlySheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmMonthlySheet"));
    setWindowTitle(QStringLiteral("Monthly PerFormance Sheet"));

    m_session = ExamChoices::combo(this, QStringLiteral("cmbsession"));
    m_class = ExamChoices::combo(this, QStringLiteral("cmbclass"));
    m_students = new FlexGrid(this);
    m_students->setObjectName(QStringLiteral("MSF1"));
    m_students->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_students->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sheet = new FlexGrid(this);
    m_sheet->setObjectName(QStringLiteral("MSF2"));
    m_sheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const auto named = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(140);
        return l;
    };
    m_name = named("lblname");
    m_name->setText(QStringLiteral("No Student Selected"));
    m_enrolno = named("lblenrolno");
    m_father = named("lblfather");
    m_className = named("lblclass");
    auto* show = NamedButton(this, QStringLiteral("cmdshow"), QStringLiteral("&Sheet"));
    auto* print = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print Student"));
    auto* printClass =
        NamedButton(this, QStringLiteral("CmdClass"), QStringLiteral("Print &Class"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    const auto label = [this](const char* text) {
        return new QLabel(QString::fromUtf8(text), this);
    };
    auto* choose = new QGridLayout;
    choose->addWidget(label("Session"), 0, 0);
    choose->addWidget(m_session, 0, 1);
    choose->addWidget(label(" Select Class"), 1, 0);
    choose->addWidget(m_class, 1, 1);
    choose->addWidget(label("Select Student"), 2, 0, 1, 2);
    choose->addWidget(m_students, 3, 0, 1, 2);
    choose->setRowStretch(3, 1);
    auto* labels = new QGridLayout;
    labels->addWidget(label("Name"), 0, 0);
    labels->addWidget(m_name, 0, 1);
    labels->addWidget(label("Enrol. No."), 0, 2);
    labels->addWidget(m_enrolno, 0, 3);
    labels->addWidget(label("Father's Name"), 1, 0);
    labels->addWidget(m_father, 1, 1);
    labels->addWidget(label("Class"), 1, 2);
    labels->addWidget(m_className, 1, 3);
    labels->setColumnStretch(1, 1);
    labels->setColumnStretch(3, 1);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    for (QPushButton* b : {show, print, printClass, exit})
        commands->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(labels);
    right->addWidget(m_sheet, 1);
    right->addLayout(commands);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(choose, 1);
    layout->addLayout(right, 3);

    connect(m_session, &QComboBox::currentTextChanged, this, &FrmMonthlySheet::classChosen);
    connect(m_class, &QComboBox::currentIndexChanged, this, &FrmMonthlySheet::classChosen);
    connect(show, &QPushButton::clicked, this, &FrmMonthlySheet::showSheet);
    connect(print, &QPushButton::clicked, this, &FrmMonthlySheet::print);
    connect(printClass, &QPushButton::clicked, this, &FrmMonthlySheet::printClass);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });

    PaintForm(this);
    setStyleSheet(QStringLiteral("FrmMonthlySheet { background: #B6D1B6; }"));
    {
        const QSignalBlocker quiet(m_session);
        FillSessions(m_session);
        m_session->setCurrentText(globals().CurrentSession);
    }
    ExamChoices::fill(this, m_class, ExamTests::classesWithSubjects());
    classChosen();
    resize(1000, 640);
}

void FrmMonthlySheet::classChosen()
{
    m_sheets.clear();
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
    if (!m_sheets.isEmpty()) {
        m_students->setCurrentCell(1, 0);
        showGrid(m_sheets.first());
    }
}

void FrmMonthlySheet::showGrid(const MonthlySheet::Sheet& sheet)
{
    int cols = 0;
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

void FrmMonthlySheet::showSheet()
{
    const int row = m_students->currentRow();
    if (row < 1 || row > m_sheets.size())
        return;
    const MonthlySheet::Sheet& s = m_sheets[row - 1];
    m_name->setText(s.student.name);
    m_enrolno->setText(s.student.enrolno);
    m_father->setText(s.student.father);
    m_className->setText(s.className);
    showGrid(s);
    if (const auto why = MonthlySheet::writeWorkTables({s}))
        showRefusal(this, *why);
}

void FrmMonthlySheet::print()
{
    CryRep& rep = PrepareReport();
    rep.setReportFileName(globals().AppFolder + QStringLiteral("monthreport.rpt"));
    rep.setWindowTitle(QStringLiteral("Monthly Performance"));
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setAction(CryRep::Action::Run);
}

void FrmMonthlySheet::printClass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto why = MonthlySheet::writeWorkTables(m_sheets);
    QApplication::restoreOverrideCursor();
    if (why) {
        showRefusal(this, *why);
        return;
    }
    print();
}
