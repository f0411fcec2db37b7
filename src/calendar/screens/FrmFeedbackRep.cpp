/*
 * Builds the feedback printout screen for one Feedback::Kind. It lists students in a checkable
 * tree (student kind) or teachers in a check list (teacher kind), beside a subject check list. The
 * other person list is built but hidden and never filled. Each list has a select-all box whose
 * caption says what its next click would do. Lists reload when the kind's feedback table or the
 * student master table changes, and print passes the ticks to the FeedbackReport printout that
 * matches the kind.
 */
#include "calendar/screens/FrmFeedbackRep.h"

#include "calendar/FeedbackReport.h"
#include "calendar/screens/CalendarPrint.h"
#include "calendar/screens/ListFill.h"
#include "core/DataEvents.h"
#include "core/screens/ScreenHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using Feedback::Kind;

namespace
{

// Returns a check box with the given object name and caption.
QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// "To Select All ..." or "To Deselect All ..." by what a click would do next.
void caption(QCheckBox* box, const QString& what)
{
    // For example, a ticked teacher box reads "To Deselect All Teachers", and an unticked one
    // reads "To Select All Teachers".
    box->setText(
        (box->isChecked() ? QStringLiteral("To Deselect All ") : QStringLiteral("To Select All ")) +
        what);
}

// Wraps a list and its select-all box in a titled group box, the list above the box.
QGroupBox* panel(QWidget* parent, const QString& title, QWidget* list, QCheckBox* all)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(list);
    layout->addWidget(all);
    return box;
}

} // namespace

// Both person panels are always created, so m_students, m_teachers and their check boxes are never
// null. Only the panel for this kind is placed in the layout.
FrmFeedbackRep::FrmFeedbackRep(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("FrmFeedbackRep"));
    setWindowTitle(FeedbackReport::caption(kind));

    m_students = new QTreeWidget(this);
    m_students->setObjectName(QStringLiteral("LvwEnrol"));
    m_students->setHeaderLabels(
        {QStringLiteral("Enrol no"), QStringLiteral("Name"), QStringLiteral("Class")});
    m_students->setRootIsDecorated(false);
    m_students->setAllColumnsShowFocus(true);
    m_allStudents =
        checkBox(this, QStringLiteral("ChkStu"), QStringLiteral(" To Select All Students"));
    m_teachers = new QListWidget(this);
    m_teachers->setObjectName(QStringLiteral("LstTeach"));
    m_allTeachers =
        checkBox(this, QStringLiteral("ChkTeach"), QStringLiteral("To Select All Teachers"));
    m_subjects = new QListWidget(this);
    m_subjects->setObjectName(QStringLiteral("LstSub"));
    m_allSubjects =
        checkBox(this, QStringLiteral("Chksub"), QStringLiteral("To Select All Subjects"));
    auto* commands = CalendarPrint::buttons(this, [this] { print(); });

    auto* layout = new QGridLayout(this);
    auto* studentPanel = panel(this, QStringLiteral("Student"), m_students, m_allStudents);
    auto* teacherPanel = panel(this, QStringLiteral("Teacher"), m_teachers, m_allTeachers);
    layout->addWidget(kind == Kind::Student ? studentPanel : teacherPanel, 0, 0);
    layout->addWidget(panel(this, QStringLiteral("Subject"), m_subjects, m_allSubjects), 0, 1);
    (kind == Kind::Student ? teacherPanel : studentPanel)->hide();
    // The student tree has three columns, so it gets three times the subject list's width; a
    // teacher list gets an equal share.
    layout->setColumnStretch(0, kind == Kind::Student ? 3 : 1);
    layout->setColumnStretch(1, 1);
    layout->addLayout(commands, 1, 0, 1, 2);

    connect(m_allStudents, &QCheckBox::clicked, this, &FrmFeedbackRep::tickStudents);
    connect(m_allTeachers, &QCheckBox::clicked, this, [this](bool ticked) {
        ListFill::tickAll(m_teachers, ticked);
        showCaptions();
    });
    connect(m_allSubjects, &QCheckBox::clicked, this, [this](bool ticked) {
        ListFill::tickAll(m_subjects, ticked);
        showCaptions();
    });
    // Reloads on a change to this kind's feedback table or to studentmaster. It then redoes the
    // captions, because fillLists has just unticked the select-all boxes.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(Feedback::table(m_kind)) || t.contains(QStringLiteral("studentmaster"))) {
            fillLists();
            showCaptions();
        }
    });

    PaintForm(this);
    fillLists();
    resize(kind == Kind::Student ? 760 : 560, 480);
}

// Fills only the person list of this kind, plus the subjects for the kind, then unticks all three
// select-all boxes without updating their captions.
void FrmFeedbackRep::fillLists()
{
    if (m_kind == Kind::Student)
        fillStudents();
    else
        ListFill::checkList(this, m_teachers, FeedbackReport::teachers(), false);
    ListFill::checkList(this, m_subjects, FeedbackReport::subjects(m_kind), false);
    for (QCheckBox* box : {m_allStudents, m_allTeachers, m_allSubjects})
        box->setChecked(false);
}

void FrmFeedbackRep::fillStudents()
{
    // The tree is cleared first, so a refused fetch leaves it empty rather than stale.
    m_students->clear();
    const auto students = FeedbackReport::students();
    if (!students) {
        showRefusal(this, students.refusal());
        return;
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(students->size());
    for (const FeedbackReport::StudentRow& s : *students) {
        auto* item = new QTreeWidgetItem({s.enrolno, s.name, s.cls});
        // Each row is checkable in column 0 and starts unticked. Rows are added in one batch, then
        // columns are sized to their contents.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    m_students->addTopLevelItems(items);
    for (int c = 0; c < m_students->columnCount(); ++c)
        m_students->resizeColumnToContents(c);
}

// Ticks or unticks every student row to match the select-all box, then redoes the captions.
void FrmFeedbackRep::tickStudents(bool ticked)
{
    for (int i = 0; i < m_students->topLevelItemCount(); ++i)
        m_students->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    showCaptions();
}

void FrmFeedbackRep::showCaptions()
{
    caption(m_allStudents, QStringLiteral("Students"));
    caption(m_allTeachers, QStringLiteral("Teachers"));
    caption(m_allSubjects, QStringLiteral("Subjects"));
}

// Returns the enrolment numbers from column 0 of the ticked rows, in list order.
QStringList FrmFeedbackRep::tickedStudents() const
{
    QStringList ticked;
    for (int i = 0; i < m_students->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_students->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            ticked << item->text(0);
    }
    return ticked;
}

void FrmFeedbackRep::print()
{
    // The student printout takes the ticked students with the full and ticked subject lists. The
    // teacher printout takes both the full and ticked lists for teachers and for subjects.
    const auto printout =
        m_kind == Kind::Student
            ? FeedbackReport::studentPrintout(tickedStudents(), ListFill::all(m_subjects),
                                              ListFill::ticked(m_subjects))
            : FeedbackReport::teacherPrintout(
                  ListFill::all(m_teachers), ListFill::ticked(m_teachers),
                  ListFill::all(m_subjects), ListFill::ticked(m_subjects));
    CalendarPrint::run(this, printout);
}
