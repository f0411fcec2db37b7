/*
 * Student Leave Form: the user picks a class and session to list its students, then chooses one by
 * typing the start of a name, clicking a row, or using the find dialog. The screen then shows that
 * student's leaves and lets the user add or cancel one. The chosen student is re-derived through
 * namedStudent(), so changing the search text so it no longer matches drops the choice and returns
 * the screen to Browse. Adding mode, set once a student's leaves are listed, enables the leave
 * boxes, and Save further needs a reason or remark. m_searching keeps search() idle while the
 * student list is being rebuilt.
 */
#include "attendance/screens/frmStudentLeave.h"

#include "attendance/LeaveReasons.h"
#include "attendance/screens/AttendanceChoices.h"
#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/KeyActions.h"
#include "core/screens/Messages.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "core/screens/StudentFindDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmStudentLeave::frmStudentLeave(QWidget* parent) : QWidget(parent), m_today(QDate::currentDate())
{
    setObjectName(QStringLiteral("frmStudentLeave"));
    setWindowTitle(QStringLiteral("Student Leave Form"));
    makeStudentControls();
    makeLeaveControls();
    auto* showLeaves =
        NamedButton(this, QStringLiteral("cmdLeave"), QStringLiteral("Show Leave &Details"));
    auto* exit = NamedButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    layOut(showLeaves, exit);
    wireStudents();
    wireLeaves(showLeaves, exit);
    ScreenHabits::install(this, ScreenHabits::UpperCase);
    PaintForm(this);
    // The screen starts in Browse, so the leave boxes and Save are disabled. Cancel Leave stays
    // off until a leave is clicked.
    setMode(EditMode::Browse);
    m_cancelLeave->setEnabled(false);
    fillReasons();
    // Classes are filled after wireStudents has connected the class combo, so filling it fires
    // currentIndexChanged and lists students straight away.
    fillClasses();
    resize(820, 500);
}

void frmStudentLeave::makeStudentControls()
{
    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("cmbClass"));
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("CmbYear"));
    AttendanceChoices::fillSessions(m_session);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("TxtList"));
    m_students = new QTreeWidget(this);
    m_students->setObjectName(QStringLiteral("lvwStu"));
    m_students->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Enrol No.")});
    m_students->setRootIsDecorated(false);
    m_students->setColumnWidth(0, 180);
}

void frmStudentLeave::makeLeaveControls()
{
    m_from = AttendanceChoices::dateBox(this, QStringLiteral("DTPicker1"));
    m_to = AttendanceChoices::dateBox(this, QStringLiteral("DTPicker2"));
    m_reason = new QComboBox(this);
    m_reason->setObjectName(QStringLiteral("CmbReason"));
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("txtReason"));
    m_save = NamedButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    m_leaves = new QTreeWidget(this);
    m_leaves->setObjectName(QStringLiteral("ListView1"));
    m_leaves->setHeaderLabels(
        {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Reason")});
    m_leaves->setRootIsDecorated(false);
    m_cancelLeave =
        NamedButton(this, QStringLiteral("cmdCancelLeave"), QStringLiteral("Cancel &Leave"));
}

void frmStudentLeave::layOut(QPushButton* showLeaves, QPushButton* exit)
{
    QGridLayout* top = FieldGrid(
        this, {{QStringLiteral("Class"), m_class}, {QStringLiteral("Session"), m_session}}, 2);
    setLayout(top);
    auto* studentsFrame = new QGroupBox(QStringLiteral("Students"), this);
    auto* sv = new QVBoxLayout(studentsFrame);
    sv->addWidget(StudentFindDialog::withFindButton(
        this, m_search, [this](const QString& enrolno) { takeFound(enrolno); }));
    sv->addWidget(m_students);
    top->addWidget(studentsFrame, 1, 0, 1, 2);
    top->addLayout(leaveColumn(), 1, 2, 1, 2);
    top->addLayout(ButtonRow({m_save, exit}, {showLeaves}), 2, 0, 1, 4);
    top->setRowStretch(1, 1);
    m_leaveFrame->setVisible(false);
}

QVBoxLayout* frmStudentLeave::leaveColumn()
{
    auto* entry = new QGroupBox(QStringLiteral("Leave"), this);
    auto* eg = FieldGrid(entry,
                         {{QStringLiteral("From "), m_from},
                          {QStringLiteral("To"), m_to},
                          {QStringLiteral("Reason for Leave"), m_reason}},
                         1);
    entry->setLayout(eg);
    // The free-text remark goes under the three fields, across both columns. The stretch on row 4
    // keeps the fields at the top of the box.
    eg->addWidget(m_remark, 3, 0, 1, 2);
    eg->setRowStretch(4, 1);
    m_leaveFrame = new QGroupBox(QStringLiteral("LEAVE DETAILS"), this);
    auto* lv = new QVBoxLayout(m_leaveFrame);
    lv->addWidget(m_leaves);
    lv->addWidget(m_cancelLeave, 0, Qt::AlignRight);
    auto* right = new QVBoxLayout;
    right->addWidget(entry);
    right->addWidget(m_leaveFrame, 1);
    return right;
}

void frmStudentLeave::wireStudents()
{
    connect(m_class, &QComboBox::currentIndexChanged, this, &frmStudentLeave::listStudents);
    connect(m_search, &QLineEdit::textChanged, this, &frmStudentLeave::search);
    OnEnterKey(m_search, [this] {
        if (m_search->text().isEmpty())
            return;
        // Enter moves on to the From date only when the text names a listed, selected student.
        if (!namedStudent().isEmpty())
            m_from->setFocus();
    });
    connect(m_students, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        m_searching = true;
        // Setting the text runs search(), which may select an earlier student whose name starts
        // the same way. The clicked item is therefore made current again before its leaves are
        // listed.
        m_search->setText(item->text(0));
        m_students->setCurrentItem(item);
        listLeaves();
    });
}

void frmStudentLeave::wireLeaves(QPushButton* showLeaves, QPushButton* exit)
{
    // Each new From date also becomes the To date, so a one-day leave needs only one date. A
    // longer leave needs To set after From.
    connect(m_from, &QDateEdit::dateChanged, m_to, &QDateEdit::setDate);
    connect(m_reason, &QComboBox::currentIndexChanged, this, &frmStudentLeave::followReason);
    connect(m_remark, &QLineEdit::textChanged, this, &frmStudentLeave::followReason);
    connect(m_leaves, &QTreeWidget::itemClicked, this, [this] { m_cancelLeave->setEnabled(true); });
    connect(m_save, &QPushButton::clicked, this, &frmStudentLeave::save);
    connect(m_cancelLeave, &QPushButton::clicked, this, &frmStudentLeave::cancelLeave);
    connect(showLeaves, &QPushButton::clicked, this, [this, showLeaves] {
        // isHidden is read before the change. A hidden frame is shown, and the button then offers
        // to go back to entering leave details.
        const bool show = m_leaveFrame->isHidden();
        m_leaveFrame->setVisible(show);
        showLeaves->setText(show ? QStringLiteral("Enter Leave &Details")
                                 : QStringLiteral("Show Leave &Details"));
    });
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& t) {
        if (t.contains(QStringLiteral("leavereason")))
            fillReasons();
    });
}

void frmStudentLeave::fillClasses()
{
    const auto classes = StudentLeave::classes();
    if (!classes) {
        showRefusal(this, classes.refusal());
        return;
    }
    // On a refusal the old classes stay. Clearing and then adding the first class each fire
    // currentIndexChanged, so listStudents runs and ends with the first class's students listed.
    m_class->clear();
    for (const auto& c : *classes)
        m_class->addItem(c.text, c.classid);
}

void frmStudentLeave::fillReasons()
{
    const auto reasons = LeaveReasons::all();
    if (!reasons) {
        showRefusal(this, reasons.refusal());
        return;
    }
    m_reason->clear();
    // The blank first item means no reason is chosen. followReason and save test for currentIndex
    // above 0.
    m_reason->addItem(QString());
    m_reason->addItems(*reasons);
}

void frmStudentLeave::listStudents()
{
    // Searching is switched off while the search box is cleared, so search() does not act on the
    // emptied text.
    m_searching = false;
    m_search->clear();
    m_students->clear();
    const auto students =
        StudentLeave::students(m_class->currentData().toInt(), m_session->currentText());
    if (!students) {
        showRefusal(this, students.refusal());
        return;
    }
    for (const auto& s : *students)
        new QTreeWidgetItem(m_students, {s.name, s.enrolno});
    setMode(EditMode::Browse);
    m_leaves->clear();
    m_listed.clear();
    m_searching = true;
}

void frmStudentLeave::search(const QString& text)
{
    if (!m_searching)
        return;
    // The first student in list order whose name begins with the text, ignoring case, is chosen.
    // With ABC listed before ABD, typing "ab" picks ABC and typing "abd" picks ABD. Empty text
    // skips the loop and falls through to clearing the choice.
    for (int i = 0; !text.isEmpty() && i < m_students->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_students->topLevelItem(i);
        if (item->text(0).startsWith(text, Qt::CaseInsensitive)) {
            m_students->setCurrentItem(item);
            m_students->scrollToItem(item);
            listLeaves();
            return;
        }
    }
    // Nobody of that name: the student chosen before is no longer the one meant.
    m_students->setCurrentItem(nullptr);
    m_students->clearSelection();
    m_leaves->clear();
    m_listed.clear();
    m_cancelLeave->setEnabled(false);
    setMode(EditMode::Browse);
}

void frmStudentLeave::takeFound(const QString& enrolno)
{
    const auto place = StudentLeave::placeOf(enrolno);
    if (!place) {
        showRefusal(this, place.refusal());
        return;
    }
    if (m_session->findText(place->session) < 0)
        m_session->addItem(place->session);
    m_session->setCurrentText(place->session);
    {
        // Signals are blocked so the class change does not list students before the session is
        // set. listStudents is called once below, with both the session and the class in place.
        const QSignalBlocker quiet(m_class);
        m_class->setCurrentIndex(m_class->findData(place->classid));
    }
    listStudents();
    // The student is matched by enrol number, not by name. If no listed row has that number,
    // nothing is chosen.
    for (int i = 0; i < m_students->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_students->topLevelItem(i);
        if (item->text(1) == enrolno) {
            m_search->setText(item->text(0));
            m_students->setCurrentItem(item);
            m_students->scrollToItem(item);
            listLeaves();
            m_from->setFocus();
            return;
        }
    }
}

QString frmStudentLeave::namedStudent() const
{
    const QTreeWidgetItem* item = m_students->currentItem();
    const QString text = m_search->text();
    // The current item must also be selected, and its name must begin with the search text. A
    // choice left over after the text was changed therefore yields no student.
    if (!item || !item->isSelected() || text.isEmpty() ||
        !item->text(0).startsWith(text, Qt::CaseInsensitive))
        return {};
    return item->text(1);
}

void frmStudentLeave::setMode(EditMode mode)
{
    m_mode = mode;
    const bool adding = mode == EditMode::Adding;
    m_from->setEnabled(adding);
    m_to->setEnabled(adding);
    m_reason->setEnabled(adding);
    m_remark->setEnabled(adding);
    followReason();
}

void frmStudentLeave::followReason()
{
    // Save needs Adding mode, a named student, and either a reason other than the blank item or a
    // remark.
    m_save->setEnabled(m_mode == EditMode::Adding && !namedStudent().isEmpty() &&
                       (m_reason->currentIndex() > 0 || !m_remark->text().isEmpty()));
}

void frmStudentLeave::listLeaves()
{
    const QString enrolno = namedStudent();
    // With no named student, the shown leaves and the mode are left as they are.
    if (enrolno.isEmpty())
        return;
    m_leaves->clear();
    m_cancelLeave->setEnabled(false);
    const auto leaves = StudentLeave::leaves(enrolno);
    if (!leaves) {
        showRefusal(this, leaves.refusal());
        return;
    }
    m_shown = *leaves;
    for (int i = 0; i < m_shown.size(); ++i) {
        const auto& l = m_shown[i];
        auto* item = new QTreeWidgetItem(
            m_leaves, {DateText::toScreen(l.from), DateText::toScreen(l.to), l.reason});
        // Each row keeps its index into m_shown, which cancelLeave uses to find the leave the row
        // stands for.
        item->setData(0, Qt::UserRole, i);
    }
    m_listed = enrolno;
    setMode(EditMode::Adding);
}

void frmStudentLeave::save()
{
    // The blank item is saved as an empty reason; a remark on its own is enough.
    const QString reason = m_reason->currentIndex() > 0 ? m_reason->currentText() : QString();
    if (const auto why = StudentLeave::add(namedStudent(), m_from->date(), m_to->date(), reason,
                                           m_remark->text())) {
        showRefusal(this, *why);
        return;
    }
    listLeaves();
    m_from->setDate(m_today);
    m_to->setDate(m_today);
    m_reason->setCurrentIndex(0);
    m_remark->clear();
    Msg::box(QStringLiteral("Your Record has been saved"), QStringLiteral("Confirmed"));
}

void frmStudentLeave::cancelLeave()
{
    QTreeWidgetItem* item = m_leaves->currentItem();
    // There is nothing to cancel without a selected leave and a listed student, so the button is
    // switched off.
    if (!item || !item->isSelected() || m_listed.isEmpty()) {
        m_cancelLeave->setEnabled(false);
        return;
    }
    if (Msg::box(QStringLiteral("Are you sure you want to DELETE this record"),
                 QStringLiteral("Cancel Leave"), Msg::Icon::None,
                 Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    // The stored row index picks the leave out of m_shown. QList::value gives a default leave for
    // an index out of range.
    const auto& leave = m_shown.value(item->data(0, Qt::UserRole).toInt());
    // planCancel, given the class, the leave and today, chooses between deleting the whole leave
    // and cutting it back to today. The cut needs a second Yes from the user.
    const auto plan = StudentLeave::planCancel(m_class->currentData().toInt(), leave, m_today);
    if (!plan) {
        showRefusal(this, plan.refusal());
        return;
    }
    Check why;
    switch (plan->kind) {
    case StudentLeave::CancelKind::Delete:
        why = StudentLeave::remove(leave.leaveid);
        break;
    case StudentLeave::CancelKind::CutToToday:
        if (Msg::box(QStringLiteral("Leaves before date %1 cannot be deleted \nbut remaining "
                                    "leaves can be canceled.\n\nDo you want to cancel the "
                                    "remaining leaves?")
                         .arg(DateText::toScreen(m_today)),
                     QStringLiteral("Cancel Leave"), Msg::Icon::None,
                     Msg::Buttons::YesNo) != Msg::Answer::Yes)
            return;
        why = StudentLeave::cutTo(leave.leaveid, m_today);
        break;
    }
    if (why) {
        showRefusal(this, *why);
        return;
    }
    // Relisting also disables Cancel Leave until another leave is clicked.
    listLeaves();
}
