#pragma once

#include "core/Result.h"
#include "exams/ExamTests.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QWidget;

// Drop-down lists of the examination screens, filled from the logic's choices.
namespace ExamChoices
{

QComboBox* combo(QWidget* parent, const QString& name);

// Fills the sessions and shows the one in use, sending no change signal.
void sessions(QComboBox* box);

// Whether the subjects of the class chosen can be listed: without a class the subject list is
// emptied, without a term the user is told to enter one.
bool subjectsWanted(const QComboBox* cls, const QComboBox* term, QComboBox* subjects);

// Refills the list, keeping the choice when it is still there; a failed read is shown and
// leaves the list as it was. Filling sends no change signals.
void fill(QWidget* screen, QComboBox* box, const Result<QList<ExamTests::Choice>>& choices);
void fill(QWidget* screen, QComboBox* box, const Result<QStringList>& texts);

// The tables the report-card sheets are computed from.
extern const QStringList SheetTables;

// Runs reload, for as long as the screen is open, whenever one of the tables changed elsewhere.
void followChanges(QWidget* screen, const QStringList& tables, std::function<void()> reload);

} // namespace ExamChoices
