/*
 * Maintains subject groups and the subjects filed under them in two grids, each with hidden
 * columns carrying the database ids that the handlers read back. Clicking a group records it in
 * m_subId and m_subIdGroup and narrows the subject grid to that group; Show All and every add or
 * delete of a group or subject list all groups' subjects again, with m_showingAll remembering
 * which view is current. Renaming goes through one of two hidden panels, and showPanel switches
 * m_mode between Editing and Browse to match the open panel. Changes to the subjects or subjtype
 * tables made anywhere refill both grids in the current view.
 */
#include "masters/screens/frmSubject.h"

#include "core/DataEvents.h"
#include "core/screens/FlexGrid.h"
#include "core/screens/KeyActions.h"
#include "core/screens/ScreenHelpers.h"
#include "masters/Subjects.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Each grid is padded to this many rows; padding rows have an empty column 1, which the handlers
// test to skip them.
constexpr int MinRows = 20;

// An empty tip leaves the button without a tooltip.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    const QString& tip = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

QLineEdit* box(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

} // namespace

// wire() must run after the make* calls, since it connects to the grids and boxes they create.
frmSubject::frmSubject(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSubject"));
    setWindowTitle(QStringLiteral("Subjects"));

    // The subject box takes only the subject's name; addSubject takes the group from the group
    // chosen in the grid.
    auto* heading = new QLabel(QStringLiteral("     * Do not Type Subject group"), this);
    auto* groupFrame = makeGroupFrame();
    auto* subjectFrame = makeSubjectFrame();
    m_groupPanel = makeGroupPanel();
    m_subjectPanel = makeSubjectPanel();
    QHBoxLayout* commands = makeCommands();

    auto* lists = new QHBoxLayout;
    // A subject reads group and name together: its list gets the larger share.
    lists->addWidget(groupFrame, 2);
    lists->addWidget(subjectFrame, 3);
    auto* panels = new QHBoxLayout;
    panels->addWidget(m_groupPanel);
    panels->addWidget(m_subjectPanel);
    // The stretch keeps both rename panels against the left edge.
    panels->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    // Stretch factor 1 gives the two lists all spare vertical space.
    layout->addLayout(lists, 1);
    layout->addLayout(panels);
    layout->addLayout(commands);

    wire();
    PaintForm(this);
    // The screen opens on the Show All view.
    fillGrid();
    resize(900, 560);
}

QGroupBox* frmSubject::makeGroupFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Subject Group"), this);
    m_group = box(frame, QStringLiteral("txtSubGrp"));
    auto* add = button(frame, QStringLiteral("cmdAdd"), QStringLiteral("Add"),
                       QStringLiteral("Click to Add the Subject Group to the List below"));
    auto* del = button(frame, QStringLiteral("cmdDelSubGrp"), QStringLiteral("Delete"),
                       QStringLiteral("Click to Delete the Subject Group from the List below"));
    // Column 0 shows the group name; hidden column 1 holds its subId.
    m_groups = makeGrid(QStringLiteral("MSF1"), 2);
    auto* layout = new QGridLayout(frame);
    layout->addWidget(m_group, 0, 0);
    layout->addWidget(add, 0, 1);
    layout->addWidget(del, 0, 2);
    layout->addWidget(m_groups, 1, 0, 1, 3);
    connect(add, &QPushButton::clicked, this, &frmSubject::addGroup);
    connect(del, &QPushButton::clicked, this, &frmSubject::deleteGroup);
    return frame;
}

QGroupBox* frmSubject::makeSubjectFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Subject"), this);
    m_subject = box(frame, QStringLiteral("txtSubTitle"));
    auto* add = button(frame, QStringLiteral("cmdAddSubTitle"), QStringLiteral("Add"),
                       QStringLiteral("Click to Add the Subject Title to the List below"));
    auto* del = button(frame, QStringLiteral("cmdDelSubTitle"), QStringLiteral("Delete"),
                       QStringLiteral("Click to Delete the Subject from the List below"));
    // Column 0 shows the combined group and name text; hidden columns 1 to 3 hold the uniqueId,
    // group and name that deleteSubject and editSubject read.
    m_subjects = makeGrid(QStringLiteral("Msf2"), 4);
    auto* layout = new QGridLayout(frame);
    layout->addWidget(m_subject, 0, 0);
    layout->addWidget(add, 0, 1);
    layout->addWidget(del, 0, 2);
    layout->addWidget(m_subjects, 1, 0, 1, 3);
    connect(add, &QPushButton::clicked, this, &frmSubject::addSubject);
    connect(del, &QPushButton::clicked, this, &frmSubject::deleteSubject);
    return frame;
}

QHBoxLayout* frmSubject::makeCommands()
{
    auto* showAll = button(this, QStringLiteral("Command4"), QStringLiteral("&S&how All"));
    auto* editGroupButton =
        button(this, QStringLiteral("Command1"), QStringLiteral("&Edit  Group"));
    auto* editSubjectButton =
        button(this, QStringLiteral("CmdShowAll"), QStringLiteral("Edit S&ubject"));
    auto* exit = button(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    connect(showAll, &QPushButton::clicked, this, &frmSubject::fillGrid);
    connect(editGroupButton, &QPushButton::clicked, this, &frmSubject::editGroup);
    connect(editSubjectButton, &QPushButton::clicked, this, &frmSubject::editSubject);
    // Exit closes the screen through CloseScreen.
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    for (QPushButton* b : {showAll, editGroupButton, editSubjectButton, exit})
        commands->addWidget(b);
    return commands;
}

void frmSubject::wire()
{
    // cellClicked passes row and column; the lambda takes only the row, which Qt allows.
    connect(m_groups, &QTableWidget::cellClicked, this, [this](int row) { groupClicked(row); });
    // Enter on a row chooses the group from the keyboard.
    connect(m_groups, &QTableWidget::cellActivated, this, [this](int row) { groupClicked(row); });
    OnEnterKey(m_group, [this] { addGroup(); });
    OnEnterKey(m_subject, [this] { addSubject(); });
    // The Delete key goes through the same confirmation as the Delete buttons.
    OnDeleteKey(m_groups, [this] { deleteGroup(); });
    OnDeleteKey(m_subjects, [this] { deleteSubject(); });
    // Esc hides whichever rename panel is open and returns m_mode to Browse, so its Save does
    // nothing afterwards.
    OnEscKey(this, [this] { showPanel(nullptr); });
    // Subjects stored by other screens reach this one through the shared DataEvents signal.
    connect(&DataEvents::instance(), &DataEvents::changed, this, &frmSubject::dataChanged);
}

FlexGrid* frmSubject::makeGrid(const QString& name, int cols)
{
    auto* grid = new FlexGrid(this);
    grid->setObjectName(name);
    // No fixed rows or columns, so row 0 is data and every row can be selected.
    grid->setFixedRows(0);
    grid->setFixedCols(0);
    grid->setCols(cols);
    grid->setRows(MinRows);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Column 0 takes the whole width; the remaining columns only carry ids for the handlers.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < cols; ++c)
        grid->setColumnHidden(c, true);
    return grid;
}

QFrame* frmSubject::makeGroupPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("FraGroupEdit"));
    panel->setFrameShape(QFrame::StyledPanel);
    m_groupEdit = box(panel, QStringLiteral("TxtSubGroup"));
    auto* save = button(panel, QStringLiteral("Command2"), QStringLiteral("&Save"));
    auto* layout = new QGridLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("Subject Group Editing"), panel), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("***Press Esc For Cancel"), panel), 0, 1);
    layout->addWidget(m_groupEdit, 1, 0);
    layout->addWidget(save, 1, 1);
    connect(save, &QPushButton::clicked, this, &frmSubject::saveGroup);
    // Both panels start hidden; only showPanel shows them.
    panel->hide();
    return panel;
}

QFrame* frmSubject::makeSubjectPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("FraSubjectEdit"));
    panel->setFrameShape(QFrame::StyledPanel);
    m_subjectGroup = box(panel, QStringLiteral("TxtSubgrup"));
    // A rename changes only the subject's name; its group is shown for reference and cannot be
    // edited.
    m_subjectGroup->setReadOnly(true);
    m_subjectEdit = box(panel, QStringLiteral("TxtSub"));
    auto* save = button(panel, QStringLiteral("Command3"), QStringLiteral("&Sa&ve"));
    auto* layout = new QGridLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("Subject  Editing"), panel), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("***Press Esc For Cancel"), panel), 0, 1, 1, 2);
    layout->addWidget(m_subjectGroup, 1, 0);
    layout->addWidget(m_subjectEdit, 1, 1);
    layout->addWidget(save, 1, 2);
    connect(save, &QPushButton::clicked, this, &frmSubject::saveSubject);
    panel->hide();
    return panel;
}

// Only grows a grid: 5 rows become 20, while 23 rows stay 23.
void frmSubject::growTo20(FlexGrid* grid)
{
    if (grid->rows() < MinRows)
        grid->setRows(MinRows);
}

// Appends one row per subject after the grid's existing rows, so callers empty the grid first and
// successive calls accumulate. For example, a grid holding 3 rows that gets a group with 2
// subjects fills rows 3 and 4. A refused lookup shows its message and adds nothing.
void frmSubject::addSubjectsOf(int subId)
{
    const auto subjects = Subjects::subjectsOf(subId);
    if (!subjects) {
        showRefusal(this, subjects.refusal());
        return;
    }
    for (const Subjects::Subject& subject : *subjects) {
        const int row = m_subjects->rows();
        m_subjects->setRows(row + 1);
        m_subjects->setTextMatrix(row, 0, Subjects::text(subject.group, subject.name));
        m_subjects->setTextMatrix(row, 1, QString::number(subject.uniqueId));
        m_subjects->setTextMatrix(row, 2, subject.group);
        m_subjects->setTextMatrix(row, 3, subject.name);
    }
}

// The group grid afresh, with the chosen group's row current again: emptying the grid loses
// its current row, which the subject grid and the commands go by.
void frmSubject::fillGroups()
{
    m_groups->setRows(0);
    const auto groups = Subjects::groups();
    // On refusal the loop below runs over an empty list, so the grid holds only padding and
    // m_subId is reset.
    if (!groups)
        showRefusal(this, groups.refusal());
    int chosenRow = -1;
    for (const Subjects::Group& group : groups ? *groups : QList<Subjects::Group>{}) {
        const int row = m_groups->rows();
        m_groups->setRows(row + 1);
        m_groups->setTextMatrix(row, 0, group.name);
        m_groups->setTextMatrix(row, 1, QString::number(group.subId));
        if (m_subId != 0 && group.subId == m_subId)
            chosenRow = row;
    }
    growTo20(m_groups);
    if (chosenRow >= 0)
        m_groups->setCurrentCell(chosenRow, 0);
    else
        m_subId = 0; // the chosen group is gone
}

// The subject grid as last asked for: every group's subjects, or the chosen group's.
void frmSubject::showSubjects()
{
    // In the Show All view this walks the group grid, so fillGroups must have run first. Without a
    // chosen group and outside Show All, only padding is shown.
    m_subjects->setRows(0);
    if (m_showingAll) {
        for (int row = 0; row < m_groups->rows(); ++row) {
            // Padding rows have no subId and are skipped.
            if (!m_groups->textMatrix(row, 1).isEmpty())
                addSubjectsOf(m_groups->textMatrix(row, 1).toInt());
        }
    } else if (m_subId != 0) {
        addSubjectsOf(m_subId);
    }
    growTo20(m_subjects);
}

void frmSubject::fillGrid()
{
    // The flag is set before filling, because showSubjects reads it.
    m_showingAll = true;
    fillGroups();
    showSubjects();
}

void frmSubject::FillGridselect()
{
    m_showingAll = false;
    fillGroups();
    showSubjects();
}

// Subjects stored here or elsewhere: both grids follow, showing what they showed.
void frmSubject::dataChanged(const QStringList& tables)
{
    // Changes to any other table leave both grids as they are.
    if (!tables.contains(QStringLiteral("subjects")) &&
        !tables.contains(QStringLiteral("subjtype")))
        return;
    fillGroups();
    showSubjects();
}

void frmSubject::groupClicked(int row)
{
    // A click on a padding row changes nothing.
    if (m_groups->textMatrix(row, 1).isEmpty())
        return;
    m_group->setText(m_groups->textMatrix(row, 0));
    m_subId = m_groups->textMatrix(row, 1).toInt();
    // The name as chosen is kept so addSubject can tell whether the box has been typed over since.
    m_subIdGroup = m_group->text();
    FillGridselect();
}

void frmSubject::addGroup()
{
    // When the add is refused, the typed name stays in the box for correction.
    if (!passed(this, Subjects::addGroup(m_group->text().trimmed())))
        return;
    m_group->clear();
    // After adding, the grids switch to the Show All view.
    fillGrid();
}

void frmSubject::deleteGroup()
{
    const int row = m_groups->currentRow();
    const QString name = m_groups->textMatrix(row, 0);
    // Covers both no current row and a padding row.
    if (row < 0 || name.isEmpty())
        return;
    const int subId = m_groups->textMatrix(row, 1).toInt();
    // Any answer other than Yes leaves the group in place.
    if (Msg::box(QStringLiteral("Sure About Deletion %1   Group").arg(name), {}, Msg::Icon::None,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    // The outcome is reported through passed, and the grids are refilled either way.
    passed(this, Subjects::removeGroup(subId));
    fillGrid();
    m_group->clear();
}

void frmSubject::addSubject()
{
    // The subject goes into the group last chosen in the grid; a group name typed over it
    // would otherwise file the subject under a group other than the one shown.
    const QString group = m_group->text().trimmed();
    // Example: group 4 chosen as "Science" and the box reads " science ", which trims and compares
    // equal ignoring case, so "science" goes with id 4. If the box reads "Arts" instead, an empty
    // group name goes with id 4.
    const bool chosen = m_subId != 0 && group.compare(m_subIdGroup, Qt::CaseInsensitive) == 0;
    if (!passed(this, Subjects::addSubject(chosen ? group : QString(), m_subId,
                                           m_subject->text().trimmed())))
        return;
    m_subject->clear();
    // The subject grid stays narrowed to the chosen group, so the new subject shows among its
    // group's subjects.
    FillGridselect();
}

void frmSubject::deleteSubject()
{
    const int row = m_subjects->currentRow();
    const QString shown = m_subjects->textMatrix(row, 0);
    if (row < 0 || shown.isEmpty())
        return;
    // The hidden uniqueId identifies the subject, not its shown text.
    const int uniqueId = m_subjects->textMatrix(row, 1).toInt();
    if (Msg::box(QStringLiteral("Sure About Deletion %1").arg(shown), {}, Msg::Icon::None,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    passed(this, Subjects::removeSubject(uniqueId));
    // After a deletion the grids switch to the Show All view.
    fillGrid();
}

void frmSubject::editGroup()
{
    const int row = m_groups->currentRow();
    if (row < 0 || m_groups->textMatrix(row, 0).isEmpty())
        return;
    m_groupEdit->setText(m_groups->textMatrix(row, 0));
    // The id is kept separately, so a click in the grid while the panel is open does not change
    // which group Save renames.
    m_editSubId = m_groups->textMatrix(row, 1).toInt();
    showPanel(m_groupPanel);
    m_groupEdit->setFocus();
}

void frmSubject::saveGroup()
{
    // Save works only while a panel is open; once Esc has closed it, the stored ids are not used.
    if (m_mode != EditMode::Editing ||
        !passed(this, Subjects::renameGroup(m_editSubId, m_groupEdit->text().trimmed())))
        return;
    showPanel(nullptr);
    // fillGroups and showSubjects keep the current view, unlike fillGrid, which forces Show All.
    fillGroups();
    showSubjects();
    m_groupEdit->clear();
    m_group->clear();
}

void frmSubject::editSubject()
{
    const int row = m_subjects->currentRow();
    if (row < 0 || m_subjects->textMatrix(row, 0).isEmpty())
        return;
    // The hidden columns give group and name separately, where column 0 combines them.
    m_subjectGroup->setText(m_subjects->textMatrix(row, 2));
    m_subjectEdit->setText(m_subjects->textMatrix(row, 3));
    m_editUniqueId = m_subjects->textMatrix(row, 1).toInt();
    showPanel(m_subjectPanel);
    m_subjectEdit->setFocus();
}

void frmSubject::saveSubject()
{
    if (m_mode != EditMode::Editing ||
        !passed(this, Subjects::renameSubject(m_editUniqueId, m_subjectEdit->text().trimmed())))
        return;
    showPanel(nullptr);
    fillGroups();
    showSubjects();
}

void frmSubject::showPanel(QFrame* panel)
{
    // nullptr hides both panels; a panel other than these two would set Editing with neither
    // shown.
    m_mode = panel ? EditMode::Editing : EditMode::Browse;
    m_groupPanel->setVisible(panel == m_groupPanel);
    m_subjectPanel->setVisible(panel == m_subjectPanel);
}
