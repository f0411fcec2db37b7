/*
 * Assigns exemption schemes to the students of a session. On the left is a checkable list of the
 * session's students. In the middle are the chosen scheme and its percentage per fee head. On the
 * right is a checkable list of assignments, and each assignment item keeps its scheme id in column
 * 0's user data. Assign copies checked students in, and removeChecked drops checked assignments.
 * Nothing is stored until save sends the whole assignment list to StudentSchemes, optionally
 * rebuilding dues for students whose scheme changed, and then reloads.
 */
#include "fees/screens/FrmStuExmSch.h"

#include "core/DataEvents.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/ExemptSchemes.h"
#include "fees/StudentSchemes.h"
#include "fees/screens/FeeWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Column indexes of the assignment list. Enrol and Name also match columns 0 and 1 of the student
// list, which askToRebuild relies on.
enum AssignedCol { Enrol, Name, Scheme };

// Every item gets an unchecked box in column 0, and assign and removeChecked act on that box.
QTreeWidgetItem* checkable(QTreeWidget* view, const QStringList& texts)
{
    auto* item = new QTreeWidgetItem(view, texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// findItems searches column 0 here, which holds the enrol no in both lists. MatchFixedString is a
// whole, case-insensitive match, and the first hit is returned.
QTreeWidgetItem* findEnrol(QTreeWidget* view, const QString& enrolNo)
{
    const auto found = view->findItems(enrolNo, Qt::MatchFixedString);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

FrmStuExmSch::FrmStuExmSch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmStuExmSch"));
    setWindowTitle(QStringLiteral("Student Exemption Scheme"));

    m_session = FeeWidgets::sessionList(this, QStringLiteral("CmbSession"));
    m_enrolNo = new QLineEdit(this);
    m_enrolNo->setObjectName(QStringLiteral("TxtEnrolno"));
    // Limited to 14 characters, the exact length at which findTyped searches.
    m_enrolNo->setMaxLength(14);
    m_enrolNo->setToolTip(QStringLiteral("Type Enrol No. to make name visible"));
    m_students = FeeWidgets::listView(this, QStringLiteral("lvwStudent"),
                                      {QStringLiteral("Enrolment No"), QStringLiteral("Name")});
    m_scheme = new QComboBox(this);
    m_scheme->setObjectName(QStringLiteral("CmbScheme"));
    m_percentages = FeeWidgets::listView(this, QStringLiteral("lvwScheme"),
                                         {QStringLiteral("Fee Head"), QStringLiteral("Exempt %")});
    m_assigned = FeeWidgets::listView(
        this, QStringLiteral("lvwStuExempt"),
        {QStringLiteral("Enrolment No"), QStringLiteral("Name"), QStringLiteral("Scheme")});
    auto* assignButton =
        NamedButton(this, QStringLiteral("CmdAssign"), QStringLiteral("&Assign>>"));
    auto* removeButton = NamedButton(this, QStringLiteral("CmdRem"), QStringLiteral("<<&Remove"));
    auto* saveButton = NamedButton(this, QStringLiteral("Command2"), QStringLiteral("&Save"));
    auto* exit = NamedButton(this, QStringLiteral("Command3"), QStringLiteral("E&xit"));

    auto* left = new QGridLayout;
    left->addWidget(new QLabel(QStringLiteral("Session"), this), 0, 0);
    left->addWidget(m_session, 0, 1);
    left->addWidget(new QLabel(QStringLiteral("Enrolment No."), this), 1, 0);
    left->addWidget(m_enrolNo, 1, 1);
    left->addWidget(new QLabel(QStringLiteral("Student"), this), 2, 0, 1, 2);
    left->addWidget(m_students, 3, 0, 1, 2);
    left->setRowStretch(3, 1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("Exempt Scheme"), this));
    middle->addWidget(m_scheme);
    middle->addWidget(m_percentages, 1);
    middle->addWidget(assignButton);
    middle->addWidget(removeButton);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Student Exempt Scheme"), this));
    right->addWidget(m_assigned, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(middle, 2);
    body->addLayout(right, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(ButtonRow({saveButton, exit}));

    connect(m_session, &QComboBox::activated, this, &FrmStuExmSch::loadSession);
    // This fires on programmatic changes too. fillSchemes blocks it while refilling and then calls
    // showPercentages once itself.
    connect(m_scheme, &QComboBox::currentIndexChanged, this, &FrmStuExmSch::showPercentages);
    // Runs on every keystroke, but findTyped acts only at full length.
    connect(m_enrolNo, &QLineEdit::textChanged, this, &FrmStuExmSch::findTyped);
    connect(assignButton, &QPushButton::clicked, this, &FrmStuExmSch::assign);
    connect(removeButton, &QPushButton::clicked, this, &FrmStuExmSch::removeChecked);
    connect(saveButton, &QPushButton::clicked, this, &FrmStuExmSch::save);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("exemptschmast")))
            fillSchemes();
    });
    ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::SelectOnEntry);

    PaintForm(this);
    loadSession();
    resize(980, 560);
}

// Both lists are fetched before either view is cleared, so a refusal leaves the screen as it was.
// Each assignment item keeps its scheme id as user data for save.
void FrmStuExmSch::loadSession()
{
    const QString session = m_session->currentText();
    const auto students = StudentSchemes::students(session);
    if (!students) {
        showRefusal(this, students.refusal());
        return;
    }
    const auto assigned = StudentSchemes::assignments(session);
    if (!assigned) {
        showRefusal(this, assigned.refusal());
        return;
    }
    m_students->clear();
    for (const StudentSchemes::Student& s : *students)
        checkable(m_students, {s.enrolNo, s.name});
    m_assigned->clear();
    for (const StudentSchemes::Assignment& a : *assigned)
        checkable(m_assigned, {a.enrolNo, a.name, a.scheme})->setData(0, Qt::UserRole, a.schemeId);
    fillSchemes();
}

// The scheme combo is refilled with signals blocked, so showPercentages runs once for the final
// current scheme.
void FrmStuExmSch::fillSchemes()
{
    const auto schemes = ExemptSchemes::schemes(m_session->currentText());
    if (!schemes) {
        showRefusal(this, schemes.refusal());
        return;
    }
    {
        const QSignalBlocker quiet(m_scheme);
        m_scheme->clear();
        for (const ExemptSchemes::Scheme& s : *schemes)
            m_scheme->addItem(s.name, s.id);
    }
    showPercentages();
}

// An empty scheme combo (index -1) leaves the percentage list empty.
void FrmStuExmSch::showPercentages()
{
    m_percentages->clear();
    if (m_scheme->currentIndex() < 0)
        return;
    const auto lines =
        StudentSchemes::percentages(m_scheme->currentData().toInt(), m_session->currentText());
    if (!lines) {
        showRefusal(this, lines.refusal());
        return;
    }
    for (const auto& [head, percent] : *lines) {
        auto* item = new QTreeWidgetItem(m_percentages, {head, QString::number(percent)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Only a full 14-character number is searched. A match is checked, scrolled to and made current.
// It is never unchecked here, and no match does nothing.
void FrmStuExmSch::findTyped(const QString& text)
{
    if (text.size() != 14)
        return;
    if (QTreeWidgetItem* item = findEnrol(m_students, text)) {
        item->setCheckState(0, Qt::Checked);
        m_students->scrollToItem(item);
        m_students->setCurrentItem(item);
    }
}

// Skips students who are unchecked or already in the assignment list, so an assigned student keeps
// the first scheme until removed and assigned again. Each copied student is unchecked. The
// scheme's id from the combo data goes into the new item's user data.
void FrmStuExmSch::assign()
{
    if (m_scheme->currentIndex() < 0) {
        showRefusal(this, {QStringLiteral("CmbScheme"), QStringLiteral("select Scheme"),
                           QStringLiteral("Incomplete Data"), Msg::Icon::Information});
        return;
    }
    for (int i = 0; i < m_students->topLevelItemCount(); ++i) {
        QTreeWidgetItem* s = m_students->topLevelItem(i);
        if (s->checkState(0) != Qt::Checked || findEnrol(m_assigned, s->text(0)))
            continue;
        checkable(m_assigned, {s->text(0), s->text(1), m_scheme->currentText()})
            ->setData(0, Qt::UserRole, m_scheme->currentData());
        s->setCheckState(0, Qt::Unchecked);
    }
}

void FrmStuExmSch::removeChecked()
{
    // Walks from the end so that taking an item does not shift the indexes still to be visited.
    // For example, with checked items 1 and 2 of 0..3, item 2 goes first, then item 1, and item 0
    // keeps its place.
    for (int i = m_assigned->topLevelItemCount() - 1; i >= 0; --i) {
        if (m_assigned->topLevelItem(i)->checkState(0) == Qt::Checked)
            delete m_assigned->takeTopLevelItem(i);
    }
}

// Builds the full assignment list from the column texts and the stored scheme id. Rebuilding is
// offered only when changedStudents returns at least one enrol number. A refusal from the save
// keeps the unsaved lists on screen; a success reloads everything from the session.
void FrmStuExmSch::save()
{
    QList<StudentSchemes::Assignment> all;
    for (int i = 0; i < m_assigned->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* a = m_assigned->topLevelItem(i);
        all.append(
            {a->text(Enrol), a->text(Name), a->text(Scheme), a->data(0, Qt::UserRole).toInt()});
    }
    const auto changed = StudentSchemes::changedStudents(m_session->currentText(), all);
    if (!changed) {
        showRefusal(this, changed.refusal());
        return;
    }
    const bool rebuild = !changed->isEmpty() && askToRebuild(*changed);
    if (const Check refused = StudentSchemes::save(m_session->currentText(), all, rebuild)) {
        showRefusal(this, *refused);
        return;
    }
    loadSession();
}

// For a single student the message names them from either list, falling back to the bare enrol
// number; for several it gives the count. Only a Yes answer returns true.
bool FrmStuExmSch::askToRebuild(const QStringList& changed)
{
    QString who = QStringLiteral("%1 students").arg(changed.size());
    if (changed.size() == 1) {
        const QTreeWidgetItem* s = findEnrol(m_students, changed.first());
        if (!s)
            s = findEnrol(m_assigned, changed.first());
        who = s ? QStringLiteral("%1 (%2)").arg(s->text(Name), s->text(Enrol)) : changed.first();
    }
    return Msg::box(QStringLiteral("The exemption scheme of %1 has changed.\nRebuild the dues "
                                   "not yet paid by the new scheme now?")
                        .arg(who),
                    QStringLiteral("Rebuild Dues"), Msg::Icon::Question,
                    Msg::Buttons::YesNo) == Msg::Answer::Yes;
}
