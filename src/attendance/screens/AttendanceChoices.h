#pragma once

#include <QDate>
#include <QString>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QWidget;

// The lists and date boxes the attendance and calendar screens share.
namespace AttendanceChoices
{

// "January" .. "December" as the screens spell them, item data 1 to 12; set to this month.
void fillMonths(QComboBox* combo);
// Years from the first to next year, set to this year.
void fillYears(QComboBox* combo, int first = 1990);
// Sessions as FillSessions gives them, set to the current session, following its changes.
void fillSessions(QComboBox* combo);
// A date box typed and shown as dd/MM/yyyy with a calendar, set to today.
QDateEdit* dateBox(QWidget* parent, const QString& name);
QString monthName(int month);
// A choice in a row of them: its caption in row 0 over the control in row 1 of `column`.
void addChoice(QGridLayout* row, int column, const QString& caption, QWidget* control);
// Adds the class-sections (their text, classid as data) to the box; a failed read is shown on
// the screen, adds none and returns false.
bool addClassSections(QWidget* screen, QComboBox* box);

} // namespace AttendanceChoices
