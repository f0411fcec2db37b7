/*
 * Fills the month, year and session boxes, builds date boxes and places captioned choices for the
 * attendance screens; each fill selects the current month, year or session after adding the items.
 */
#include "attendance/screens/AttendanceChoices.h"

#include "attendance/ClassAttendance.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

namespace AttendanceChoices
{

QString monthName(int month)
{
    static const char* const names[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "Auguest",
                                        "September", "October",  "November", "December"};
    // Months outside 1 to 12 give an empty string.
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

void fillMonths(QComboBox* combo)
{
    combo->clear();
    for (int m = 1; m <= 12; ++m)
        combo->addItem(monthName(m), m);
    // Items are added in month order, so month m sits at index m - 1.
    combo->setCurrentIndex(QDate::currentDate().month() - 1);
}

void fillYears(QComboBox* combo, int first)
{
    combo->clear();
    const int thisYear = QDate::currentDate().year();
    // The list runs from first through next year; when first is later than next year no item is
    // added and findData finds nothing to select.
    for (int y = first; y <= thisYear + 1; ++y)
        combo->addItem(QString::number(y), y);
    combo->setCurrentIndex(combo->findData(thisYear));
}

void fillSessions(QComboBox* combo)
{
    FillSessions(combo);
    FollowSessions(combo);
    // The current session is chosen only when the box holds its exact text; otherwise the
    // selection is left as it was.
    const int at = combo->findText(globals().CurrentSession);
    if (at >= 0)
        combo->setCurrentIndex(at);
}

QDateEdit* dateBox(QWidget* parent, const QString& name)
{
    auto* box = new QDateEdit(QDate::currentDate(), parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    box->setMinimumWidth(115);
    return box;
}

void addChoice(QGridLayout* row, int column, const QString& caption, QWidget* control)
{
    // The caption label takes the control's parent, so both belong to the same widget.
    row->addWidget(new QLabel(caption, control->parentWidget()), 0, column);
    row->addWidget(control, 1, column);
}

bool addClassSections(QWidget* screen, QComboBox* box)
{
    const auto classes = ClassAttendance::classSections();
    if (!classes) {
        showRefusal(screen, classes.refusal());
        return false;
    }
    for (const auto& c : *classes)
        box->addItem(c.text, c.classid);
    return true;
}

} // namespace AttendanceChoices
