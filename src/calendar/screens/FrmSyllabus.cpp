/*
 * Builds the Syllabus screen: choose a class and subject, then edit a grid of topics with their
 * days. Picking either combo reloads the grid from Syllabus::topics. Typing a topic into the last
 * row adds a new blank row, and days cells are rewritten by Syllabus::daysOnLeaving. Save sends
 * every row to Syllabus::save and then reloads from storage. The grid is refilled under a
 * QSignalBlocker so that only user edits reach cellChanged.
 */
#include "calendar/screens/FrmSyllabus.h"

#include "calendar/Syllabus.h"
#include "calendar/screens/ListFill.h"
#include "core/DataEvents.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

namespace
{

// Column indices 0, 1 and 2 of the grid: the row number, the topic and the days.
enum Column { Mark, TopicColumn, DaysColumn };

// Up to ten significant digits with no trailing zeros: 2.5 becomes "2.5" and 3.0 becomes "3".
QString number(double days)
{
    return QString::number(days, 'g', 10);
}

// An empty row: its number, then the topic and days cells.
void emptyRow(QTableWidget* grid, int row)
{
    // The number cell is enabled only, so it can be neither selected nor edited. All three cells
    // get items, so later code can read any cell without a null check.
    auto* mark = new QTableWidgetItem(QString::number(row + 1));
    mark->setFlags(Qt::ItemIsEnabled);
    mark->setTextAlignment(Qt::AlignCenter);
    grid->setItem(row, Mark, mark);
    grid->setItem(row, TopicColumn, new QTableWidgetItem);
    auto* days = new QTableWidgetItem;
    days->setTextAlignment(Qt::AlignCenter);
    grid->setItem(row, DaysColumn, days);
}

} // namespace

FrmSyllabus::FrmSyllabus(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmSyllabus"));
    setWindowTitle(QStringLiteral("Syllabus"));

    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("CmbClass"));
    m_subject = new QComboBox(this);
    m_subject->setObjectName(QStringLiteral("CmbSubject"));
    m_subject->setMinimumContentsLength(24);
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("MSF1"));
    m_grid->setHorizontalHeaderLabels({QString(), QStringLiteral("TOPIC"), QStringLiteral("DAYS")});
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(Mark, QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(TopicColumn, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(DaysColumn, QHeaderView::Fixed);
    m_grid->setColumnWidth(Mark, 34);
    m_grid->setColumnWidth(DaysColumn, 90);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setTabKeyNavigation(true);
    // Starts with GridRows blank rows before any class or subject is chosen.
    emptyGrid(GridRows);

    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Class"), this), 0, 0);
    grid->addWidget(m_class, 0, 1);
    grid->addWidget(RequiredMark(this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Subject"), this), 0, 3);
    grid->addWidget(m_subject, 0, 4);
    grid->addWidget(RequiredMark(this), 0, 5);
    grid->setColumnStretch(4, 1);
    grid->addWidget(m_grid, 1, 0, 1, 6);
    grid->addLayout(ButtonRow({saveButton, exit}), 2, 0, 1, 6);
    setTabOrder(m_class, m_subject);
    setTabOrder(m_subject, m_grid);

    // Either combo changing reloads the grid; fillDetail waits until both have a selection.
    connect(m_class, &QComboBox::currentIndexChanged, this, &FrmSyllabus::fillDetail);
    connect(m_subject, &QComboBox::currentIndexChanged, this, &FrmSyllabus::fillDetail);
    connect(m_grid, &QTableWidget::itemChanged, this, &FrmSyllabus::cellChanged);
    connect(saveButton, &QPushButton::clicked, this, &FrmSyllabus::save);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // Refills both combos when the class, subjects or subjtype tables change.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("class")) || t.contains(QStringLiteral("subjects")) ||
            t.contains(QStringLiteral("subjtype")))
            fillLists();
    });

    PaintForm(this);
    fillLists();
    resize(620, 560);
}

void FrmSyllabus::fillLists()
{
    ListFill::combo(this, m_class, Syllabus::classes());
    ListFill::combo(this, m_subject, Syllabus::subjects());
}

// Signals are blocked so that creating the blank items does not run cellChanged.
void FrmSyllabus::emptyGrid(int rows)
{
    const QSignalBlocker quiet(m_grid);
    m_grid->clearContents();
    m_grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        emptyRow(m_grid, r);
}

// Needs both combos selected. A refused fetch leaves GridRows blank rows and shows why. With n
// topics the grid gets at least n + 1 rows, so a blank row always follows the last topic.
void FrmSyllabus::fillDetail()
{
    if (m_class->currentIndex() < 0 || m_subject->currentIndex() < 0)
        return;
    const auto topics = Syllabus::topics(m_class->currentText(), m_subject->currentText());
    if (!topics) {
        emptyGrid(GridRows);
        showRefusal(this, topics.refusal());
        return;
    }
    emptyGrid(std::max<int>(GridRows, int(topics->size()) + 1));
    const QSignalBlocker quiet(m_grid);
    for (int r = 0; r < topics->size(); ++r) {
        m_grid->item(r, TopicColumn)->setText(topics->at(r).topic);
        m_grid->item(r, DaysColumn)->setText(number(topics->at(r).days));
    }
    m_grid->scrollToTop();
}

void FrmSyllabus::cellChanged(QTableWidgetItem* item)
{
    // The topic is read before any change so both steps below use the row's current topic.
    const int row = item->row();
    const QString topic = m_grid->item(row, TopicColumn)->text();
    if (item->column() == DaysColumn) {
        const QSignalBlocker quiet(m_grid);
        // The typed days are replaced by what Syllabus::daysOnLeaving makes of them for this
        // topic. Signals are blocked so that the rewrite does not run this handler again.
        item->setText(Syllabus::daysOnLeaving(topic, item->text().trimmed()));
    }
    // The list never runs out of rows: nothing typed is left unsaved.
    if (row == m_grid->rowCount() - 1 && !topic.trimmed().isEmpty()) {
        // For example, with 20 rows, giving row 19 a topic adds row 20, numbered 21.
        const int rows = m_grid->rowCount();
        const QSignalBlocker quiet(m_grid);
        m_grid->setRowCount(rows + 1);
        emptyRow(m_grid, rows);
    }
}

void FrmSyllabus::save()
{
    QList<Syllabus::Topic> rows;
    // Every row is sent, blank ones included; Syllabus::daysValue turns each days text into a
    // number.
    for (int r = 0; r < m_grid->rowCount(); ++r)
        rows << Syllabus::Topic{m_grid->item(r, TopicColumn)->text(),
                                Syllabus::daysValue(m_grid->item(r, DaysColumn)->text())};
    // A combo with no selection sends an empty QString, not whatever text it still shows.
    const QString cls = m_class->currentIndex() >= 0 ? m_class->currentText() : QString();
    const QString subject = m_subject->currentIndex() >= 0 ? m_subject->currentText() : QString();
    if (const Check refused = Syllabus::save(cls, subject, rows)) {
        showRefusal(this, *refused);
        return;
    }
    // After a successful save the grid is reloaded, so it shows the stored rows and not what was
    // typed.
    fillDetail();
}
