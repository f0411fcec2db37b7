/*
 * Builds the screen that prints fee history: the user picks a session, either all dates or a date
 * range, and a set of students, and print hands these to FeeHistory::printout and runs the result
 * as a CryRep report. Students move from the class list (m_students) into the chosen list
 * (m_chosen) by button, double click, Enter or Delete. The chosen list is the only record of the
 * selection, and it is read back through rows(). fillClasses always ends by calling fillStudents,
 * and DataEvents changes trigger the same refills, so the lists follow the data without reopening
 * the screen.
 */
#include "fees/screens/FrmFeeHistory.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/screens/FeeWidgets.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using FeeHistory::Student;

namespace
{

// Both lists share the same layout, with the enrol no in column 0 and the name in column 1, which
// rows() relies on. Extended selection lets several students be moved in one step.
QTreeWidget* studentList(QWidget* parent, const QString& name)
{
    QTreeWidget* view =
        FeeWidgets::listView(parent, name, {QStringLiteral("Enrol No"), QStringLiteral("Name")});
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setAlternatingRowColors(false);
    return view;
}

// Replaces every row of the view. The items are built first and added in one call, and an empty
// list leaves the view empty.
void fill(QTreeWidget* view, const QList<Student>& students)
{
    view->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(students.size());
    for (const Student& s : students)
        items << new QTreeWidgetItem({s.enrolNo, s.name});
    view->addTopLevelItems(items);
}

// Picks which top-level rows rows() returns.
enum class Rows { All, Selected, Unselected };

// Returns rows in view order. For Selected or Unselected it keeps an item when its selection
// matches the one asked for: for Unselected, an unselected item gives false == false and is kept,
// while a selected one is dropped.
QList<Student> rows(const QTreeWidget* view, Rows which)
{
    QList<Student> list;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = view->topLevelItem(i);
        if (which == Rows::All || item->isSelected() == (which == Rows::Selected))
            list << Student{item->text(0), item->text(1)};
    }
    return list;
}

} // namespace

// The order of the closing calls matters. PaintForm runs first. fillClasses then fills both lists.
// datesEnabled must be called here because m_all was checked before its toggled signal was
// connected, so nothing else has yet disabled the date boxes.
FrmFeeHistory::FrmFeeHistory(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFeeHistory"));
    setWindowTitle(FeeHistory::caption());

    // Created in the order Tab visits them: the duration, the students, then the commands.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(durationFrame());
    layout->addWidget(studentsFrame(), 1);
    auto* printButton = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print"));
    printButton->setToolTip(QStringLiteral("Print Report"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    exit->setToolTip(QStringLiteral("Back to Main"));
    layout->addLayout(ButtonRow({printButton, exit}));

    connect(printButton, &QPushButton::clicked, this, &FrmFeeHistory::print);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // A class change refills the classes, and fillClasses then refills the students too, so the
    // else branch is needed only when the students alone changed.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("classsection")))
            fillClasses();
        else if (t.contains(QStringLiteral("studentmaster")))
            fillStudents();
    });

    PaintForm(this);
    fillClasses();
    datesEnabled();
    resize(640, 520);
}

// The session combo is editable, so print takes its typed text, trimmed. The stretch on empty
// column 2 pushes the radio buttons and the To box to the right.
QWidget* FrmFeeHistory::durationFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Duration"), this);
    m_session = FeeWidgets::sessionList(frame, QStringLiteral("CmbSession"));
    m_session->setEditable(true);
    m_all = new QRadioButton(QStringLiteral("All"), frame);
    m_all->setObjectName(QStringLiteral("OptAll"));
    m_all->setChecked(true);
    m_range = new QRadioButton(QStringLiteral("Between Dates"), frame);
    m_range->setObjectName(QStringLiteral("OptRange"));
    m_from = FeeWidgets::dateBox(frame, QStringLiteral("DtpFrom"));
    m_to = FeeWidgets::dateBox(frame, QStringLiteral("DtpTo"));

    auto* grid = new QGridLayout(frame);
    auto* sessionLabel = new QLabel(QStringLiteral("Session"), frame);
    sessionLabel->setBuddy(m_session);
    grid->addWidget(sessionLabel, 0, 0);
    grid->addWidget(m_session, 0, 1);
    grid->addWidget(m_all, 0, 3);
    grid->addWidget(m_range, 0, 4);
    auto* fromLabel = new QLabel(QStringLiteral("From"), frame);
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(QStringLiteral("To"), frame);
    toLabel->setBuddy(m_to);
    grid->addWidget(fromLabel, 1, 0);
    grid->addWidget(m_from, 1, 1);
    grid->addWidget(toLabel, 1, 3, Qt::AlignRight);
    grid->addWidget(m_to, 1, 4);
    grid->setColumnStretch(2, 1);

    // Only m_all is connected. Both radio buttons share the frame as parent and are
    // auto-exclusive, so any change of choice toggles m_all.
    connect(m_all, &QRadioButton::toggled, this, &FrmFeeHistory::datesEnabled);
    return frame;
}

// The label above the chosen list starts at FeeHistory::chosenLabel(0) and is reset by showChosen
// whenever the chosen list changes.
QWidget* FrmFeeHistory::studentsFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Students"), this);
    m_class = new QComboBox(frame);
    m_class->setObjectName(QStringLiteral("CmbClass"));
    m_students = studentList(frame, QStringLiteral("LvwStu"));
    auto* add = NamedButton(frame, QStringLiteral("CmdAdd"), QStringLiteral("Add>"));
    auto* remove = NamedButton(frame, QStringLiteral("CmdRem"), QStringLiteral("<Remove"));
    m_chosen = studentList(frame, QStringLiteral("lvwselected"));
    m_chosenLabel = new QLabel(FeeHistory::chosenLabel(0), frame);
    m_chosenLabel->setObjectName(QStringLiteral("LblStu"));

    auto* grid = new QGridLayout(frame);
    auto* classLabel = new QLabel(QStringLiteral("Class"), frame);
    classLabel->setBuddy(m_class);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(classLabel);
    classRow->addWidget(m_class, 1);
    grid->addLayout(classRow, 0, 0);
    grid->addWidget(m_chosenLabel, 0, 2);
    grid->addWidget(m_students, 1, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_chosen, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // This fires on programmatic changes as well. fillClasses blocks it while refilling and then
    // calls fillStudents itself, so the students load once.
    connect(m_class, &QComboBox::currentIndexChanged, this, &FrmFeeHistory::fillStudents);
    connect(add, &QPushButton::clicked, this, &FrmFeeHistory::addChosen);
    connect(remove, &QPushButton::clicked, this, &FrmFeeHistory::removeChosen);
    // A double click moves one student across, as the buttons do.
    connect(m_students, &QTreeWidget::itemDoubleClicked, this, &FrmFeeHistory::addChosen);
    connect(m_chosen, &QTreeWidget::itemDoubleClicked, this, &FrmFeeHistory::removeChosen);
    // Routes key presses of both lists through eventFilter below.
    m_students->installEventFilter(this);
    m_chosen->installEventFilter(this);
    return frame;
}

// Returning true consumes the key so the list does not also handle it. Every other event and key
// goes to the base filter.
bool FrmFeeHistory::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the class's list adds the students selected; Delete in the chosen list removes.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == m_students && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            addChosen();
            return true;
        }
        if (watched == m_chosen && key == Qt::Key_Delete) {
            removeChosen();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Refills the class combo while keeping the class that was chosen. Signals stay blocked so that
// fillStudents does not run for each intermediate index. A blank entry with invalid data is put at
// index 0. For example, if class id 7 sat at index 3 and now sits at index 5, findData returns 5
// and it stays chosen; if it has gone, -1 falls back to the blank entry.
void FrmFeeHistory::fillClasses()
{
    const QVariant current = m_class->currentData();
    const QSignalBlocker quiet(m_class);
    FillClassCombo(m_class);
    m_class->insertItem(0, QString(), QVariant());
    const int again = current.isValid() ? m_class->findData(current) : -1;
    m_class->setCurrentIndex(again > 0 ? again : 0);
    fillStudents();
}

// Index 0 (the blank entry) or -1 (an empty combo) leaves the class list empty. A refusal is
// shown, and the list stays cleared.
void FrmFeeHistory::fillStudents()
{
    m_students->clear();
    if (m_class->currentIndex() <= 0)
        return;
    const auto students = FeeHistory::students(m_class->currentData().toInt());
    if (!students) {
        showRefusal(this, students.refusal());
        return;
    }
    fill(m_students, *students);
}

// The chosen list holds the selection itself, so its rows are the whole answer.
QList<Student> FrmFeeHistory::chosenStudents() const
{
    return rows(m_chosen, Rows::All);
}

void FrmFeeHistory::showChosen(const QList<Student>& chosen)
{
    fill(m_chosen, chosen);
    m_chosenLabel->setText(FeeHistory::chosenLabel(chosen.size()));
}

// The chosen list becomes whatever FeeHistory::added returns for the current chosen rows plus the
// rows selected in the class list. The class list itself is left unchanged.
void FrmFeeHistory::addChosen()
{
    showChosen(FeeHistory::added(chosenStudents(), rows(m_students, Rows::Selected)));
}

// Keeps only the unselected rows. Rebuilding the list through showChosen also updates the count
// label.
void FrmFeeHistory::removeChosen()
{
    showChosen(rows(m_chosen, Rows::Unselected));
}

void FrmFeeHistory::datesEnabled()
{
    m_from->setEnabled(m_range->isChecked());
    m_to->setEnabled(m_range->isChecked());
}

// The dates are passed even when All is checked, and betweenDates tells whether they count. A
// refusal returns before the report is touched. Otherwise the report is set up in full (selection,
// optional period formula, file, title, window state) and Run is set last.
void FrmFeeHistory::print()
{
    FeeHistory::Choice choice;
    choice.session = m_session->currentText().trimmed();
    choice.betweenDates = m_range->isChecked();
    choice.from = m_from->date();
    choice.to = m_to->date();
    for (const Student& s : chosenStudents())
        choice.enrolNos << s.enrolNo;
    const auto printout = FeeHistory::printout(choice);
    if (!printout) {
        showRefusal(this, printout.refusal());
        return;
    }
    CryRep& rep = PrepareReport();
    rep.setSelectionFormula(printout->selection);
    // Formula 1 named "period" is set only when printout supplies one.
    if (!printout->periodFormula.isEmpty())
        rep.setFormula(1, QStringLiteral("period"), printout->periodFormula);
    // The file name is appended directly to the application folder path.
    rep.setReportFileName(globals().AppFolder + printout->file);
    rep.setWindowTitle(printout->title);
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setAction(CryRep::Action::Run);
}
