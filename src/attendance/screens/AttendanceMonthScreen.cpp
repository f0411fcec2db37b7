/*
 * Base of the month grid screens. A subclass calls build to make the session, month and year
 * boxes, the grid and the buttons, and supplies loadSheet, saveSheet and shownTables. refresh
 * turns the boxes into a blank sheet shape, and load fills the MonthGridModel from loadSheet and
 * the charges. Clicks, Space and typed keys reach toggle and typed through the grid's event filter
 * and set m_changed; save hands the model's sheet to saveSheet, then reloads. A DataEvents change
 * to a shown table reloads the grid only while nothing is unsaved.
 */
#include "attendance/screens/AttendanceMonthScreen.h"

#include "attendance/screens/AttendanceChoices.h"
#include "attendance/screens/MonthGridModel.h"
#include "core/DataEvents.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace
{

QLabel* legend(QWidget* parent, const QColor& colour, const QString& caption)
{
    auto* swatch = new QLabel(QStringLiteral(" * "), parent);
    swatch->setAutoFillBackground(true);
    swatch->setStyleSheet(
        QStringLiteral("background:%1; border:1px solid gray;").arg(colour.name()));
    SetTag(swatch, QStringLiteral("*")); // keeps its colour when the screen is painted
    swatch->setToolTip(caption);
    return swatch;
}

} // namespace

// m_today is taken once at construction, so the grid's today stays fixed until setToday moves it.
AttendanceMonthScreen::AttendanceMonthScreen(QWidget* parent)
    : QWidget(parent), m_today(QDate::currentDate())
{
}

void AttendanceMonthScreen::build(const QString& title, const QString& objectName)
{
    setObjectName(objectName);
    setWindowTitle(title);

    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("CmbSession"));
    AttendanceChoices::fillSessions(m_session);
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("CmbMonth"));
    AttendanceChoices::fillMonths(m_month);
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("CmbYear"));
    AttendanceChoices::fillYears(m_year);
    auto* refreshButton =
        NamedButton(this, QStringLiteral("CmdRefresh"), QStringLiteral("&Refresh (F5)"));
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exitButton = NamedButton(this, QStringLiteral("cmdCancel"), QStringLiteral("E&xit"));

    m_model = new MonthGridModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Msf1"));
    m_grid->setModel(m_model);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing through the view is off, so every change to a mark passes through toggle or typed.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->installEventFilter(this);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label4"));
    m_status->setStyleSheet(QStringLiteral("color: blue;"));

    auto* outer = new QVBoxLayout(this);
    m_choices = new QGridLayout;
    // Column 1 is left free for a subclass's own choice, which goes after the session.
    AttendanceChoices::addChoice(m_choices, 0, QStringLiteral("Session "), m_session);
    AttendanceChoices::addChoice(m_choices, 2, QStringLiteral("Month"), m_month);
    AttendanceChoices::addChoice(m_choices, 3, QStringLiteral("Year"), m_year);
    // The button sits in row 1, level with the controls under their captions.
    m_choices->addWidget(refreshButton, 1, 4);
    m_choices->setColumnStretch(5, 1);
    outer->addLayout(m_choices);
    outer->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    const std::pair<QColor, QString> legends[] = {
        {MonthGridModel::SundayColour, QStringLiteral("Sunday")},
        {MonthGridModel::LeaveColour, QStringLiteral("Leave")},
        {MonthGridModel::HolidayColour, QStringLiteral("Holidays")},
        {MonthGridModel::ReadOnlyColour, QStringLiteral("Read Only")}};
    for (const auto& [colour, caption] : legends) {
        bottom->addWidget(legend(this, colour, caption));
        bottom->addWidget(new QLabel(caption, this));
        bottom->addSpacing(10);
    }
    bottom->addSpacing(20);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(saveButton);
    bottom->addWidget(exitButton);
    outer->addLayout(bottom);

    connect(refreshButton, &QPushButton::clicked, this, &AttendanceMonthScreen::refresh);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(exitButton, &QPushButton::clicked, this, &AttendanceMonthScreen::exitScreen);
    connect(m_grid, &QTableView::clicked, this, &AttendanceMonthScreen::toggle);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { showPerson(index); });
    auto* habits = ScreenHabits::install(this, ScreenHabits::EnterAsTab);
    habits->setF5Action([this] { refresh(); });
    connect(&DataEvents::instance(), &DataEvents::changed, this,
            &AttendanceMonthScreen::dataChanged);

    PaintForm(this);
    // The model gets the chosen month before any load, so the grid shows that month's columns from
    // the start.
    m_model->setMonth(m_year->currentData().toInt(), m_month->currentData().toInt());
    layOutColumns();
    resize(1180, 620);
}

// Column 0 holds the names, columns 1 to the month's day count hold the days, and the total column
// comes last.
void AttendanceMonthScreen::layOutColumns()
{
    m_grid->setColumnWidth(0, 170);
    for (int c = 1; c <= m_model->sheet().days(); ++c)
        m_grid->setColumnWidth(c, 27);
    m_grid->setColumnWidth(m_model->totalColumn(), 62);
}

// Returns whether the caller may go on: true when nothing is unsaved, when the answer is No (the
// changes are dropped) or when the save succeeds; false only when a save was refused.
bool AttendanceMonthScreen::askToSave()
{
    if (!m_changed)
        return true;
    if (Msg::box(QStringLiteral("Save Changes"), QString(), Msg::Icon::None, Msg::Buttons::YesNo) !=
        Msg::Answer::Yes)
        return true;
    return save();
}

void AttendanceMonthScreen::refresh()
{
    // Yes saves instead of reloading, since save itself reloads what the boxes choose; No reloads
    // and drops the unsaved marks.
    if (m_changed && Msg::box(QStringLiteral("Save Changes"), QString(), Msg::Icon::None,
                              Msg::Buttons::YesNo) == Msg::Answer::Yes) {
        save(); // the save refreshes on its own
        return;
    }
    const WaitCursor wait;
    // The blank shape only carries the session, year, month and class to loadSheet; its rows are
    // empty.
    MonthGrid::Sheet shape =
        MonthGrid::blank(m_year->currentData().toInt(), m_month->currentData().toInt(), {});
    shape.session = m_session->currentText();
    shape.classid = chosenClass();
    if (!load(shape))
        return;
    const int today = m_model->todayColumn();
    // The cursor starts on today's column when the model gives one above 0, otherwise on the first
    // day.
    m_grid->setCurrentIndex(m_model->index(0, today > 0 ? today : 1));
    if (today > 0)
        m_grid->scrollTo(m_model->index(0, today));
    m_grid->setFocus();
}

bool AttendanceMonthScreen::load(const MonthGrid::Sheet& shape)
{
    // On a refused read the model is set to the chosen month and the columns relaid, so the grid
    // matches the boxes while the refusal shows; a refused charges read leaves the model and
    // m_changed as they were.
    auto sheet = loadSheet(shape, m_today);
    if (!sheet) {
        m_model->setMonth(shape.year, shape.month);
        layOutColumns();
        showRefusal(this, sheet.refusal());
        return false;
    }
    const auto charges = MonthGrid::charges();
    if (!charges) {
        showRefusal(this, charges.refusal());
        return false;
    }
    // m_changed is cleared only once a sheet is in the model.
    m_model->setSheet(std::move(*sheet), *charges, m_today);
    m_changed = false;
    layOutColumns();
    return true;
}

void AttendanceMonthScreen::dataChanged(const QStringList& tables)
{
    // Marks being typed are kept; the grid shown is read again as it was chosen.
    if (m_changed || !m_model->hasSheet())
        return;
    // Reloads only for a change to one of the subclass's shownTables.
    if (std::none_of(tables.begin(), tables.end(),
                     [this](const QString& t) { return shownTables().contains(t); }))
        return;
    const QModelIndex at = m_grid->currentIndex();
    // The model's own sheet, rows dropped, is the shape, so the reload keeps the session, month
    // and class the grid shows even when the boxes have since changed.
    MonthGrid::Sheet shape = m_model->sheet();
    shape.rows.clear();
    if (load(shape) && at.isValid())
        m_grid->setCurrentIndex(
            m_model->index(std::min(at.row(), m_model->rowCount() - 1), at.column()));
}

bool AttendanceMonthScreen::save()
{
    // With no sheet loaded there is nothing to store, so the save counts as done.
    if (!m_model->hasSheet())
        return true;
    {
        const WaitCursor wait;
        // The wait cursor is scoped to the store only, so it is gone before a refusal shows or the
        // reload starts.
        if (const auto why = saveSheet(m_model->sheet())) {
            showRefusal(this, *why);
            return false;
        }
    }
    // Clearing m_changed before refresh keeps refresh from asking to save again.
    m_changed = false;
    // The sheet is copied before refresh replaces the model's sheet, so the status and afterSave
    // describe the month saved, not the one now chosen.
    const MonthGrid::Sheet sheet = m_model->sheet();
    const QString saved =
        AttendanceChoices::monthName(sheet.month) + u' ' + QString::number(sheet.year);
    refresh(); // what the boxes now choose
    // Set after refresh, since moving the cursor during refresh can call showPerson, which
    // rewrites this label.
    m_status->setText(QStringLiteral("Saved: ") + saved);
    afterSave(sheet);
    return true;
}

void AttendanceMonthScreen::exitScreen()
{
    if (!askToSave())
        return;
    CloseScreen(this);
}

void AttendanceMonthScreen::showPerson(const QModelIndex& index)
{
    // Indexes past the sheet's rows are ignored.
    if (!index.isValid() || index.row() >= m_model->sheet().rows.size())
        return;
    const auto& row = m_model->sheet().rows[index.row()];
    m_status->setText(row.name + QStringLiteral("   ") + row.key);
}

void AttendanceMonthScreen::toggle(const QModelIndex& index)
{
    showPerson(index);
    // dayOf gives 0 for a column that is not a day, such as the name or total column, and such
    // clicks change nothing.
    const int day = m_model->dayOf(index.column());
    if (!index.isValid() || day == 0)
        return;
    const QString mark = m_model->sheet().rows[index.row()].marks[day - 1];
    const QString turned = MonthGrid::toggled(mark);
    // When toggled returns the mark unchanged, the mark is not one that turns, and m_changed stays
    // as it was.
    if (turned == mark)
        return;
    m_model->setMark(index.row(), day, turned);
    m_changed = true;
}

void AttendanceMonthScreen::typed(const QString& key)
{
    const QModelIndex at = m_grid->currentIndex();
    showPerson(at);
    const int day = m_model->dayOf(at.column());
    // Only cells that canType allows for today take a typed mark; others are left alone.
    if (!at.isValid() || day == 0 || !MonthGrid::canType(m_model->sheet(), at.row(), day, m_today))
        return;
    const QString mark = key.toUpper();
    m_changed = true;
    // A key the charges refuse is reported through passed and not written.
    if (!passed(this, MonthGrid::checkMark(m_model->charges(), mark)))
        return;
    m_model->setMark(at.row(), day, mark);
    // After a mark the cursor moves down one row, staying put on the last row.
    if (at.row() + 1 < m_model->rowCount())
        m_grid->setCurrentIndex(m_model->index(at.row() + 1, at.column()));
}

bool AttendanceMonthScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the key, so the view's own key handling never sees it.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space) {
            toggle(m_grid->currentIndex());
            return true;
        }
        // Enter only moves down one row; the mark stays.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QModelIndex at = m_grid->currentIndex();
            if (at.isValid() && at.row() + 1 < m_model->rowCount())
                m_grid->setCurrentIndex(m_model->index(at.row() + 1, at.column()));
            return true;
        }
        const QString text = key->text();
        // Only a single printable, non-space character typed without Ctrl or Alt counts as a mark;
        // every other key goes on to the base filter.
        if (text.size() == 1 && text[0].isPrint() && !text[0].isSpace() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            typed(text);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
