#pragma once

#include "core/DataAccess.h"
#include "core/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

class QComboBox;

// Reads a screen makes to fill its lists. A failure shows "Error :" and its description;
// logic uses core/Db.h instead, which hands the failure back.

// Runs a select with bound values; a failing select shows its error and returns a closed,
// empty recordset.
Recordset GetRecords(const QString& sql, const QVariantList& binds = {});

// Runs a change with the markers of Db::exec, showing a failure; true when it ran.
bool ExecuteSql(const QString& sql, const QVariantList& values = {});

// The value as text with every apostrophe doubled; for text shown or compared, never for SQL
// built by hand (values are bound).
QString SqlQuote(const QVariant& value);

// Clear the combo box and add column 0 of every row (FillComboWithId: column 1 as item data).
void FillCombo(QComboBox* combo, const QString& sql, const QVariantList& binds = {});
void FillComboWithId(QComboBox* combo, const QString& sql, const QVariantList& binds = {});
// Class-sections as "class-section" with classid as item data, in class order.
void FillClassCombo(QComboBox* combo);
// The sessions of SessionList().
void FillSessions(QComboBox* combo);
// Fills the sessions again, keeping the one chosen, whenever the current session is changed.
void FollowSessions(QComboBox* combo);
