/*
 * Shows a student attendance report for a session, date range and class, optionally narrowed to
 * one student found by name. Enter in the name box searches. Several matches open side-by-side
 * name and enrolment lists that stay on the same row, and picking one fills the enrolment box that
 * refresh passes on. showReport runs the query, remembers it and rebuilds the grid with one column
 * per attendance code, and data change notices rerun the remembered query. print writes the shown
 * report to a print run, prepares the report from the remembered choices, runs it, then clears the
 * run.
 */
#include "attendance/screens/frmAttendanceReport.h"

#include "attendance/MonthGrid.h"
#include "attendance/screens/AttendanceChoices.h"
#include "core/DataEvents.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/KeyActions.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

frmAttendanceReport::frmAttendanceReport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAttendanceReport"));
    setWindowTitle(QStringLiteral("Student  Attendance Report"));
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("CmbSession"));
    AttendanceChoices::fillSessions(m_session);
    m_from = AttendanceChoices::dateBox(this, QStringLiteral("DTP1"));
    m_to = AttendanceChoices::dateBox(this, QStringLiteral("DTP2"));
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("cmbClass"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Txtname"));
    m_enrol = new QLineEdit(this);
    m_enrol->setObjectName(QStringLiteral("TxtEnrol"));
    // The enrolment is set only by a search or a list pick, never by typing.
    m_enrol->setReadOnly(true);
    m_names = new QListWidget(this);
    m_names->setObjectName(QStringLiteral("List1"));
    m_enrols = new QListWidget(this);
    m_enrols->setObjectName(QStringLiteral("List2"));
    auto* refreshButton =
        NamedButton(this, QStringLiteral("CmdRefresh"), QStringLiteral("&Refresh  ( F5 )"));
    auto* printButton = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    auto* exit = NamedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("E&xit"));
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Msf1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(22);

    auto* top = new QGridLayout;
    AttendanceChoices::addChoice(top, 0, QStringLiteral("Session "), m_session);
    AttendanceChoices::addChoice(top, 1, QStringLiteral("From"), m_from);
    AttendanceChoices::addChoice(top, 2, QStringLiteral("To"), m_to);
    AttendanceChoices::addChoice(top, 3, QStringLiteral("Class"), m_class);
    AttendanceChoices::addChoice(top, 4, QStringLiteral("Student Name"), m_name);
    top->addWidget(m_enrol, 1, 5);
    top->addWidget(refreshButton, 1, 6);
    top->addWidget(m_names, 2, 4);
    top->addWidget(m_enrols, 2, 5);
    top->setColumnStretch(4, 1);
    top->setColumnStretch(5, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(m_grid, 1);
    outer->addLayout(ButtonRow({printButton, exit}));

    connect(refreshButton, &QPushButton::clicked, this, &frmAttendanceReport::refresh);
    connect(printButton, &QPushButton::clicked, this, &frmAttendanceReport::print);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    OnEnterKey(m_name, [this] { findStudent(); });
    // Editing the name drops the enrolment, so refresh then passes no enrolment for a name that
    // was typed over.
    connect(m_name, &QLineEdit::textEdited, m_enrol, &QLineEdit::clear);
    // The two lists follow each other's current row, so row n of names and row n of enrolments
    // describe the same student.
    connect(m_names, &QListWidget::currentRowChanged, m_enrols,
            [this](int row) { m_enrols->setCurrentRow(row); });
    connect(m_enrols, &QListWidget::currentRowChanged, m_names,
            [this](int row) { m_names->setCurrentRow(row); });
    OnEnterKey(m_names, [this] { chooseListed(); });
    OnEnterKey(m_enrols, [this] { chooseListed(); });
    OnEscKey(m_names, [this] { hideLists(); });
    OnEscKey(m_enrols, [this] { hideLists(); });
    auto* habits = ScreenHabits::install(this, ScreenHabits::UpperCase);
    habits->setF5Action([this] { refresh(); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &frmAttendanceReport::dataChanged);
    PaintForm(this);
    hideLists();
    fillClasses();
    layOutGrid();
    resize(1000, 560);
}

void frmAttendanceReport::fillClasses()
{
    // The chosen class id is kept across the refill; with max, a class that has gone (findData
    // giving -1) falls back to ALL at index 0.
    const int chosen = m_class->currentData().toInt();
    m_class->clear();
    // ALL carries id 0, which print also reads as all classes.
    m_class->addItem(QStringLiteral("ALL"), 0);
    if (AttendanceChoices::addClassSections(this, m_class))
        m_class->setCurrentIndex(std::max(0, m_class->findData(chosen)));
}

void frmAttendanceReport::dataChanged(const QStringList& tables)
{
    if (tables.contains(QStringLiteral("classsection")))
        fillClasses();
    static const QStringList counted{
        QStringLiteral("atnmast"),       QStringLiteral("atndtl"),
        QStringLiteral("codelist"),      QStringLiteral("holidays"),
        QStringLiteral("studentmaster"), QStringLiteral("studentdetail")};
    // Only after a report has been shown; the remembered query is rerun rather than the boxes'
    // current choices.
    if (m_showing && std::any_of(tables.begin(), tables.end(),
                                 [](const QString& t) { return counted.contains(t); }))
        showReport(m_shown); // what was chosen then, counted afresh
}

void frmAttendanceReport::hideLists()
{
    m_names->hide();
    m_enrols->hide();
    m_name->setFocus();
}

void frmAttendanceReport::findStudent()
{
    // An empty name clears the enrolment, so refresh is not limited to one student, and moves
    // focus to Refresh.
    if (m_name->text().isEmpty()) {
        m_enrol->clear();
        findChild<QPushButton*>(QStringLiteral("CmdRefresh"))->setFocus();
        return;
    }
    // Whether the lists are already showing decides the exact flag passed to the name search.
    const bool exact = m_names->isVisible();
    const auto found =
        AttendanceReport::findByName(m_session->currentText(), m_name->text(), exact);
    if (!found) {
        showRefusal(this, found.refusal());
        return;
    }
    if (found->isEmpty()) {
        Msg::box(QStringLiteral("Student Not Found"));
        m_name->setFocus();
        return;
    }
    // Several matches are listed for picking instead of taking the first.
    if (found->size() > 1) {
        m_names->clear();
        m_enrols->clear();
        for (const auto& s : *found) {
            m_names->addItem(s.fname);
            m_enrols->addItem(s.enrolno);
        }
        m_names->show();
        m_enrols->show();
        m_names->setCurrentRow(0);
        m_names->setFocus();
        return;
    }
    m_name->setText(found->first().fname);
    m_enrol->setText(found->first().enrolno);
    hideLists();
    findChild<QPushButton*>(QStringLiteral("CmdRefresh"))->setFocus();
}

void frmAttendanceReport::chooseListed()
{
    const int row = m_names->currentRow();
    if (row < 0)
        return;
    // The one chosen is taken as it is: two students of one first name stay apart.
    m_name->setText(m_names->item(row)->text());
    m_enrol->setText(m_enrols->item(row)->text());
    hideLists();
    findChild<QPushButton*>(QStringLiteral("CmdRefresh"))->setFocus();
}

void frmAttendanceReport::layOutGrid()
{
    // Columns are Name, Total, LEAVE, one per code of the last report run, then ATTENDANCE and
    // Per(%).
    QStringList headings{QStringLiteral("Name"), QStringLiteral("Total"), QStringLiteral("LEAVE ")};
    for (const auto& c : m_report.codes)
        headings << c.name;
    headings << QStringLiteral("ATTENDANCE") << QStringLiteral("Per(%)");
    m_grid->setColumnCount(int(headings.size()));
    m_grid->setHorizontalHeaderLabels(headings);
    m_grid->setColumnWidth(0, 230);
    for (int c = 1; c < headings.size(); ++c)
        m_grid->setColumnWidth(c, std::max<int>(70, 700 / int(headings.size() - 1)));
}

void frmAttendanceReport::refresh()
{
    // Class id 0 means ALL, and an empty enrolment leaves the report unnarrowed by student.
    showReport({m_session->currentText(), m_class->currentData().toInt(), m_enrol->text(),
                m_from->date(), m_to->date()});
}

void frmAttendanceReport::showReport(const AttendanceReport::Query& q)
{
    const WaitCursor wait;
    auto report = AttendanceReport::run(q);
    if (!report) {
        showRefusal(this, report.refusal());
        return;
    }
    // The query is remembered only after a successful run, so a refusal keeps the previous report
    // and its query.
    m_report = std::move(*report);
    m_shown = q;
    m_showing = true;
    layOutGrid();
    m_grid->setRowCount(0);
    // Setting 0 first drops the old items; at least 30 rows are kept, so a short report still
    // fills the grid with empty rows.
    m_grid->setRowCount(std::max<int>(30, int(m_report.lines.size())));
    const auto cell = [this](int r, int c, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        if (c > 0)
            item->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(r, c, item);
    };
    for (int r = 0; r < m_report.lines.size(); ++r) {
        const auto& line = m_report.lines[r];
        cell(r, 0, line.name);
        // A line not counted shows only its name.
        if (!line.counted)
            continue;
        cell(r, 1, QString::number(line.total));
        cell(r, 2, QString::number(line.leave));
        // Code counts start at column 3, after Name, Total and LEAVE, and are written in byCode
        // order, which must follow the report's codes as laid out in the headings.
        int c = 3;
        for (const int n : line.byCode)
            cell(r, c++, QString::number(n));
        cell(r, c++, MonthGrid::plainNumber(line.attended));
        cell(r, c, AttendanceReport::percentText(line));
    }
}

void frmAttendanceReport::print()
{
    // The print run is filled from the report last shown, not from the current choices.
    const auto runid = AttendanceReport::fillPrintRun(m_report);
    if (!runid) {
        showRefusal(this, runid.refusal());
        return;
    }
    // The class caption comes from the remembered class id, so a later change in the box does not
    // alter the printed heading.
    const QString classText = m_shown.classid == 0
                                  ? QStringLiteral("ALL")
                                  : m_class->itemText(m_class->findData(m_shown.classid));
    AttendanceReport::prepare(PrepareReport(), *runid, m_shown.from, m_shown.to, classText);
    ReportComponent()->setAction(CryRep::Action::Run);
    // The preview holds its pages: the run's rows are no longer needed.
    AttendanceReport::clearPrintRun(*runid);
}
