#include "attendance/screens/FrmLeaveReason.h"

#include "attendance/LeaveReasons.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/KeyActions.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

FrmLeaveReason::FrmLeaveReason(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmLeaveReason"));
    setWindowTitle(QStringLiteral("Leave Reasons"));
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(QStringLiteral("TxtReason"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LvwReason"));
    m_list->setHeaderLabels({QStringLiteral("Leave Reason")});
    m_list->setRootIsDecorated(false);
    auto* del = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Reason"), this), 0, 0);
    grid->addWidget(m_reason, 0, 1);
    grid->addWidget(m_list, 1, 0, 1, 2);
    grid->addLayout(ButtonRow({del, saveButton, exit}), 2, 0, 1, 2);

    const auto picked = [this](QTreeWidgetItem* item) {
        m_reason->setText(item->text(0));
        m_changing = item;
        m_reason->setFocus();
    };
    connect(m_list, &QTreeWidget::itemClicked, this, picked);
    connect(m_list, &QTreeWidget::itemActivated, this, picked);
    connect(saveButton, &QPushButton::clicked, this, &FrmLeaveReason::save);
    connect(del, &QPushButton::clicked, this, &FrmLeaveReason::deleteSelected);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    OnEnterKey(m_reason, [this] { save(); });
    OnDeleteKey(m_list, [this] { deleteSelected(); });
    ScreenHabits::install(this, ScreenHabits::UpperCase);
    PaintForm(this);
    fillList();
    resize(360, 420);
}

void FrmLeaveReason::fillList()
{
    m_list->clear();
    m_changing = nullptr;
    const auto reasons = LeaveReasons::all();
    if (!reasons) {
        showRefusal(this, reasons.refusal());
        return;
    }
    for (const QString& r : *reasons)
        new QTreeWidgetItem(m_list, {r});
}

void FrmLeaveReason::save()
{
    const auto stored = m_changing ? LeaveReasons::rename(m_changing->text(0), m_reason->text())
                                   : LeaveReasons::add(m_reason->text());
    if (!stored) {
        showRefusal(this, stored.refusal()); // the text stays as typed
        return;
    }
    if (m_changing)
        m_changing->setText(0, *stored);
    else
        new QTreeWidgetItem(m_list, {*stored});
    m_changing = nullptr;
    m_reason->clear();
}

void FrmLeaveReason::deleteSelected()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!askAndDelete(this, QStringLiteral("Do you want to delete '%1'?").arg(item->text(0)),
                      QStringLiteral("Delete confirmation"),
                      [&] { return LeaveReasons::remove(item->text(0)); }))
        return;
    delete item;
    m_list->setFocus();
    m_reason->clear();
    m_changing = nullptr;
}
