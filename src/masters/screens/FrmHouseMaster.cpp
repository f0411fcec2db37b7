#include "masters/screens/FrmHouseMaster.h"

#include "core/DataEvents.h"
#include "core/screens/KeyActions.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/Houses.h"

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

    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { houseClicked(item); });
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { houseClicked(item); });
    connect(saveButton, &QPushButton::clicked, this, &FrmHouseMaster::save);
    connect(del, &QPushButton::clicked, this, &FrmHouseMaster::deleteSelected);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmHouseMaster::dataChanged);
    OnEnterKey(m_name, [this] { save(); });
    OnDeleteKey(m_list, [this] { deleteSelected(); });
    ScreenHabits::install(this, ScreenHabits::UpperCase);

    PaintForm(this);
    fillList();
    resize(340, 400);
}

void FrmHouseMaster::fillList()
{
    const auto houses = Houses::list();
    if (!houses) {
        showRefusal(this, houses.refusal());
        return;
    }
    m_list->clear();
    for (const QString& house : *houses)
        new QTreeWidgetItem(m_list, {house});
}

// Another screen (or this one) stored houses: the list follows, the name being typed stays.
void FrmHouseMaster::dataChanged(const QStringList& tables)
{
    if (!tables.contains(QStringLiteral("house")))
        return;
    fillList();
    if (m_oldName && m_list->findItems(*m_oldName, Qt::MatchFixedString).isEmpty())
        startAdding(); // the house being renamed is gone: what is typed becomes a new one
}

void FrmHouseMaster::startAdding()
{
    m_mode = EditMode::Adding;
    m_oldName.reset();
}

void FrmHouseMaster::houseClicked(QTreeWidgetItem* item)
{
    m_name->setText(item->text(0));
    m_mode = EditMode::Editing;
    m_oldName = item->text(0);
    m_name->setFocus();
}

void FrmHouseMaster::save()
{
    const auto saved =
        Houses::save(m_name->text(), m_mode == EditMode::Editing ? m_oldName : std::nullopt);
    if (!saved) {
        showRefusal(this, saved.refusal()); // nothing was stored: the name stays as typed
        return;
    }
    startAdding();
    m_name->clear();
}

void FrmHouseMaster::deleteSelected()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString house = item->text(0);
    if (!askAndDelete(this, QStringLiteral("Do you want to delete '%1'?").arg(house),
                      QStringLiteral("Delete confirmation"), [&] { return Houses::remove(house); }))
        return;
    m_list->setFocus();
    m_name->clear();
    startAdding();
}
