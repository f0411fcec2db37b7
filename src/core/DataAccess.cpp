#include "core/DataAccess.h"

#include "core/DateText.h"
#include "core/Messages.h"

#include <QComboBox>
#include <QSqlError>
#include <QSqlQuery>

namespace
{

void showError(const QString& description)
{
    Msg::error(QStringLiteral("Error :") + description, QStringLiteral("Error"));
}

bool isEmptyValue(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QVariant textValue(const QVariant& v)
{
    // An empty box gives a null QString, which would bind as NULL; a text marker means ''.
    if (v.isNull() || v.toString().isEmpty())
        return QStringLiteral("");
    if (v.typeId() == QMetaType::QDate)
        return DateText::toStored(v.toDate());
    return v.toString();
}

std::optional<QVariant> dateValue(const QVariant& v, QString* error)
{
    if (isEmptyValue(v))
        return QVariant(QMetaType(QMetaType::QString));
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return QVariant(DateText::toStored(v.toDate()));
    const auto d = DateText::parseScreen(v.toString());
    if (!d) {
        *error = QStringLiteral("Invalid date: %1").arg(v.toString());
        return std::nullopt;
    }
    return QVariant(DateText::toStored(*d));
}

QVariant bareValue(const QVariant& v)
{
    if (isEmptyValue(v))
        return QVariant(QMetaType(QMetaType::Int));
    if (v.typeId() == QMetaType::QDate)
        return DateText::toStored(v.toDate());
    return v;
}

// Turns the marker text into a statement with plain ? placeholders and the values to bind.
bool bindMarkers(const QString& sql, const QVariantList& values, QString* outSql,
                 QVariantList* binds, QString* error)
{
    QString text;
    text.reserve(sql.size());
    int next = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c != u'?') {
            text += c;
            continue;
        }
        if (next >= values.size()) {
            *error = QStringLiteral("No value given for marker %1").arg(next + 1);
            return false;
        }
        const QVariant& v = values[next++];
        const QChar before = i > 0 ? sql[i - 1] : QChar();
        const QChar after = i + 1 < sql.size() ? sql[i + 1] : QChar();
        if (before == u'\'' && after == u'\'') {
            text.chop(1);
            text += u'?';
            ++i;
            *binds << textValue(v);
        } else if (before == u'#' && after == u'#') {
            const auto d = dateValue(v, error);
            if (!d)
                return false;
            text.chop(1);
            text += u'?';
            ++i;
            *binds << *d;
        } else {
            text += u'?';
            *binds << bareValue(v);
        }
    }
    *outSql = text;
    return true;
}

} // namespace

Recordset GetRecords(const QString& sql, const QVariantList& binds)
{
    Recordset rs = Recordset::open(sql, binds);
    if (!rs.isOpen())
        showError(rs.error());
    return rs;
}

QVariant GetValue(const QString& sql, const QVariantList& binds)
{
    const Recordset rs = GetRecords(sql, binds);
    return rs.isEmpty() ? QVariant() : rs.value(0);
}

bool ExecuteSqlSilently(const QString& sql, const QVariantList& values, QString* error)
{
    QString text;
    QVariantList binds;
    if (!bindMarkers(sql, values, &text, &binds, error))
        return false;
    QSqlQuery q(QSqlDatabase::database());
    if (!q.prepare(text)) {
        *error = q.lastError().text();
        return false;
    }
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

bool ExecuteSql(const QString& sql, const QVariantList& values)
{
    QString error;
    if (ExecuteSqlSilently(sql, values, &error))
        return true;
    showError(error);
    return false;
}

QString SqlQuote(const QVariant& value)
{
    QString text = value.toString();
    return text.replace(u'\'', QStringLiteral("''"));
}

void FillCombo(QComboBox* combo, const QString& sql, const QVariantList& binds)
{
    combo->clear();
    Recordset rs = GetRecords(sql, binds);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        combo->addItem(rs.value(0).toString());
}

void FillComboWithId(QComboBox* combo, const QString& sql, const QVariantList& binds)
{
    combo->clear();
    Recordset rs = GetRecords(sql, binds);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        combo->addItem(rs.value(0).toString(), rs.value(1).toInt());
}

void FillClassCombo(QComboBox* combo)
{
    FillComboWithId(combo, QStringLiteral("select class || '-' || ifnull(section,''), classid "
                                          "from classsection order by sortorder, section"));
}

int NextId(const QString& table, const QString& column)
{
    // Names come from the program's own code, never from input.
    return GetValue(QStringLiteral("select ifnull(max(%2),0)+1 from %1").arg(table, column))
        .toInt();
}

Transaction::Transaction(const QSqlDatabase& db) : m_db(db)
{
    static int counter = 0;
    m_name = QStringLiteral("save_%1").arg(++counter);
    QSqlQuery q(m_db);
    m_active = q.exec(QStringLiteral("savepoint ") + m_name);
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("rollback to ") + m_name);
    q.exec(QStringLiteral("release ") + m_name);
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("release ") + m_name)) {
        showError(q.lastError().text());
        return false;
    }
    m_active = false;
    return true;
}
