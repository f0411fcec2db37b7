/*
 * Gives grid date cells a dd/MM/yyyy date box with a calendar popup, reading and writing the cell
 * as screen date text.
 */
#include "calendar/screens/DateDelegate.h"

#include "core/DateText.h"

#include <QDateEdit>

QWidget* DateDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex&) const
{
    auto* box = new QDateEdit(parent);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    return box;
}

void DateDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const auto date = DateText::parseScreen(index.data().toString());
    // A cell whose text does not parse, such as an empty one, opens on today.
    static_cast<QDateEdit*>(editor)->setDate(date.value_or(QDate::currentDate()));
}

void DateDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const
{
    // The cell keeps text in DateText's screen form, not a date value.
    model->setData(index, DateText::toScreen(static_cast<QDateEdit*>(editor)->date()));
}
