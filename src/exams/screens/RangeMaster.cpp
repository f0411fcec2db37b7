/*
 * Edits the grade or division ranges, chosen by the Ranges::Kind given, in a three-column grid of
 * name, from-marks and to-marks. fillGrid() loads the stored ranges, and typeKey() limits what
 * each column takes. cellEntered() fills the To column from the row above as the cursor moves.
 * save() sends every grid row, blank ones included, to Ranges::save. deleteBelow() saves only the
 * rows above the current one, dropping that row and all below it, then reloads.
 */
#include "exams/screens/RangeMaster.h"

#include "core/DataEvents.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/ScreenHelpers.h"
#include "exams/screens/ExamGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

using enum Ranges::Column;

// Room for more grades or divisions than a school uses.
constexpr int RangeRows = 15;

} // namespace

RangeMaster::RangeMaster(Ranges::Kind kind, const QString& name, const QString& caption,
                         QWidget* parent)
    : QWidget(parent), m_kind(kind)
{
    setObjectName(name);
    setWindowTitle(caption);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("grdgrade"));
    m_grid->setFixedCols(0);
    auto* del = NamedButton(this, QStringLiteral("cmddel"), QStringLiteral("&Delete "));
    auto* saveButton = NamedButton(this, QStringLiteral("cmdsave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("cmdexit"), QStringLiteral("E&xit"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(ButtonRow({del, saveButton, exit}));

    OnCellKey(m_grid,
              [this](const QKeyEvent& key, int row, int col) { return typeKey(key, row, col); });
    // The To column is filled in here as the cursor moves, not typed.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int col) { cellEntered(row, col); });
    connect(saveButton, &QPushButton::clicked, this, &RangeMaster::save);
    connect(del, &QPushButton::clicked, this, &RangeMaster::deleteBelow);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });

    PaintForm(this);
    fillGrid();
    // Tall enough for every row of the grid.
    m_grid->setMinimumHeight(m_grid->verticalHeader()->length() + 2 * m_grid->frameWidth());
    resize(380, sizeHint().height());
}

void RangeMaster::fillGrid()
{
    m_grid->clear();
    m_grid->setCols(3);
    // A heading row plus 15 data rows, so a refused load still shows an empty grid of that size.
    m_grid->setRows(RangeRows + 1);
    const QStringList headings = {"Grade", "Marks-From", "Marks-To"};
    for (int c = 0; c < 3; ++c) {
        m_grid->setTextMatrix(0, c, headings[c]);
        m_grid->setColWidthTwips(c, 1400);
    }
    const auto ranges = Ranges::list(m_kind);
    if (!ranges) {
        showRefusal(this, ranges.refusal());
        return;
    }
    // Example: 4 ranges give 16 rows, 4 of them filled and 11 blank; 20 ranges give 22 rows,
    // leaving one blank row after the last range.
    m_grid->setRows(qMax(RangeRows, int(ranges->size()) + 1) + 1);
    int row = 1;
    for (const Ranges::Range& r : *ranges) {
        m_grid->setTextMatrix(row, GradeColumn, r.grade);
        m_grid->setTextMatrix(row, FromColumn, QString::number(r.from));
        m_grid->setTextMatrix(row, ToColumn, QString::number(r.to));
        ++row;
    }
    FitColumns(m_grid);
    m_grid->setCurrentCell(1, GradeColumn);
}

bool RangeMaster::typeKey(const QKeyEvent& key, int row, int col)
{
    // Enter saves the whole grid from any cell, and Delete cuts rows as deleteBelow() does; both
    // are caught before any row check.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        save();
        return true;
    }
    if (key.key() == Qt::Key_Delete) {
        deleteBelow();
        return true;
    }
    if (row < 1 || col < 0)
        return false;
    // Backspace clears the whole cell.
    if (key.key() == Qt::Key_Backspace) {
        m_grid->setTextMatrix(row, col, {});
        return true;
    }
    const QString text = key.text();
    // Non-printable keys and Ctrl shortcuts report false.
    if (text.isEmpty() || !text[0].isPrint() || (key.modifiers() & Qt::ControlModifier))
        return false;
    const QString cell = m_grid->textMatrix(row, col);
    // Grade names are uppercased and capped at 20 characters, and From takes up to three digits.
    // Every other printable key, including any typed in To, is swallowed.
    if (col == GradeColumn && cell.size() < 20)
        m_grid->setTextMatrix(row, col, cell + text.toUpper());
    else if (col == FromColumn && text[0].isDigit() && cell.size() < 3)
        m_grid->setTextMatrix(row, col, cell + text);
    return true;
}

void RangeMaster::cellEntered(int row, int col)
{
    if (row < 1)
        return;
    // The top range always ends at 100.
    if (row == 1 && col == ToColumn) {
        m_grid->setTextMatrix(row, ToColumn, QStringLiteral("100"));
        return;
    }
    // Entering any cell of a later row sets its To to one below the From of the row above: a From
    // of 90 above gives a To of 89. An empty or zero From above leaves To unchanged.
    const int above = m_grid->textMatrix(row - 1, FromColumn).toInt();
    if (row > 1 && above != 0)
        m_grid->setTextMatrix(row, ToColumn, QString::number(above - 1));
}

QList<Ranges::Row> RangeMaster::rowsAbove(int end) const
{
    QList<Ranges::Row> rows;
    // Rows 1 to end-1 are sent, blank ones included; Ranges does the checking.
    for (int r = 1; r < end; ++r) {
        rows << Ranges::Row{m_grid->textMatrix(r, GradeColumn), m_grid->textMatrix(r, FromColumn),
                            m_grid->textMatrix(r, ToColumn)};
    }
    return rows;
}

void RangeMaster::save()
{
    if (const auto why = Ranges::save(m_kind, rowsAbove(m_grid->rowCount()))) {
        showRefusal(this, *why);
        return;
    }
    Msg::box(QStringLiteral("Grades' Information Saved"), QStringLiteral("Operation Completed"),
             Msg::Icon::Warning);
}

void RangeMaster::deleteBelow()
{
    const int row = m_grid->currentRow();
    // Ranges::canRemoveFrom judges a cut at the current row against all rows, and passed() stops
    // here when it is refused.
    if (!passed(this, Ranges::canRemoveFrom(rowsAbove(m_grid->rowCount()), row)))
        return;
    if (Msg::box(
            QStringLiteral("Delete all Grades Below %1").arg(m_grid->textMatrix(row, GradeColumn)),
            QStringLiteral("Deletion Confirmation"), Msg::Icon::Question,
            Msg::Buttons::OkCancel) != Msg::Answer::Ok)
        return;
    // Only the rows above the current one are saved: with row 4 current, rows 1 to 3 are kept and
    // the rest are dropped.
    if (const auto why = Ranges::save(m_kind, rowsAbove(row))) {
        showRefusal(this, *why);
        return;
    }
    Msg::box(QStringLiteral("Grades' Information Saved"), QStringLiteral("Operation Completed"),
             Msg::Icon::Warning);
    // Reloading shows the stored table as it is after the cut.
    fillGrid();
}
