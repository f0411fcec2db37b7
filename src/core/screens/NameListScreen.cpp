/*
 * Builds a generic screen for a table of one name per row, handing all data work to the Logic
 * functions given at construction. The list is filled from Logic::list at start and again whenever
 * DataEvents reports a change to Logic::table. Clicking a row switches to Editing and keeps its
 * name in m_oldName, so Save renames that row. After a successful save or delete the screen goes
 * back to Adding with an empty name box. Refusals from the logic are shown through showRefusal and
 * leave the typed text in place.
 */
#include "core/screens/NameListScreen.h"

#include "core/DataEvents.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/KeyActions.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

NameListScreen::NameListScreen(const Words& words, Logic logic, QWidget* parent)
    : QWidget(parent), m_logic(std::move(logic))
{
    setObjectName(words.objectName);
    setWindowTitle(words.title);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TxtReason"));
    // A maxLength of zero or below leaves QLineEdit's own limit in place.
    if (words.maxLength > 0)
        m_name->setMaxLength(words.maxLength);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LvwReason"));
    m_list->setHeaderLabels({words.header});
    m_list->setRootIsDecorated(false);
    auto* del = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(words.caption, this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_list, 1, 0, 1, 2);
    grid->addLayout(ButtonRow({del, saveButton, exit}), 2, 0, 1, 2);

    connect(m_list, &QTreeWidget::itemClicked, this, &NameListScreen::rowClicked);
    // itemActivated also catches keyboard activation, so a row can be picked for renaming without
    // the mouse.
    connect(m_list, &QTreeWidget::itemActivated, this, &NameListScreen::rowClicked);
    connect(saveButton, &QPushButton::clicked, this, &NameListScreen::save);
    connect(del, &QPushButton::clicked, this, &NameListScreen::deleteSelected);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &NameListScreen::dataChanged);
    OnEnterKey(m_name, [this] { save(); });
    OnDeleteKey(m_list, [this] { deleteSelected(); });
    ScreenHabits::install(this, ScreenHabits::UpperCase);

    PaintForm(this);
    // If the read fails, the refusal is shown and the list stays as it was, which is empty at
    // construction.
    fillList();
    resize(words.size);
}

void NameListScreen::fillList()
{
    const auto names = m_logic.list();
    if (!names) {
        showRefusal(this, names.refusal());
        return;
    }
    m_list->clear();
    for (const QString& name : *names)
        new QTreeWidgetItem(m_list, {name});
}

// Rows stored here or on another screen: the list follows, the name being typed stays.
void NameListScreen::dataChanged(const QStringList& tables)
{
    if (!tables.contains(m_logic.table))
        return;
    fillList();
    // MatchFixedString compares without regard to case, so a row whose stored name changed only in
    // case still counts as present.
    if (m_oldName && m_list->findItems(*m_oldName, Qt::MatchFixedString).isEmpty())
        startAdding(); // the row being renamed is gone: what is typed becomes a new one
}

void NameListScreen::startAdding()
{
    m_mode = EditMode::Adding;
    m_oldName.reset();
}

void NameListScreen::rowClicked(QTreeWidgetItem* item)
{
    m_name->setText(item->text(0));
    m_mode = EditMode::Editing;
    m_oldName = item->text(0);
    m_name->setFocus();
}

void NameListScreen::save()
{
    // Only Editing passes the old name, which makes the logic rename; Adding passes nullopt, so
    // the logic adds.
    const auto saved =
        m_logic.save(m_name->text(), m_mode == EditMode::Editing ? m_oldName : std::nullopt);
    if (!saved) {
        showRefusal(this, saved.refusal()); // nothing was stored: the name stays as typed
        return;
    }
    startAdding();
    m_name->clear();
    m_name->setFocus();
}

void NameListScreen::deleteSelected()
{
    QTreeWidgetItem* item = m_list->currentItem();
    // currentItem can stay set after the selection is cleared, so both are checked before anything
    // is asked.
    if (!item || !item->isSelected())
        return;
    const QString name = item->text(0);
    // The lambda holds name by reference; askAndDelete runs it before returning, while name still
    // exists.
    if (!askAndDelete(this, QStringLiteral("Do you want to delete '%1'?").arg(name),
                      QStringLiteral("Delete confirmation"), [&] { return m_logic.remove(name); }))
        return;
    m_list->setFocus();
    m_name->clear();
    startAdding();
}
