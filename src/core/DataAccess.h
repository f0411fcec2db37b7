#pragma once

#include "core/Recordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QComboBox;

// The reads and changes every screen makes, all on the program's one connection.

// Runs a select with bound values. A failing select shows "Error :" and its description and
// returns a closed, empty recordset, so a screen keeps running.
Recordset GetRecords(const QString& sql, const QVariantList& binds = {});

// First column of the first row, or a null value when there is none.
QVariant GetValue(const QString& sql, const QVariantList& binds = {});

// Runs a change. Markers stand for the values in order: '?' a text (empty value binds ''),
// #?# a date typed as dd/mm/yyyy (empty binds NULL), a bare ? a number (empty binds NULL).
// Values are always bound, never pasted into the text. A failure shows "Error :" with the
// description under the title "Error"; the result tells the caller whether it ran.
bool ExecuteSql(const QString& sql, const QVariantList& values = {});

// As ExecuteSql, without showing the message; the description goes to *error.
bool ExecuteSqlSilently(const QString& sql, const QVariantList& values, QString* error);

// The value as text with every apostrophe doubled; for text shown or compared, never for SQL
// built by hand (values are bound).
QString SqlQuote(const QVariant& value);

// Clear the combo box and add column 0 of every row (FillComboWithId: column 1 as item data).
void FillCombo(QComboBox* combo, const QString& sql, const QVariantList& binds = {});
void FillComboWithId(QComboBox* combo, const QString& sql, const QVariantList& binds = {});
// Class-sections as "class-section" with classid as item data, in class order.
void FillClassCombo(QComboBox* combo);

// New identifier: the largest value of the column plus one, 1 for an empty table.
int NextId(const QString& table, const QString& column);

// All or nothing: statements run while one is alive are kept only if commit() is called.
// Nests (a save may call another routine that opens its own).
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase& db = QSqlDatabase::database());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool commit();
    bool isActive() const { return m_active; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
};
