#pragma once

#include "attendance/MonthGrid.h"
#include "core/Result.h"

#include <QWidget>

class MonthGridModel;
class QComboBox;
class QGridLayout;
class QLabel;
class QModelIndex;
class QTableView;

// The month grid screen of the class and teacher attendance: choose the month, refresh (F5),
// type codes or click to turn P and A, save. Marks are typed into the day under the cursor and
// the cursor moves to the next row (as Enter does); Space turns P and A like a click.
class AttendanceMonthScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AttendanceMonthScreen(QWidget* parent = nullptr);

    void refresh();
    bool save(); // false when the save was refused and the marks are still unsaved
    bool isChanged() const { return m_changed; }
    MonthGridModel* model() const { return m_model; }
    // The date the grid takes as today (tests move it).
    void setToday(const QDate& today) { m_today = today; }

protected:
    // The screen's own choices go into the top row, after the session.
    QGridLayout* choices() const { return m_choices; }
    QComboBox* session() const { return m_session; }
    QComboBox* month() const { return m_month; }
    QComboBox* year() const { return m_year; }
    void build(const QString& title, const QString& objectName);

    // The sheet chosen by `shape` (its session, year, month and class) as stored now.
    virtual Result<MonthGrid::Sheet> loadSheet(const MonthGrid::Sheet& shape,
                                               const QDate& today) = 0;
    virtual Check saveSheet(const MonthGrid::Sheet& sheet) = 0;
    // What follows a save that went through (the sheet as saved).
    virtual void afterSave(const MonthGrid::Sheet&) {}
    // The class the boxes choose (0 for a grid of teachers).
    virtual int chosenClass() const { return 0; }
    // The tables whose changes the grid shows.
    virtual QStringList shownTables() const = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed(const QString& key);
    void toggle(const QModelIndex& index);
    void showPerson(const QModelIndex& index);
    void exitScreen();
    bool askToSave();
    void layOutColumns();
    bool load(const MonthGrid::Sheet& shape);
    void dataChanged(const QStringList& tables);

    QGridLayout* m_choices = nullptr;
    QComboBox* m_session = nullptr;
    QComboBox* m_month = nullptr;
    QComboBox* m_year = nullptr;
    QTableView* m_grid = nullptr;
    MonthGridModel* m_model = nullptr;
    QLabel* m_status = nullptr;
    QDate m_today;
    bool m_changed = false;
};
