#include "core/screens/ScreenData.h"

#include "core/DataEvents.h"
#include "core/Db.h"
#include "core/ValueHelpers.h"
#include "core/screens/Messages.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace
{

void showError(const QString& description)
{
    Msg::error(QStringLiteral("Error :") + description, QStringLiteral("Error"));
}

} // namespace

Recordset GetRecords(const QString& sql, const QVariantList& binds)
{
    Recordset rs = Recordset::open(sql, binds);
    if (!rs.isOpen())
        showError(rs.error());
    return rs;
}

bool ExecuteSql(const QString& sql, const QVariantList& values)
{
    const Check failed = Db::exec(sql, values);
    if (failed)
        Msg::box(failed->message, failed->title, failed->icon);
    return !failed;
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
    FillComboWithId(combo, QStringLiteral("select class || '-' || coalesce(section,''), classid "
                                          "from classsection order by sortorder, section"));
}

void FillSessions(QComboBox* combo)
{
    combo->clear();
    combo->addItems(SessionList());
}

void FollowSessions(QComboBox* combo)
{
    QObject::connect(&DataEvents::instance(), &DataEvents::changed, combo,
                     [combo](const QStringList& tables) {
                         if (!tables.contains(QStringLiteral("generaladmn")))
                             return;
                         const QString chosen = combo->currentText();
                         const QSignalBlocker quiet(combo);
                         FillSessions(combo);
                         combo->setCurrentIndex(combo->findText(chosen));
                     });
}
