/*
 * Student search box with a result table. search runs StudentSearch::find on the box's text and
 * rebuilds the table. m_row keeps the chosen row counted from 1, with 0 for the heading, and the
 * table's signals update it. enrolNo reads column 0 of that row. The event filter wires the
 * keyboard: leaving the box searches when its text changed, Down or PageDown enters the list, Up
 * on the first row goes back, and Enter reports a row. The property setters store their values and
 * emit propertyChanged.
 */
#include "fees/screens/UserControl2.h"

#include "core/screens/ScreenHelpers.h"
#include "fees/StudentSearch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

const QStringList Headings = {QStringLiteral("Enrol No"), QStringLiteral("Student Name"),
                              QStringLiteral("Father Name"), QStringLiteral("Class")};
// Widths are in twips, 1440 to the inch, and become pixels through the horizontal logical DPI: at
// 96 dpi, 1400 twips is 1400*96/1440 = 93 pixels.
constexpr int WidthsTwips[] = {1400, 2500, 2500, 1000};

QTableWidgetItem* cellItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text); // owned by the table
    // Leaving out ItemIsEditable makes the cells selectable but read-only.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

UserControl2::UserControl2(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("UserControl2"));
    setFrameShape(QFrame::Box);
    QPalette pale = palette();
    pale.setColor(QPalette::Window, PaleGreen);
    pale.setColor(QPalette::WindowText, Qt::black);
    setPalette(pale);
    setAutoFillBackground(true);
    // m_font starts as the widget's own font, so storedFont has a value before any set.
    m_font = font();

    auto* label = new QLabel(QStringLiteral("Student Name"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    label->setBuddy(m_text);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Msf1"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setWordWrap(false);
    // Columns and headings must exist before their widths can be set just below.
    rebuildGrid(0);
    for (int c = 0; c < int(std::size(WidthsTwips)); ++c)
        m_grid->setColumnWidth(c, WidthsTwips[c] * logicalDpiX() / 1440);
    // At 96 dpi the widths 93, 166, 166 and 66 sum to 491, so the minimum is about 245 while the
    // last section is still at its set width.
    setMinimumWidth(m_grid->horizontalHeader()->length() / 2);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(m_text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    // Focus given to the control goes to the search box.
    setFocusProxy(m_text);
    setTabOrder(m_text, m_grid);

    m_text->installEventFilter(this);
    m_grid->installEventFilter(this);
    connect(m_text, &QLineEdit::returnPressed, this, &UserControl2::search);
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row) { m_row = row < 0 ? m_row : row + 1; });
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row) { m_row = row + 1; });
    // Pressing a heading picks row 0, the heading row, so enrolNo then returns empty.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionPressed, this, [this] { m_row = 0; });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        m_row = row + 1;
        reportChoice();
    });
}

QString UserControl2::enrolNo()
{
    // Only rows 1 to rowCount are students. For example, m_row 3 after a search that listed 2
    // students gives empty, and so do 0 and -1.
    const bool student = m_row >= 1 && m_row <= m_grid->rowCount();
    m_enrolNo = student ? backColor(m_row, 0) : QString();
    return m_enrolNo;
}

void UserControl2::setEnrolNo(const QString& value)
{
    m_enrolNo = value;
    emit propertyChanged(QStringLiteral("EnrolNo"));
}

QString UserControl2::backColor(int row, int col) const
{
    // Row 0 reads the heading text, and row n reads table row n-1.
    if (row == 0) {
        const QTableWidgetItem* heading = m_grid->horizontalHeaderItem(col);
        return heading ? heading->text() : QString();
    }
    const QTableWidgetItem* item = m_grid->item(row - 1, col);
    return item ? item->text() : QString();
}

void UserControl2::setBackColor(int row, int col, const QString& text)
{
    // Rows up to rowCount are accepted because row 0 is the heading, so this can write cells but
    // never add rows.
    if (row < 0 || col < 0 || row > m_grid->rowCount() || col >= m_grid->columnCount())
        return;
    if (row == 0)
        m_grid->setHorizontalHeaderItem(col, new QTableWidgetItem(text));
    else
        m_grid->setItem(row - 1, col, cellItem(text));
    emit propertyChanged(QStringLiteral("BackColor"));
}

void UserControl2::setForeColor(int value)
{
    m_foreColor = value;
    emit propertyChanged(QStringLiteral("ForeColor"));
}

void UserControl2::setStoredEnabled(bool value)
{
    m_enabled = value;
    emit propertyChanged(QStringLiteral("Enabled"));
}

void UserControl2::setStoredFont(const QFont& value)
{
    m_font = value;
    emit propertyChanged(QStringLiteral("Font"));
}

void UserControl2::setBackStyle(int value)
{
    m_backStyle = value;
    emit propertyChanged(QStringLiteral("BackStyle"));
}

void UserControl2::setBorderStyle(int value)
{
    m_borderStyle = value;
    emit propertyChanged(QStringLiteral("BorderStyle"));
}

void UserControl2::rebuildGrid(int students)
{
    const QSignalBlocker quiet(m_grid); // a rebuilt list keeps the row last chosen
    m_grid->clearContents();
    m_grid->setColumnCount(int(Headings.size()));
    m_grid->setHorizontalHeaderLabels(Headings);
    // The rows are created empty, and search fills them afterwards.
    m_grid->setRowCount(students);
}

void UserControl2::search()
{
    m_searched = m_text->text();
    m_hasSearched = true;
    const auto found = StudentSearch::find(m_searched);
    if (!found) {
        // m_searched is already set, so leaving the box does not search the same failed text
        // again.
        rebuildGrid(0);
        showRefusal(this, found.refusal());
        return;
    }
    // Updates are off while the table is filled, so it does not repaint after each cell.
    m_grid->setUpdatesEnabled(false);
    rebuildGrid(int(found->size()));
    int row = 0;
    for (const StudentSearch::Match& m : *found) {
        m_grid->setItem(row, 0, cellItem(m.enrolNo));
        m_grid->setItem(row, 1, cellItem(m.name));
        m_grid->setItem(row, 2, cellItem(m.fatherName));
        m_grid->setItem(row, 3, cellItem(m.cls));
        ++row;
    }
    // Enrolment numbers such as 2002-2003/0001 are wider than the column's first width.
    const int firstWidth = WidthsTwips[0] * logicalDpiX() / 1440;
    // The column fits its widest enrolment number but never shrinks below the width from
    // WidthsTwips.
    m_grid->resizeColumnToContents(0);
    m_grid->setColumnWidth(0, qMax(firstWidth, m_grid->columnWidth(0)));
    m_grid->setUpdatesEnabled(true);
}

bool UserControl2::reportChoice()
{
    // enrolNo also stores the value it reads as the property's value.
    const QString chosen = enrolNo();
    if (!chosen.isEmpty())
        emit enrolNoChosen(chosen);
    // eventFilter uses this result to consume Enter only when a student was reported.
    return !chosen.isEmpty();
}

// Into the list on its first student, or on the row last chosen when it is still there.
void UserControl2::enterList()
{
    // A search runs first, so the list matches the text now in the box.
    if (!m_hasSearched || m_searched != m_text->text())
        search();
    if (m_grid->rowCount() == 0)
        return;
    // For example, m_row 2 with 3 rows selects table row 1, while m_row 5 or 0 selects the first
    // student.
    const int row = m_row >= 1 && m_row <= m_grid->rowCount() ? m_row - 1 : 0;
    m_grid->setFocus(Qt::TabFocusReason);
    m_grid->setCurrentCell(row, 0);
    m_row = row + 1;
}

bool UserControl2::eventFilter(QObject* watched, QEvent* event)
{
    // FocusOut is never consumed, so focus still leaves the box after the search.
    if (watched == m_text && event->type() == QEvent::FocusOut) {
        // Leaving the box searches, unless the list already shows this text's students.
        if (!m_hasSearched || m_searched != m_text->text())
            search();
    } else if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown) {
            enterList();
            // Returning true keeps the key from reaching the line edit.
            return true;
        }
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // Up from the first student goes back to the box, to type again.
        const auto* key = static_cast<QKeyEvent*>(event);
        // currentRow of -1, when there is no current cell, counts as the first row.
        if (key->key() == Qt::Key_Up && m_grid->currentRow() <= 0) {
            m_text->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // Enter on a non-student row returns false, so the table still receives the key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return reportChoice();
    }
    return QFrame::eventFilter(watched, event);
}
