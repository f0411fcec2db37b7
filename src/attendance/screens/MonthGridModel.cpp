/*
 * Presents a month attendance sheet to a view: column 0 holds the name, columns 1 to the month's
 * length hold one mark per day, and the last column holds the row total. setSheet loads a sheet
 * with its charges and works out every row's total text in advance. setMark changes one mark and
 * recounts only that row. setMonth lays out an empty month, so the day headings show before any
 * sheet is loaded.
 */
#include "attendance/screens/MonthGridModel.h"

#include <QBrush>
#include <QFont>

const QColor MonthGridModel::SundayColour(0xC0, 0xFF, 0xC0);
const QColor MonthGridModel::LeaveColour(0x80, 0xFF, 0xFF);
const QColor MonthGridModel::HolidayColour(0xFF, 0xC0, 0xFF);
const QColor MonthGridModel::ReadOnlyColour(0xEF, 0xF3, 0xEF);

MonthGridModel::MonthGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    setMonth(QDate::currentDate().year(), QDate::currentDate().month());
}

void MonthGridModel::setSheet(MonthGrid::Sheet sheet, MonthGrid::Charges charges,
                              const QDate& today)
{
    beginResetModel();
    m_sheet = std::move(sheet);
    m_charges = std::move(charges);
    m_today = today;
    m_loaded = true;
    // One total per row is kept as text, so data only reads it instead of recounting on every
    // paint.
    m_totals = QList<QString>(m_sheet.rows.size());
    for (int r = 0; r < m_sheet.rows.size(); ++r)
        m_totals[r] = MonthGrid::total(m_sheet.rows[r], m_charges).text();
    endResetModel();
}

void MonthGridModel::setMonth(int year, int month)
{
    beginResetModel();
    m_sheet = MonthGrid::blank(year, month, {});
    m_totals.clear();
    m_today = QDate::currentDate();
    m_loaded = false;
    endResetModel();
}

int MonthGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_sheet.rows.size());
}

int MonthGridModel::columnCount(const QModelIndex& parent) const
{
    // A 31-day month has 33 columns: the name, days 1 to 31, and the total.
    return parent.isValid() ? 0 : m_sheet.days() + 2;
}

int MonthGridModel::dayOf(int column) const
{
    // Day columns start at 1, so a column's number is its day. For a 30-day month, column 0 and
    // column 31 both give 0, which callers treat as not a day.
    return column >= 1 && column <= m_sheet.days() ? column : 0;
}

int MonthGridModel::todayColumn() const
{
    // Today's day number is also its column number; any other month gives 0, which never matches a
    // day.
    return m_sheet.year == m_today.year() && m_sheet.month == m_today.month() ? m_today.day() : 0;
}

QVariant MonthGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const auto& row = m_sheet.rows[index.row()];
    const int day = dayOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return row.name;
        if (day == 0)
            return m_totals.value(index.row());
        return row.marks[day - 1];
    case Qt::BackgroundRole:
        // The name and total columns are both shaded as read-only, since dayOf gives 0 for each.
        if (day == 0)
            return QBrush(ReadOnlyColour);
        switch (row.paints[day - 1]) {
        case MonthGrid::Paint::Sunday:
            return QBrush(SundayColour);
        case MonthGrid::Paint::Leave:
            return QBrush(LeaveColour);
        case MonthGrid::Paint::Holiday:
            return QBrush(HolidayColour);
        case MonthGrid::Paint::None:
            break;
        }
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignCenter);
    case Qt::ToolTipRole:
        return row.name + QStringLiteral("    ") + row.key;
    default:
        return {};
    }
}

QVariant MonthGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const int day = dayOf(section);
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return QStringLiteral("Name");
        if (day == 0)
            return QStringLiteral("Total");
        return QString::number(day);
    }
    if (role == Qt::ToolTipRole && day > 0)
        return QLocale::c().toString(m_sheet.date(day), QStringLiteral("dddd d MMMM yyyy"));
    if (role == Qt::FontRole && day > 0 && day == todayColumn()) {
        QFont bold;
        bold.setBold(true);
        bold.setUnderline(true);
        return bold;
    }
    if (role == Qt::ForegroundRole && day > 0 && day == todayColumn())
        return QBrush(Qt::blue);
    return {};
}

void MonthGridModel::setMark(int row, int day, const QString& mark)
{
    // A row or day outside the sheet is ignored, so the marks lists are never indexed out of
    // range.
    if (row < 0 || row >= m_sheet.rows.size() || day < 1 || day > m_sheet.days())
        return;
    m_sheet.rows[row].marks[day - 1] = mark;
    recount(row);
    // The mark cell is announced here; recount has already announced the total cell of the same
    // row.
    emit dataChanged(index(row, day), index(row, day));
}

void MonthGridModel::recount(int row)
{
    m_totals[row] = MonthGrid::total(m_sheet.rows[row], m_charges).text();
    emit dataChanged(index(row, totalColumn()), index(row, totalColumn()));
}
