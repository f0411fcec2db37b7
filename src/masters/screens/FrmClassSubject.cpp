#include "masters/screens/FrmClassSubject.h"

#include "core/screens/KeyActions.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHelpers.h"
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
    m_classes->setSelectionMode(QAbstractItemView::MultiSelection);
    m_subjects = new QListWidget(this);
    m_subjects->setObjectName(QStringLiteral("LstSubject"));
    m_subjects->setSelectionMode(QAbstractItemView::MultiSelection);
    m_subjects->setSortingEnabled(true);
    m_assigned = new QTreeWidget(this);
    m_assigned->setObjectName(QStringLiteral("LvwClassSubject"));
    m_assigned->setRootIsDecorated(false);
    m_assigned->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_assigned->setHeaderLabels(Headings);
    m_assigned->header()->setSectionsClickable(true);
    for (const auto& [col, width] : {std::pair{0, 70}, {1, 190}, {2, 60}, {3, 45}})
        m_assigned->setColumnWidth(col, width);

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
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 4);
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
    OnDeleteKey(m_assigned, [this] { removeSelected(); });

    PaintForm(this);
    Recordset classes =
        GetRecords(QStringLiteral("select class || '-' || coalesce(section,'') from classsection "
                                  "order by sortorder, section"));
    for (classes.moveFirst(); !classes.eof(); classes.moveNext())
        m_classes->addItem(classes.value(0).toString());
    Recordset subjects = GetRecords(
        QStringLiteral("select subname || ' ' || coalesce(subtype,''), uniqueid from subjtype st, "
                       "subjects s where st.subid = s.subid order by s.subid, subtype"));
    for (subjects.moveFirst(); !subjects.eof(); subjects.moveNext()) {
        auto* item = new QListWidgetItem(subjects.value(0).toString(), m_subjects);
        item->setData(Qt::UserRole, subjects.value(1));
    }
    FillClassSubject();
    resize(860, 480);
}

void FrmClassSubject::FillClassSubject()
{
    m_assigned->clear();
    Recordset rs = GetRecords(QStringLiteral(
        "select sec.class || '-' || coalesce(sec.section,'') as cls, subname, "
        "coalesce(subtype,'') as subtype, hours, level1, st.uniqueid "
        "from classsubjects cs, subjects s, classsection sec, subjtype st "
        "where cs.subid = st.uniqueid and cs.classid = sec.classid and s.subid = st.subid "
        "order by sec.class, subname"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        new QTreeWidgetItem(m_assigned,
                            {rs.text("cls"), Subjects::text(rs.text("subname"), rs.text("subtype")),
                             rs.text("hours"), rs.text("level1"), rs.text("uniqueid")});
    }
    if (m_sortColumn >= 0)
        m_assigned->sortItems(m_sortColumn, m_sortOrder);
}

bool FrmClassSubject::AlreadyExists(const QString& cls, const QString& subject) const
{
    const QString wantedClass = cls.trimmed();
    const QString wantedSubject = subject.trimmed();
    for (int i = 0; i < m_assigned->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_assigned->topLevelItem(i);
        if (item->text(0) == wantedClass && item->text(1).trimmed() == wantedSubject)
            return true;
    }
    return false;
}

void FrmClassSubject::assign()
{
    const WaitCursor wait;
    for (const QListWidgetItem* cls : m_classes->selectedItems()) {
        for (const QListWidgetItem* subject : m_subjects->selectedItems()) {
            if (AlreadyExists(cls->text(), subject->text()))
                continue;
            if (ClassSubjects::assign(cls->text(), subject->text()))
                new QTreeWidgetItem(m_assigned, {cls->text(), subject->text(), QStringLiteral("0"),
                                                 QStringLiteral("1")});
        }
    }
    FillClassSubject();
}

void FrmClassSubject::removeSelected()
{
    for (int i = 0; i < m_assigned->topLevelItemCount();) {
        QTreeWidgetItem* item = m_assigned->topLevelItem(i);
        if (!item->isSelected()) {
            ++i;
            continue;
        }
        const auto result = ClassSubjects::remove(item->text(0), item->text(1));
        if (result == ClassSubjects::Removal::Declined)
            return;
        if (result == ClassSubjects::Removal::Removed)
            delete item;
        else
            ++i;
    }
}

void FrmClassSubject::sortBy(int column)
{
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortColumn = column;
    m_assigned->sortItems(column, m_sortOrder);
    if (column > 2)
        return;
    QStringList labels = Headings;
    labels[column] +=
        m_sortOrder == Qt::AscendingOrder ? QStringLiteral(" ^") : QStringLiteral(" v");
    m_assigned->setHeaderLabels(labels);
}
