/*
 * Fills the calendar screens' combo boxes and check lists from Result reads, and reads their ticks
 * back. On a failed read each filler shows the refusal, returns false and leaves the widget
 * untouched. Each filler holds the widget's signals while it rebuilds, so callers refresh their
 * captions once afterwards.
 */
#include "calendar/screens/ListFill.h"

#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace ListFill
{

bool combo(QWidget* screen, QComboBox* box, const Result<QStringList>& entries)
{
    if (!entries) {
        showRefusal(screen, entries.refusal());
        return false;
    }
    const QString current = box->currentText();
    // Noted before clear(), so a box that had nothing chosen stays that way instead of taking the
    // first entry.
    const bool hadChoice = box->currentIndex() >= 0;
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(*entries);
    if (box->isEditable()) {
        box->setEditText(current);
    } else {
        // indexOf gives -1 for an entry that is no longer listed: with "B" chosen and a new list
        // that lacks it, nothing is chosen.
        box->setCurrentIndex(hadChoice ? entries->indexOf(current) : -1);
    }
    return true;
}

bool checkList(QWidget* screen, QListWidget* list, const Result<QStringList>& entries, bool ticked)
{
    if (!entries) {
        showRefusal(screen, entries.refusal());
        return false;
    }
    const QSignalBlocker quiet(list);
    list->clear();
    for (const QString& text : *entries) {
        auto* item = new QListWidgetItem(text, list);
        // The user can tick these items, and a tick raises itemChanged once the blocker has ended.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    return true;
}

QStringList ticked(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        // Only fully checked items count.
        if (list->item(i)->checkState() == Qt::Checked)
            texts << list->item(i)->text();
    }
    return texts;
}

QStringList all(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void tickAll(QListWidget* list, bool ticked)
{
    // Held so itemChanged does not fire for each item; the caller updates once afterwards.
    const QSignalBlocker quiet(list);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace ListFill
