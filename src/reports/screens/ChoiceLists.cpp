/*
 * Refills a drop-down while keeping its entry shown; signals are blocked, so listeners see no
 * change of index during the refill.
 */
#include "reports/screens/ChoiceLists.h"

#include "core/screens/ScreenHelpers.h"
#include "reports/ClassReports.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

void FillWithAll(QComboBox* combo, const Result<QStringList>& names, QWidget* screen)
{
    const int shownAt = combo->currentIndex();
    const QString shown = combo->currentText();
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItem(ClassReports::All);
    if (names)
        combo->addItems(*names);
    else
        showRefusal(screen, names.refusal());
    // Nothing shown stays nothing shown. An entry that has gone, such as "IX" after its class was
    // deleted, falls back to "All" at 0.
    combo->setCurrentIndex(shownAt < 0 ? -1 : std::max(0, int(combo->findText(shown))));
}
