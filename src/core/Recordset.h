#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

// A client-side recordset: all rows of a select read at once, with a cursor to move over them,
// Find and Filter on simple criteria, and AddNew/Update writing a new row to the table read.
class Recordset
{
public:
    Recordset() = default;

    // Runs the select with its bound values; on failure the recordset is closed and error() says
    // why.
    static Recordset open(const QString& sql, const QVariantList& binds = {},
                          const QSqlDatabase& db = QSqlDatabase::database());

    bool isOpen() const { return m_open; }
    const QString& error() const { return m_error; }

    int recordCount() const { return int(m_visible.size()); }
    bool isEmpty() const { return m_visible.isEmpty(); }
    bool eof() const { return m_pos >= recordCount(); }
    bool bof() const { return m_pos < 0 || recordCount() == 0; }

    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = recordCount() - 1; }
    void moveNext();
    void movePrevious();
    // 1-based position of the current row; 0 when on no row.
    int absolutePosition() const { return eof() || bof() ? 0 : m_pos + 1; }
    void setAbsolutePosition(int position);

    // A bookmark survives requery as long as the row is still there (matched by position).
    int bookmark() const { return m_pos; }
    void setBookmark(int bookmark) { m_pos = bookmark; }
    bool requery();

    // Criterion "column op value [and column op value ...]", op one of = <> < > <= >=, value a
    // quoted text ('' for an apostrophe) or a number; text compares ignoring letter case.
    // find searches forward from the current row and stands at eof when nothing matches.
    bool find(const QString& criterion);
    // Shows only the matching rows (cursor on the first); an empty criterion clears the filter.
    bool setFilter(const QString& criterion);

    int fieldCount() const { return int(m_names.size()); }
    QString fieldName(int index) const { return m_names.value(index); }
    int fieldIndex(const QString& name) const; // -1 when unknown; ignores letter case
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    QString text(const QString& name) const { return value(name).toString(); }
    bool isNull(const QString& name) const { return value(name).isNull(); }

    // Adding a row: addNew, setValue for each field, update writes it to the table of the select.
    void addNew();
    void setValue(const QString& name, const QVariant& value);
    bool update();

private:
    struct Condition {
        int field = -1;
        QString op;
        QVariant value;
    };
    bool load();
    std::optional<QList<Condition>> parseCriterion(const QString& criterion);
    bool matches(int row, const QList<Condition>& conditions) const;
    int rowAt(int pos) const { return m_visible.value(pos, -1); }

    QSqlDatabase m_db;
    QString m_sql;
    QVariantList m_binds;
    QString m_table;
    QStringList m_names;
    QHash<QString, int> m_index; // lower-case name to position
    QList<QVariantList> m_rows;
    QList<int> m_visible;
    int m_pos = 0;
    bool m_open = false;
    QString m_error;
    std::optional<QVariantList> m_pending;
};
