/*
 * Browses and edits stored students, one at a time, from a search result listed in a
 * StudentFindBox beside the form. Edit opens a floating find panel; Find runs
 * StudentMaster::search on its criteria into m_found, and m_position picks the student that
 * showCurrent puts on the form. Picking a student in the find box takes the box's listed students
 * as the browse set instead. setMode sets buttons, captions and panel visibility from m_mode,
 * m_searching and the size of m_found, and is called after each change of state. Save writes the
 * current student back and reads him again; Delete removes him and reruns the search.
 */
#include "students/screens/FrmStudentMaster.h"

#include "core/DataEvents.h"
#include "core/Globals.h"
#include "core/ValueHelpers.h"
#include "core/screens/ButtonRow.h"
#include "core/screens/FieldGrid.h"
#include "core/screens/ScreenData.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "core/screens/StudentFindBox.h"
#include "core/screens/StudentFindDialog.h"
#include "masters/Transport.h"
#include "students/screens/FrmAdmission.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

const QString Caption = QStringLiteral("Student Master");
// Used as the caption of every "No record found" box.
const QString Unavailable = QStringLiteral("Anavailable Data");
const QString DeleteTitle = QStringLiteral("Delete Confirmation");

QString fullName(const StudentMaster::Student& s)
{
    // Trimmed so a missing last name leaves no trailing space: "RAM" and "" give "RAM".
    return (s.form.firstName + u' ' + s.form.lastName).trimmed();
}

// The admission form beside this screen in the main window's work area (or on its own when
// the screen is shown alone); an admission form already open there comes to the front.
void openAdmission(QWidget* screen)
{
    // Walks up the parents until one is a QMdiArea.
    QMdiArea* area = nullptr;
    for (QWidget* w = screen->parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QMdiArea*>(w);
    // Outside a work area the admission form opens as its own window and is deleted when closed.
    if (!area) {
        auto* admission = new FrmAdmission;
        admission->setAttribute(Qt::WA_DeleteOnClose);
        admission->show();
        return;
    }
    for (QMdiSubWindow* sub : area->subWindowList()) {
        // An open admission form is recognised by its object name.
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("FrmAdmission")) {
            area->setActiveSubWindow(sub);
            return;
        }
    }
    QMdiSubWindow* sub = area->addSubWindow(new FrmAdmission);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->adjustSize();
    // A new admission window starts at the work area's top-left corner.
    sub->move(0, 0);
    sub->show();
    area->setActiveSubWindow(sub);
}

} // namespace

FrmStudentMaster::FrmStudentMaster(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmStudentMaster"));
    setWindowTitle(Caption);
    buildControls();
    m_fields = new StudentFields(this, StudentFields::Variant::Master);
    // showCurrent selects index 0 for enrolled students and index 1 otherwise.
    m_fields->statusBox()->addItem(QStringLiteral("Ex-Student"));

    m_findBox = new StudentFindBox(this);
    m_findBox->setMinimumWidth(320);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    auto* form = new QVBoxLayout;
    form->addWidget(buildTop());
    form->addLayout(m_fields->layout());
    form->addLayout(buildButtons());
    // The form takes three parts of the width and the find box one.
    outer->addLayout(form, 3);
    outer->addWidget(m_findBox, 1);
    // The find panel is not in any layout; it floats over the form where placeFindPanel puts it.
    buildFindPanel();
    wire();

    PaintForm(this);
    {
        // Signals are blocked while the session combo is filled.
        const QSignalBlocker quiet(m_session);
        FillSessions(m_session);
    }
    m_fields->fillLists();
    fillFindRoutes();
    ClearForm(this);
    m_fields->clearPhoto();
    m_session->setCurrentText(globals().CurrentSession);
    m_fields->guardianPanel()->hide();
    // Starts in Browse with no students, so every navigation button and Save are disabled.
    setMode(EditMode::Browse);
    resize(1320, 670);
}

void FrmStudentMaster::buildControls()
{
    m_registration = TextBox(this, "TxtReg", 50);
    m_registration->setReadOnly(true);
    // Shown only while a student is on the form; setMode toggles it with its caption.
    m_registration->setEnabled(false);
    m_session = new QComboBox(this);
    m_session->setObjectName(QStringLiteral("cmbsession"));
    // A student's admission session is never changed here.
    m_session->setEnabled(false);
    m_enrolment = TextBox(this, "txtenrollment", 50);
    m_enrolment->setReadOnly(true);
    m_joinDate = TextBox(this, "MskJDate", 50);
    // form() reads displayText(), so unfilled positions keep the mask's '_' blank.
    m_joinDate->setInputMask(QStringLiteral("99/99/9999;_"));
    m_joinDate->setFixedWidth(100);

    m_edit = NamedButton(this, QStringLiteral("CmdEdit"), QStringLiteral("&Edit"));
    m_delete = NamedButton(this, QStringLiteral("Command3"), QStringLiteral("&Delete"));
    m_first = NamedButton(this, QStringLiteral("Command1"), QStringLiteral("&First <<"));
    m_previous = NamedButton(this, QStringLiteral("CmdPrev"), QStringLiteral("&Previous"));
    m_next = NamedButton(this, QStringLiteral("CmdNext"), QStringLiteral("&Next"));
    m_last = NamedButton(this, QStringLiteral("Command2"), QStringLiteral(">> &Last "));
    m_goTo = NamedButton(this, QStringLiteral("CmdGoto"), QStringLiteral("&Go To"));
    m_save = NamedButton(this, QStringLiteral("CmdSave"), QStringLiteral("&Save"));
    m_exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    m_addNew = NamedButton(this, QStringLiteral("CmdAddNew"), QStringLiteral("Add New Student"));
}

QWidget* FrmStudentMaster::buildTop()
{
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const char* label, QWidget* box, int stretch = 0) {
        auto* caption = new QLabel(QLatin1String(label), top);
        caption->setBuddy(box);
        row->addWidget(caption);
        row->addWidget(box, stretch);
        row->addSpacing(10);
        // The caption is returned so buildTop can keep the registration caption and hide it with
        // its box.
        return caption;
    };
    m_registrationLabel = add("Registration No", m_registration, 1);
    add("Session", m_session);
    add("Enrolment No", m_enrolment, 1);
    add("Date", m_joinDate);
    return top;
}

QLayout* FrmStudentMaster::buildButtons()
{
    return ButtonRow({m_addNew, m_save, m_exit},
                     {m_edit, m_delete, m_first, m_previous, m_next, m_last, m_goTo});
}

void FrmStudentMaster::buildFindPanel()
{
    m_findPanel = new QFrame(this);
    m_findPanel->setObjectName(QStringLiteral("FrameFind"));
    m_findPanel->setFrameShape(QFrame::Panel);
    m_findPanel->setFrameShadow(QFrame::Raised);
    m_findPanel->setLineWidth(2);
    m_findPanel->setAutoFillBackground(true);
    m_findEnrol = TextBox(m_findPanel, "TxtfindEnrolNo", 14);
    m_findFirst = TextBox(m_findPanel, "TxtFindFname", 20);
    m_findLast = TextBox(m_findPanel, "TxtFindLName", 20);
    m_findFather = TextBox(m_findPanel, "TxtFindFather", 50);
    m_findMother = TextBox(m_findPanel, "TxtFindMother", 50);
    m_findAddress = new QPlainTextEdit(m_findPanel);
    m_findAddress->setObjectName(QStringLiteral("TxtFindAdd"));
    m_findAddress->setTabChangesFocus(true);
    m_findAddress->setFixedHeight(54);
    m_findPhone = TextBox(m_findPanel, "TxtFindPhone", 20);
    m_findRoute = new QComboBox(m_findPanel);
    m_findRoute->setObjectName(QStringLiteral("CmbFindRoute"));
    m_find = NamedButton(m_findPanel, QStringLiteral("CmdFind"), QStringLiteral("&Find"));
    m_findCancel = NamedButton(m_findPanel, QStringLiteral("CmdCancel"), QStringLiteral("&Cancel"));

    auto* grid = new QGridLayout(m_findPanel);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setVerticalSpacing(6);
    auto* heading = new QLabel(QStringLiteral("Find Students"), m_findPanel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 2);
    const QList<QPair<const char*, QWidget*>> rows = {
        {"Enrolment No. ", m_findEnrol}, {"First Name", m_findFirst},
        {"Last Name", m_findLast},       {"Father's Name", m_findFather},
        {"Mother's Name", m_findMother}, {"Address", m_findAddress},
        {"Phone", m_findPhone},          {"Route", m_findRoute}};
    for (int r = 0; r < rows.size(); ++r) {
        auto* label = new QLabel(QLatin1String(rows[r].first), m_findPanel);
        label->setBuddy(rows[r].second);
        // Row 5 is the multi-line address box, so its label sits at the top of the taller cell.
        grid->addWidget(label, r + 1, 0, r == 5 ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(rows[r].second, r + 1, 1);
    }
    // The Find and Cancel row goes below the last field, in grid row 9 for the eight fields after
    // the heading.
    grid->addLayout(ButtonRow({m_find, m_findCancel}), int(rows.size()) + 1, 0, 1, 2);
    grid->setColumnMinimumWidth(1, 260);
    m_find->setDefault(true);
    m_findPanel->adjustSize();
    m_findPanel->hide();
}

void FrmStudentMaster::wire()
{
    connect(m_edit, &QPushButton::clicked, this, &FrmStudentMaster::startSearch);
    connect(m_find, &QPushButton::clicked, this, &FrmStudentMaster::find);
    connect(m_findCancel, &QPushButton::clicked, this, &FrmStudentMaster::cancelSearch);
    // The guard keeps m_position unchanged when nothing was found.
    connect(m_first, &QPushButton::clicked, this, [this] {
        if (!m_found.isEmpty())
            moveTo(0);
    });
    connect(m_last, &QPushButton::clicked, this, [this] {
        if (!m_found.isEmpty())
            moveTo(int(m_found.size()) - 1);
    });
    connect(m_next, &QPushButton::clicked, this, &FrmStudentMaster::next);
    connect(m_previous, &QPushButton::clicked, this, &FrmStudentMaster::previous);
    connect(m_goTo, &QPushButton::clicked, this, &FrmStudentMaster::goTo);
    connect(m_save, &QPushButton::clicked, this, &FrmStudentMaster::save);
    connect(m_delete, &QPushButton::clicked, this, &FrmStudentMaster::remove);
    connect(m_exit, &QPushButton::clicked, this, &FrmStudentMaster::exitOrCancel);
    connect(m_addNew, &QPushButton::clicked, this, [this] { openAdmission(this); });
    // Leaving the enrolment box normalises a non-blank number before it is searched.
    connect(m_findEnrol, &QLineEdit::editingFinished, this, [this] {
        if (!m_findEnrol->text().trimmed().isEmpty())
            m_findEnrol->setText(NormalizeEnrolNo(m_findEnrol->text().trimmed()));
    });
    connect(&DataEvents::instance(), &DataEvents::changed, this, &FrmStudentMaster::tablesChanged);
    connect(m_findBox, &StudentFindBox::studentChosen, this,
            [this](const QString& enrolNo) { takeStudent(enrolNo, m_findBox->listedEnrolNos()); });
    // The find key moves to the find box only while the search panel is closed.
    StudentFindDialog::onFindKey(this, [this] {
        if (!m_searching)
            m_findBox->setFocus();
    });
    auto* habits = ScreenHabits::install(this, ScreenHabits::UpperCase | ScreenHabits::EnterAsTab |
                                                   ScreenHabits::SelectOnEntry);
    habits->setEscPanel(m_fields->guardianPanel());
    // Tab runs from the join date through the student fields to Save and Exit; each widget is
    // linked to the one after it.
    QList<QWidget*> order = {m_joinDate};
    order << m_fields->tabOrder() << m_save << m_exit;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void FrmStudentMaster::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Recentres the floating panel whenever the screen is resized.
    placeFindPanel();
}

void FrmStudentMaster::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the search panel as its Cancel does (the boxes leave Esc to their screen).
    if (event->key() == Qt::Key_Escape && m_searching) {
        cancelSearch();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmStudentMaster::placeFindPanel()
{
    m_findPanel->adjustSize();
    // Centred across the width, 60 px from the top: a 400 px panel on a 1320 px screen sits at x
    // 460.
    m_findPanel->move((width() - m_findPanel->width()) / 2, 60);
}

void FrmStudentMaster::setMode(EditMode mode, bool searching)
{
    m_mode = mode;
    m_searching = searching;
    const bool editing = this->editing();
    // Delete and the navigation buttons share one rule: they need a shown student and more than
    // one match, so with a single match all six are disabled.
    const bool several = editing && m_found.size() > 1;
    m_edit->setEnabled(!searching && mode == EditMode::Browse);
    m_save->setEnabled(editing);
    for (QPushButton* b : {m_delete, m_first, m_previous, m_next, m_last, m_goTo})
        b->setEnabled(several);
    // While searching, only the panel's Cancel or Esc leaves the search.
    m_exit->setEnabled(!searching);
    // While editing, this button reads Cancel and exitOrCancel clears the form instead of closing
    // the screen.
    m_exit->setText(editing ? QStringLiteral("&Cancel") : QStringLiteral("E&xit"));
    m_enrolment->setEnabled(!editing);
    m_registration->setVisible(editing);
    m_registrationLabel->setVisible(editing);
    m_findPanel->setVisible(searching);
    if (searching) {
        placeFindPanel();
        m_findPanel->raise();
        m_findEnrol->setFocus();
    }
    if (editing)
        updateTitle();
    else
        setWindowTitle(Caption);
}

void FrmStudentMaster::startSearch()
{
    // The mode is kept so that cancelling the search returns to the student already shown.
    setMode(m_mode, true);
}

void FrmStudentMaster::cancelSearch()
{
    if (!m_searching)
        return;
    // Cancel returns to Editing when an earlier result is still held, otherwise to Browse.
    setMode(m_found.isEmpty() ? EditMode::Browse : EditMode::Editing);
}

StudentMaster::Criteria FrmStudentMaster::criteria() const
{
    StudentMaster::Criteria c;
    c.enrolNo = m_findEnrol->text();
    c.firstName = m_findFirst->text();
    c.lastName = m_findLast->text();
    c.fatherName = m_findFather->text();
    c.motherName = m_findMother->text();
    c.address = m_findAddress->toPlainText();
    c.phone = m_findPhone->text();
    c.route = m_findRoute->currentText();
    return c;
}

bool FrmStudentMaster::runSearch()
{
    // The wait cursor is confined to the query, so it is gone before any refusal box.
    const auto found = [&] {
        WaitCursor busy;
        return StudentMaster::search(criteria());
    }();
    if (!found) {
        showRefusal(this, found.refusal());
        return false;
    }
    // m_found is replaced only on success; a refusal keeps the previous result.
    m_found = *found;
    return true;
}

void FrmStudentMaster::find()
{
    {
        // The sessions are refilled with signals blocked, keeping the session shown.
        const QSignalBlocker quiet(m_session);
        const QString shown = m_session->currentText();
        FillSessions(m_session);
        m_session->setCurrentText(shown);
    }
    m_fields->fillLists();
    if (!runSearch())
        return;
    // With no match the panel stays open for new criteria.
    if (m_found.isEmpty()) {
        Msg::box(QStringLiteral("No record found"), Unavailable, Msg::Icon::Critical);
        return;
    }
    m_position = 0;
    // setMode runs before showing, because it sizes the buttons from the new m_found.
    setMode(EditMode::Editing);
    listFound();
    showCurrent();
}

void FrmStudentMaster::takeStudent(const QString& enrolNo, const QStringList& listed)
{
    // A pick from the find box closes an open search first.
    if (m_searching)
        cancelSearch();
    // The others the list shows come with him, to browse.
    QStringList wanted = listed;
    // If the chosen student is not among those listed (compared without case), only he is browsed.
    if (!wanted.contains(enrolNo, Qt::CaseInsensitive))
        wanted = {enrolNo};
    QStringList shown;
    for (const StudentMaster::Student& s : std::as_const(m_found))
        shown << s.enrolNo;
    // When the same students are already shown, the form moves to the chosen one without reading
    // them again.
    if (editing() && shown == wanted) {
        moveTo(int(shown.indexOf(enrolNo)));
        return;
    }
    const auto found = [&] {
        WaitCursor busy;
        return StudentMaster::students(wanted);
    }();
    if (!found) {
        showRefusal(this, found.refusal());
        return;
    }
    // The chosen student is found in the returned list without regard to case; if he is third,
    // m_position becomes 2.
    const auto at = std::find_if(found->begin(), found->end(), [&](const auto& s) {
        return s.enrolNo.compare(enrolNo, Qt::CaseInsensitive) == 0;
    });
    if (at == found->end()) {
        Msg::box(QStringLiteral("No record found"), Unavailable, Msg::Icon::Critical);
        return;
    }
    {
        const QSignalBlocker quiet(m_session);
        const QString shown = m_session->currentText();
        FillSessions(m_session);
        m_session->setCurrentText(shown);
    }
    m_fields->fillLists();
    // m_found is replaced only once the chosen student is known to be in the new result.
    m_found = *found;
    m_position = int(at - found->begin());
    setMode(EditMode::Editing);
    listFound();
    moveTo(m_position);
}

void FrmStudentMaster::listFound()
{
    QList<StudentFind::Match> list;
    for (const StudentMaster::Student& s : std::as_const(m_found))
        list.append({s.enrolNo, fullName(s), s.form.classText, s.form.fatherName, !s.enrolled});
    m_findBox->showStudents(list);
}

void FrmStudentMaster::showCurrent()
{
    if (m_position < 0 || m_position >= m_found.size())
        return;
    const StudentMaster::Student& s = m_found.at(m_position);
    m_registration->setText(s.registrationNo);
    // A non-editable combo only selects existing items, so a session missing from it is added
    // first.
    if (m_session->findText(s.form.session) < 0)
        m_session->addItem(s.form.session);
    m_session->setCurrentText(s.form.session);
    m_enrolment->setText(s.enrolNo);
    m_joinDate->setText(s.form.joinDate);
    m_fields->show(s.form);
    m_fields->statusBox()->setCurrentIndex(s.enrolled ? 0 : 1);
    m_fields->classBox()->setToolTip(QStringLiteral("Admitted in Class %1").arg(s.classApplied));
    m_fields->clearPhoto();
    m_fields->showStoredPhoto(s.form.photoPath);
    m_findBox->markStudent(s.enrolNo);
    updateTitle();
}

void FrmStudentMaster::updateTitle()
{
    // At position 2 of 5 students the title reads "Student Master (3/5)".
    setWindowTitle(
        QStringLiteral("%1 (%2/%3)").arg(Caption).arg(m_position + 1).arg(m_found.size()));
}

void FrmStudentMaster::moveTo(int position)
{
    m_position = position;
    // Each move hides the guardian panel before the next student is shown.
    m_fields->guardianPanel()->hide();
    showCurrent();
}

void FrmStudentMaster::next()
{
    // Next stops at the last student and does not wrap; previous() likewise stops at the first.
    if (m_position + 1 < m_found.size())
        moveTo(m_position + 1);
}

void FrmStudentMaster::previous()
{
    if (m_position > 0)
        moveTo(m_position - 1);
}

void FrmStudentMaster::goTo()
{
    const auto answer = Msg::input(QStringLiteral("Enter the Enrolment No."),
                                   QStringLiteral("Move fast to Enrol No."));
    if (!answer)
        return;
    // The typed number is looked up only among the students in m_found.
    const auto position = StudentMaster::positionOf(m_found, *answer);
    if (!position) {
        showRefusal(this, position.refusal());
        return;
    }
    moveTo(*position);
}

Admissions::Form FrmStudentMaster::form() const
{
    return m_fields->form(m_registration->text(), m_session->currentText(),
                          m_joinDate->displayText());
}

void FrmStudentMaster::save()
{
    // Nothing is saved without a shown student.
    if (!editing() || m_position >= m_found.size())
        return;
    m_fields->guardianPanel()->hide();
    m_fields->fillEmptyYears();
    const Admissions::Form f = form();
    // The form must pass validation before its completeness is checked.
    if (!passed(this, StudentMaster::validate(f)))
        return;
    // Incomplete data can still be stored if the user agrees; save() is then told the record is
    // partial.
    const Check missing = Admissions::completeness(f);
    if (missing) {
        showRefusal(this, *missing);
        if (Msg::box(QStringLiteral("Do you want to store partial information"),
                     QStringLiteral("Partial Data Save"), Msg::Icon::Question,
                     Msg::Buttons::YesNo) != Msg::Answer::Yes)
            return;
    }
    // The student is saved under the enrolment number held in m_found, not the text in the
    // enrolment box.
    const QString enrolNo = m_found.at(m_position).enrolNo;
    const Check failed = [&] {
        WaitCursor busy;
        return StudentMaster::save(enrolNo, f, missing.has_value());
    }();
    if (!passed(this, failed))
        return;
    // Read him back as stored; he stays where he was in the result even when he no longer
    // matches the criteria.
    StudentMaster::Criteria his;
    his.enrolNo = enrolNo;
    // A refused or empty reread keeps the copy already held.
    const auto stored = StudentMaster::search(his);
    if (stored && !stored->isEmpty())
        m_found[m_position] = stored->first();
    showCurrent();
}

void FrmStudentMaster::remove()
{
    if (!editing() || m_position >= m_found.size())
        return;
    // A copy, because runSearch later replaces m_found.
    const StudentMaster::Student s = m_found.at(m_position);
    if (Msg::box(QStringLiteral("Delete  Record of Enrol No %1 (%2)").arg(s.enrolNo, fullName(s)),
                 DeleteTitle, Msg::Icon::None, Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    const auto receipts = StudentMaster::receiptCount(s.enrolNo);
    if (!receipts) {
        showRefusal(this, receipts.refusal());
        return;
    }
    // A second, stronger confirmation is asked only when the student has fee receipts.
    if (*receipts > 0 &&
        Msg::box(QStringLiteral("%1 (%2) has %3 fee receipt(s). Deleting the student deletes "
                                "them too, with his whole fee history, and cannot be undone.\n\n"
                                "Delete the student and his receipts?")
                     .arg(fullName(s), s.enrolNo)
                     .arg(*receipts),
                 DeleteTitle, Msg::Icon::Warning, Msg::Buttons::YesNo) != Msg::Answer::Yes)
        return;
    const Check failed = [&] {
        WaitCursor busy;
        return StudentMaster::remove(s.enrolNo);
    }();
    if (!passed(this, failed))
        return;
    // The search is rerun with the criteria still in the panel's boxes.
    if (!runSearch())
        return;
    if (m_found.isEmpty()) {
        Msg::box(QStringLiteral("No record found"), Unavailable, Msg::Icon::Critical);
        // remove() runs only while editing, so exitOrCancel clears the form and returns to Browse
        // here instead of closing.
        exitOrCancel();
        return;
    }
    // After a deletion the browse starts again at the first match.
    m_position = 0;
    setMode(EditMode::Editing);
    listFound();
    showCurrent();
}

void FrmStudentMaster::exitOrCancel()
{
    if (!editing()) {
        CloseScreen(this);
        return;
    }
    // In editing, the form, photo, result and find box are cleared and the current session is
    // shown again.
    ClearForm(this);
    m_fields->clearPhoto();
    m_fields->guardianPanel()->hide();
    m_found.clear();
    m_position = 0;
    listFound();
    m_session->setCurrentText(globals().CurrentSession);
    setMode(EditMode::Browse);
}

void FrmStudentMaster::fillFindRoutes()
{
    const QString chosen = m_findRoute->currentText();
    m_findRoute->clear();
    m_findRoute->addItem(QString());
    if (const auto routes = Transport::routeNames(); routes)
        m_findRoute->addItems(*routes);
    else
        showRefusal(this, routes.refusal());
    // The earlier route is kept if it still exists; otherwise findText gives -1 and max picks 0,
    // the blank entry.
    m_findRoute->setCurrentIndex(std::max(0, m_findRoute->findText(chosen)));
}

void FrmStudentMaster::tablesChanged(const QStringList& tables)
{
    m_fields->tablesChanged(tables);
    // Routes are read again only when the route table changed; other tables are left to the
    // student fields.
    if (tables.contains(QLatin1String("route")))
        fillFindRoutes();
}
