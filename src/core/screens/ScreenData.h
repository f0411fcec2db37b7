#pragma once

#include "core/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

class QComboBox;

// Reads a screen makes to fill its lists. A failure shows "Error :" and its description;
// logic uses core/Db.h instead, which hands the failure back.

// Class-sections as "class-section" with classid as item data, in class order; a failed read
// is shown and leaves the list empty.
void FillClassCombo(QComboBox* combo);
// The sessions of SessionList().
void FillSessions(QComboBox* combo);
// Fills the sessions again, keeping the one chosen, whenever the current session is changed.
void FollowSessions(QComboBox* combo);
