/*
 * Lists teachers' leaves and lets a leave be added or deleted for a chosen teacher and date range.
 * The constructor fills the teacher box and the list. Clicking a row copies its teacher id and
 * dates back into the boxes, and save and delete then read those boxes. Each list row keeps its
 * raw id and dates in user data, so they do not depend on the screen's date text. A change to the
 * teachers table refills both the box and the list.
 */
#include "attendance/screens/FrmLeaves.h"

#include "attendance/TeacherLeave.h"
#include "attendance/screens/AttendanceChoices.h"
#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/KeyActions.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QPushButton>
#include <QTreeWidget>

FrmLeaves::FrmLeaves(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmLeaves"));
    setWindowTitle(QStringLiteral("Teacher Leave "));
    m_teacher = new QComboBox(this);
    m_teacher->setObjectName(QStringLiteral("CmbTeacher"));
    m_from = AttendanceChoices::dateBox(this, QStringLiteral("DTPFrom"));
    m_to = AttendanceChoices::dateBox(this, QStringLiteral("DTPTo"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("LvwLeave"));
    m_list->setHeaderLabels(
        {QStringLiteral("Teacher"), QStringLiteral("From Date"), QStringLiteral("To Date")});
    m_list->setRootIsDecorated(false);
    m_list->setColumnWidth(0, 200);
    m_list->setColumnWidth(1, 100);
    auto* del = NamedButton(this, QStringLiteral("CmdDelete"), QStringLiteral("&Delete"));
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    QGridLayout* grid = FieldGrid(this,
                                  {{QStringLiteral("Teacher"), m_teacher, 3},
                                   {QStringLiteral("From "), m_from},
                                   {QStringLiteral("To "), m_to}},
                                  2);
    setLayout(grid);
    grid->addWidget(m_list, 2, 0, 1, 4);
    grid->addLayout(ButtonRow({del, saveButton, exit}), 3, 0, 1, 4);

    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // findData gives -1 when the clicked teacher is no longer in the box, which leaves no
        // teacher chosen.
        m_teacher->setCurrentIndex(m_teacher->findData(item->data(0, Qt::UserRole)));
        m_from->setDate(item->data(1, Qt::UserRole).toDate());
        m_to->setDate(item->data(2, Qt::UserRole).toDate());
    });
    connect(saveButton, &QPushButton::clicked, this, &FrmLeaves::save);
    connect(del, &QPushButton::clicked, this, &FrmLeaves::deleteLeave);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    OnDeleteKey(m_list, [this] { deleteLeave(); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        // Only a change to the teachers table refills the screen, since it feeds both the combo
        // box and the names shown in the list.
        if (t.contains(QStringLiteral("teachers"))) {
            fillTeachers();
            fillList();
        }
    });
    ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab);
    PaintForm(this);
    fillTeachers();
    fillList();
    resize(520, 440);
}

void FrmLeaves::fillTeachers()
{
    const auto teachers = TeacherLeave::teachers();
    if (!teachers) {
        showRefusal(this, teachers.refusal());
        return;
    }
    m_teacher->clear();
    for (const auto& t : *teachers)
        m_teacher->addItem(t.name, t.teacherid);
    // Index -1 leaves no teacher chosen, so save and delete do nothing until one is picked or a
    // row is clicked.
    m_teacher->setCurrentIndex(-1);
}

void FrmLeaves::fillList()
{
    const auto leaves = TeacherLeave::all();
    if (!leaves) {
        showRefusal(this, leaves.refusal());
        return;
    }
    m_list->clear();
    for (const auto& l : *leaves) {
        auto* item = new QTreeWidgetItem(
            m_list, {l.teacher, DateText::toScreen(l.from), DateText::toScreen(l.to)});
        // The raw id and dates sit beside the screen text, so a click restores exactly what was
        // stored.
        item->setData(0, Qt::UserRole, l.teacherid);
        item->setData(1, Qt::UserRole, l.from);
        item->setData(2, Qt::UserRole, l.to);
    }
}

void FrmLeaves::save()
{
    if (m_teacher->currentIndex() < 0)
        return;
    // add gives back a refusal when it will not store the leave; an empty result means the leave
    // was saved and the list is reloaded.
    if (const auto why = TeacherLeave::add(m_teacher->currentData().toLongLong(), m_from->date(),
                                           m_to->date())) {
        showRefusal(this, *why);
        return;
    }
    fillList();
}

void FrmLeaves::deleteLeave()
{
    if (m_teacher->currentIndex() < 0)
        return;
    if (!askAndDelete(this, QStringLiteral("Do you want to delete the leave entry?"),
                      QStringLiteral("Delete Confirmation"), [&] {
                          // A leave is picked out by its teacher and start date only; the To date
                          // plays no part in the delete.
                          return TeacherLeave::remove(m_teacher->currentData().toLongLong(),
                                                      m_from->date());
                      }))
        return;
    Msg::box(QStringLiteral("Entry Deleted"), QStringLiteral("Confirmed"), Msg::Icon::Information);
    fillList();
}
