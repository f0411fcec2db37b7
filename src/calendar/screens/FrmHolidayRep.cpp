/*
 * Builds the Academic Calendar printout screen: a session, a whole-session or single-month
 * duration, and a choice of events, holidays or both. The month combo is filled only while Month
 * Wise is chosen and emptied otherwise. print turns the choices into an AcademicCalendar printout
 * and hands its file, title and selection formula to the shared CryRep report set up by
 * PrepareReport.
 */
#include "calendar/screens/FrmHolidayRep.h"

#include "calendar/AcademicCalendar.h"
#include "calendar/screens/CalendarPrint.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "printing/screens/ReportAccess.h"
#include "reportengine/CryRep.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// Returns a radio button with the given object name and caption. Buttons in different group boxes
// form separate exclusive sets, so duration and kind are chosen independently.
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

FrmHolidayRep::FrmHolidayRep(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmHolidayRep"));
    setWindowTitle(QStringLiteral("Academic Calendar"));
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("CmbSession"));
    FillSessions(m_session);
    FollowSessions(m_session);
    // The session that starts in the current year is added if the list lacks it, then selected.
    const QString starting = AcademicCalendar::sessionStartingIn(QDate::currentDate().year());
    if (m_session->findText(starting) < 0)
        m_session->addItem(starting);
    m_session->setCurrentIndex(m_session->findText(starting));

    auto* duration = new QGroupBox(QStringLiteral("Duration"), this);
    m_whole = option(duration, QStringLiteral("OptAll"), QStringLiteral("Whole Session"));
    auto* monthWise = option(duration, QStringLiteral("OptMon"), QStringLiteral("Month Wise"));
    m_month = new QComboBox(duration);
    m_month->setObjectName(QStringLiteral("CmbMonth"));
    auto* dg = new QGridLayout(duration);
    dg->addWidget(m_whole, 0, 0);
    dg->addWidget(monthWise, 1, 0);
    dg->addWidget(m_month, 1, 1);

    auto* kinds = new QGroupBox(this);
    m_events = option(kinds, QStringLiteral("OptEvent"), QStringLiteral("Events"));
    m_holidays = option(kinds, QStringLiteral("OptHoliday"), QStringLiteral("Holidays"));
    auto* both = option(kinds, QStringLiteral("OptBoth"), QStringLiteral("Both"));
    auto* kg = new QHBoxLayout(kinds);
    kg->addWidget(m_events);
    kg->addWidget(m_holidays);
    kg->addWidget(both);

    auto* commands = CalendarPrint::buttons(this, [this] { print(); });
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Session"), this));
    top->addWidget(m_session, 1);
    outer->addLayout(top);
    outer->addWidget(duration);
    outer->addWidget(kinds);
    outer->addLayout(commands);

    // Only Whole Session is connected. Its toggled signal also fires when Month Wise takes over,
    // and that fills the months 1 to 12 as data with C-locale names and selects January. Going
    // back to Whole Session empties and disables the combo.
    connect(m_whole, &QRadioButton::toggled, this, [this](bool whole) {
        m_month->clear();
        m_month->setEnabled(!whole);
        if (whole)
            return;
        for (int m = 1; m <= 12; ++m)
            m_month->addItem(QLocale::c().standaloneMonthName(m), m);
        m_month->setCurrentIndex(0);
    });
    ScreenHabits::install(this, ScreenHabits::EnterAsTab);
    PaintForm(this);
    m_month->setEnabled(false);
    // Checking the initially unchecked Whole Session button emits toggled(true), so the handler
    // above runs and the screen starts with the month combo empty and disabled.
    m_whole->setChecked(true);
    both->setChecked(true);
    resize(380, 260);
}

void FrmHolidayRep::print()
{
    // An unticked Events and Holidays falls through to Both, which the constructor ticks by
    // default.
    const auto kind = m_events->isChecked()     ? AcademicCalendar::Kind::Events
                      : m_holidays->isChecked() ? AcademicCalendar::Kind::Holidays
                                                : AcademicCalendar::Kind::Both;
    // Month 0 stands for the whole session; choosing Month Wise with March passes 3.
    const int month = m_whole->isChecked() ? 0 : m_month->currentData().toInt();
    const auto p = AcademicCalendar::printout(m_session->currentText(), kind, month);
    // Sets up the shared report from the printout: its file under the application folder, the
    // title as window title and formula 1, the selection formula, a maximised window, and finally
    // Run.
    CryRep& rep = PrepareReport();
    rep.setReportFileName(globals().AppFolder + p.file);
    rep.setWindowTitle(p.title);
    rep.setFormula(1, QStringLiteral("title"), p.title);
    rep.setSelectionFormula(p.selection);
    rep.setWindowState(CryRep::WindowState::Maximised);
    rep.setAction(CryRep::Action::Run);
}
