/*
 * Fills combo boxes from shared lists: class-sections with their id as item data, and sessions
 * from SessionList. FollowSessions keeps a session combo refilled whenever the generaladmn table
 * changes.
 */
#include "core/screens/ScreenData.h"

#include "core/DataEvents.h"
#include "core/ValueHelpers.h"
#include "core/screens/Messages.h"

#include <QComboBox>
#include <QSignalBlocker>

void FillClassCombo(QComboBox* combo)
{
    combo->clear();
    const auto sections = ClassSectionNames();
    if (!sections) {
        Msg::box(sections.refusal().message, sections.refusal().title, sections.refusal().icon);
        return;
    }
    for (const Db::Named& s : *sections)
        combo->addItem(s.text, s.id);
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
                         // Signals stay blocked during the refill, so handlers never see the combo
                         // briefly empty. If the chosen text is gone, findText gives -1 and no
                         // session is selected.
                         const QSignalBlocker quiet(combo);
                         FillSessions(combo);
                         combo->setCurrentIndex(combo->findText(chosen));
                     });
}
