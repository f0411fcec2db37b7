/*
 * A screen that lists houses beside one name box. Clicking a house loads it for renaming;
 * otherwise save adds a new house. m_renaming and m_oldName hold the rename target. startAdding
 * clears both, and each completed save or delete ends in it, so the next save adds. Storage and
 * checks go through Houses. The list is read from the table only in fillList; later changes patch
 * the items in place instead of reloading.
 */
#include "masters/FrmHouseMaster.h"

#include "core/DataAccess.h"
#include "core/ScreenHabits.h"
#include "core/ScreenHelpers.h"
#include "masters/Houses.h"
#include "masters/KeyActions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

FrmHouseMaster::FrmHouseMaster(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmHouseMaster"));
    setWindowTitle(QStringLiteral("House Master"));

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TxtReason"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LvwReason"));
    m_list->setHeaderLabels({QStringLiteral("House")});
    m_list->setRootIsDecorated(false);
    auto* del = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("House"), this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_list, 1, 0, 1, 2);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(del);
    commands->addWidget(saveButton);
    commands->addWidget(exit);
    grid->addLayout(commands, 2, 0, 1, 2);

    // A click, or activation by Enter or double-click, both pick the house for renaming.
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { houseClicked(item); });
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { houseClicked(item); });
    connect(saveButton, &QPushButton::clicked, this, &FrmHouseMaster::save);
    connect(del, &QPushButton::clicked, this, &FrmHouseMaster::deleteSelected);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // Enter in the name box saves. Delete in the list removes the current house.
    OnEnterKey(m_name, [this] { save(); });
    OnDeleteKey(m_list, [this] { deleteSelected(); });
    ScreenHabits::install(this, ScreenHabits::UpperCase);

    PaintForm(this);
    fillList();
    resize(340, 400);
}

// Rebuilds the list from the table and drops any pending rename.
void FrmHouseMaster::fillList()
{
    m_list->clear();
    Recordset rs = GetRecords(QStringLiteral("select house from house"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        new QTreeWidgetItem(m_list, {rs.text("house")});
    startAdding();
}

void FrmHouseMaster::startAdding()
{
    m_renaming = nullptr;
    m_oldName.reset();
}

// Keeps the clicked item and its old name, so the next save renames it instead of adding.
void FrmHouseMaster::houseClicked(QTreeWidgetItem* item)
{
    m_name->setText(item->text(0));
    m_renaming = item;
    m_oldName = item->text(0);
    m_name->setFocus();
}

// m_oldName tells Houses::save whether this is a rename, and of which stored name.
void FrmHouseMaster::save()
{
    const Houses::SaveResult result = Houses::save(m_name->text(), m_oldName);
    if (result.outcome == Houses::Outcome::Failed || m_name->text().trimmed().isEmpty()) {
        m_name->setFocus(); // nothing was stored: the name stays as typed
        return;
    }
    // Only a Saved outcome changes the list: the renamed item takes the stored trimmed name, or a
    // new item is appended. Other non-failed outcomes still clear the box and return to adding.
    if (result.outcome == Houses::Outcome::Saved) {
        if (m_renaming)
            m_renaming->setText(0, result.name);
        else
            new QTreeWidgetItem(m_list, {result.name});
    }
    startAdding();
    m_name->clear();
}

// The current item must also be selected, so a current but deselected row is not deleted. The item
// leaves the list only after Houses::remove succeeds.
void FrmHouseMaster::deleteSelected()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!Houses::remove(item->text(0)))
        return;
    delete item;
    m_list->setFocus();
    m_name->clear();
    startAdding();
}
