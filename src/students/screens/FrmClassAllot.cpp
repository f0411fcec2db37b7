/*
 * Builds the class promotion screen: a From list of a session's class-section, a To list of
 * students waiting to move, and buttons that move rows between them. The From list is loaded
 * through Promotion::students, and rows already waiting in the To list are skipped, so no student
 * appears in both lists. Each row moved to the To list is stamped with the To class text and its
 * hidden class id at the moment of the move. Save hands every waiting row to Promotion::save under
 * a progress box. On success it empties the To list and reloads the From list. The strength label
 * counts the From list, and data change events refill the class combos and the From list.
 */
#include "students/screens/FrmClassAllot.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/ProgressBox.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Column indexes of the To list; the class id column is hidden.
enum ToColumn { ToName, ToEnrolNo, ToClass, ToClassId };

QTreeWidget* listView(QWidget* parent, const char* name, const QStringList& headers)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setHeaderLabels(headers);
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    // Extended selection lets Add and Remove act on several rows, and sorting stays off so rows
    // keep the order they were added in, which pending relies on.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSortingEnabled(false);
    view->header()->setSectionResizeMode(QHeaderView::Interactive);
    view->header()->setStretchLastSection(true);
    return view;
}

QComboBox* dropDown(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setMinimumWidth(110);
    return combo;
}

// Every item, or the selected ones, in list order.
QList<QTreeWidgetItem*> items(QTreeWidget* view, bool all)
{
    // Collected into a list first because callers delete each item, which would shift indexes if
    // they walked the view directly.
    QList<QTreeWidgetItem*> chosen;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = view->topLevelItem(i);
        if (all || item->isSelected())
            chosen << item;
    }
    return chosen;
}

} // namespace

FrmClassAllot::FrmClassAllot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmClassAllot"));
    setWindowTitle(QStringLiteral("Class Promotion"));
    buildControls();
    buildLayout();
    ScreenHabits::install(this, ScreenHabits::EnterAsTab);
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmClassAllot::dataChanged);

    FillSessions(m_fromSession);
    FillSessions(m_toSession);
    // Both sides start at the current session with no class chosen, so the From list is empty
    // until a class is picked.
    m_fromSession->setCurrentText(globals().CurrentSession);
    m_toSession->setCurrentText(globals().CurrentSession);
    FillClassCombo(m_fromClass);
    FillClassCombo(m_toClass);
    m_fromClass->setCurrentIndex(-1);
    m_toClass->setCurrentIndex(-1);
    // Connected after the initial values are set, so construction triggers no loading; activated
    // fires only on the user's choice.
    connect(m_fromClass, &QComboBox::activated, this, &FrmClassAllot::fromClassChosen);
    connect(m_fromSession, &QComboBox::currentTextChanged, this, &FrmClassAllot::fromSessionChosen);
    PaintForm(this);
    showStrength();
    resize(860, 480);
}

void FrmClassAllot::buildControls()
{
    m_fromSession = dropDown(this, "TxtOldSession");
    m_fromClass = dropDown(this, "CmbFromClass");
    m_from = listView(this, "lvwFrom", {QStringLiteral("Name"), QStringLiteral("Enrolment No")});
    m_toSession = dropDown(this, "TxtSession");
    m_toClass = dropDown(this, "CmbToClass");
    m_to = listView(this, "lvwTo",
                    {QStringLiteral("Name"), QStringLiteral("Enrolment No"),
                     QStringLiteral("Class"), QStringLiteral("Section")});
    m_to->setColumnHidden(ToClassId, true); // the target classid, not for reading
    m_from->setColumnWidth(0, 190);
    m_to->header()->setStretchLastSection(false); // the last column is hidden
    m_to->header()->setSectionResizeMode(ToName, QHeaderView::Stretch);
    m_to->setColumnWidth(ToEnrolNo, 120);
    m_to->setColumnWidth(ToClass, 70);
    m_strength = new QLabel(this);
    m_strength->setObjectName(QStringLiteral("LblStrength"));
    m_strength->setMinimumWidth(40);
    // Shows the full name as a tooltip for names wider than the column.
    connect(m_from, &QTreeWidget::itemClicked, this,
            [](QTreeWidgetItem* item) { item->setToolTip(0, item->text(0)); });
}

void FrmClassAllot::buildLayout()
{
    const auto frame = [this](const QString& title, QComboBox* session, QComboBox* cls,
                              QTreeWidget* list) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        grid->addWidget(new QLabel(QStringLiteral("Session"), box), 0, 0);
        grid->addWidget(session, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Class"), box), 0, 2);
        grid->addWidget(cls, 0, 3);
        // Column 4 takes the spare width so the combos stay compact, and the list spans all five
        // columns below them.
        grid->setColumnStretch(4, 1);
        grid->addWidget(list, 1, 0, 1, 5);
        return box;
    };
    auto* add = NamedButton(this, QStringLiteral("Command1"), QStringLiteral("&Add>"));
    auto* addAll = NamedButton(this, QStringLiteral("Command2"), QStringLiteral("A&dd All>>"));
    auto* remove = NamedButton(this, QStringLiteral("Command3"), QStringLiteral("<&Remove"));
    auto* removeAll =
        NamedButton(this, QStringLiteral("Command4"), QStringLiteral("<<Re&move All"));
    auto* saveButton = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    connect(add, &QPushButton::clicked, this, [this] { moveToTarget(false); });
    connect(addAll, &QPushButton::clicked, this, [this] { moveToTarget(true); });
    connect(remove, &QPushButton::clicked, this, [this] { moveBack(false); });
    connect(removeAll, &QPushButton::clicked, this, [this] { moveBack(true); });
    connect(saveButton, &QPushButton::clicked, this, &FrmClassAllot::save);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {add, addAll, remove, removeAll})
        moves->addWidget(b);
    moves->addStretch();

    auto* lists = new QHBoxLayout;
    lists->addWidget(frame(QStringLiteral("From"), m_fromSession, m_fromClass, m_from), 4);
    lists->addLayout(moves);
    lists->addWidget(frame(QStringLiteral("To"), m_toSession, m_toClass, m_to), 5);

    auto* strength = new QLabel(QStringLiteral("Class Strength"), this);
    auto* commands = ButtonRow({saveButton, exit}, {strength, m_strength});

    auto* page = new QVBoxLayout(this);
    page->addLayout(lists, 1);
    page->addLayout(commands);
}

QList<Promotion::Move> FrmClassAllot::pending() const
{
    QList<Promotion::Move> moves;
    for (QTreeWidgetItem* item : items(m_to, true))
        moves.append({item->text(ToEnrolNo), item->text(ToName), item->text(ToClassId).toInt(),
                      item->text(ToClass)});
    return moves;
}

void FrmClassAllot::fromClassChosen()
{
    // An empty combo has nothing to load; an activation with no current item falls back to the
    // first class.
    if (m_fromClass->count() == 0)
        return;
    if (m_fromClass->currentIndex() < 0)
        m_fromClass->setCurrentIndex(0);
    fillFrom();
}

void FrmClassAllot::fromSessionChosen()
{
    // Sessions are compared as text, so the To session is never left earlier than the From one in
    // text order.
    if (m_toSession->currentText() < m_fromSession->currentText())
        m_toSession->setCurrentText(m_fromSession->currentText());
    fillFrom();
}

// The class's students on the rolls; one already waiting in the To list is not shown twice.
void FrmClassAllot::fillFrom()
{
    m_from->clear();
    // With no class chosen the list stays empty and the strength shows 0.
    if (m_fromClass->currentIndex() >= 0) {
        const auto students =
            Promotion::students(m_fromSession->currentText(), m_fromClass->currentData().toInt());
        if (!students) {
            showRefusal(this, students.refusal());
        } else {
            for (const Promotion::Student& s : *students) {
                if (!inToList(s.enrolno))
                    new QTreeWidgetItem(m_from, {s.name, s.enrolno});
            }
        }
    }
    showStrength();
}

void FrmClassAllot::moveToTarget(bool all)
{
    // With no To class chosen, 0 goes to checkMove, which decides whether the move is allowed.
    const int toClass = m_toClass->currentIndex() < 0 ? 0 : m_toClass->currentData().toInt();
    if (!passed(this, Promotion::checkMove(m_fromSession->currentText(), m_toSession->currentText(),
                                           toClass)))
        return;
    // Each row takes the To class current now, so changing the To combo later leaves rows already
    // moved unchanged; a student already waiting is only removed from From, never added twice.
    for (QTreeWidgetItem* item : items(m_from, all)) {
        if (!inToList(item->text(1)))
            new QTreeWidgetItem(m_to, {item->text(0), item->text(1), m_toClass->currentText(),
                                       QString::number(toClass)});
        delete item;
    }
    showStrength();
}

void FrmClassAllot::moveBack(bool all)
{
    for (QTreeWidgetItem* item : items(m_to, all)) {
        // The duplicate check mirrors moveToTarget, so a student is never listed twice in From.
        if (!inFromList(item->text(ToEnrolNo)))
            new QTreeWidgetItem(m_from, {item->text(ToName), item->text(ToEnrolNo)});
        delete item;
    }
    showStrength();
}

void FrmClassAllot::save()
{
    const auto moves = pending();
    Check done;
    {
        // The box is scoped so it closes before any result is shown.
        ProgressBox box(this, QStringLiteral("Promoting Students"),
                        QStringLiteral("Promotion of %1 of %2 students"));
        done = Promotion::save(m_fromSession->currentText(), m_toSession->currentText(), moves,
                               box.progress());
    }
    if (Progress::isCancelled(done))
        return; // stopped by the user: nothing was stored, the To list stays
    if (!passed(this, done))
        return; // nothing was stored: every student stays in the To list
    // Only after a successful save: the moved students have left the From class, so reloading
    // shows who remains.
    m_to->clear();
    fillFrom();
}

void FrmClassAllot::dataChanged(const QStringList& tables)
{
    if (tables.contains(QStringLiteral("classsection"))) {
        // Selections are remembered by class id and found again after refilling; a class that was
        // not chosen or no longer exists gives index -1, so nothing is selected.
        const int fromId =
            m_fromClass->currentIndex() < 0 ? -1 : m_fromClass->currentData().toInt();
        const int toId = m_toClass->currentIndex() < 0 ? -1 : m_toClass->currentData().toInt();
        FillClassCombo(m_fromClass);
        FillClassCombo(m_toClass);
        m_fromClass->setCurrentIndex(m_fromClass->findData(fromId));
        m_toClass->setCurrentIndex(m_toClass->findData(toId));
    }
    if (tables.contains(QStringLiteral("studentmaster")) ||
        tables.contains(QStringLiteral("classsection")))
        fillFrom();
}

void FrmClassAllot::showStrength()
{
    // Only the From list is counted, so the strength drops as students move to the To list.
    m_strength->setText(QString::number(m_from->topLevelItemCount()));
}

bool FrmClassAllot::inToList(const QString& enrolno) const
{
    // A case-insensitive match of the whole enrolment number in its column.
    return !m_to->findItems(enrolno, Qt::MatchFixedString, ToEnrolNo).isEmpty();
}

bool FrmClassAllot::inFromList(const QString& enrolno) const
{
    return !m_from->findItems(enrolno, Qt::MatchFixedString, 1).isEmpty();
}
