/*
 * Builds a screen with two multi-select lists, class-sections and subjects, beside a grid of
 * stored class-subject assignments. Assign pairs every selected class with every selected subject,
 * drops pairs the grid already shows, and hands the rest to ClassSubjects::assign in one call.
 * Remove walks the selected grid rows from the top and asks before removing any pair that has
 * periods allocated. Nothing here refills the grid after assign or remove; the lists are refilled
 * by dataChanged, according to the table names DataEvents reports. The chosen sort column and
 * order are kept in members, so a refill comes back sorted the same way.
 */
#include "masters/screens/FrmClassSubject.h"

#include "core/DataEvents.h"
#include "core/screens/KeyActions.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/ClassSections.h"
#include "masters/ClassSubjects.h"
#include "masters/Subjects.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace
{

// The column order is relied on elsewhere. AlreadyExists and removeSelected read the class from
// column 0 and the subject from column 1. sortBy puts its marker only on columns 0 to 2.
const QStringList Headings{QStringLiteral("Class"), QStringLiteral("Subject"),
                           QStringLiteral("Periods"), QStringLiteral("Level"),
                           QStringLiteral("Subject UniqueID")};

} // namespace

FrmClassSubject::FrmClassSubject(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmClassSubject"));
    setWindowTitle(QStringLiteral("Class Subject"));

    m_classes = new QListWidget(this);
    m_classes->setObjectName(QStringLiteral("LstClass"));
    // MultiSelection toggles an item on each click without Ctrl, so several classes can be picked
    // at once for the cross product in assign.
    m_classes->setSelectionMode(QAbstractItemView::MultiSelection);
    m_subjects = new QListWidget(this);
    m_subjects->setObjectName(QStringLiteral("LstSubject"));
    m_subjects->setSelectionMode(QAbstractItemView::MultiSelection);
    // Subjects are sorted by their shown text, not by the order Subjects::all returned them.
    m_subjects->setSortingEnabled(true);
    m_assigned = new QTreeWidget(this);
    m_assigned->setObjectName(QStringLiteral("LvwClassSubject"));
    m_assigned->setRootIsDecorated(false);
    // ExtendedSelection lets several rows be removed in one go, by the button or by the Delete
    // key.
    m_assigned->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_assigned->setHeaderLabels(Headings);
    m_assigned->header()->setSectionsClickable(true);
    // Every column as wide as its longest text or heading; a scroll bar when they do not fit.
    m_assigned->header()->setStretchLastSection(false);
    m_assigned->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_assigned->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* assignButton = NamedButton(this, QStringLiteral("cmdAssign"), QStringLiteral("&Assign "));
    auto* removeButton = NamedButton(this, QStringLiteral("CmbRemove"), QStringLiteral("&Remove"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Classes"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Subjects"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Subjects Assigned to Classes"), this), 0, 2);
    grid->addWidget(m_classes, 1, 0);
    grid->addWidget(m_subjects, 1, 1);
    grid->addWidget(m_assigned, 1, 2);
    // Class-sections are short; the assigned grid gets the room to show all its columns.
    m_classes->setMaximumWidth(m_classes->fontMetrics().horizontalAdvance(u'W') * 9);
    // Spare width goes one part to the subjects and two parts to the grid; the class list gets
    // none beyond its capped width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 2);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(assignButton);
    commands->addWidget(removeButton);
    commands->addWidget(exit);
    grid->addLayout(commands, 2, 0, 1, 3);

    connect(assignButton, &QPushButton::clicked, this, &FrmClassSubject::assign);
    connect(removeButton, &QPushButton::clicked, this, &FrmClassSubject::removeSelected);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(m_assigned->header(), &QHeaderView::sectionClicked, this, &FrmClassSubject::sortBy);
    // The Delete key on the grid does the same as the Remove button.
    OnDeleteKey(m_assigned, [this] { removeSelected(); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmClassSubject::dataChanged);

    PaintForm(this);
    fillClasses();
    fillSubjects();
    FillClassSubject();
    resize(1200, 500);
}

void FrmClassSubject::fillClasses()
{
    // The list is cleared before loading, so a refused load leaves it empty rather than stale.
    m_classes->clear();
    const auto classes = ClassSections::list();
    if (classes)
        m_classes->addItems(*classes);
    else
        showRefusal(this, classes.refusal());
}

void FrmClassSubject::fillSubjects()
{
    m_subjects->clear();
    const auto subjects = Subjects::all();
    if (!subjects) {
        showRefusal(this, subjects.refusal());
        return;
    }
    for (const Subjects::Subject& subject : *subjects) {
        // The text is built with Subjects::text, the same function that fills the grid's subject
        // column, so AlreadyExists can compare the two texts directly.
        auto* item = new QListWidgetItem(Subjects::text(subject.group, subject.name), m_subjects);
        item->setData(Qt::UserRole, subject.uniqueId);
    }
}

// Class-sections, subjects or assignments stored elsewhere: the lists follow; a list whose
// entries are chosen keeps them until it is refilled for its own table.
void FrmClassSubject::dataChanged(const QStringList& tables)
{
    if (tables.contains(QStringLiteral("classsection")))
        fillClasses();
    if (tables.contains(QStringLiteral("subjects")) || tables.contains(QStringLiteral("subjtype")))
        fillSubjects();
    // The grid shows class names and subject texts too, so it is refilled whenever any of those
    // tables change, not only its own.
    if (tables.contains(QStringLiteral("classsubjects")) ||
        tables.contains(QStringLiteral("classsection")) ||
        tables.contains(QStringLiteral("subjects")) || tables.contains(QStringLiteral("subjtype")))
        FillClassSubject();
}

void FrmClassSubject::FillClassSubject()
{
    // Cleared before loading, so a refused load leaves an empty grid.
    m_assigned->clear();
    const auto assigned = ClassSubjects::assignments();
    if (!assigned)
        showRefusal(this, assigned.refusal());
    else
        for (const ClassSubjects::Assignment& a : *assigned)
            new QTreeWidgetItem(m_assigned, {a.classSection, Subjects::text(a.group, a.subject),
                                             a.hours, a.level, QString::number(a.uniqueId)});
    // This reapplies the sort last chosen in the header. A value of -1 means none was chosen, so
    // rows stay in load order.
    if (m_sortColumn >= 0)
        m_assigned->sortItems(m_sortColumn, m_sortOrder);
}

bool FrmClassSubject::AlreadyExists(const QString& cls, const QString& subject) const
{
    // Both texts are trimmed. The subject column is trimmed as well before comparing, so a subject
    // with trailing spaces still matches its grid row.
    const QString wantedClass = cls.trimmed();
    const QString wantedSubject = subject.trimmed();
    // A linear scan over the top-level rows that stops at the first row whose class and subject
    // both match.
    for (int i = 0; i < m_assigned->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_assigned->topLevelItem(i);
        if (item->text(0) == wantedClass && item->text(1).trimmed() == wantedSubject)
            return true;
    }
    return false;
}

void FrmClassSubject::assign()
{
    // Held for the whole call, including the store.
    const WaitCursor wait;
    QList<ClassSubjects::Pair> pairs;
    // Cross product of the two selections. For example, 2 classes and 3 subjects give up to 6
    // pairs, less any the grid already shows.
    for (const QListWidgetItem* cls : m_classes->selectedItems()) {
        for (const QListWidgetItem* subject : m_subjects->selectedItems()) {
            if (!AlreadyExists(cls->text(), subject->text()))
                pairs.append({cls->text(), subject->text()});
        }
    }
    // With nothing new, no store is attempted and no message is shown.
    if (pairs.isEmpty())
        return;
    // A Check that tests true carries a refusal.
    if (const Check refused = ClassSubjects::assign(pairs))
        showRefusal(this, *refused); // the choices stay to try again
}

void FrmClassSubject::removeSelected()
{
    QList<ClassSubjects::Pair> chosen; // in the order of the list, from the top
    // Texts are copied out before anything is removed, so the loop does not depend on the grid's
    // items, which a refill would delete.
    for (int i = 0; i < m_assigned->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_assigned->topLevelItem(i);
        if (item->isSelected())
            chosen.append({item->text(0), item->text(1)});
    }
    for (const auto& [cls, subject] : std::as_const(chosen)) {
        const auto periods = ClassSubjects::periods(cls, subject);
        // A failed lookup stops the whole run; pairs removed earlier in the loop stay removed.
        if (!periods) {
            showRefusal(this, periods.refusal());
            return;
        }
        // Only a pair with allocated periods asks for confirmation; a pair with 0 periods is
        // removed without a question.
        if (*periods > 0) {
            const QString question =
                QStringLiteral("A schedule of %1 periods has been allocated to %2 class for %3 "
                               "subject.\nDo you want to delete that schedule ?")
                    .arg(*periods)
                    .arg(cls.trimmed(), subject.trimmed());
            if (Msg::box(question, {}, Msg::Icon::Question, Msg::Buttons::YesNo) !=
                Msg::Answer::Yes)
                return; // this one and the later ones stay
        }
        // The run stops at the first removal that is refused.
        if (!passed(this, ClassSubjects::remove(cls, subject)))
            return;
    }
}

void FrmClassSubject::sortBy(int column)
{
    // Clicking the same column again flips the order, while a new column starts ascending. For
    // example, two clicks on Subject sort it ascending, then descending.
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortColumn = column;
    m_assigned->sortItems(column, m_sortOrder);
    // Level and Subject UniqueID are sorted but get no marker.
    if (column > 2)
        return;
    // Labels are rebuilt from the plain Headings, so the marker of an earlier sorted column is
    // dropped.
    QStringList labels = Headings;
    labels[column] +=
        m_sortOrder == Qt::AscendingOrder ? QStringLiteral(" ^") : QStringLiteral(" v");
    m_assigned->setHeaderLabels(labels);
}
