#pragma once

#include "attendance/MonthGrid.h"

#include <QAbstractTableModel>
#include <QDate>

// A month sheet as a table: the name, one column per day, the total. Painted days, names and
// totals carry the grid's colours; totals follow every change of a mark.
class MonthGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit MonthGridModel(QObject* parent = nullptr);

    void setSheet(MonthGrid::Sheet sheet, MonthGrid::Charges charges, const QDate& today);
    // An empty month laid out for the heading only.
    void setMonth(int year, int month);
    const MonthGrid::Sheet& sheet() const { return m_sheet; }
    bool hasSheet() const { return m_loaded; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int totalColumn() const { return m_sheet.days() + 1; }
    // Day of a column, 0 for the name and total columns.
    int dayOf(int column) const;
    void setMark(int row, int day, const QString& mark);
    const MonthGrid::Charges& charges() const { return m_charges; }
    int todayColumn() const; // 0 when the month shown is not this month

    static const QColor SundayColour;
    static const QColor LeaveColour;
    static const QColor HolidayColour;
    static const QColor ReadOnlyColour;

private:
    void recount(int row);

    MonthGrid::Sheet m_sheet;
    MonthGrid::Charges m_charges;
    QList<QString> m_totals;
    QDate m_today;
    bool m_loaded = false;
};
