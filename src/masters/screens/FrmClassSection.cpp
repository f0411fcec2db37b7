/*
 * Assigns sections A to G to classes. The user ticks classes in the left list and sections in the
 * middle one, and Save passes every ticked pair of lists to ClassSections::create. The right list
 * shows the class-sections stored and is refilled whenever DataEvents reports a change to the
 * classsection table. Delete removes the class-sections selected there one by one. Neither Save
 * nor Delete refills the right list itself.
 */
#include "masters/screens/FrmClassSection.h"

#include "core/DataEvents.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/ClassSections.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace
{

// Only top-level items whose first column is ticked count. Partly checked items do not.
QList<QTreeWidgetItem*> checkedItems(QTreeWidget* list)
{
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            items << list->topLevelItem(i);
    }
    return items;
}

} // namespace

FrmClassSection::FrmClassSection(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmClassSection"));
    setWindowTitle(QStringLiteral("Class Section"));

    m_classes = makeList(QStringLiteral("LvwClass"), QStringLiteral("Class"));
    // The hidden second column holds each class's sort order as text, which assign reads back with
    // toInt.
    m_classes->setColumnCount(2);
    m_classes->setColumnHidden(1, true);
    m_sections = makeList(QStringLiteral("LvwSec"), QStringLiteral("Section"));
    m_classSections = makeList(QStringLiteral("LvwCS"), QStringLiteral("Class - Section"));
    // Several class-sections can be selected for one Delete.
    m_classSections->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* allClass = NamedButton(this, QStringLiteral("cmdAllClass"), QStringLiteral("Check All"));
    auto* clearClass = NamedButton(this, QStringLiteral("cmdClearClass"), QStringLiteral("Clear"));
    auto* allSec = NamedButton(this, QStringLiteral("cmdAllSec"), QStringLiteral("Check All"));
    auto* clearSec = NamedButton(this, QStringLiteral("cmdClearSec"), QStringLiteral("Clear"));
    auto* save = NamedButton(this, QStringLiteral("cmdAssign"), QStringLiteral("&Save"));
    auto* del = NamedButton(this, QStringLiteral("cmdDel"), QStringLiteral("&Delete"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    // Each list spans the two grid columns above its own Check All and Clear buttons.
    grid->addWidget(m_classes, 0, 0, 1, 2);
    grid->addWidget(m_sections, 0, 2, 1, 2);
    grid->addWidget(m_classSections, 0, 4, 1, 2);
    grid->addWidget(allClass, 1, 0);
    grid->addWidget(clearClass, 1, 1);
    grid->addWidget(allSec, 1, 2);
    grid->addWidget(clearSec, 1, 3);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(save);
    commands->addWidget(del);
    commands->addWidget(exit);
    grid->addLayout(commands, 2, 0, 1, 6);

    connect(allClass, &QPushButton::clicked, this, [this] { setAllChecked(m_classes, true); });
    connect(clearClass, &QPushButton::clicked, this, [this] { setAllChecked(m_classes, false); });
    connect(allSec, &QPushButton::clicked, this, [this] { setAllChecked(m_sections, true); });
    connect(clearSec, &QPushButton::clicked, this, [this] { setAllChecked(m_sections, false); });
    connect(save, &QPushButton::clicked, this, &FrmClassSection::assign);
    connect(del, &QPushButton::clicked, this, &FrmClassSection::deleteSelected);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });

    FillSec();
    PaintForm(this);
    // When the classes cannot be read the refusal is shown and the list stays empty, but the
    // stored class-sections are still shown.
    if (const auto classes = ClassSections::classes(); !classes)
        showRefusal(this, classes.refusal());
    else
        for (const ClassSections::ClassEntry& entry : *classes) {
            auto* item =
                new QTreeWidgetItem(m_classes, {entry.name, QString::number(entry.sortOrder)});
            item->setCheckState(0, Qt::Unchecked);
        }
    FillClass();
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& tables) {
        if (tables.contains(QStringLiteral("classsection")))
            FillClass();
    });
    resize(620, 460);
}

QTreeWidget* FrmClassSection::makeList(const QString& name, const QString& header)
{
    auto* list = new QTreeWidget(this);
    list->setObjectName(name);
    list->setHeaderLabels({header});
    list->setRootIsDecorated(false);
    list->header()->setStretchLastSection(true);
    return list;
}

void FrmClassSection::FillSec()
{
    // Appends seven unticked items each time it is called. The constructor calls it once.
    for (const char* letter : {"A", "B", "C", "D", "E", "F", "G"}) {
        auto* item = new QTreeWidgetItem(m_sections, {QString::fromLatin1(letter)});
        item->setCheckState(0, Qt::Unchecked);
    }
}

void FrmClassSection::FillClass()
{
    const auto shown = ClassSections::list();
    // Returns before clearing, so a failed read leaves the rows already shown.
    if (!shown) {
        showRefusal(this, shown.refusal());
        return;
    }
    m_classSections->clear();
    for (const QString& text : *shown)
        new QTreeWidgetItem(m_classSections, {text});
}

bool FrmClassSection::FindClassSec(const QString& text) const
{
    // Matches the whole text exactly, including case.
    for (int i = 0; i < m_classSections->topLevelItemCount(); ++i) {
        if (m_classSections->topLevelItem(i)->text(0) == text)
            return true;
    }
    return false;
}

void FrmClassSection::setAllChecked(QTreeWidget* list, bool checked)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void FrmClassSection::assign()
{
    QList<ClassSections::ClassEntry> classes;
    // Each class is taken with the sort order kept in its hidden column. An unticked list gives an
    // empty list to create.
    for (const QTreeWidgetItem* item : checkedItems(m_classes))
        classes.append({item->text(0), item->text(1).toInt()});
    QStringList sections;
    for (const QTreeWidgetItem* item : checkedItems(m_sections))
        sections << item->text(0);
    const auto created = ClassSections::create(classes, sections);
    if (!created)
        showRefusal(this, created.refusal()); // the ticks stay to try again
}

void FrmClassSection::deleteSelected()
{
    // Texts, not items, are kept, so a refill during the removals (FillClass clears the list)
    // leaves no pointer to a deleted item.
    QStringList chosen; // from the bottom, as the list is walked
    for (int i = m_classSections->topLevelItemCount() - 1; i >= 0; --i) {
        if (m_classSections->topLevelItem(i)->isSelected())
            chosen << m_classSections->topLevelItem(i)->text(0);
    }
    for (const QString& text : std::as_const(chosen)) {
        // Each success shows its own box, so deleting three class-sections shows three.
        if (passed(this, ClassSections::remove(text)))
            Msg::box(QStringLiteral("Class Deleted"), QStringLiteral("Confirmed"));
    }
}
