/*
 * Class Attendance screen built on AttendanceMonthScreen. It adds a class-section combo to the
 * choices and loads and saves a month sheet through ClassAttendance for the chosen class. After a
 * save it offers to queue SMS absence alerts for that day's absentees. Class id 0, which is what
 * an unchosen combo yields, stands for no class throughout: it gives a blank sheet, no save and no
 * alerts. The class list is refilled whenever the classsection table changes.
 */
#include "attendance/screens/frmClassAttendance.h"

#include "attendance/AbsenceAlerts.h"
#include "attendance/ClassAttendance.h"
#include "attendance/screens/AttendanceChoices.h"
#include "core/DataEvents.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>

frmClassAttendance::frmClassAttendance(QWidget* parent) : AttendanceMonthScreen(parent)
{
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("cmbClass"));
    m_class->setMinimumWidth(110);
    build(QStringLiteral("Class Attendance"), QStringLiteral("frmClassAttendance"));
    AttendanceChoices::addChoice(choices(), 1, QStringLiteral("Class"), m_class);
    setTabOrder(session(), m_class);
    setTabOrder(m_class, month());
    fillClasses();
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& tables) {
        if (tables.contains(QStringLiteral("classsection")))
            fillClasses();
    });
}

void frmClassAttendance::fillClasses()
{
    // The chosen text is kept so that a refill keeps the same class chosen. If the class is gone,
    // findText gives -1 and no class is chosen.
    const QString current = m_class->currentText();
    m_class->clear();
    if (AttendanceChoices::addClassSections(this, m_class))
        m_class->setCurrentIndex(m_class->findText(current)); // none chosen at first
}

int frmClassAttendance::chosenClass() const
{
    // With no item chosen, currentData is invalid and toInt gives 0, the no-class value that
    // loadSheet, saveSheet and afterSave test.
    return m_class->currentData().toInt();
}

QStringList frmClassAttendance::shownTables() const
{
    return {QStringLiteral("studentmaster"), QStringLiteral("studentdetail"),
            QStringLiteral("studentleave"),  QStringLiteral("atnmast"),
            QStringLiteral("atndtl"),        QStringLiteral("holidays"),
            QStringLiteral("codelist")};
}

Result<MonthGrid::Sheet> frmClassAttendance::loadSheet(const MonthGrid::Sheet& shape,
                                                       const QDate& today)
{
    // With no class, the result is a blank month of the requested year and month with no students,
    // and the database is not touched.
    if (shape.classid == 0)
        return MonthGrid::blank(shape.year, shape.month, {});
    return ClassAttendance::load(shape.classid, shape.session, shape.year, shape.month, today);
}

Check frmClassAttendance::saveSheet(const MonthGrid::Sheet& sheet)
{
    if (sheet.classid == 0)
        return {};
    return ClassAttendance::save(sheet);
}

void frmClassAttendance::afterSave(const MonthGrid::Sheet& sheet)
{
    // The alert day comes from the saved sheet's today. When it yields no day, or no class is
    // chosen, nothing is offered.
    const auto day = AbsenceAlerts::day(sheet, sheet.today);
    if (sheet.classid == 0 || !day)
        return;
    const auto absent = AbsenceAlerts::absentees(sheet, *day);
    if (!absent) {
        showRefusal(this, absent.refusal());
        return;
    }
    // When nobody with a parent's phone was absent, no question is asked.
    if (absent->isEmpty())
        return;
    const QString title = QStringLiteral("Absence Alerts");
    if (Msg::box(QStringLiteral("%1 student(s) with a parent's phone were absent on %2.\n"
                                "Send their parents an absence alert by SMS?")
                     .arg(absent->size())
                     .arg(day->toString(QStringLiteral("dd/MM/yyyy"))),
                 title, Msg::Icon::Question, Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    // Alerts are queued only after a Yes, carrying the class text and the current time. The number
    // queued is then reported.
    const auto queued =
        AbsenceAlerts::queue(*absent, *day, m_class->currentText(), QDateTime::currentDateTime());
    if (!queued) {
        showRefusal(this, queued.refusal());
        return;
    }
    Msg::box(QStringLiteral("%1 absence alert(s) are in the outbox.").arg(*queued), title,
             Msg::Icon::Information);
}
