#pragma once

#include "core/Result.h"

#include <QStringList>

class QComboBox;
class QListWidget;
class QWidget;

// Filling the syllabus and feedback screens' lists from the logic's reads.
namespace ListFill
{

// Puts the entries in the combo box, keeping the text chosen or typed when it is still there
// (an editable box keeps whatever was typed). A failed read shows its refusal and leaves the
// box as it was; the result says whether it was filled.
bool combo(QWidget* screen, QComboBox* box, const Result<QStringList>& entries);

// Puts the entries in the list as check items, all ticked or none.
bool checkList(QWidget* screen, QListWidget* list, const Result<QStringList>& entries, bool ticked);

// The ticked entries in list order, and whether every entry is ticked.
QStringList ticked(const QListWidget* list);
QStringList all(const QListWidget* list);
void tickAll(QListWidget* list, bool ticked);

} // namespace ListFill
