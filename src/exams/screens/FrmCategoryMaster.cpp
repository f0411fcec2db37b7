#include "exams/screens/FrmCategoryMaster.h"

#include "core/DataEvents.h"
#include "core/screens/KeyActions.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "exams/Categories.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

FrmCategoryMaster::FrmCategoryMaster(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCategoryMaster"));
    setWindowTitle(QStringLiteral("Category Master"));

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TxtReason"));
    m_name->setMaxLength(50);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LvwReason"));
    m_list->setHeaderLabels({QStringLiteral("Categories")});
    m_list->setRootIsDecorated(false);
    auto* del = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Category"), this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_list, 1, 0, 1, 2);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(del);
    commands->addWidget(saveButton);
    commands->addWidget(exit);
    grid->addLayout(commands, 2, 0, 1, 2);

    connect(m_list, &QTreeWidget::itemClicked, this, &FrmCategoryMaster::categoryClicked);
    connect(m_list, &QTreeWidget::itemActivated, this, &FrmCategoryMaster::categoryClicked);
    connect(saveButton, &QPushButton::clicked, this, &FrmCategoryMaster::save);
    connect(del, &QPushButton::clicked, this, &FrmCategoryMaster::deleteSelected);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("category")))
            fillList();
    });
    OnEnterKey(m_name, [this] { save(); });
    OnDeleteKey(m_list, [this] { deleteSelected(); });
    ScreenHabits::install(this, ScreenHabits::UpperCase);

    PaintForm(this);
    fillList();
    resize(340, 400);
}

void FrmCategoryMaster::fillList()
{
    const auto names = Categories::list();
    if (!names) {
        showRefusal(this, names.refusal());
        return;
    }
    m_list->clear();
    for (const QString& name : *names)
        new QTreeWidgetItem(m_list, {name});
}

void FrmCategoryMaster::startAdding()
{
    m_mode = EditMode::Adding;
    m_oldName.clear();
}

void FrmCategoryMaster::categoryClicked(QTreeWidgetItem* item)
{
    m_name->setText(item->text(0));
    m_mode = EditMode::Editing;
    m_oldName = item->text(0);
    m_name->setFocus();
}

void FrmCategoryMaster::save()
{
    const auto saved = Categories::save(
        m_name->text(), m_mode == EditMode::Editing ? std::optional(m_oldName) : std::nullopt);
    if (!saved) {
        showRefusal(this, saved.refusal()); // what was typed stays
        return;
    }
    fillList();
    startAdding();
    m_name->clear();
    m_name->setFocus();
}

void FrmCategoryMaster::deleteSelected()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString name = item->text(0);
    if (!askAndDelete(this, QStringLiteral("Do you want to delete '%1'?").arg(name),
                      QStringLiteral("Delete confirmation"),
                      [&] { return Categories::remove(name); }))
        return;
    fillList();
    m_list->setFocus();
    m_name->clear();
    startAdding();
}
