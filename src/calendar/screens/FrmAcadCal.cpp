/*
 * Builds the Academic Calender screen: one tab bar over a two-page stack. The Events and Holidays
 * tabs share the entry grid page, and the Month Calendar tab shows the calendar page. m_tab
 * records which tab the entry grid currently holds. Leaving Events or Holidays first saves the
 * grid through saveTab, and a refusal keeps the user on that tab. The entry grid is reloaded from
 * AcademicCalendar::entries for the chosen session. The month page is redrawn by FillCal from
 * AcademicCalendar::monthView, and clicking a day copies its title into the read-only Title box.
 */
#include "calendar/screens/FrmAcadCal.h"

#include "calendar/AcademicCalendar.h"
#include "calendar/screens/DateDelegate.h"
#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// FillCal uses these two colours for the text of titled day cells: holidays in dark red and events
// in blue.
const QColor HolidayText(0xC0, 0x00, 0x00);
const QColor EventText(0x00, 0x00, 0xFF);

// Returns a 14-by-14 label filled with the colour through a style sheet, used as a legend mark
// beside the Holiday and Event captions.
QLabel* swatch(QWidget* parent, const QColor& colour)
{
    auto* box = new QLabel(parent);
    box->setFixedSize(14, 14);
    box->setStyleSheet(QStringLiteral("background:%1;").arg(colour.name()));
    SetTag(box, QStringLiteral("*"));
    return box;
}

// Indexed by month minus one; makeMonthControls pairs each name with its month number 1 to 12 as
// item data.
const char* const MonthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};

} // namespace

// The steps run in order: build both pages, lay them out, connect signals, then call loadTab last
// so the Events grid of the current session is filled once every widget and connection exists.
FrmAcadCal::FrmAcadCal(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAcadCal"));
    setWindowTitle(QStringLiteral("Academic Calender"));

    // Tab indices 0 and 1 both map to stack page 0, the entry grid; tab 2 maps to stack page 1,
    // the calendar.
    auto* tabs = makeTabs();
    auto* stack = new QStackedWidget(this);
    auto* entryPage = new QWidget(stack);
    makeEntryControls(entryPage);
    // Made here, Exit comes after Save and before the month page's boxes in the Tab order.
    auto* saveButton = NamedButton(entryPage, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    auto* exitButton = NamedButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    layOutEntryPage(entryPage, saveButton);
    auto* calPage = new QWidget(stack);
    makeMonthControls(calPage);
    layOutMonthPage(calPage);

    // Adding the entry page first makes it stack index 0, which wireTabs relies on when it maps
    // tab 2 to index 1.
    stack->addWidget(entryPage);
    stack->addWidget(calPage);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs);
    outer->addWidget(stack, 1);
    outer->addLayout(ButtonRow({exitButton}));

    wireTabs(tabs, stack);
    wire(saveButton, exitButton);
    ScreenHabits::install(this, ScreenHabits::UpperCase);
    PaintForm(this);
    loadTab();
    resize(760, 560);
}

QTabBar* FrmAcadCal::makeTabs()
{
    auto* tabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->addTab(QStringLiteral("Events"));
    tabs->addTab(QStringLiteral("Holidays"));
    tabs->addTab(QStringLiteral("Month Calendar"));
    return tabs;
}

void FrmAcadCal::makeEntryControls(QWidget* page)
{
    m_session = new QComboBox(page);
    m_session->setObjectName(QStringLiteral("cmbSession"));
    FillSessions(m_session);
    // If the current session is not in the list, findText returns -1 and the combo is left with no
    // selection.
    m_session->setCurrentIndex(m_session->findText(globals().CurrentSession));
    // The grid has a fixed MaxEntries rows, one per possible entry, with columns for title, from
    // date and to date.
    m_entries = new QTableWidget(AcademicCalendar::MaxEntries, 3, page);
    m_entries->setObjectName(QStringLiteral("MSFlexGrid1"));
    FlexGridSettings();
}

void FrmAcadCal::layOutEntryPage(QWidget* page, QPushButton* saveButton)
{
    auto* eg = new QGridLayout(page);
    eg->addWidget(new QLabel(QStringLiteral("Session"), page), 0, 0);
    eg->addWidget(m_session, 0, 1);
    eg->setColumnStretch(2, 1);
    eg->addWidget(m_entries, 1, 0, 1, 3);
    eg->addWidget(saveButton, 2, 2, Qt::AlignRight);
}

void FrmAcadCal::makeMonthControls(QWidget* page)
{
    m_month = new QComboBox(page);
    m_month->setObjectName(QStringLiteral("CmbMonth"));
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(QString::fromLatin1(MonthNames[m - 1]), m);
    // Selects the current month; for example, in March the index is 3 - 1 = 2.
    m_month->setCurrentIndex(QDate::currentDate().month() - 1);
    m_year = new QComboBox(page);
    m_year->setObjectName(QStringLiteral("CmbYear"));
    // Lists every year from 2000 to one year past the current one; in 2025 that is 2000 to 2026,
    // 27 items. findData then selects the current year.
    for (int y = 2000; y <= QDate::currentDate().year() + 1; ++y)
        m_year->addItem(QString::number(y), y);
    m_year->setCurrentIndex(m_year->findData(QDate::currentDate().year()));
    // Five week rows by seven day columns, Sunday first, matching the 5x7 cells array that FillCal
    // reads from the month view.
    m_calendar = new QTableWidget(5, 7, page);
    m_calendar->setObjectName(QStringLiteral("MSFCal"));
    m_calendar->setHorizontalHeaderLabels({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    m_calendar->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_calendar->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_calendar->verticalHeader()->setVisible(false);
    // Day cells cannot be edited; a click only shows the cell's title through calendarClicked.
    m_calendar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_calendar->setWordWrap(true);
    m_head = new QLineEdit(page);
    m_head->setObjectName(QStringLiteral("TxtHead"));
    m_head->setReadOnly(true);
}

void FrmAcadCal::layOutMonthPage(QWidget* page)
{
    auto* cg = new QGridLayout(page);
    auto* choose = new QHBoxLayout;
    choose->addWidget(new QLabel(QStringLiteral("Month/Year"), page));
    choose->addWidget(m_month);
    choose->addWidget(m_year);
    choose->addSpacing(20);
    choose->addWidget(swatch(page, HolidayText));
    choose->addWidget(new QLabel(QStringLiteral("Holiday"), page));
    choose->addWidget(swatch(page, QColor(0x00, 0x00, 0x80)));
    choose->addWidget(new QLabel(QStringLiteral("Event"), page));
    choose->addStretch();
    cg->addLayout(choose, 0, 0, 1, 2);
    cg->addWidget(m_calendar, 1, 0, 1, 2);
    cg->addWidget(new QLabel(QStringLiteral("Title"), page), 2, 0);
    cg->addWidget(m_head, 2, 1);
}

void FrmAcadCal::wireTabs(QTabBar* tabs, QStackedWidget* stack)
{
    // Before switching away from Events (0) or Holidays (1), the grid is saved to the tab it
    // holds. For example, going from Events to Holidays runs saveTab(false), sets m_tab to 1 and
    // reloads the grid with holidays.
    connect(tabs, &QTabBar::currentChanged, this, [this, tabs, stack](int index) {
        if (index == m_tab)
            return;
        // m_tab == 1 means the grid holds holidays. A refused save returns false and stops the
        // switch.
        if (m_tab < 2 && !saveTab(m_tab == 1)) {
            // Blocking signals while moving the bar back stops this lambda from running again and
            // trying a second save.
            const QSignalBlocker block(tabs);
            tabs->setCurrentIndex(m_tab); // the refused rows stay to be mended
            return;
        }
        m_tab = index;
        // Only tab 2 shows the calendar page; both entry tabs reuse page 0 with the grid refilled
        // by loadTab.
        stack->setCurrentIndex(index == 2 ? 1 : 0);
        if (index == 2)
            FillCal();
        else
            loadTab();
    });
}

void FrmAcadCal::wire(QPushButton* saveButton, QPushButton* exitButton)
{
    // Changing the session reloads the grid without saving it first; loadTab does nothing while
    // the calendar tab is showing.
    connect(m_session, &QComboBox::currentIndexChanged, this, &FrmAcadCal::loadTab);
    // The Save button saves to whichever list the grid currently holds, as recorded in m_tab.
    connect(saveButton, &QPushButton::clicked, this, [this] { saveTab(m_tab == 1); });
    connect(exitButton, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(m_entries, &QTableWidget::cellChanged, this, &FrmAcadCal::cellChanged);
    connect(m_month, &QComboBox::currentIndexChanged, this, &FrmAcadCal::FillCal);
    connect(m_year, &QComboBox::currentIndexChanged, this, &FrmAcadCal::FillCal);
    connect(m_calendar, &QTableWidget::cellClicked, this, &FrmAcadCal::calendarClicked);
    // Redraws the calendar when the holidays table changes, but only while the month tab is on
    // show.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("holidays")) && m_tab == 2)
            FillCal();
    });
}

// Sets up the entry grid: a single DateDelegate, parented to the grid, edits both date columns,
// and any trigger starts editing.
void FrmAcadCal::FlexGridSettings()
{
    m_entries->setHorizontalHeaderLabels(
        {QStringLiteral("TITLE"), QStringLiteral("FROM DATE"), QStringLiteral("TO DATE")});
    m_entries->setColumnWidth(0, 380);
    m_entries->setColumnWidth(1, 120);
    m_entries->horizontalHeader()->setStretchLastSection(true);
    m_entries->verticalHeader()->setDefaultSectionSize(24);
    auto* dates = new DateDelegate(m_entries);
    m_entries->setItemDelegateForColumn(1, dates);
    m_entries->setItemDelegateForColumn(2, dates);
    m_entries->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

// Does nothing on the calendar tab. Otherwise it fetches the entries for the session and list
// kind, and a refusal is shown with the grid left as it was. Every one of the MaxEntries rows gets
// an item in each column. Rows past the last entry are built from a default Entry: with 3 entries,
// rows 3 onward take their texts from Entry{}. Because every cell has an item, cellChanged can
// read items without a null check.
void FrmAcadCal::loadTab()
{
    if (m_tab > 1)
        return;
    const auto entries = AcademicCalendar::entries(m_session->currentText(), m_tab == 1);
    if (!entries) {
        showRefusal(this, entries.refusal());
        return;
    }
    // Raised while items are set, so the cellChanged signals this fill emits are ignored.
    m_filling = true;
    m_entries->clearContents();
    for (int r = 0; r < AcademicCalendar::MaxEntries; ++r) {
        const auto e = r < entries->size() ? entries->at(r) : AcademicCalendar::Entry{};
        const QString texts[] = {e.title, DateText::toScreen(e.from), DateText::toScreen(e.to)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignCenter);
            m_entries->setItem(r, c, item);
        }
    }
    m_filling = false;
}

// Reacts only to typing, not to loadTab's fill. A new title fills in dates, a from date is copied
// into the to date, and a to date is checked against the from date.
void FrmAcadCal::cellChanged(int row, int column)
{
    if (m_filling)
        return;
    // Keeps m_filling raised until return, so the setText calls below, which emit cellChanged
    // again, are ignored; the old value is restored on exit.
    const QScopedValueRollback<bool> filling(m_filling, true);
    const auto text = [this, row](int c) { return m_entries->item(row, c)->text(); };
    // Fires only when the title is not blank and no from date exists yet, so retyping a title
    // keeps its dates.
    if (column == 0 && !text(0).trimmed().isEmpty() && text(1).isEmpty()) {
        // A new title starts as a one-day entry of today.
        m_entries->item(row, 1)->setText(DateText::toScreen(QDate::currentDate()));
        m_entries->item(row, 2)->setText(DateText::toScreen(QDate::currentDate()));
    } else if (column == 1) {
        // Editing the from date resets the to date to match it. The check is not run here because
        // m_filling is raised, so it waits for a to-date edit.
        m_entries->item(row, 2)->setText(text(1));
    } else if (column == 2) {
        // Dates that do not parse reach checkDays as invalid QDates, and its result, together with
        // the row, is passed to passed().
        passed(this,
               AcademicCalendar::checkDays(row, DateText::parseScreen(text(1)).value_or(QDate()),
                                           DateText::parseScreen(text(2)).value_or(QDate())));
    }
}

// Gathers all MaxEntries rows, blank ones included; a missing item counts as empty text and an
// unparseable date as an invalid QDate. The return value tells wireTabs whether the tab may
// change.
bool FrmAcadCal::saveTab(bool holiday)
{
    QList<AcademicCalendar::Entry> entries;
    for (int r = 0; r < AcademicCalendar::MaxEntries; ++r) {
        const auto text = [this, r](int c) {
            const auto* item = m_entries->item(r, c);
            return item ? item->text() : QString();
        };
        entries.append({text(0), DateText::parseScreen(text(1)).value_or(QDate()),
                        DateText::parseScreen(text(2)).value_or(QDate())});
    }
    // A set result is the reason the save was refused; it is shown and nothing else happens.
    if (const auto why = AcademicCalendar::save(m_session->currentText(), holiday, entries)) {
        showRefusal(this, *why);
        return false;
    }
    // Each successful save, including one set off by a tab switch, ends with this confirmation
    // box.
    Msg::box(holiday ? QStringLiteral("Holidays Saved") : QStringLiteral("Events Saved"),
             QStringLiteral("Confirmation"), Msg::Icon::Information);
    return true;
}

// Month and year come from item data; toInt gives 0 when nothing is selected, and then nothing is
// drawn. A refused month view leaves the old cells on screen.
void FrmAcadCal::FillCal()
{
    const WaitCursor wait;
    const int year = m_year->currentData().toInt();
    const int month = m_month->currentData().toInt();
    if (year == 0 || month == 0)
        return;
    const auto view = AcademicCalendar::monthView(year, month);
    if (!view) {
        showRefusal(this, view.refusal());
        return;
    }
    m_calendar->clearContents();
    const QDate today = QDate::currentDate();
    for (int w = 0; w < 5; ++w) {
        for (int d = 0; d < 7; ++d) {
            const auto& cell = view->cells[w][d];
            // A day of 0 marks a padding cell outside the month, which is left without an item.
            if (cell.day == 0)
                continue;
            auto* item = new QTableWidgetItem;
            QFont font = item->font();
            if (cell.title.isEmpty()) {
                item->setText(QString::number(cell.day));
                font.setPointSize(10);
            } else {
                // A titled day shows its number, a line break, then the title; day 15 with title T
                // becomes "15\nT", in bold 8-point type.
                item->setText(QString::number(cell.day) + u'\n' + cell.title);
                item->setForeground(cell.holiday ? HolidayText : EventText);
                font.setBold(true);
                font.setPointSize(8);
            }
            item->setFont(font);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Kept in UserRole so calendarClicked can show the title; untitled days store an empty
            // title.
            item->setData(Qt::UserRole, cell.title);
            // Today's cell, if it is in the month shown, gets a pale yellow background.
            if (QDate(year, month, cell.day) == today)
                item->setBackground(QColor(0xFF, 0xF4, 0xC0));
            m_calendar->setItem(w, d, item);
        }
    }
}

void FrmAcadCal::calendarClicked(int row, int column)
{
    // Padding cells have no item, so clicking one leaves the Title box unchanged; clicking an
    // untitled day clears it.
    const auto* item = m_calendar->item(row, column);
    if (item)
        m_head->setText(item->data(Qt::UserRole).toString());
}
